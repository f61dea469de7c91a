// Vertical-screen mode: the rotated sheets and the turned mapping of characters,
// rings and lines, checked against golden pictures of one stage frame drawn with
// the game's real art, upright and vertical.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "fixtures.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "io/assets_loader.h"
#include "text_test_support.h"

namespace zk {
namespace {

// The heroine, two shootable enemies (their life and time rings are drawn through
// the circle mapping) and a bullet, on the test stage's picture.
constexpr char kScript[] =
    "stage,01,480,0\r\n"
    "jiki\r\n"
    "enemy,999,300,0,30,true,1,1,false,true,26,0,600,300\r\n"
    "enemy,999,800,0,76,true,1,1,false,true,26,0,2000,500\r\n"
    "enemy,999,1,0,16,true,1,1,false,false,26,0,1600,1000\r\n";

Surface DrawFrame(bool vertical) {
  auto assets = std::make_shared<GameAssets>();
  std::vector<std::string> problems;
  LoadGameAssets(ZK_BUILD_DATA_DIR, *assets, problems, {.turnedSheets = true});
  assets->StageScripts[1] = kScript;
  assets->StagePictures[1] = assets->StagePictures[100];
  test::TestGame t(assets);
  t.g.VerticalScreen = vertical ? kTrue : kFalse;
  InitializeGame(t.g, assets);  // again, now with the sheets of the chosen mode
  t.Start(1);
  t.Frames(40);
  return t.g.Screen;
}

TEST(VerticalScreen, StageFrameMatchesItsGoldenPictures) {
  const Surface upright = DrawFrame(false);
  const Surface vertical = DrawFrame(true);
  EXPECT_TRUE(test::MatchesGolden(upright, "stage_frame_upright"));
  EXPECT_TRUE(test::MatchesGolden(vertical, "stage_frame_vertical"));
  // The two modes place the characters differently on the same background.
  EXPECT_FALSE(upright == vertical);
}

}  // namespace
}  // namespace zk
