// Stage two as shipped (the build's stage scripts with their dialogue filled in),
// run through the real frame loop on plain pictures, from the first line of the
// script to the hand-over to stage three.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixtures.h"
#include "io/assets_loader.h"
#include "world/behaviour_ids.h"

namespace zk {
namespace {

// What a run of stage two showed, frame by frame.
struct StageTwoRun {
  std::set<int> attacksSeen;   // attack controllers (80, 84, 86, 87) ever live
  std::set<int> phasesSeen;    // the boss's phases
  int bigItems = 0;            // reward items (sprite 72) ever seen at once
  int lifeItems = 0;           // the single extra-life reward (sprite 71, boss-tagged)
  bool timeUp = false;         // the boss's WT2 read "TIMEUP"
  bool companionAtStart = false;
  int frames = 0;
  std::string endStage;
};

class StageTwoFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> problems;
    t.assets->StageScripts.clear();
    LoadStageScripts(std::string(ZK_BUILD_DATA_DIR) + "/stages", *t.assets, problems);
    ASSERT_TRUE(t.assets->StageScripts.count(2)) << "the build's stage 2 script";
    t.assets->StagePictures[2] = Surface(320, 4000, 0x406080);
    // Stage three is someone else's: an empty stage that only receives the hand-over.
    t.assets->StageScripts[3] = "stage,03,4000,0.5\r\njiki\r\n";
    t.assets->StagePictures[3] = Surface(320, 4000, 0x406080);
  }

  // weave: the heroine sweeps from side to side (60 frames each way) to keep the
  // swaying boss in her line of fire.
  StageTwoRun Run(bool debug, int buttons, int limit, bool weave = false) {
    Game& g = t.g;
    g.DebugMode = debug;
    g.Difficulty = "NORMAL";
    g.Chara[0].Life = 2000;  // as stage one hands it over, unhurt
    t.Start(2);
    if (buttons != 0) t.input.Add(1, 0, 0, buttons);
    if (weave)
      for (int f = 1; f < limit; f += 60) t.input.Add(f, (f / 60) % 2 == 0 ? -1 : 1, 0, buttons);
    StageTwoRun r;
    while (r.frames < limit && g.StageText == "2") {
      t.Frames(1);
      ++r.frames;
      if (r.frames == 3) r.companionAtStart = g.Chara[1502].InUse && g.Chara[1502].AI == kAiCompanion;
      int big = 0;
      for (int i = 1; i <= kCharaLast; ++i) {
        const CharaRecord& c = g.Chara[i];
        if (!c.InUse) continue;
        switch (c.AI) {
          case kAiBossAttackOne:
          case kAiBossAttackTwo:
          case kAiOrbitOrb:
          case kAiRingOrb: r.attacksSeen.insert(c.AI); break;
          case kAiStageTwoBoss:
            if (c.WK1 >= 0) r.phasesSeen.insert(static_cast<int>(c.WK1));
            r.timeUp |= c.WT2 == "TIMEUP";
            break;
          case kAiItem:
            if (c.WT2 == "BOSS" && c.AnimeNumber == 72) ++big;
            if (c.WT2 == "BOSS" && c.AnimeNumber == 71) r.lifeItems = 1;
            break;
          default: break;
        }
      }
      r.bigItems = std::max(r.bigItems, big);
    }
    r.endStage = g.StageText;
    return r;
  }

  test::TestGame t;
};

TEST_F(StageTwoFlowTest, HeldFireBeatsTheBossThroughAllFourAttacks) {
  // SHOT and SLOW held (rapid fire and the secondary weapon's stream) from the start,
  // the heroine left where she starts: the boss sways over her and is worn down.
  t.g.SorceryChoice = {1, 2, 1};
  const StageTwoRun r = Run(true, 4 | 1, 30000);
  EXPECT_TRUE(r.companionAtStart);
  ASSERT_EQ(r.endStage, "3") << "after " << r.frames << " frames";
  EXPECT_EQ(r.attacksSeen, (std::set<int>{kAiBossAttackOne, kAiBossAttackTwo, kAiOrbitOrb, kAiRingOrb}));
  for (int phase : {20, 31, 33, 34, 41, 51, 52, 53, 54})
    EXPECT_TRUE(r.phasesSeen.count(phase)) << "phase " << phase;
  EXPECT_FALSE(r.timeUp);
  EXPECT_EQ(r.bigItems, 10) << "the heroine is never hurt in debug mode";
  EXPECT_EQ(t.g.Chara[0].Life, 2000);
}

TEST_F(StageTwoFlowTest, WithoutFiringTheClockEndsTheFightWithNoReward) {
  const StageTwoRun r = Run(true, 0, 30000);
  ASSERT_EQ(r.endStage, "3") << "after " << r.frames << " frames";
  EXPECT_TRUE(r.timeUp);
  EXPECT_EQ(r.attacksSeen, std::set<int>{kAiBossAttackOne}) << "never hurt, it never leaves attack one";
  EXPECT_EQ(r.bigItems + r.lifeItems, 0);
  int explosions = 0;
  for (const auto& e : t.sound.effects) explosions += e.number == "22" && e.channel == "3";
  EXPECT_EQ(explosions, 0);
}

}  // namespace
}  // namespace zk
