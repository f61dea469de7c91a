// The frame-pacing arithmetic the desktop clock is driven by.
#include <gtest/gtest.h>

#include "core/game.h"
#include "game/frame_loop.h"
#include "gfx/hud.h"

namespace zk {
namespace {

TEST(Pacing, NextShowTimeWithTheCounter) {
  Game g;
  g.HasPerfCounter = kTrue;
  g.TimerFrequency = 1e9;  // nanosecond ticks, as the desktop counter has
  g.LastShowTime = 5e9;
  g.DrawThreshold = 1;
  g.LoadFactor = 1;
  EXPECT_DOUBLE_EQ(NextShowTime(g), 5e9 + 1e9 / 61.0);  // 16.39 ms later
  g.DrawThreshold = 2;                                  // frame skip: one frame in two shown, twice the time
  EXPECT_DOUBLE_EQ(NextShowTime(g), 5e9 + 1e9 / 61.0 * 2);
  g.DrawThreshold = 1;
  g.LoadFactor = 1.78125f;
  EXPECT_DOUBLE_EQ(NextShowTime(g), 5e9 + 1e9 / 61.0 * 1.78125);
}

TEST(Pacing, NextShowTimeWithTheMillisecondClock) {
  Game g;
  g.HasPerfCounter = kFalse;
  g.LastShowTime = 1000;
  g.DrawThreshold = 2;  // the skip setting does not enter this formula
  g.LoadFactor = 1;
  EXPECT_DOUBLE_EQ(NextShowTime(g), 1016);
  g.LoadFactor = 2;
  EXPECT_DOUBLE_EQ(NextShowTime(g), 1032);
}

TEST(Pacing, LoadFactorSlowsDownFromFiveHundredCharacters) {
  EXPECT_FLOAT_EQ(LoadFactorFor(0), 1.0f);
  EXPECT_FLOAT_EQ(LoadFactorFor(499), 1.0f);
  EXPECT_FLOAT_EQ(LoadFactorFor(500), 1.78125f);
  EXPECT_FLOAT_EQ(LoadFactorFor(556), 2.0f);
}

TEST(Pacing, FpsTargetForTheCaption) {
  Game g;
  g.HasPerfCounter = kTrue;
  g.LoadFactor = 1;
  EXPECT_FLOAT_EQ(FpsTarget(g), 60.0f);
  g.LoadFactor = 2;
  EXPECT_FLOAT_EQ(FpsTarget(g), 30.0f);
  g.HasPerfCounter = kFalse;
  g.LoadFactor = 1;
  EXPECT_FLOAT_EQ(FpsTarget(g), 62.5f);
}

}  // namespace
}  // namespace zk
