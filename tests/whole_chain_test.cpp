// A whole stage run: held SHOT destroys a stationary target, through the player
// routine, the weapons, the magic shots, the kill sequence, effects and the item.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "fixtures.h"
#include "game/state_hash.h"

namespace zk {
namespace {

TEST(WholeChain, HeldShotDestroysAStationaryTarget) {
  test::TestGame t;
  // The target sits straight above the heroine's start (1440, 1440).
  t.AddStage(1,
             "stage,01,4000,0.5\n"
             "jiki\n"
             "enemy,4000,8,0,42,1,1,1,false,true,26,0,1440,600\n");  // 16 x 16, Life 8
  t.g.SorceryChoice = {1, 1, 1};
  t.Start(1);
  t.input.Add(1, 0, 0, 4);  // SHOT held from the first frame
  Game& g = t.g;
  bool sawItem = false, sawPopup = false, sawSmoke = false, sawShot = false;
  int frames = 0;
  while (frames < 300 && g.Score == 0) {
    t.Frames(1);
    ++frames;
    for (int i = 1; i <= kCharaLast; ++i) {
      const CharaRecord& c = g.Chara[i];
      if (!c.InUse) continue;
      sawShot |= c.AI == kAiMagicShot;
    }
  }
  ASSERT_GT(g.Score, 0) << "the target was never destroyed";
  EXPECT_TRUE(sawShot);
  for (int i = 1; i <= kCharaLast; ++i) {
    const CharaRecord& c = g.Chara[i];
    if (!c.InUse) continue;
    sawItem |= c.AI == kAiItem;
    sawPopup |= c.AI == kAiFloatingLabel;
    sawSmoke |= c.AI == kAiSmoke;
  }
  EXPECT_TRUE(sawItem);
  EXPECT_TRUE(sawPopup);
  EXPECT_TRUE(sawSmoke);
  // Point = Life / 2 = 4, scored with the rate it was killed at.
  EXPECT_GE(g.Score, 4);
  EXPECT_LE(g.Score, CLng((100 / 10.0 + 1) * 4));
  const auto& fx = t.sound.effects;
  EXPECT_TRUE(std::any_of(fx.begin(), fx.end(), [](const auto& e) { return e.number == kSoundSmallKill; }))
      << "the small-hit sound";
  // The item flies to the heroine and is collected within a few seconds.
  const int32_t itemsBefore = g.Chara[0].Rate;
  t.Frames(400);
  EXPECT_GT(g.Chara[0].Rate, itemsBefore);
}

TEST(WholeChain, TwoIdenticalRunsStayIdentical) {
  // Determinism across whole frames: two games fed the same input end equal.
  auto run = [] {
    test::TestGame t;
    t.AddStage(1,
               "stage,01,4000,0.5\n"
               "jiki\n"
               "enemy,4000,400,0,100,1,1,1,false,true,26,0,1000,500\n"
               "enemy,4000,400,0,100,1,1,1,false,true,26,0,2000,500\n");
    t.Start(1);
    t.input.Add(1, 1, 0, 4);
    t.input.Add(40, -1, -1, 1);
    t.input.Add(90, 0, 1, 4);
    t.input.Add(150, 1, 1, 2);
    t.Frames(400);
    return HashGameState(t.g);
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace zk
