// Stage two as shipped (the build's stage scripts with their dialogue filled in),
// run through the real frame loop on plain pictures, from the first line of the
// script to the hand-over to stage three.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "fixtures.h"
#include "io/assets_loader.h"
#include "source_files.h"

namespace zk {
namespace {

// The script as written, one command per entry (comments left out), split at ",".
std::vector<std::vector<std::string>> StageTwoCommands() {
  const std::string text = test::ReadSource("assets/stages/stage2.txt");
  std::vector<std::vector<std::string>> out;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    if (line.empty() || line[0] == '\'') continue;
    std::vector<std::string> v;
    std::stringstream fields(line);
    for (std::string f; std::getline(fields, f, ',');) v.push_back(f);
    out.push_back(v);
  }
  return out;
}

// Stage two keeps to its own cast, opens with the owl's introduction, sends nothing
// long-lived late, and leaves a quiet stretch before the boss, which comes last.
TEST(StageTwoScript, KeepsItsCastOrderAndQuietStretches) {
  const auto commands = StageTwoCommands();
  ASSERT_GE(commands.size(), 4u);
  EXPECT_EQ(commands[0], (std::vector<std::string>{"stage", "02", "4000", "0.5"}));
  EXPECT_EQ(commands[1], (std::vector<std::string>{"jiki"}));
  ASSERT_GE(commands[2].size(), 21u);
  EXPECT_EQ(commands[2][0], "player");
  EXPECT_EQ(commands[2][10], "62") << "the stage opens with a dialogue";
  EXPECT_EQ(commands[2][20], "{dialogue:stage2-companion}");
  EXPECT_EQ(commands.back(), (std::vector<std::string>{"simple", "760", "enemy", "78", "-5000", "-5000"}));
  std::map<std::string, std::vector<double>> at;  // behaviour -> scroll values
  double last = 1e9;
  for (size_t k = 2; k < commands.size(); ++k) {
    const auto& v = commands[k];
    ASSERT_GE(v.size(), 6u);
    const double s = Val(v[1]);
    EXPECT_LE(s, last) << "out of order at " << v[1];
    last = s;
    const std::string ai = v[0] == "simple" ? v[3] : v[10];
    at[ai].push_back(s);
    if (ai == "46") {  // planes 1, 2, 3 or 5, from either edge
      ASSERT_EQ(v.size(), 17u);
      EXPECT_TRUE(v[14] == "1" || v[14] == "2" || v[14] == "3" || v[14] == "5") << v[1];
      EXPECT_TRUE(v[16] == "0" || v[16] == "3200") << v[1];
    }
    if (ai == "49") {
      EXPECT_EQ((std::vector<std::string>(v.begin() + 14, v.end())), (std::vector<std::string>{"0", "2", "0", "0"}));
    }
    if (v[0] != "simple" && ai != "62") { EXPECT_EQ(v[9], "false") << "generators are not shootable"; }
  }
  for (const auto& [ai, rows] : at)
    EXPECT_TRUE((std::set<std::string>{"62", "46", "49", "71", "73", "76", "78"}.count(ai))) << ai;
  for (const char* ai : {"46", "49", "71", "73", "76"}) EXPECT_FALSE(at[ai].empty()) << "the cast lacks " << ai;
  // Shooters sink for 2560 frames (1280 rows) after a wave of 968 frames: none late.
  for (const char* ai : {"73", "76"})
    for (double s : at[ai]) EXPECT_GE(s, 2700) << ai;
  // Only the owl's dialogue and planes in the opening; nothing in the last 300 rows
  // before the boss.
  for (const auto& [ai, rows] : at)
    for (double s : rows) {
      if (s > 3300) { EXPECT_TRUE(ai == "62" || ai == "46") << ai << " in the opening at " << s; }
      if (ai != "78") { EXPECT_GE(s, 760 + 300) << ai << " in the breather"; }
    }
}

// What a run of stage two showed, frame by frame.
struct StageTwoRun {
  std::set<int> attacksSeen;  // attack controllers (80, 84, 86, 87) ever live
  std::set<int> phasesSeen;   // the boss's phases
  int bigItems = 0;           // reward items (sprite 72) ever seen at once
  int lifeItems = 0;          // the single extra-life reward (sprite 71, boss-tagged)
  bool timeUp = false;        // the boss's WT2 read "TIMEUP"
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
    test::SkipPixels(t.g);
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
            if (c.WT2 == "BOSS" && c.AnimeNumber == kSpriteBigScoreItem) ++big;
            if (c.WT2 == "BOSS" && c.AnimeNumber == kSpriteExtraLifeItem) r.lifeItems = 1;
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
  for (int phase : {20, 31, 33, 34, 41, 51, 52, 53, 54}) EXPECT_TRUE(r.phasesSeen.count(phase)) << "phase " << phase;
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
  for (const auto& e : t.sound.effects) explosions += e.number == kSoundMidExplosion && e.channel == "3";
  EXPECT_EQ(explosions, 0);
}

}  // namespace
}  // namespace zk
