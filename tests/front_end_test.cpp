// The title, its menus and the sorcery selection, driven through the real frame
// loop from the title stage: menu input decoding, OPTION and the settings file,
// the replay menu with the file-name box and the file list, and the way into
// stage one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/game.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "fixtures.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "game/keys.h"
#include "game/state_hash.h"
#include "platform/headless/headless.h"
#include "replay/replay.h"
#include "ui/front_end.h"
#include "ui/launcher/config.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

constexpr int kSlow = 1, kSpecial = 2, kShot = 4;

class ManualInput : public InputSource {
 public:
  void PollController(Game& g) override {
    g.InputDX = dx;
    g.InputDY = dy;
    g.InputButtons = buttons;
  }
  int dx = 0, dy = 0, buttons = 0;
};

class TestDialogs : public ReplayDialogs {
 public:
  bool AskYesNo(const std::string& text, const std::string&) override {
    asked.push_back(text);
    return answerYes;
  }
  void Tell(const std::string& text, const std::string&) override { told.push_back(text); }
  std::vector<std::string> asked, told;
  bool answerYes = false;
};

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::shared_ptr<GameAssets> FrontEndAssets() {
  auto a = test::BlankAssets();
  a->StagePictures[0] = Surface(320, 240, 0x101010);
  a->StagePictures[99] = Surface(320, 480, 0x101030);
  a->StagePictures[1] = Surface(320, 4000, 0x202020);
  a->StageScripts[0] = ReadText(fs::path(ZK_SOURCE_DIR) / "assets/stages/stage0.txt");
  a->StageScripts[99] = ReadText(fs::path(ZK_SOURCE_DIR) / "assets/stages/stage99.txt");
  // Stage one of the test: the stage line and the heroine only.
  a->StageScripts[1] = "stage,01,4000,1\r\njiki\r\n";
  return a;
}

class FrontEndTest : public ::testing::Test {
 protected:
  FrontEndTest() {
    static int counter = 0;
    dir_ = fs::temp_directory_path() / ("zk_front_end_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    settings_ = std::make_unique<FileSettingsStore>((dir_ / "config.cfg").string());
  }
  ~FrontEndTest() override { fs::remove_all(dir_); }

  void SetUp() override {
    g.platform.input = &input;
    g.platform.clock = &clock;
    g.platform.presenter = &presenter;
    g.platform.errors = &errors;
    g.platform.sound = &sound;
    g.platform.settings = settings_.get();
    g.platform.replayDialogs = &dialogs;
    InitializeGame(g, FrontEndAssets());
    LoadSettings(g, ConfigImage{});
    g.ReplayFolder = (dir_ / "replays").string();
    fs::create_directories(g.ReplayFolder);
    StartOfPlay(g);
  }
  void TearDown() override { EXPECT_TRUE(errors.errors.empty()) << errors.errors.front(); }

  void Run(int frames) {
    for (int k = 0; k < frames && !g.QuitRequested; ++k) RunFrame(g);
  }
  // One frame with this input, then one frame without any.
  void Tap(int buttons, int dx = 0, int dy = 0) {
    input.buttons = buttons;
    input.dx = dx;
    input.dy = dy;
    Run(1);
    input.buttons = input.dx = input.dy = 0;
    Run(1);
  }
  void Up() { Tap(0, 0, -1); }
  void Down() { Tap(0, 0, 1); }
  void Key(int key) {
    if (!ReplayNameBoxKey(g, key)) OnKeyDown(g, key);
  }

  int FrontEnd() const {
    for (int i = 1; i <= kCharaLast; ++i)
      if (g.Chara[i].InUse && g.Chara[i].AI == kAiFrontEnd) return i;
    return -1;
  }
  double State() const {
    const int i = FrontEnd();
    return i < 0 ? -1 : g.Chara[i].WK2;
  }
  // Runs through the intro up to the first frame of the prompt.
  void ToPrompt() {
    for (int k = 0; k < 300 && !(FrontEnd() >= 0 && g.Chara[FrontEnd()].WK3 >= 100); ++k) Run(1);
    Run(1);
    ASSERT_EQ(State(), 0);
  }
  void ToMainMenu() {
    ToPrompt();
    Tap(kShot);
    ASSERT_EQ(State(), 1);
  }
  // Runs until the stage asked for has been loaded.
  void UntilStage(int stage) {
    for (int k = 0; k < 400 && !(g.StageNumber() == stage && !g.StageChangeFlag); ++k) Run(1);
    ASSERT_EQ(g.StageNumber(), stage);
  }
  int SoundCount(std::string_view number) const {
    int n = 0;
    for (const auto& e : sound.effects) n += e.number == number ? 1 : 0;
    return n;
  }
  std::vector<std::string> ReplayFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(g.ReplayFolder)) names.push_back(e.path().filename().string());
    return names;
  }

  fs::path dir_;
  std::unique_ptr<FileSettingsStore> settings_;
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  Game& g = *game_;
  ManualInput input;
  VirtualClock clock;
  HeadlessPresenter presenter;
  FixedErrorPolicy errors{ErrorHandler::Choice::End};
  RecordingSound sound;
  TestDialogs dialogs;
};

// ---------------------------------------------------------------- settings that cannot be saved

// A settings folder that cannot be written (or a full disk) once stopped the title
// from loading: the save threw before the load was done, so every frame loaded the
// title again and met the error again. Now the failure is told once and play goes on.
TEST_F(FrontEndTest, ASettingsSaveThatFailsIsToldOnceAndPlayGoesOn) {
  const fs::path folder = dir_ / "settings-folder";
  FileSettingsStore store((folder / "config.cfg").string());
  std::vector<std::string> told;
  store.onFailure = [&](const std::string& m) { told.push_back(m); };
  g.platform.settings = &store;
  Run(1);
  EXPECT_FALSE(g.StageChangeFlag) << "the title did not finish loading";
  ToMainMenu();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find((folder / "config.cfg").string()), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("No such file or directory"), std::string::npos) << told[0];
  // Back to the title again: the save fails again but is not told twice.
  g.StageText = "0";
  g.StageChangeFlag = kTrue;
  Run(2);
  EXPECT_FALSE(g.StageChangeFlag);
  EXPECT_EQ(told.size(), 1u);
  // Once the folder is there, the next save writes the file.
  fs::create_directories(folder);
  g.StageText = "0";
  g.StageChangeFlag = kTrue;
  Run(1);
  EXPECT_TRUE(fs::exists(folder / "config.cfg"));
  EXPECT_EQ(store.lastError(), "");
}

// ---------------------------------------------------------------- prompt and main menu

TEST_F(FrontEndTest, IntroPlaysTitleMusicAndThenWaitsForAFreshPress) {
  // A button held through the intro does nothing; it counts once released and pressed again.
  input.buttons = kShot;
  ToPrompt();
  EXPECT_EQ(sound.music.front(), 0);
  Run(10);
  EXPECT_EQ(State(), 0);
  Tap(0);
  Tap(kShot);
  EXPECT_EQ(State(), 1);
  EXPECT_EQ(SoundCount(kSoundTitleAccepted), 1);
}

TEST_F(FrontEndTest, TwoButtonsAtOnceAreNoPress) {
  ToPrompt();
  Tap(kShot | kSlow);
  EXPECT_EQ(State(), 0);
  Tap(kSpecial);  // BACK does nothing at the prompt
  EXPECT_EQ(State(), 0);
}

TEST_F(FrontEndTest, EnterAtThePromptOpensTheMenu) {
  ToPrompt();
  Key(kKeyEnter);
  Run(1);
  EXPECT_EQ(State(), 1);
}

TEST_F(FrontEndTest, MainMenuCursorMovesOncePerPressAndWraps) {
  ToMainMenu();
  // Holding down moves one row only.
  input.dy = 1;
  Run(20);
  input.dy = 0;
  Run(1);
  EXPECT_EQ(State(), 1.5);
  Down();
  EXPECT_EQ(State(), 2);
  Down();
  EXPECT_EQ(State(), 3);
  Down();
  EXPECT_EQ(State(), 1);
  Up();
  EXPECT_EQ(State(), 3);
  EXPECT_EQ(SoundCount(kSoundCursor), 5);
  // Left and right do nothing on the main menu.
  Tap(0, 1, 0);
  Tap(0, -1, 0);
  EXPECT_EQ(State(), 3);
  EXPECT_EQ(SoundCount(kSoundCursor), 5);
}

TEST_F(FrontEndTest, BackJumpsToExitAndIsSilentThere) {
  ToMainMenu();
  Tap(kSpecial);
  EXPECT_EQ(State(), 3);
  const size_t sounds = sound.effects.size();
  Tap(kSpecial);
  EXPECT_EQ(State(), 3);
  EXPECT_EQ(sound.effects.size(), sounds);
}

TEST_F(FrontEndTest, ExitClosesTheProgram) {
  ToMainMenu();
  Up();
  Tap(kShot);
  EXPECT_TRUE(g.QuitRequested);
}

TEST_F(FrontEndTest, EscOnTheTitlePausesThenCloses) {
  ToMainMenu();
  Key(kKeyEsc);
  Run(1);
  EXPECT_TRUE(g.Paused);
  EXPECT_FALSE(g.QuitRequested);
  Key(kKeyEsc);
  EXPECT_TRUE(g.QuitRequested);
}

// ---------------------------------------------------------------- the way into stage one

TEST_F(FrontEndTest, TitleThroughSelectionToStageOneKeepsTheChoicesInTheReplay) {
  ToMainMenu();
  // OPTION: NORMAL -> HARD, then back to the main menu.
  Down();
  Down();
  Tap(kShot);
  ASSERT_EQ(State(), 4);
  Tap(kShot);
  EXPECT_EQ(g.Difficulty, "HARD");
  Tap(kSpecial);
  ASSERT_EQ(State(), 1);
  Tap(kShot);  // START
  EXPECT_EQ(FrontEnd(), -1);
  UntilStage(99);
  EXPECT_EQ(sound.music.back(), 99);
  Run(5);
  // Page 0: down highlights DESTROY; confirm.
  Down();
  EXPECT_EQ(g.SorceryChoice[0], 2);
  Tap(kShot);
  // Page 1: down highlights NAPALM; confirm with SLOW starts the game.
  Run(3);
  Down();
  EXPECT_EQ(g.SorceryChoice[1], 2);
  Tap(kSlow);
  UntilStage(1);
  Run(2);
  EXPECT_FALSE(g.InputScripted);
  EXPECT_TRUE(g.Chara[0].InUse);
  const ReplayRecord& r0 = g.ReplayData[0];
  EXPECT_EQ(r0.SorceryPrimary, 2);
  EXPECT_EQ(r0.SorcerySecondary, 2);
  EXPECT_EQ(r0.SorceryOption, 1);
  EXPECT_EQ(r0.DifficultyText, "HARD");
  // And back to the title with F4: the intro plays again.
  Key(kKeyF4);
  UntilStage(0);
  Run(3);
  ASSERT_GE(FrontEnd(), 0);
  EXPECT_LT(g.Chara[FrontEnd()].WK3, 100);
}

TEST_F(FrontEndTest, SelectionHeroineDemonstratesTheHighlightedSorcery) {
  // Shot sprites: GENOCIDE at full power fires 91, DESTROY 97.
  auto shots = [&](int sprite) {
    int n = 0;
    for (int i = 1; i <= kCharaLast; ++i)
      n += g.Chara[i].InUse && g.Chara[i].Kind == kKindShot && g.Chara[i].AnimeNumber == sprite ? 1 : 0;
    return n;
  };
  ToMainMenu();
  Tap(kShot);
  UntilStage(99);
  Run(40);
  EXPECT_GT(shots(91), 0);
  EXPECT_EQ(shots(97), 0);
  Down();
  Run(40);
  EXPECT_EQ(g.SorceryChoice[0], 2);
  EXPECT_GT(shots(97), 0);
  Up();
  for (int i = 1; i <= kCharaLast; ++i)
    if (g.Chara[i].Kind == kKindShot) g.Chara[i].InUse = kFalse;
  Run(40);
  EXPECT_GT(shots(91), 0);
  EXPECT_EQ(shots(97), 0);
}

// ---------------------------------------------------------------- OPTION

TEST_F(FrontEndTest, OptionAssignsButtonsWritesTheSettingsAndTheButtonsActAtOnce) {
  ToMainMenu();
  Down();
  Down();
  Tap(kShot);
  ASSERT_EQ(State(), 4);
  Tap(0, 1, 0);  // right cycles like SLOW: HARD
  EXPECT_EQ(g.Difficulty, "HARD");
  Down();
  ASSERT_EQ(State(), 5);
  Tap(8);  // device button 4 becomes SHOT
  EXPECT_EQ(g.ShotButton, 8);
  EXPECT_EQ(State(), 5);  // a row is left only by moving
  Down();
  Tap(1);  // button 1 becomes SPECIAL
  EXPECT_EQ(g.SpecialButton, 1);
  Down();
  Tap(2);  // button 2 becomes SLOW
  EXPECT_EQ(g.SlowButton, 2);
  Down();
  ASSERT_EQ(State(), 8);
  Tap(8);  // the new SHOT selects BACK
  ASSERT_EQ(State(), 1);
  // Slow 2 -> 1 << 6; Special 1 stored exchanged as 2 -> 1 << 4; Shot 8 -> 3 << 2; HARD.
  const std::string bytes = ReadText(dir_ / "config.cfg");
  ASSERT_EQ(bytes.size(), 15u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[2]), 0x40 + 0x10 + 0x0C + 0x02);
  // The old SPECIAL button (2) is SLOW now: it selects START.
  Tap(2);
  EXPECT_EQ(FrontEnd(), -1);
  EXPECT_EQ(g.StageText, "99");
}

TEST_F(FrontEndTest, DifficultyCyclesAndForgetsAParkedOne) {
  ToMainMenu();
  Down();
  Down();
  Tap(kShot);
  g.ReplayData[1].DifficultyText = "EASY";
  const char* expected[] = {"HARD", "EASY", "NORMAL", "HARD"};
  for (const char* d : expected) {
    Tap(kSlow);
    EXPECT_EQ(g.Difficulty, d);
  }
  EXPECT_EQ(g.ReplayData[1].DifficultyText, "");
  Tap(0, -1, 0);  // left cycles too
  EXPECT_EQ(g.Difficulty, "EASY");
}

// ---------------------------------------------------------------- replay menu

class ReplayMenuTest : public FrontEndTest {
 protected:
  // played: a game has been played, so the buffer holds something to save.
  void ToReplayMenu(bool played = true) {
    g.ReplayBufferFilled = played;
    ToMainMenu();
    Down();
    Tap(kShot);
    ASSERT_EQ(State(), 9);
  }
  // From PLAY (or SAVE, where a closed dialog leaves the cursor) into the dialog.
  void OpenSave() {
    if (State() == 9) Down();
    Tap(kShot);
    ASSERT_EQ(State(), 13);
    ASSERT_TRUE(g.ReplayNameBoxVisible);
  }
  void TypeName(const std::string& name) {
    ReplayNameBoxKey(g, kKeyBackspace);  // the offered name is selected: this clears it
    ReplayNameBoxTyped(g, name);
  }
};

TEST_F(ReplayMenuTest, RecordedGameSavedLoadedAndPlayedBackEndsInTheSameState) {
  // Record a short game.
  ToMainMenu();
  Tap(kShot);
  UntilStage(99);
  Run(5);
  Tap(kShot);
  Run(3);
  Tap(kSlow);
  UntilStage(1);
  const int frames = 150;
  auto play = [&](bool live) {
    for (int f = 0; f < frames; ++f) {
      if (live) {
        input.dx = (f / 20) % 3 - 1;
        input.dy = (f / 35) % 2 == 0 ? -1 : 0;
        input.buttons = (f / 7) % 2 == 0 ? kShot : (f % 50 < 10 ? kSlow : 0);
      }
      Run(1);
    }
    input.dx = input.dy = input.buttons = 0;
  };
  play(true);
  const uint64_t recorded = HashGameState(g);
  ASSERT_GT(g.ReplayData[1].EventCount, 5);

  // Save it under a typed name.
  Key(kKeyF4);
  UntilStage(0);
  ToReplayMenu();
  OpenSave();
  EXPECT_EQ(g.KeyCodes, (std::array<int32_t, 4>{0, 0, 0, 0}));
  TypeName("MyRun");
  Key(kKeyEnter);
  Run(1);
  EXPECT_EQ(State(), 15);
  EXPECT_FALSE(g.ReplayNameBoxVisible);
  EXPECT_EQ(g.KeyCodes, (std::array<int32_t, 4>{90, 88, 67, 86}));
  EXPECT_EQ(ReplayFiles(), std::vector<std::string>{"MyRun.zkr"});
  EXPECT_EQ(SoundCount(kSoundExtraLife), 1);
  Tap(kShot);
  ASSERT_EQ(State(), 10);

  // Load it back from the list, over a buffer that has been wiped.
  for (auto& r : g.ReplayData) r = ReplayRecord{};
  Down();
  Tap(kShot);
  ASSERT_EQ(State(), 16);
  Tap(kShot);
  ASSERT_EQ(State(), 18);
  EXPECT_EQ(g.ReplayData[0].SorceryPrimary, 1);
  Tap(kSpecial);
  ASSERT_EQ(State(), 11);

  // Play it back: the same world after the same number of frames.
  Up();
  Up();
  Tap(kShot);
  UntilStage(1);
  EXPECT_TRUE(g.InputScripted);
  play(false);
  EXPECT_EQ(HashGameState(g), recorded);

  // Watched again, fast-forwarded: every frame runs, only the showing is skipped.
  Key(kKeyF4);
  UntilStage(0);
  ToReplayMenu();
  Tap(kShot);
  UntilStage(1);
  const int64_t shownBefore = presenter.shown();
  for (int f = 0; f < frames; ++f) {
    ASSERT_TRUE(CanFastForwardReplay(g));
    g.SkipShowing = f % kReplayFastForwardFrames != kReplayFastForwardFrames - 1;
    Run(1);
  }
  g.SkipShowing = false;
  EXPECT_EQ(HashGameState(g), recorded);
  EXPECT_LE(presenter.shown() - shownBefore, frames / kReplayFastForwardFrames + 1);
}

TEST_F(ReplayMenuTest, RefusedNameWritesNothingAndKeepsTheDialogOpen) {
  ToReplayMenu();
  OpenSave();
  TypeName("..");
  Tap(kShot);  // OK
  Run(1);
  EXPECT_EQ(State(), 13);
  EXPECT_TRUE(g.ReplayNameBoxVisible);
  EXPECT_TRUE(ReplayFiles().empty());
  ASSERT_EQ(dialogs.told.size(), 1u);
  EXPECT_NE(dialogs.told[0].find(".."), std::string::npos);
}

TEST_F(ReplayMenuTest, OverwriteDeclinedKeepsTheOldFile) {
  std::ofstream((fs::path(g.ReplayFolder) / "Old.zkr").string()) << "old";
  ToReplayMenu();
  OpenSave();
  TypeName("Old");
  Key(kKeyEnter);
  Run(1);
  EXPECT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(State(), 13);
  EXPECT_EQ(ReadText(fs::path(g.ReplayFolder) / "Old.zkr"), "old");
}

TEST_F(ReplayMenuTest, EnterOnCancelAndEscCloseWithoutSaving) {
  ToReplayMenu();
  OpenSave();
  Down();
  ASSERT_EQ(State(), 14);
  Key(kKeyEnter);
  Run(1);
  EXPECT_EQ(State(), 10);
  EXPECT_FALSE(g.ReplayNameBoxVisible);
  Run(1);  // Enter counts as a press: the next one needs a frame without input first
  OpenSave();
  Key(kKeyEsc);
  EXPECT_EQ(State(), 10);
  EXPECT_FALSE(g.Paused);
  EXPECT_EQ(g.KeyCodes, (std::array<int32_t, 4>{90, 88, 67, 86}));
  EXPECT_TRUE(ReplayFiles().empty());
  // The typed name is kept for the next dialog; the box drops what no name may hold.
  OpenSave();
  TypeName("a/b\\c");
  EXPECT_EQ(g.ReplayNameText, "abc");
}

TEST_F(ReplayMenuTest, CharactersNoNameMayHoldAreRefusedWhileTyping) {
  ToReplayMenu();
  OpenSave();
  const int fe = FrontEnd();
  const struct {
    const char* typed;
    const char* kept;
    bool refused;
  } cases[] = {
      {"ab", "ab", false},    {"a/b", "ab", true},
      {"a\\b", "ab", true},   {"\xC3\xA9t\xC3\xA9", "t", true},  // letters outside plain ASCII
      {"tab\t", "tab", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    g.Chara[fe].WL1 = 0;
    const int refusals = SoundCount(kSoundCursor);
    g.ReplayNameText.clear();
    ReplayNameBoxTyped(g, c.typed);
    EXPECT_EQ(g.ReplayNameText, c.kept);
    // Refused at once, with a sound and a note under the box.
    EXPECT_EQ(SoundCount(kSoundCursor) - refusals, c.refused ? 1 : 0);
    EXPECT_EQ(g.Chara[fe].WL1 > 0, c.refused);
  }
  // Past the length limit: the rest is refused too, with its own note.
  g.ReplayNameText.clear();
  ReplayNameBoxTyped(g, std::string(70, 'n'));
  EXPECT_EQ(g.ReplayNameText.size(), 64u);
  EXPECT_GT(g.Chara[fe].WL1, 0);
  // The note goes after a while.
  Run(100);
  EXPECT_EQ(g.Chara[fe].WL1, 0);
}

TEST_F(ReplayMenuTest, SaveBeforeAnyGameSaysThereIsNothingAndKeepsAGoodFile) {
  std::ofstream((fs::path(g.ReplayFolder) / "Good.zkr").string()) << "good";
  ToReplayMenu(/*played=*/false);
  Down();
  ASSERT_EQ(State(), 10);
  const int refusals = SoundCount(kSoundCursor);
  Tap(kShot);
  EXPECT_EQ(State(), 10);
  EXPECT_FALSE(g.ReplayNameBoxVisible);
  EXPECT_EQ(g.KeyCodes, (std::array<int32_t, 4>{90, 88, 67, 86}));
  EXPECT_EQ(SoundCount(kSoundCursor), refusals + 1);
  EXPECT_GT(g.Chara[FrontEnd()].WL1, 0);  // "no replay" beside the row
  EXPECT_EQ(ReplayFiles(), std::vector<std::string>{"Good.zkr"});
  EXPECT_EQ(ReadText(fs::path(g.ReplayFolder) / "Good.zkr"), "good");
  EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(ReplayMenuTest, FileListPagesThroughTwentyFiveFiles) {
  for (int k = 0; k < 25; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "r%02d.zkr", 24 - k);
    std::ofstream((fs::path(g.ReplayFolder) / name).string()) << "x";
  }
  ToReplayMenu();
  Down();
  Down();
  Tap(kShot);
  ASSERT_EQ(State(), 16);
  const int fe = FrontEnd();
  CharaRecord& c = g.Chara[fe];
  EXPECT_EQ(c.WT2.substr(0, 16), "r00.zkr/r01.zkr/");  // sorted
  Tap(0, 1, 0);
  EXPECT_EQ(c.WS2, 10);
  Tap(0, 1, 0);
  EXPECT_EQ(c.WS2, 20);
  Tap(0, 1, 0);
  EXPECT_EQ(c.WS2, 20);  // no fourth page
  // Rows 25-29 of page 3 are empty: selecting one only sounds.
  for (int k = 0; k < 5; ++k) Down();
  EXPECT_EQ(c.WS2, 25);
  const int loadsBefore = SoundCount(kSoundConfirm);
  Tap(kShot);
  EXPECT_EQ(State(), 16);
  EXPECT_EQ(SoundCount(kSoundConfirm), loadsBefore);
  // Up from row 0 of page 2 goes to the back row; down returns to row 0.
  Tap(0, -1, 0);
  EXPECT_EQ(c.WS2, 15);
  for (int k = 0; k < 5; ++k) Up();
  EXPECT_EQ(c.WS2, 10);
  Up();
  EXPECT_EQ(State(), 17);
  Down();
  EXPECT_EQ(State(), 16);
  EXPECT_EQ(c.WS2, 10);
  // Down from row 9 of page 1 goes to the back row with the cursor at 9.
  Tap(0, -1, 0);
  for (int k = 0; k < 9; ++k) Down();
  EXPECT_EQ(c.WS2, 9);
  Down();
  EXPECT_EQ(State(), 17);
  EXPECT_EQ(c.WS2, 9);
  Down();
  EXPECT_EQ(State(), 16);
  EXPECT_EQ(c.WS2, 0);
  Tap(kSpecial);
  EXPECT_EQ(State(), 11);
  EXPECT_EQ(c.WS2, 0);
}

TEST_F(ReplayMenuTest, EmptyFileListSelectsNothing) {
  ToReplayMenu();
  Down();
  Down();
  Tap(kShot);
  ASSERT_EQ(State(), 16);
  const int before = SoundCount(kSoundCursor);
  Tap(kShot);
  EXPECT_EQ(State(), 16);
  EXPECT_EQ(SoundCount(kSoundCursor), before + 1);
  EXPECT_TRUE(dialogs.told.empty());
}

}  // namespace
}  // namespace zk
