// The end of a stage and of the game: AdvanceStage, the ending caption and the
// last script, run through the real frame loop.
#include <gtest/gtest.h>

#include <string>

#include "behaviour_fixture.h"
#include "engine/chara.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/stage_flow.h"
#include "game/frame_loop.h"
#include "io/assets_loader.h"
#include "source_files.h"
#include "text_test_support.h"

namespace zk {
namespace {

using test::ReadSource;

// ------------------------------------------------------------- AdvanceStage

class AdvanceStageTest : public test::BehaviourTest {};

TEST_F(AdvanceStageTest, MovesToTheNextStageOrToTheTitleWithoutTheHeroine) {
  struct Case {
    const char* from;
    bool heroineLive;
    const char* to;
  };
  for (const Case& k : {Case{"1", true, "2"}, Case{"2", true, "3"}, Case{"3", true, "4"}, Case{"3", false, "0"},
                        Case{"1", false, "0"}}) {
    SetUp();
    g.StageText = k.from;
    P().InUse = ToVBool(k.heroineLive);
    g.ActionHistory = "1212";
    g.TransitionCounter = 33;
    for (int n = 0; n < 50; ++n) SpawnEnemy(100.0 * n, 100, 10);
    g.Chara[1502].InUse = kTrue;
    AdvanceStage(g);
    EXPECT_EQ(g.StageText, k.to) << k.from << " " << k.heroineLive;
    EXPECT_TRUE(g.StageChangeFlag);
    EXPECT_EQ(g.ActionHistory, std::string(40, '0'));
    EXPECT_EQ(g.TransitionCounter, 0);
    EXPECT_EQ(g.TransitionLength, 60);
    for (int i = 0; i <= kCharaLast; ++i) ASSERT_FALSE(g.Chara[i].InUse) << i;
  }
}

// A boss that calls AdvanceStage from its last phase is released by the call, so
// the update pass never runs it again.
TEST_F(AdvanceStageTest, TheCallerIsReleasedSoItAdvancesExactlyOnce) {
  g.StageText = "3";
  const int boss = SpawnEnemy(1000, 300, 100);
  g.Chara[boss].AI = kAiIdle;
  AdvanceStage(g);
  EXPECT_EQ(g.StageText, "4");
  UpdateAll();  // nothing left to run
  EXPECT_EQ(g.StageText, "4");
  EXPECT_FALSE(g.Chara[boss].InUse);
}

// ------------------------------------------------------------- the ending

class EndingTest : public ::testing::Test {
 protected:
  test::TextGame t{test::ProbeAssets()};
  Game& g = t.g();
  RecordingSound sound;
  int ending = 0;

  void SetUp() override {
    g.platform.sound = &sound;
    g.StageText = "4";
    SpawnCharacter(g, 0,
                   {.Kind = kKindPlayer,
                    .InUse = kTrue,
                    .Life = 1500,
                    .AnimeNumber = kSpriteHeroine,
                    .AI = kAiPlayer,
                    .x = 1440,
                    .Y = 1440});
    int32_t slot = 0;
    SpawnSimple(g, kKindPlayer, kAiEndingCaption, 0, 0, kSpriteNone, 0, 0, false, slot);
    ending = slot;
  }
  void Frame() {
    g.Screen.Fill(0);
    UpdateCharacter(g, ending);
  }
  // The letters of the large font drawn on a text row, read back from the probe sheet.
  std::string LettersOn(int textY) const {
    std::string out;
    for (const test::Probe& p : test::ReadProbes(g.Screen, textY + 1)) {
      const int e = (p.sheetX - 624) / 16 + (p.sheetY - 64) / 16 * 7;
      out += static_cast<char>('A' + e);
    }
    return out;
  }
};

TEST_F(EndingTest, StopsTheMusicAndTakesTheHeroineAwayOnItsFirstFrame) {
  Frame();
  EXPECT_FALSE(g.Chara[0].InUse);
  ASSERT_EQ(sound.music, std::vector<int>{-1});
  for (int f = 0; f < 50; ++f) Frame();
  EXPECT_EQ(sound.music, std::vector<int>{-1}) << "stopped once";
}

TEST_F(EndingTest, TypesBothCaptionsOneLetterAFrame) {
  struct Case {
    int frame;
    const char* top;
    const char* bottom;
  };
  // The four letters before the newest are still blank while the caption types;
  // the space takes a place but draws nothing.
  for (const Case& k : {Case{1, "Z", "B"}, Case{2, "E", "E"}, Case{6, "Z", "BE"}, Case{9, "ZELKL", "BEO"},
                        Case{11, "ZELKAE", "BEOVE"}, Case{12, "ZELKAKN", "BEOVER"}, Case{16, "ZELKAKALDE", "BEOVER"},
                        Case{17, "ZELKAKALDEN", "BEOVER"}, Case{180, "ZELKAKALDEN", "BEOVER"}}) {
    SetUp();
    for (int f = 1; f <= k.frame; ++f) Frame();
    EXPECT_EQ(LettersOn(100), k.top) << k.frame;
    EXPECT_EQ(LettersOn(130), k.bottom) << k.frame;
    // Each caption starts at its own column.
    const auto top = test::ReadProbes(g.Screen, 101);
    const auto bottom = test::ReadProbes(g.Screen, 131);
    if (k.frame >= 17) {
      EXPECT_EQ(top.front().screenX, 56);
      EXPECT_EQ(bottom.front().screenX, 106);
    }
  }
}

TEST_F(EndingTest, The181stFrameAsksForTheTitle) {
  for (int f = 1; f <= 180; ++f) {
    Frame();
    ASSERT_FALSE(g.StageChangeFlag) << f;
    ASSERT_EQ(g.StageText, "4");
  }
  Frame();
  EXPECT_TRUE(g.StageChangeFlag);
  EXPECT_EQ(g.StageText, "0");
}

// ------------------------------------------------------------- the last scripts

TEST(EndingScript, IsTheStageLineAndTheEndingAlone) {
  EXPECT_EQ(ReadSource("assets/stages/stage4.txt"), "stage,01,240,0\r\nsimple,0,player,106,0,0\r\n");
}

// Stage three's boss advances to 4; the ending plays its 180 frames over picture
// 4 and the title is loaded (and the settings saved) on the frame after.
TEST(EndingScript, FromTheLastBossThroughTheEndingBackToTheTitle) {
  auto assets = std::make_shared<GameAssets>();
  std::vector<std::string> problems;
  LoadStageScripts(std::string(ZK_SOURCE_DIR) + "/assets/stages", *assets, problems);
  for (int s : {0, 3, 4}) assets->StagePictures[s] = Surface(320, s == 3 ? 4000 : 240, 0x101010);
  assets->StageScripts[3] = "stage,03,4000,0.5\r\njiki\r\n";
  Game g;
  RecordingSound sound;
  FixedErrorPolicy errors(ErrorHandler::Choice::End);
  struct CountingSettings : SettingsStore {
    void Save(Game&) override { ++saves; }
    int saves = 0;
  } settings;
  g.platform.sound = &sound;
  g.platform.errors = &errors;
  g.platform.settings = &settings;
  InitializeGame(g, assets);
  StartOfPlay(g);
  g.StageText = "3";
  g.StageChangeFlag = kTrue;
  for (int f = 0; f < 10; ++f) RunFrame(g);
  ASSERT_TRUE(g.Chara[0].InUse);
  g.Score = 12345;
  AdvanceStage(g);  // as the boss does when its closing fade is over
  sound.music.clear();
  int frames = 0;
  while (g.StageNumber() != 0 && frames < 400) {
    RunFrame(g);
    ++frames;
    if (frames == 1) { EXPECT_EQ(g.StageText, "4"); }
  }
  EXPECT_TRUE(errors.errors.empty()) << errors.errors.front();
  // Frame 1 loads stage 4, frame 2 places the ending, its 181st frame is frame 182,
  // and frame 183 loads the title.
  EXPECT_EQ(frames, 182);
  RunFrame(g);  // loads the title
  RunFrame(g);  // its stage line
  RunFrame(g);  // its front end
  EXPECT_EQ(sound.music, (std::vector<int>{4, -1, 0})) << "stage 4's music is cut by the ending";
  EXPECT_EQ(settings.saves, 1);
  EXPECT_EQ(g.Score, 0);
  EXPECT_EQ(g.HiScore, 12345);
  EXPECT_FALSE(g.Chara[0].InUse);
  EXPECT_FALSE(g.StageChangeFlag);
  bool frontEnd = false;
  for (int i = 1; i <= kCharaLast; ++i) frontEnd |= g.Chara[i].InUse && g.Chara[i].AI == kAiFrontEnd;
  EXPECT_TRUE(frontEnd) << "the title's front end is running";
}

}  // namespace
}  // namespace zk
