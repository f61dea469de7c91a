// Stage three as a whole: its script, a headless run up to the last boss, and a
// recorded run played back to the same state.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/numbers.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "fixtures.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "game/state_hash.h"
#include "io/assets_loader.h"
#include "platform/headless/headless.h"
#include "source_files.h"

namespace zk {
namespace {

using test::ReadSource;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> v;
  std::stringstream s(line);
  std::string f;
  while (std::getline(s, f, ',')) v.push_back(f);
  return v;
}

TEST(StageThreeScript, KeepsTheFixedPlacementsInScrollOrder) {
  const std::string text = ReadSource("assets/stages/stage3.txt");
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n") << "the last line needs its line break";
  // CR LF throughout and no empty line before the end (it would stop the script).
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = text.substr(at, end - at);
    ASSERT_EQ(line.find('\n'), std::string::npos) << "a bare line feed after: " << line;
    ASSERT_FALSE(line.empty() || line[0] == ',') << "the script would stop after line " << lines.size();
    lines.push_back(line);
    at = end + 2;
  }
  std::vector<std::string> commands;
  for (const auto& l : lines)
    if (l[0] != '\'') commands.push_back(l);
  ASSERT_GE(commands.size(), 3u);
  EXPECT_EQ(commands[0], "stage,03,4000,0.5");
  EXPECT_EQ(commands[1], "jiki");
  double last = 1e9;
  std::map<std::string, std::vector<double>> at;  // "kind,AI" -> scroll values
  for (size_t k = 2; k < commands.size(); ++k) {
    const auto v = Fields(commands[k]);
    ASSERT_TRUE(v[0] == "simple" || v[0] == "effect") << commands[k];
    const double s = Val(v[1]);
    EXPECT_LE(s, last) << "out of order: " << commands[k];
    last = s;
    if (v[0] == "simple") {
      ASSERT_EQ(v.size(), 6u) << commands[k];
      EXPECT_EQ(v[4], "-5000");
      EXPECT_EQ(v[5], "-5000");
      at[v[2] + "," + v[3]].push_back(s);
    } else {
      ASSERT_GE(v.size(), 14u) << commands[k];
      EXPECT_EQ(v[9], "false") << "generators are not shootable";
      at["effect," + v[10]].push_back(s);
    }
  }
  EXPECT_EQ(at["enemy,91"], (std::vector<double>{3400, 1400}));
  EXPECT_EQ(at["player,94"], (std::vector<double>{2400}));
  EXPECT_EQ(at["enemy,93"], (std::vector<double>{400}));
  EXPECT_EQ(at["enemy,96"], (std::vector<double>{200}));
  EXPECT_EQ(commands.back(), "simple,200,enemy,96,-5000,-5000") << "the boss comes last";
  EXPECT_EQ(at["player,71"].size(), 1u) << "one column wave";
  EXPECT_EQ(at["effect,49"].size(), 2u) << "two diver sweeps";
  ASSERT_FALSE(at["enemy,92"].empty());
  EXPECT_EQ(at["enemy,92"].front(), 3650);
  EXPECT_GE(at["enemy,92"].size(), 20u);
  // A calm opening: nothing but arc fairies before the first carrier wave, and a
  // breather before the boss: nothing small after the ash storm but the last big fairy.
  for (const auto& [key, values] : at)
    for (double s : values) {
      if (s > 3400) { EXPECT_EQ(key, "enemy,92") << "in the opening at " << s; }
      if (s < 900 && s > 200) { EXPECT_EQ(key, "enemy,93") << "in the breather at " << s; }
    }
  // The sweeps' generators are not shootable and carry the sweep values 0, 2, 0, 0.
  for (const auto& c : commands)
    if (Fields(c).size() > 10 && Fields(c)[10] == "49") {
      EXPECT_EQ(c.substr(c.find(",49,")), ",49,0,-5000,-5000,0,2,0,0") << c;
    }
  // Nothing but these behaviours.
  for (const auto& [key, values] : at) {
    static const std::set<std::string> known = {"enemy,91",  "player,94", "enemy,93", "enemy,96",
                                                "player,71", "effect,49", "enemy,92"};
    EXPECT_TRUE(known.count(key)) << key;
  }
}

// A game of stage three from the repository's script on a plain ground.
struct StageThreeGame {
  std::unique_ptr<Game> game = std::make_unique<Game>();
  Game& g = *game;
  ScriptedInput input;
  RecordingSound sound;
  FixedErrorPolicy errors{ErrorHandler::Choice::End};

  explicit StageThreeGame(bool debug, const std::string& difficulty = "NORMAL") {
    auto assets = std::make_shared<GameAssets>();
    std::vector<std::string> problems;
    LoadStageScripts(std::string(ZK_SOURCE_DIR) + "/assets/stages", *assets, problems);
    assets->StagePictures[3] = Surface(320, 4000, 0x101010);
    g.platform.input = &input;
    g.platform.sound = &sound;
    g.platform.errors = &errors;
    InitializeGame(g, assets);
    test::SkipPixels(g);
    StartOfPlay(g);
    g.Difficulty = difficulty;
    g.DebugMode = debug;
    g.SorceryChoice = {1, 1, 1};
    g.StageText = "3";
    g.StageChangeFlag = kTrue;
  }
};

// Everything the stage throws at the heroine, held SHOT, debug mode (she cannot be
// hit), until the last boss is placed.
TEST(StageThreeRun, HeldShotInDebugModeReachesTheBossWithoutErrors) {
  StageThreeGame run(true);
  Game& g = run.g;
  run.input.Add(1, 0, 0, 4);
  std::map<int, std::set<int>> seen;  // behaviour -> slots seen (one entry per spawn)
  std::map<int, int> spawned;
  int lifeItems = 0;
  int bigFairiesDown = 0;
  std::vector<CharaRecord> before(kCharaLast + 1);
  int frame = 0;
  bool boss = false;
  for (; frame < 7600 && !boss; ++frame) {
    for (int i = 1; i <= kCharaLast; ++i) before[static_cast<size_t>(i)] = g.Chara[i];
    RunFrame(g);
    ASSERT_TRUE(run.errors.errors.empty()) << "frame " << frame << ": " << run.errors.errors.front();
    for (int i = 1; i <= kCharaLast; ++i) {
      const CharaRecord& c = g.Chara[i];
      const CharaRecord& b = before[static_cast<size_t>(i)];
      if (!c.InUse) continue;
      const bool fresh = !b.InUse || b.AI != c.AI;
      if (fresh) ++spawned[c.AI];
      if (c.AI == kAiSmoke && b.InUse && b.AI == kAiBigFairy) ++bigFairiesDown;
      if (fresh && c.AI == kAiItem && c.AnimeNumber == kSpriteExtraLifeItem) ++lifeItems;
      if (c.AI == kAiStageThreeBoss) boss = true;
    }
  }
  ASSERT_TRUE(boss) << "no boss after " << frame << " frames";
  // 200 rows from the end: (3760 - 200) x 2 frames after the stage line.
  EXPECT_NEAR(frame, 7122, 3);
  EXPECT_EQ(g.StageText, "3");
  EXPECT_TRUE(g.Chara[0].InUse);
  EXPECT_EQ(spawned[kAiCarrierWave], 2);
  EXPECT_EQ(spawned[kAiRisingCarrier], 14);
  EXPECT_EQ(spawned[kAiBigFairySpawner], 1);
  // Fire from one spot takes about 540 frames per big fairy: the spawner sends a
  // second one, but the extra lives are for players who bring them down faster.
  EXPECT_GE(bigFairiesDown, 1);
  EXPECT_GE(spawned[kAiBigFairy], 3);
  EXPECT_EQ(lifeItems, 0);
  // Every arc-fairy line spawns one; the two sweeps bring 20 and 19 divers each and
  // the column wave eight burst divers, so arc fairies are a minority of what comes.
  const std::string script = ReadSource("assets/stages/stage3.txt");
  int arcLines = 0;
  for (size_t at = script.find(",enemy,92,"); at != std::string::npos; at = script.find(",enemy,92,", at + 1))
    ++arcLines;
  EXPECT_EQ(spawned[kAiArcFairy], arcLines);
  // Two sweeps of 20 and 19 divers each. A diver that appears inside the heroine's
  // stream of shots can be shot down in the very frame it appears, and is then never
  // seen alive by this count (a run without SHOT counts all 78).
  EXPECT_NEAR(spawned[kAiDiverUpward], 2 * (20 + 19), 2);
  EXPECT_EQ(spawned[kAiBurstDiver], 8);
  EXPECT_LT(spawned[kAiArcFairy] * 2, spawned[kAiDiverUpward] + spawned[kAiBurstDiver] + spawned[kAiRisingCarrier] +
                                          spawned[kAiBigFairy] + spawned[kAiArcFairy]);
  EXPECT_GT(g.Score, 0);
}

// A played stage-three run, its input log played back from the start of the stage,
// ends in the same state; a changed log does not.
TEST(StageThreeRun, RecordedRunPlaysBackToTheSameHash) {
  constexpr int kFrames = 1000;
  auto addInput = [](ScriptedInput& in) {
    in.Add(3, 1, 0, 4);
    in.Add(60, -1, -1, 4);
    in.Add(120, 0, 1, 1);
    in.Add(200, 1, 1, 4);
    in.Add(260, -1, 0, 4 | 1);
    in.Add(330, 0, -1, 4);
    in.Add(420, 1, 0, 0);
    in.Add(500, -1, 1, 4);
    in.Add(580, 1, -1, 4);
    in.Add(660, 0, 0, 2);
    in.Add(760, -1, 0, 4);
    in.Add(860, 1, 0, 4);
  };
  StageThreeGame live(false, "NORMAL");
  addInput(live.input);
  for (int f = 0; f < kFrames; ++f) RunFrame(live.g);
  ASSERT_TRUE(live.errors.errors.empty()) << live.errors.errors.front();
  ASSERT_EQ(live.g.StageText, "3");
  const ReplayRecord log = live.g.ReplayData[3];
  ASSERT_GE(log.EventCount, 6);
  EXPECT_LT(live.g.Chara[0].Life, 2000) << "the run should have been eventful";
  const uint64_t recorded = HashGameState(live.g);

  auto playBack = [&](const ReplayRecord& record) {
    StageThreeGame replay(false, "NORMAL");
    replay.input.Add(1, -1, 1, 7);  // the devices are ignored during playback
    replay.g.ReplayData[3] = record;
    replay.g.InputScripted = kTrue;
    for (int f = 0; f < kFrames; ++f) RunFrame(replay.g);
    EXPECT_TRUE(replay.errors.errors.empty());
    return HashGameState(replay.g);
  };
  EXPECT_EQ(playBack(log), recorded);
  ReplayRecord changed = log;
  changed.EventFlags[3] ^= 4 | 1;
  EXPECT_NE(playBack(changed), recorded);
}

}  // namespace
}  // namespace zk
