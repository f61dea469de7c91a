// The stage script interpreter.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/stage_script.h"
#include "fixtures.h"
#include "io/assets_loader.h"
#include "scratch_folder.h"

namespace zk {
namespace {

using test::TestGame;

// Live characters (slot >= 1) with the given behaviour, in slot order.
std::vector<int> LiveWithAI(const Game& g, int ai) {
  std::vector<int> v;
  // Slot 0 is left out, so the heroine never counts even when her behaviour matches; the bound is
  // inclusive, so kCharaLast itself is checked.
  for (int i = 1; i <= kCharaLast; ++i)
    if (g.Chara[i].InUse && g.Chara[i].AI == ai) v.push_back(i);
  return v;
}

// The "stage" line and the "jiki" line each take a frame of their own. Only after those two frames
// does the scroll-driven spawning start.
TEST(StageScript, StageAndJikiTakeAFrameEachThenDueLinesSpawnTogether) {
  TestGame t;
  t.AddStage(1,
             "stage,01,4000,0.5\n"
             "jiki\n"
             "enemy,4000,1,0,0,false,1,1,false,false,26,0,100,100\n"
             "enemy,4000,1,0,0,false,1,1,false,false,26,0,200,100\n"
             "enemy,3700,1,0,0,false,1,1,false,false,27,0,300,100\n"
             "enemy,3800,1,0,0,false,1,1,false,false,28,0,300,100\n");
  t.Start(1);
  Game& g = t.g;
  t.Frames(1);  // load + "stage"
  EXPECT_EQ(g.StageLength, 4000);
  EXPECT_EQ(g.ScriptLine, 1);
  EXPECT_FALSE(g.Chara[0].InUse);
  t.Frames(1);  // "jiki"
  EXPECT_TRUE(g.Chara[0].InUse);
  // The "jiki" line also places the heroine's aura in slot 1501.
  EXPECT_EQ(g.Chara[1501].AI, kAiPlayerAura);
  EXPECT_FALSE(g.Chara[1502].InUse);  // no companion on stage 1
  EXPECT_TRUE(LiveWithAI(g, 26).empty());
  t.Frames(1);  // both 4000 lines are due at once
  EXPECT_EQ(LiveWithAI(g, 26).size(), 2u);
  // 3700 blocks 3800: 3760 - 0.5 n reaches 3700 after 120 more scroll steps.
  while (g.StagePosition > 3700.5f) t.Frames(1);
  // The 3800 line was passed long ago, but it sits after the 3700 line, so neither has spawned
  // yet.
  EXPECT_TRUE(LiveWithAI(g, 27).empty());
  EXPECT_TRUE(LiveWithAI(g, 28).empty());
  // Within two more frames the 3700 line comes due, and the 3800 line that waited behind it spawns
  // too.
  t.Frames(2);
  EXPECT_EQ(LiveWithAI(g, 27).size(), 1u);
  EXPECT_EQ(LiveWithAI(g, 28).size(), 1u);
}

TEST(StageScript, LongFormFieldsAndExamples) {
  TestGame t;
  t.AddStage(1,
             "stage,01,4000,0\n"
             "enemy,4000,150,150,31,1,1,1,0,1,51,0,320,-640,20,2,20,6\n"
             "bg,4000,1,0,41,0,1,1,0,0,9,0,0,-1280,0,45,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n"
             "player,4000,5,7,0,true,1,1,whatever,true,26,0,10,20,1,2,3,6'comment,7,8,A,BOSS,C,1,2,3,4,5,6,ignored\n"
             "simple,3650,enemy,92,-5000,-5000\n");
  t.Start(1);
  t.Frames(1);  // load and "stage"
  Game& g = t.g;
  RunStageScript(g);  // the spawn lines, before any behaviour moves them
  const CharaRecord& e = g.Chara[1];
  EXPECT_EQ(e.Life, 150);
  // An enemy line's 150 in its point column comes out as Point 75. The player line below keeps its
  // 7 as written.
  EXPECT_EQ(e.Point, 75);
  EXPECT_EQ(e.AnimeNumber, kSpriteRingGunSkull);
  EXPECT_EQ(e.ShotHantei, kTrue);
  EXPECT_EQ(e.AI, kAiSkull);
  EXPECT_EQ(e.x, 320);
  EXPECT_EQ(e.Y, -640);
  EXPECT_EQ(e.WK1, 20);
  EXPECT_EQ(e.WK2, 2);
  EXPECT_EQ(e.WK3, 20);
  EXPECT_EQ(e.WS1, 6);
  EXPECT_EQ(e.Kind, kKindEnemy);
  const CharaRecord& b = g.Chara[2];
  EXPECT_EQ(b.Kind, kKindBg);
  EXPECT_EQ(b.AnimeNumber, kSpriteTileRight);
  EXPECT_EQ(b.AI, kAiProjectile);
  EXPECT_EQ(b.Y, -1280);
  EXPECT_EQ(b.WK2, 45);
  // The bg line has sixteen columns after Y, one more than WK1 to WL6 need. WL6 stays 0, so the
  // trailing 1 is dropped, as is "ignored" at the end of the player line.
  EXPECT_EQ(b.WT1, "0");
  EXPECT_EQ(b.WT3, "0");
  EXPECT_EQ(b.WL6, 0);
  const CharaRecord& p = g.Chara[3];
  EXPECT_EQ(p.Kind, kKindPlayer);
  EXPECT_EQ(p.ShotHantei, 0);  // never shootable from a "player" line
  EXPECT_EQ(p.Point, 7);
  EXPECT_EQ(p.WS1, 6);  // the comment after the value is ignored
  EXPECT_EQ(p.WS3, 8);
  EXPECT_EQ(p.WT1, "A");
  EXPECT_EQ(p.WT2, "BOSS");
  EXPECT_EQ(p.WL1, 1);
  EXPECT_EQ(p.WL6, 6);
  // The "simple" line at 3650 is not due yet.
  EXPECT_FALSE(g.Chara[4].InUse);
  // The player line has "whatever" in a value column, and it still raises no error.
  EXPECT_TRUE(t.errors.errors.empty());
}

TEST(StageScript, SelectionScreenLine) {
  TestGame t;
  // The line's scroll value 999 lies beyond the stage length 480, so the line is due on the first
  // script run.
  t.AddStage(99,
             "stage,99,480,0\n"
             "enemy,999,1,0,0,false,1,1,false,false,23,0,-500,-750,0,0,0,0,0,0,PRIMARY,FLAME ARROW,THIRD,33\n",
             480);
  t.Start(99);
  t.Frames(1);
  RunStageScript(t.g);
  const CharaRecord& sel = t.g.Chara[1];
  EXPECT_EQ(sel.AI, kAiSorcerySelectScreen);
  EXPECT_EQ(sel.x, -500);
  EXPECT_EQ(sel.WT1, "PRIMARY");
  EXPECT_EQ(sel.WT2, "FLAME ARROW");
  EXPECT_EQ(sel.WT3, "THIRD");
  EXPECT_EQ(sel.WL1, 33);
  EXPECT_EQ(sel.ShotHantei, 0);
}

TEST(StageScript, SimpleFormKinds) {
  struct Case {
    const char* word;
    int kind;
  };
  for (auto c :
       {Case{"player", 8}, Case{"enemy", 7}, Case{"bg", 9}, Case{"effect", 6}, Case{"ground", 1}, Case{"und", 0}}) {
    TestGame t;
    // Numeric columns of the simple form take a leading number: "12abc" gives Y 12. The kind word
    // must match whole, as the "1ground" case in the bad-line test shows.
    t.AddStage(1, std::string("stage,01,400,0\nsimple,200,") + c.word + ",92.6,-5000,12abc\n", 400);
    t.Start(1);
    t.Frames(1);
    RunStageScript(t.g);
    const CharaRecord& s = t.g.Chara[1];
    EXPECT_EQ(s.Kind, c.kind) << c.word;
    EXPECT_EQ(s.AI, kAiBigFairy);
    EXPECT_EQ(s.x, -5000);
    EXPECT_EQ(s.Y, 12);
    EXPECT_EQ(s.AnimeLoop, kTrue);
  }
}

TEST(StageScript, CommentsCostNoFrameAndAnEmptyLineStopsForGood) {
  TestGame t;
  t.AddStage(1,
             "stage,01,400,0\n"
             "' a comment line\n"
             "unknown,1,2\n"
             "simple,400,enemy,26,0,0\n"
             "\n"
             "simple,400,enemy,27,0,0\n",
             400);
  t.Start(1);
  // Frame one reads the "stage" line. The comment line and the unknown command cost no frame, so
  // the simple line spawns in frame two.
  t.Frames(2);
  EXPECT_EQ(LiveWithAI(t.g, 26).size(), 1u);
  t.Frames(10);
  EXPECT_TRUE(LiveWithAI(t.g, 27).empty());
  // ScriptLine counts from 0 at the "stage" line, so 4 is the empty line. The interpreter stays on
  // that line, and the line after it never runs.
  EXPECT_EQ(t.g.ScriptLine, 4);
}

TEST(StageScript, BadLinesAreReportedAndSkipped) {
  struct Case {
    const char* line;
    const char* what;
  };
  for (auto c : {Case{"enemy,160,99999,0,0,false,1,1,false,false,26,0,0,0", "Overflow"},
                 Case{"enemy,160,abc,0,0,false,1,1,false,false,26,0,0,0", "Type mismatch"},
                 Case{"enemy,160,1,0,0,false,1,1,false,false,26", "Subscript"},
                 Case{"enemy,160,1,0,0,maybe,1,1,false,false,26,0,0,0", "Type mismatch"},
                 Case{"enemy,160,1,0,300,false,1,1,false,false,26,0,0,0", "Subscript"},
                 Case{"simple,160,dragon,26,0,0", "Invalid"}, Case{"simple,160,1ground,26,0,0", "Invalid"}}) {
    TestGame t;
    // The failing line sits between the "stage" line and a good simple line at the same scroll
    // value. This shows that one bad line neither stops nor shifts the lines after it.
    t.AddStage(1, std::string("stage,01,400,0\n") + c.line + "\nsimple,160,enemy,30,0,0\n", 400);
    t.Start(1);
    t.Frames(2);
    ASSERT_EQ(t.errors.errors.size(), 1u) << c.line;
    EXPECT_NE(t.errors.errors[0].find(c.what), std::string::npos) << t.errors.errors[0];
    EXPECT_NE(t.errors.errors[0].find("script line 2"), std::string::npos) << t.errors.errors[0];
    EXPECT_EQ(LiveWithAI(t.g, 30).size(), 1u) << "the script goes on after the failing line";
  }
}

// The start-up check reads every line as the interpreter would, and finds what
// would stop a stage: a line it cannot read, and an end it never reaches.
TEST(StageScriptCheck, FindsTheFirstLineThatCannotRunAndCutShortScripts) {
  // A passing script written with CRLF line breaks. It has a comment line and a note glued to a
  // value after an apostrophe.
  const std::string good =
      "stage,01,4000,0.5\r\njiki\r\n' a comment\r\nsimple,3650,enemy,92,-5000,-5000\r\n"
      "enemy,2000,150,150,31,1,1,1,0,1,51,0,320,-640,20,2,20,6'note\r\n";
  EXPECT_TRUE(CheckStageScript(good).ok()) << CheckStageScript(good).problem;
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* what;
  };
  // The same sprite 300 that the interpreter reports as "Subscript" is named here as "sprite 300".
  // An empty line is fatal only when lines follow it, matching the interpreter stopping at one.
  const Case cases[] = {
      {"cut inside its last line", good.substr(0, good.size() - 9), 5, "cut short"},
      {"no line break at the end", good.substr(0, good.size() - 2), 5, "cut short"},
      {"empty", "", 1, "empty"},
      {"an empty line before the end", "stage,01,4000,0.5\r\n\r\njiki\r\n", 2, "before line 3"},
      {"no stage line", "jiki\r\n", 1, "stage"},
      {"a stage length out of range", "stage,01,99999,0.5\r\n", 1, "out of range"},
      {"a missing fixed column", "stage,01,400,0\r\nenemy,160,1,0,0,false,1,1,false,false,26\r\n", 2, "Subscript"},
      {"a column that is no number", "stage,01,400,0\r\nenemy,160,1,0,0,false,1,x,false,false,26,0,0,0\r\n", 2,
       "Type mismatch"},
      {"a 16-bit column too large", "stage,01,400,0\r\nbg,160,1,0,0,false,1,1,false,false,26,0,99999,0\r\n", 2,
       "Overflow"},
      {"a sprite outside the table", "stage,01,400,0\r\neffect,160,1,0,300,false,1,1,0,0,26,0,0,0\r\n", 2,
       "sprite 300"},
      {"an optional column that is no number", "stage,01,400,0\r\nplayer,160,1,0,0,false,1,1,0,0,26,0,0,0,1,z\r\n", 2,
       "Type mismatch"},
      {"a scroll value that is no number", "stage,01,400,0\r\nsimple,1x0,enemy,92,0,0\r\n", 2, "Type mismatch"},
      {"an unknown kind word", "stage,01,400,0\r\nsimple,160,dragon,26,0,0\r\n", 2, "Invalid"},
      {"a flipped command word", "stage,01,400,0\r\nsimplf,160,enemy,26,0,0\r\n", 2, "unknown command"},
      {"a line never due on a still stage", "stage,00,240,0\r\nsimple,-1,player,14,0,0\r\n", 2, "never comes due"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScriptCheck check = CheckStageScript(c.text);
    EXPECT_EQ(check.line, c.line) << check.problem;
    EXPECT_NE(check.problem.find(c.what), std::string::npos) << check.problem;
  }
}

// The scripts the game ships pass; a damaged or missing one stops the start with
// its file (and line) named. Pictures and sounds are not the script check's.
TEST(StageScriptCheck, TheNeededScriptsOfADataFolderAreCheckedAtStart) {
  GameAssets shipped;
  std::vector<std::string> problems;
  // The scripts that ship in the build's data folder must load without problems and pass the same
  // check one by one.
  LoadStageScripts(std::string(ZK_BUILD_DATA_DIR) + "/stages", shipped, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(CheckNeededStageScripts(ZK_BUILD_DATA_DIR, shipped), "");
  for (const auto& [stage, text] : shipped.StageScripts) EXPECT_TRUE(CheckStageScript(text).ok()) << stage;

  test::ScratchFolder data("script_check");
  std::filesystem::create_directories(data.path() / "stages");
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(data / ("stages/" + name), std::ios::binary) << text;
  };
  auto check = [&] {
    GameAssets a;
    std::vector<std::string> found;
    LoadStageScripts(data / "stages", a, found);
    return CheckNeededStageScripts(data.path().string(), a);
  };
  // A one-line "stage,00,240,0" script is enough for each needed stage to pass.
  for (const int stage : kNeededStageScripts) write("stage" + std::to_string(stage) + ".txt", "stage,00,240,0\r\n");
  EXPECT_EQ(check(), "");
  std::filesystem::remove(data / "stages/stage3.txt");
  EXPECT_EQ(check(), "The stage script " + (data / "stages/stage3.txt") + " is missing.");
  // A named pipe in place of the file is reported as damaged, with its kind named, rather than
  // read.
  ASSERT_EQ(::mkfifo((data / "stages/stage3.txt").c_str(), 0600), 0);
  EXPECT_NE(check().find("stage3.txt is damaged: " + (data / "stages/stage3.txt") + " is a named pipe"),
            std::string::npos)
      << check();
  std::filesystem::remove(data / "stages/stage3.txt");
  // The file is one byte over kMaxStageScriptBytes and made only of apostrophes, so every line
  // would be a comment. Only its size can make it damaged.
  write("stage3.txt", std::string(kMaxStageScriptBytes + 1, '\''));
  EXPECT_NE(check().find("stage3.txt is damaged"), std::string::npos) << check();
  // The last line lacks its line break, so the whole message names the file, the line and the
  // reason.
  write("stage3.txt", "stage,03,4000,0.5\r\njiki\r\nsimple,3000,enemy,9");
  EXPECT_EQ(check(), "The stage script " + (data / "stages/stage3.txt") +
                         " is damaged: line 3: the last line has no line break: the script is cut short.");
}

TEST(StageScript, ErrorWithOkStopsTheLoop) {
  TestGame t;
  t.errors = FixedErrorPolicy(ErrorHandler::Choice::End);
  t.AddStage(1, "stage,01,400,0\nenemy,160,x,0,0,false,1,1,false,false,26,0,0,0\nsimple,160,enemy,30,0,0\n", 400);
  t.Start(1);
  t.Frames(3);
  EXPECT_TRUE(t.g.QuitRequested);
  EXPECT_TRUE(LiveWithAI(t.g, 30).empty());
}

TEST(StageScript, JikiCarriesLifeFromStageTwoAndPlacesTheCompanion) {
  for (int stage : {1, 2, 3, 100}) {
    TestGame t;
    t.AddStage(stage, "stage,01,400,0\njiki\n", 400);
    // Life 700 is carried over only into stages 2 and 3. Stages 1 and 100 start the heroine at
    // MaxLife 2000.
    t.g.Chara[0].Life = 700;
    t.g.Chara[0].InUse = kTrue;
    // For stage 100 the count goes into slot 0, and that slot is left unchecked. For stages up to
    // 3 the count must be cleared to 0.
    t.g.ReplayData[stage == 100 ? 0 : stage].EventCount = 9;
    t.g.InputFlags[kFlagShot] = kTrue;
    t.Start(stage);
    t.Frames(1);
    RunStageScript(t.g);  // "jiki", before the player routine's first update
    const Game& g = t.g;
    EXPECT_EQ(g.Chara[0].AI, kAiPlayer);
    EXPECT_EQ(g.Chara[0].x, 1440);
    EXPECT_EQ(g.Chara[0].WK3, 1.0);
    EXPECT_EQ(g.Chara[0].Rate, 10);
    EXPECT_EQ(g.Chara[0].MaxLife, 2000);
    EXPECT_EQ(g.Chara[0].Life, stage == 2 || stage == 3 ? 700 : 2000) << stage;
    // Slot 1502 holds the companion, which appears on every tried stage but stage 1.
    EXPECT_EQ(g.Chara[1502].InUse != 0, stage != 1) << stage;
    EXPECT_EQ(g.ActionHistory, "");
    EXPECT_EQ(g.InputFlags[kFlagShot], 0);
    if (stage <= 3) { EXPECT_EQ(g.ReplayData[stage].EventCount, 0); }
  }
}

TEST(StageScript, MissingPictureIsReported) {
  TestGame t;
  t.AddStage(5, "stage,05,400,0\n");
  // Only the picture of stage 5 is removed, so the script itself still loads. The error is
  // reported once and the stage length is still set to 400.
  t.assets->StagePictures.erase(5);
  t.Start(5);
  t.Frames(1);
  ASSERT_EQ(t.errors.errors.size(), 1u);
  EXPECT_NE(t.errors.errors[0].find("picture"), std::string::npos);
  EXPECT_EQ(t.g.StageLength, 400);
}

TEST(StageScript, SplitsLinesAndFields) {
  // A trailing line break leaves an empty last line, so two CRLF-ended lines split into three.
  auto lines = SplitScriptLines("a,b\r\nc\r\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "a,b");
  EXPECT_EQ(lines[2], "");
  // Empty fields between commas are kept, so later columns keep their positions.
  auto f = SplitFields("x,,y");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[1], "");
}

}  // namespace
}  // namespace zk
