// Practice: its choices, where each one starts (full hearts and power, the boss at
// the practised attack with the life it would have reached it with), what it leaves
// alone (the hi-score, config.cfg) and the list the settings dialog offers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/practice.h"
#include "engine/ids/behaviour_ids.h"
#include "fixtures.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "game/play_aids.h"
#include "io/assets_loader.h"
#include "platform/headless/headless.h"
#include "replay/replay.h"
#include "ui/launcher/config.h"
#include "ui/launcher/practice_offer.h"

namespace zk {
namespace {

TEST(PracticeChoice, ReadsStagesAndAttacksTheGameHas) {
  const struct {
    const char* text;
    bool ok;
    PracticeChoice want;
  } cases[] = {
      {"1", true, {1, 0}},  {"3", true, {3, 0}}, {"1:3", true, {1, 3}}, {"2:4", true, {2, 4}}, {"3:5", true, {3, 5}},
      {"0", false, {}},     {"4", false, {}},    {"1:4", false, {}},    {"2:5", false, {}},    {"3:6", false, {}},
      {"3:0", false, {}},   {"3:", false, {}},   {":2", false, {}},     {"", false, {}},       {"x", false, {}},
      {"3:2:1", false, {}}, {"-1", false, {}},   {"003", false, {}},
  };
  for (const auto& c : cases) {
    PracticeChoice got{9, 9};
    std::string error;
    EXPECT_EQ(ParsePracticeChoice(c.text, got, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(got, c.want) << c.text;
      EXPECT_EQ(PracticeChoiceText(got), c.text);
    } else {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

TEST(PracticeChoice, ReplayMarkRoundTripsAndRefusesWhatTheGameLacks) {
  PracticeChoice c;
  std::string error;
  ASSERT_TRUE(ReadPracticeReplayMark(PracticeReplayMark({3, 2}), c, error));
  EXPECT_EQ(c, (PracticeChoice{3, 2}));
  ASSERT_TRUE(ReadPracticeReplayMark("", c, error));
  EXPECT_EQ(c.stage, 0) << "a normal game's replay";
  EXPECT_FALSE(ReadPracticeReplayMark("practice 3:9", c, error));
  EXPECT_NE(error.find("3:9"), std::string::npos) << error;
  EXPECT_FALSE(ReadPracticeReplayMark("practice", c, error));
  EXPECT_FALSE(ReadPracticeReplayMark("practice7", c, error));
}

// A practice from the repository's scripts on plain pictures, SHOT held (the
// dialogues go on), debug mode so that a long fight is never cut short.
struct PracticeRun {
  std::unique_ptr<Game> game = std::make_unique<Game>();
  Game& g = *game;
  ScriptedInput input;
  RecordingSound sound;
  FixedErrorPolicy errors{ErrorHandler::Choice::End};

  explicit PracticeRun(const PracticeChoice& c, bool debug = true) {
    auto assets = std::make_shared<GameAssets>();
    std::vector<std::string> problems;
    LoadStageScripts(std::string(ZK_SOURCE_DIR) + "/assets/stages", *assets, problems);
    for (int s = 0; s <= 4; ++s) assets->StagePictures[s] = Surface(320, 4000, 0x101010);
    g.platform.input = &input;
    g.platform.sound = &sound;
    g.platform.errors = &errors;
    InitializeGame(g, assets);
    test::SkipPixels(g);
    StartOfPlay(g);
    g.Difficulty = "NORMAL";
    g.DebugMode = debug;
    g.SorceryChoice = {1, 1, 1};
    input.Add(1, 0, 0, 4);
    StartPractice(g, c);
  }
  void Frames(int n) {
    for (int k = 0; k < n; ++k) RunFrame(g);
  }
};

TEST(Practice, EveryStageStartsThereWithFullHeartsAndPower) {
  for (int stage = 1; stage <= kPracticeStages; ++stage) {
    PracticeRun run({stage, 0});
    run.Frames(3);
    const CharaRecord& p = run.g.Chara[0];
    EXPECT_EQ(run.g.StageText, std::to_string(stage));
    EXPECT_EQ(run.g.StagesLoaded, std::vector<int>{stage});
    EXPECT_TRUE(p.InUse);
    EXPECT_EQ(p.Life, 2000) << "stage " << stage;
    EXPECT_EQ(p.Point, 2000) << "stage " << stage;
    EXPECT_EQ(run.g.ReplayData[0].ReservedText, "practice " + std::to_string(stage));
    EXPECT_EQ(run.g.ReplayNameText, "ZelkaKaldenPractice" + std::to_string(stage));
  }
}

// Each attack of each boss: the first attack the fight shows is the practised one,
// begun with the boss's life where the attack before would have left it.
TEST(Practice, EveryBossAttackIsTheFirstTheFightShows) {
  // Share of the boss's life at the start of each attack (1 = full).
  const std::vector<std::vector<double>> lifeAt = {{}, {1, 0.66, 0.33}, {1, 0.8, 0.6, 0.4}, {1, 1, 1, 0.6666, 0.3333}};
  for (int stage = 1; stage <= kPracticeStages; ++stage) {
    for (int attack = 1; attack <= BossAttackCount(stage); ++attack) {
      PracticeRun run({stage, attack});
      BossFightView fight;
      int frame = 0;
      for (; frame < 9000 && fight.boss < 0; ++frame) {
        RunFrame(run.g);
        fight = FindBossFight(run.g);
      }
      ASSERT_GE(fight.boss, 0) << "no fight in stage " << stage << " attack " << attack;
      EXPECT_LT(frame, 4000) << "stage " << stage << ": the waves were not skipped";
      EXPECT_EQ(fight.attack, attack) << "stage " << stage;
      EXPECT_EQ(run.g.Chara[0].Life, 2000);
      const CharaRecord& boss = run.g.Chara[fight.boss];
      // The life is set on the first frame of the fight (stage 3: of its attack).
      for (int k = 0; k < 400 && FindBossFight(run.g).attack == attack && boss.WK1 < 4; ++k) RunFrame(run.g);
      EXPECT_NEAR(boss.Life / boss.MaxLife, lifeAt[static_cast<size_t>(stage)][static_cast<size_t>(attack - 1)], 0.001)
          << "stage " << stage << " attack " << attack;
    }
  }
}

// The score rises, the hi-score does not, and the settings the game saves (at the
// title, at a death) are byte for byte those it read. A normal game from the same
// start would change them: the comparison can fail.
TEST(Practice, NeverRaisesTheHiScoreNorChangesTheSettingsFile) {
  ConfigImage image{};
  image[2] = 0x02;  // HARD
  image[8] = 50;    // hi-score 50
  for (const bool practice : {true, false}) {
    PracticeRun run({1, 0});
    LoadSettings(run.g, image);
    if (!practice) {
      run.g.Practice = {};
      run.g.ReplayData[0].ReservedText.clear();
    }
    run.Frames(3000);
    ASSERT_GT(run.g.Score, 50);
    const ConfigImage saved = SaveSettings(run.g);
    const bool same = std::equal(saved.begin(), saved.begin() + kConfigSavedBytes, image.begin());
    EXPECT_EQ(same, practice);
    EXPECT_EQ(run.g.HiScore == 50, practice);
  }
}

// A practice is one stage: when its boss is beaten or its time runs out the game
// goes back to the title, where it is a practice no more.
TEST(Practice, EndsAtTheTitle) {
  PracticeRun run({3, 5});
  for (int k = 0; k < 30000 && run.g.StageNumber() != 0; ++k) RunFrame(run.g);
  EXPECT_EQ(run.g.StageNumber(), 0);
  EXPECT_EQ(run.g.StagesLoaded, (std::vector<int>{3, 0}));
  EXPECT_EQ(run.g.Practice.stage, 0);
  // A new game from the title drops the practice's mark and replay name.
  CopyGameSettingsToReplay(run.g);
  EXPECT_TRUE(run.g.ReplayData[0].ReservedText.empty());
  EXPECT_EQ(run.g.ReplayNameText, "ZelkaKaldenReplay");
}

TEST(Practice, ReplayFileKeepsTheMarkAndRefusesABadOne) {
  PracticeRun run({2, 3});
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zk_practice_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "p.zkr").string();
  std::string error;
  ASSERT_TRUE(WriteReplayFile(run.g, path, error)) << error;
  PracticeRun back({1, 0});
  ASSERT_TRUE(ReadReplayFile(back.g, path, error)) << error;
  StartReplayPlayback(back.g);
  EXPECT_EQ(back.g.Practice, (PracticeChoice{2, 3}));
  EXPECT_EQ(back.g.StageText, "2");

  run.g.ReplayData[0].ReservedText = "practice 2:7";
  ASSERT_TRUE(WriteReplayFile(run.g, path, error)) << error;
  EXPECT_FALSE(ReadReplayFile(back.g, path, error));
  EXPECT_NE(error.find("practice 2:7"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

// What is reached and seen in live play, and only there, becomes the dialog's list.
TEST(PracticeOffer, ListsWhatWasReachedAndSeen) {
  PracticeProgress p = ReadPracticeProgress("2", "3,2,5");
  EXPECT_EQ(p.stageReached, 2);
  EXPECT_EQ(p.attackSeen, (std::array<int, 4>{0, 3, 2, 0})) << "stage 3 was not reached";
  std::vector<std::string> labels;
  for (const auto& e : PracticeEntries(p)) labels.push_back(PracticeChoiceText(e.choice));
  EXPECT_EQ(labels, (std::vector<std::string>{"2", "2:1", "2:2", "1", "1:1", "1:2", "1:3"}));
  // Damaged or absurd lines offer nothing the game lacks.
  for (const char* reached : {"", "x", "9", "-1", "33"})
    EXPECT_EQ(ReadPracticeProgress(reached, "9,9,9").stageReached, 0);
  EXPECT_EQ(ReadPracticeProgress("3", "3,9,x").attackSeen, (std::array<int, 4>{0, 3, 0, 0}));
  const PracticeProgress all = ReadPracticeProgress("3", "3,4,5");
  EXPECT_EQ(ReadPracticeProgress(PracticeReachedText(all), PracticeSeenText(all)), all);
  EXPECT_EQ(PracticeEntries(all).size(), 3u + 3 + 4 + 5);
  EXPECT_EQ(PracticeEntries(all)[3].choice, (PracticeChoice{3, 3})) << "within reach of the list's first page";
  EXPECT_EQ(MergePracticeProgress(p, ReadPracticeProgress("3", "1,0,2")), ReadPracticeProgress("3", "3,2,2"));
}

TEST(PracticeOffer, LivePlayNotesStagesAndAttacksAReplayDoesNot) {
  for (const bool replay : {false, true}) {
    PracticeRun run({3, 3});
    if (replay) run.g.InputScripted = kTrue;
    run.Frames(3000);
    const PracticeProgress p = ProgressOfGame(run.g);
    EXPECT_EQ(p.stageReached, replay ? 0 : 3);
    EXPECT_EQ(p.attackSeen[3], replay ? 0 : 3);
  }
}

}  // namespace
}  // namespace zk
