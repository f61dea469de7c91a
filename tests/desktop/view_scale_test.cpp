// Scaling the finished picture into the window's own pixels. Each case is
// compared with a one-pixel-at-a-time reference, so the row copying and the
// clipping of the fast path are what is tested.
#include <gtest/gtest.h>

#include <vector>

#include "core/raster.h"
#include "view_scale.h"

namespace zk {
namespace {

constexpr uint32_t kUntouched = 0xABCDEFu;

Surface NumberedPicture(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.set(x, y, static_cast<uint32_t>(y * w + x + 1));
  return s;
}

// What the window pixel (ox, oy) shows, worked out directly.
uint32_t Expected(const Surface& pic, const ViewPlacement& p, int ox, int oy, bool turn, bool clear) {
  if (ox < p.x || oy < p.y || ox >= p.x + p.w || oy >= p.y + p.h) return clear ? 0u : kUntouched;
  const int vx = (ox - p.x) / p.factor, vy = (oy - p.y) / p.factor;
  return turn ? pic.at(pic.width() - 1 - vy, vx) : pic.at(vx, vy);
}

struct Case {
  int pic_w, pic_h, out_w, out_h;
  bool turn;
  int factor, x, y;
};

TEST(ViewScale, EveryWindowPixelShowsItsPicturePixel) {
  const Case cases[] = {
      {320, 240, 640, 480, false, 2, 0, 0},      // the usual window
      {320, 240, 1024, 768, false, 3, 32, 24},   // full screen, centred on black
      {320, 240, 700, 490, false, 2, 30, 5},     // a resized window between factors
      {640, 480, 1280, 1024, false, 2, 0, 32},   // the large picture
      {640, 480, 640, 480, false, 1, 0, 0},      // the large picture in its own window
      {640, 480, 650, 470, false, 1, 5, -5},     // the same, its window resized a little
      {320, 240, 950, 700, false, 2, 155, 110},  // wider than needed: no block is cut
      {320, 240, 637, 479, false, 1, 158, 119},  // one short of 2x: factor 1, centred
      {320, 240, 300, 200, false, 1, -10, -20},  // smaller than the picture: cut, centred
      {320, 240, 480, 640, true, 2, 0, 0},       // monitor on its side
      {320, 240, 1024, 768, true, 2, 272, 64},  {320, 240, 200, 300, true, 1, -20, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pic_w << "x" << c.pic_h << " into " << c.out_w << "x" << c.out_h
                                      << (c.turn ? " turned" : ""));
    const Surface pic = NumberedPicture(c.pic_w, c.pic_h);
    const ViewPlacement p = PlaceView(c.pic_w, c.pic_h, c.out_w, c.out_h, c.turn);
    EXPECT_EQ(p.factor, c.factor);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    for (bool clear : {false, true}) {
      const int pitch = c.out_w + 7;  // rows of a window surface may be padded
      std::vector<uint32_t> out(static_cast<size_t>(pitch) * c.out_h, kUntouched);
      ScaleIntoView(pic, out.data(), pitch, c.out_w, c.out_h, c.turn, clear);
      int wrong = 0;
      for (int y = 0; y < c.out_h; ++y)
        for (int x = 0; x < c.out_w; ++x)
          if (out[static_cast<size_t>(y) * pitch + x] != Expected(pic, p, x, y, c.turn, clear) && ++wrong <= 3)
            ADD_FAILURE() << "pixel " << x << "," << y << (clear ? " (borders cleared)" : "");
      EXPECT_EQ(wrong, 0);
      for (int y = 0; y < c.out_h; ++y)  // the padding past each row is never written
        for (int x = c.out_w; x < pitch; ++x) ASSERT_EQ(out[static_cast<size_t>(y) * pitch + x], kUntouched);
    }
  }
}

TEST(ViewScale, AnEmptyPictureOnlyBlackensTheWindow) {
  std::vector<uint32_t> out(64 * 48, kUntouched);
  ScaleIntoView(Surface(), out.data(), 64, 64, 48, false, true);
  for (uint32_t v : out) ASSERT_EQ(v, 0u);
  ScaleIntoView(NumberedPicture(4, 3), nullptr, 64, 64, 48, false, true);  // no pixels: nothing happens
}

// window_scale= of zelka-kalden.ini: once read with atoi, so 100 asked for a window
// the system could not make (the game did not start), 8 one larger than the
// desktop, and 99999999999 overflowed.
TEST(WindowScale, TheRememberedScaleIsReadWithBounds) {
  struct Case {
    const char* text;
    int scale;
  } cases[] = {{"1", 1}, {"3", 3},  {"16", 16}, {"17", 0}, {"100", 0}, {"99999999999", 0},
               {"0", 0}, {"-2", 0}, {"", 0},    {"2x", 0}, {" 2", 0},  {"002", 2}};
  for (const auto& c : cases) EXPECT_EQ(ParseWindowScale(c.text), c.scale) << '"' << c.text << '"';
}

TEST(WindowScale, TheWindowIsFittedToTheDesktop) {
  struct Case {
    int wanted, viewW, viewH, usableW, usableH, factor;
  } cases[] = {
      {8, 320, 240, 1920, 1040, 4},   // 8 x 240 = 1920 rows on a 1080-row desktop
      {3, 320, 240, 1920, 1040, 3},   // fits: kept
      {100, 320, 240, 1024, 768, 3},  // the frame's room counts: 4 x 240 = 960 does not fit in 768
      {4, 240, 320, 1920, 1040, 3},   // the vertical screen is taller than wide
      {5, 640, 480, 800, 600, 1},     // never below 1, even when 1 does not fit
      {6, 320, 240, 0, 0, 6},         // an unknown desktop leaves it
      {0, 320, 240, 1920, 1040, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitWindowFactor(c.wanted, c.viewW, c.viewH, c.usableW, c.usableH), c.factor)
        << c.wanted << " on " << c.usableW << " x " << c.usableH;
}

}  // namespace
}  // namespace zk
