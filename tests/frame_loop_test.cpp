// The frame loop: stage loads, scroll, layers, pause, frame skip, load factor.
#include <gtest/gtest.h>

#include "core/raster.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "fixtures.h"
#include "game/state_hash.h"
#include "gfx/draw_character.h"
#include "gfx/hud.h"

namespace zk {
namespace {

using test::FixtureColour;
using test::TestGame;

TEST(FrameLoop, StageLoadResetsTheWorld) {
  TestGame t;
  t.AddStage(1, "stage,01,4000,0.5\n");
  t.g.Difficulty = "HARD";
  t.g.Score = 55;
  SpawnCharacter(t.g, 10, {.Kind = kKindEnemy, .InUse = kTrue, .AI = kAiIdle});
  t.Start(1);
  t.Frames(1);
  EXPECT_EQ(t.g.BulletSpeedFactor, 15000);
  EXPECT_EQ(t.g.Score, 55);  // only the title resets the score
  EXPECT_FALSE(t.g.Chara[10].InUse);
  EXPECT_FALSE(t.g.StageChangeFlag);
  EXPECT_EQ(t.sound.music, std::vector<int>{1});
  const int32_t seed = t.g.RandomSeedLong;
  t.AddStage(0, "stage,00,240,0\n", 240);
  t.g.StageText = "0";
  t.g.StageChangeFlag = kTrue;
  t.g.ReplayData[1].DifficultyText = "EASY";
  t.Frames(1);
  EXPECT_EQ(t.g.Score, 0);
  EXPECT_EQ(t.g.Difficulty, "EASY");
  EXPECT_EQ(t.g.Chara[0].Life, -1);
  EXPECT_EQ(t.g.RandomSeedLong, seed);
  EXPECT_EQ(t.g.BulletSpeedFactor, 10000);
}

// A game begun from the menus and its replay, which starts on a fresh table, must
// place characters alike and hash alike: stage one starts on a fresh table.
// Later stages keep what the game left (recorded games depend on it).
TEST(FrameLoop, StageOneStartsOnAFreshTable) {
  auto withRemains = [](TestGame& t) {
    // What the selection screen leaves: a slot released this frame (its kind not
    // yet free) and a free one that still names its picture.
    SpawnCharacter(
        t.g, 1,
        {.Kind = kKindEffect, .InUse = kTrue, .AnimeNumber = kSpriteLaserSegment, .AI = kAiTextBlink, .WT1 = "x"});
    t.g.Chara[1].InUse = kFalse;
    t.g.Chara[2].AnimeNumber = kSpriteLargeWideShot;
  };
  TestGame fresh, menus;
  for (TestGame* t : {&fresh, &menus}) {
    t->AddStage(1, "stage,01,4000,0.5\n");
    t->AddStage(2, "stage,02,4000,0.5\n");
  }
  withRemains(menus);
  for (TestGame* t : {&fresh, &menus}) {
    t->Start(1);
    t->Frames(1);
  }
  EXPECT_EQ(FindFreeSlot(menus.g, 1, false, false), 1);
  EXPECT_EQ(menus.g.Chara[1].Kind, kKindFree);
  EXPECT_EQ(menus.g.Chara[1].WT1, "");
  EXPECT_EQ(menus.g.Chara[2].AnimeNumber, kSpriteNone);
  EXPECT_EQ(HashGameState(menus.g), HashGameState(fresh.g));

  // Stage two: the remains stay.
  withRemains(menus);
  menus.g.StageText = "2";
  menus.g.StageChangeFlag = kTrue;
  menus.Frames(1);
  EXPECT_EQ(menus.g.Chara[2].AnimeNumber, kSpriteLargeWideShot);
  EXPECT_EQ(menus.g.Chara[1].AnimeNumber, kSpriteLaserSegment);
}

TEST(FrameLoop, ScrollWrapsAndSpeedZeroStays) {
  TestGame t;
  t.AddStage(1, "stage,01,4000,0.5\n");
  t.Start(1);
  t.Frames(1);  // the "stage" line runs before the first scroll step
  EXPECT_EQ(t.g.StagePosition, 3759.5f);
  t.Frames(1);
  EXPECT_EQ(t.g.StagePosition, 3759.0f);
  t.g.StagePosition = 0.3f;
  t.g.BackgroundScrollSpeed = 0.5f;
  t.Frames(1);
  EXPECT_EQ(t.g.StagePosition, 3760.0f);
  EXPECT_EQ(t.g.BackgroundScrollSpeed, 0.5f);
  // A position below 0 (the debug scroll key) gets the length added.
  t.g.StagePosition = -50.0f;
  t.g.BackgroundScrollSpeed = 0.5f;
  t.Frames(1);
  EXPECT_EQ(t.g.StagePosition, 3949.5f);

  TestGame title;
  title.AddStage(0, "stage,00,240,0\n", 240);
  title.Start(0);
  title.Frames(10);
  EXPECT_EQ(title.g.StagePosition, 0.0f);
}

TEST(FrameLoop, LoadFactor) {
  EXPECT_EQ(LoadFactorFor(499), 1.0f);
  EXPECT_EQ(LoadFactorFor(500), 1.78125f);
  EXPECT_EQ(LoadFactorFor(812), 3.0f);
  TestGame t;
  t.AddStage(1, "stage,01,4000,0\n");
  t.Start(1);
  t.Frames(1);
  for (int i = 1; i <= 300; ++i)
    SpawnCharacter(t.g, i, {.Kind = kKindEnemy, .InUse = kTrue, .ShotHantei = kTrue, .AI = kAiIdle});
  for (int i = 301; i <= 500; ++i) SpawnCharacter(t.g, i, {.Kind = kKindBullet, .InUse = kTrue, .AI = kAiIdle});
  t.Frames(1);
  EXPECT_EQ(t.g.LoadFactor, 1.78125f);
  t.g.Chara[500].InUse = 0;
  t.Frames(1);
  EXPECT_EQ(t.g.LoadFactor, 1.0f);
}

TEST(FrameLoop, PacingArithmetic) {
  Game g;
  g.HasPerfCounter = kTrue;
  g.TimerFrequency = 61000;
  g.LastShowTime = 500;
  g.DrawThreshold = 2;
  g.LoadFactor = 1.5f;
  EXPECT_DOUBLE_EQ(NextShowTime(g), 500 + 1000 * 2 * 1.5);
  g.HasPerfCounter = kFalse;
  EXPECT_DOUBLE_EQ(NextShowTime(g), 500 + 16 * 1.5);
  g.LoadFactor = 1;
  EXPECT_EQ(FpsTarget(g), 62.5f);
  g.HasPerfCounter = kTrue;
  EXPECT_EQ(FpsTarget(g), 60.0f);
}

TEST(FrameLoop, CaptionOncePerSecondAt61Fps) {
  TestGame t;
  t.AddStage(1, "stage,01,4000,0\n");
  t.Start(1);
  t.Frames(200);
  EXPECT_EQ(t.presenter.shown(), 199);  // the very first frame only counts up to the threshold
  EXPECT_EQ(t.presenter.caption().substr(t.presenter.caption().find('/')), "/60fps");
  EXPECT_GE(t.g.Fps, 60);
  EXPECT_LE(t.g.Fps, 61);
  // 200 frames at 61 per second take 200/61 seconds of (virtual) time.
  EXPECT_NEAR(t.clock.Now() / 1e6, 199.0 / 61.0, 0.001);
}

// Places a character of the given kind with the given sprite row at (x, y).
void Put(Game& g, int slot, int32_t kind, int row, double x = 1000, double y = 1000, bool shootable = false) {
  SpawnCharacter(g, slot,
                 {.Kind = kind,
                  .InUse = kTrue,
                  .Life = 0,
                  .AnimeNumber = row,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 0,
                  .ShotHantei = ToVBool(shootable),
                  .AI = kAiIdle,
                  .x = x,
                  .Y = y});
}

TEST(FrameLoop, LayersAreDrawnInOrder) {
  TestGame t;
  t.AddStage(1, "stage,01,4000,0\n");
  t.Start(1);
  t.Frames(1);
  Game& g = t.g;
  // Highest slot numbers for the lowest layers, so slot order cannot explain the result.
  struct Layer {
    int slot;
    int32_t kind;
    int row;
    bool shootable;
  };
  const Layer layers[] = {{90, kKindBg, 56, false},      {80, kKindGround, 57, false}, {70, kKindGround, 100, true},
                          {60, kKindPlayer, 70, false},  {50, kKindEnemy, 85, false},  {40, kKindShot, 42, false},
                          {30, kKindEffect, 103, false}, {20, kKindBullet, 180, false}};
  for (const auto& l : layers) Put(g, l.slot, l.kind, l.row, 1000, 1000, l.shootable);
  for (const auto& l : layers) g.Chara[l.slot].AnimeCount = -1000000;  // hold pattern 1
  for (size_t top = 8; top-- > 0;) {
    t.Frames(1);
    EXPECT_EQ(g.Screen.at(101, 101), FixtureColour(layers[top].row, 1)) << "layer " << top;
    g.Chara[layers[top].slot].InUse = 0;
  }
}

TEST(FrameLoop, FrameSkipBlitsEverySecondFrameButUpdatesEveryFrame) {
  TestGame t;
  t.g.FrameSkipSetting = 2;
  t.AddStage(1, "stage,01,4000,0\n");
  t.Start(1);
  t.Frames(1);
  Put(t.g, 5, kKindEnemy, 100);
  t.g.Chara[5].AnimeCount = 1;  // row 100: interval 4, 4 patterns
  const int64_t shownBefore = t.presenter.shown();
  t.Frames(8);
  EXPECT_EQ(t.presenter.shown() - shownBefore, 4);
  EXPECT_EQ(t.g.Chara[5].AnimePattern, 3);  // eight animation ticks: two pattern steps
  // The screen is blitted only on shown frames.
  t.g.Screen.Fill(0x123456);
  RunFrame(t.g);
  const bool shownNow = t.g.DrawCounter == 1;
  EXPECT_EQ(t.g.Screen.at(200, 200) == 0x123456, !shownNow);
}

TEST(FrameLoop, PauseFreezesTheWorldButStillShows) {
  TestGame t;
  t.AddStage(1, "stage,01,4000,0.5\njiki\n");
  t.Start(1);
  t.Frames(5);
  Put(t.g, 5, kKindEnemy, 100);
  t.g.Chara[5].AnimeCount = 1;
  t.Frames(1);
  t.g.Paused = kTrue;
  const uint64_t before = HashGameState(t.g);
  const int64_t shown = t.presenter.shown();
  t.Frames(10);
  EXPECT_EQ(HashGameState(t.g), before);
  EXPECT_EQ(t.presenter.shown() - shown, 10);
  t.g.Paused = kFalse;
  t.Frames(1);
  EXPECT_NE(HashGameState(t.g), before);
}

TEST(FrameLoop, ShootableGroundIsDrawnTwice) {
  TestGame t;
  t.AddStage(1, "stage,01,4000,0\n");
  t.Start(1);
  t.Frames(1);
  Put(t.g, 5, kKindGround, 100, 1000, 1000, true);
  Put(t.g, 6, kKindGround, 100, 1000, 1000, false);
  t.g.Chara[5].AnimeCount = 1;
  t.g.Chara[6].AnimeCount = 1;
  t.Frames(4);
  EXPECT_EQ(t.g.Chara[5].AnimePattern, 3);
  EXPECT_EQ(t.g.Chara[6].AnimePattern, 2);
}

TEST(FrameLoop, ShakeDrawsTwoRandomsPerFrame) {
  TestGame t;
  t.AddStage(1, "stage,01,4000,0\n");
  t.Start(1);
  t.Frames(1);
  t.g.Chara[0].WK1 = 3;
  const float state = t.g.RandomState;
  t.Frames(1);
  Game probe;
  probe.RandomState = state;
  NextRandom(probe);
  NextRandom(probe);
  EXPECT_EQ(t.g.RandomState, probe.RandomState);
  EXPECT_EQ(t.g.Chara[0].WK1, 2);
}

TEST(FrameLoop, AFailingCharacterIsReportedAndTheFrameGoesOn) {
  TestGame t;
  t.AddStage(1, "stage,01,4000,0\n");
  t.Start(1);
  t.Frames(1);
  Put(t.g, 5, kKindEnemy, 100);
  Put(t.g, 6, kKindEnemy, 100);
  t.g.Chara[5].AnimeNumber = 250;  // a bad sprite row
  t.g.Chara[6].AnimeCount = 1;
  t.Frames(1);
  EXPECT_FALSE(t.errors.errors.empty());
  EXPECT_NE(t.errors.errors[0].find("Subscript"), std::string::npos);
  EXPECT_EQ(t.g.Chara[6].AnimeCount, 2);
  EXPECT_FALSE(t.g.QuitRequested);
}

TEST(FrameLoop, FastForwardSkipsDrawingAndWaiting) {
  TestGame t;
  t.AddStage(1, "stage,01,4000,0\n");
  t.Start(1);
  t.g.DebugMode = true;
  t.input.Add(3, 0, 0, 16);
  t.Frames(2);
  const double now = t.clock.Now();
  const int64_t shown = t.presenter.shown();
  Put(t.g, 5, kKindEnemy, 100);
  t.g.Chara[5].AnimeCount = 1;
  t.Frames(5);
  EXPECT_EQ(t.clock.Now(), now);
  EXPECT_EQ(t.presenter.shown(), shown);
  EXPECT_EQ(t.g.Chara[5].AnimeCount, 1);  // not drawn, so no animation
  EXPECT_EQ(t.g.Chara[5].Rate, 10);       // but updated every frame
}

TEST(FrameLoop, DoubleSizeStretchesWithScanLines) {
  TestGame t;
  t.g.DoubleSize = kTrue;
  t.g.ScreenSize = 3;
  t.AddStage(1, "stage,01,4000,0\n", 4000, 0x00FF00);
  t.Start(1);
  t.Frames(2);
  ASSERT_EQ(t.g.Screen2x.width(), 640);
  EXPECT_EQ(t.g.Screen2x.at(10, 0), 0u);
  EXPECT_EQ(t.g.Screen2x.at(10, 1), FromGameColor(0x00FF00));
  EXPECT_EQ(t.g.Screen2x.at(10, 478), 0u);
}

}  // namespace
}  // namespace zk
