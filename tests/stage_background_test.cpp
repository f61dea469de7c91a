// The stage background, drawn from the stage picture itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/raster.h"
#include "fixtures.h"
#include "gfx/draw_character.h"

namespace zk {
namespace {

// What the screen shows when the stage picture is first laid into a white picture
// 322 wide and two rows longer than the stage, and the background is the window
// of that from the scroll position: the rule the direct drawing keeps to.
Surface ThroughWhitePicture(const Surface* picture, int length, const Surface& before, int top) {
  Surface work(322, length + 2, 0xFFFFFF);
  if (picture)
    Blit(work, 0, 0, std::min(320, picture->width()), std::min(length, picture->height()), *picture, 0, 0, Rop::Copy);
  Surface screen = before;
  Blit(screen, 0, 0, 320, 240, work, 0, top, Rop::Copy);
  return screen;
}

TEST(StageBackground, StagePictureWithWhiteBeyondItAndRowsOutsideLeftAlone) {
  struct Case {
    int pictureW, pictureH;  // 0 x 0: the stage has no picture
    int length;
    double position;
  };
  const Case cases[] = {
      {320, 4000, 4000, 3760},                             // the start of a stage
      {320, 4000, 4000, 1234.5}, {320, 4000, 4000, 3900},  // past the last row: those screen rows stay
      {320, 4000, 4000, -100},                             // above the first row: likewise
      {300, 500, 1000, 400},                               // a narrow, short picture: white right of and below it
      {400, 300, 200, 50},                                 // a picture larger than the stage
      {320, 240, 240, 0},        {0, 0, 600, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pictureW << "x" << c.pictureH << " length " << c.length << " at "
                                    << c.position);
    test::TestGame t;
    t.AddStage(1, "stage,01," + std::to_string(c.length) + ",0\n");
    Surface picture(c.pictureW, c.pictureH);
    uint32_t seed = 7;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) picture.row(y)[x] = seed = seed * 1664525u + 1013904223u;
    if (c.pictureW > 0)
      t.assets->StagePictures[1] = picture;
    else
      t.assets->StagePictures.erase(1);
    t.Start(1);
    t.Frames(1);
    Game& g = t.g;
    g.Screen.Fill(0x123456);
    const Surface before = g.Screen;
    g.StagePosition = static_cast<float>(c.position);
    g.DrawCounter = g.DrawThreshold;  // a shown frame
    DrawBackground(g);
    const Surface expected =
        ThroughWhitePicture(c.pictureW > 0 ? &picture : nullptr, c.length, before, ToPixel(c.position));
    EXPECT_TRUE(g.Screen == expected);
  }
}

}  // namespace
}  // namespace zk
