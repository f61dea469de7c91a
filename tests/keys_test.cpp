// Window keys: pause and leave in every state, the debug keys, the character dump,
// and the pause screen drawn by the frame loop.
#include "game/keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "core/game.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "platform/headless/headless.h"
#include "text_test_support.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using test::BlockAssets;
using test::TextGame;

// Binary mode keeps the \r\n line ends, which the dump comparison checks.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs a block with a fresh empty working folder (LOG.csv goes to the working folder).
class ScopedWorkFolder {
 public:
  // The folder name carries the process id, so concurrent test runs get separate folders. Anything
  // left from an earlier run is removed before the working folder moves into it.
  explicit ScopedWorkFolder(const std::string& name) : old_(fs::current_path()) {
    dir_ = fs::temp_directory_path() / ("zk_keys_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  // The old working folder is restored before the removal, so the process is not standing in the
  // folder being deleted.
  ~ScopedWorkFolder() {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path old_, dir_;
};

// Members are built in declaration order, so t exists before g is bound to it, and sound exists
// before the constructor points the platform at it.
struct KeyGame {
  TextGame t{BlockAssets()};
  RecordingSound sound;
  Game& g = t.g();
  KeyGame(const char* stage, bool paused) {
    g.platform.sound = &sound;
    g.StageText = stage;
    g.Paused = ToVBool(paused);
    CharaRecord& p = g.Chara[0];
    p.InUse = kTrue;
    p.Life = 1500;
    p.Point = 300;
    // Distinct nonzero values show which fields a leave clears: WK1 and WK2 go to 0 while WK3
    // keeps 9.
    p.WK1 = 5;
    p.WK2 = 7;
    p.WK3 = 9;
    g.InputScripted = kTrue;
  }
};

TEST(WindowKeys, PauseAndLeaveInEveryState) {
  enum Outcome { kPauses, kResumes, kToTitle, kQuits };
  struct Case {
    const char* stage;
    bool paused;
    int key;
    Outcome outcome;
  };
  // Stage "0" is the title. P toggles the pause. Esc pauses a running game; when paused, it leaves
  // a stage for the title or quits from the title. F4 leaves or quits whether paused or not.
  const Case cases[] = {
      {"1", false, kKeyEsc, kPauses},  {"1", true, kKeyEsc, kToTitle}, {"1", false, kKeyP, kPauses},
      {"1", true, kKeyP, kResumes},    {"1", false, kKeyF4, kToTitle}, {"1", true, kKeyF4, kToTitle},
      {"0", false, kKeyEsc, kPauses},  {"0", true, kKeyEsc, kQuits},   {"0", false, kKeyP, kPauses},
      {"0", true, kKeyP, kResumes},    {"0", false, kKeyF4, kQuits},   {"0", true, kKeyF4, kQuits},
      {"99", true, kKeyEsc, kToTitle},
  };
  for (const Case& c : cases) {
    KeyGame k(c.stage, c.paused);
    Game& g = k.g;
    OnKeyDown(g, c.key);
    const std::string what =
        std::string("stage ") + c.stage + (c.paused ? " paused" : " running") + " key " + std::to_string(c.key);
    const bool left = c.outcome == kToTitle;
    EXPECT_EQ(g.QuitRequested, c.outcome == kQuits) << what;
    EXPECT_EQ(g.StageText, left ? "0" : c.stage) << what;
    EXPECT_EQ(g.StageChangeFlag != 0, left) << what;
    // Quitting does not clear the pause, so only a quit made while paused ends paused.
    const bool pausedAfter = c.outcome == kPauses || (c.outcome == kQuits && c.paused);
    EXPECT_EQ(g.Paused != 0, pausedAfter) << what;
    const CharaRecord& p = g.Chara[0];
    // Leaving to the title releases the player with Life -1 and Point, WK1 and WK2 zeroed, turns
    // scripted input off and plays one leave sound on channel "0". The other outcomes touch none
    // of these.
    if (left) {
      EXPECT_EQ(p.InUse, 0) << what;
      EXPECT_EQ(p.Life, -1) << what;
      EXPECT_EQ(p.Point, 0) << what;
      EXPECT_EQ(p.WK1, 0) << what;
      EXPECT_EQ(p.WK2, 0) << what;
      EXPECT_EQ(p.WK3, 9) << what;
      EXPECT_EQ(g.InputScripted, 0) << what;
      ASSERT_EQ(k.sound.effects.size(), 1u) << what;
      EXPECT_EQ(k.sound.effects[0].number, kSoundLeave);
      EXPECT_EQ(k.sound.effects[0].channel, "0");
    } else {
      EXPECT_EQ(p.InUse, kTrue) << what;
      EXPECT_EQ(p.Life, 1500) << what;
      EXPECT_EQ(g.InputScripted, kTrue) << what;
      EXPECT_TRUE(k.sound.effects.empty()) << what;
    }
  }
}

// With sound effects off, only the leave sound is silenced; the stage still changes to the title.
TEST(WindowKeys, LeavingIsSilentWithSoundEffectsOff) {
  KeyGame k("2", false);
  k.g.SoundEffectsOff = kTrue;
  OnKeyDown(k.g, kKeyF4);
  EXPECT_EQ(k.g.StageText, "0");
  EXPECT_TRUE(k.sound.effects.empty());
}

// Pausing draws the mesh at once: (1, 0) has an odd x and turns black, while (0, 0) keeps the
// white. Resuming draws nothing.
TEST(WindowKeys, PausingDrawsTheOverlayAtOnceResumingDoesNot) {
  KeyGame k("1", false);
  k.g.Screen.Fill(0xFFFFFF);
  OnKeyDown(k.g, kKeyP);
  EXPECT_EQ(k.g.Screen.at(1, 0), 0u);
  EXPECT_EQ(k.g.Screen.at(0, 0), 0xFFFFFFu);
  k.g.Screen.Fill(0xFFFFFF);
  OnKeyDown(k.g, kKeyP);
  EXPECT_EQ(k.g.Paused, 0);
  EXPECT_EQ(k.g.Screen.at(1, 0), 0xFFFFFFu);
}

TEST(WindowKeys, DebugKeysOnlyInDebugMode) {
  struct Case {
    int key;
    const char* stage;
    float position;
    float expectPosition;
    float expectSpeed;
    const char* expectStage;
    bool expectFlag;
  };
  // S moves the stage position back by 100 but not below -600, so -550 ends at -600 rather than
  // -650. D sets position 240, scroll speed 0 and stage "100". N goes on to the next stage number,
  // so 99 becomes 100. Without debug mode, none of these keys changes anything.
  const Case cases[] = {
      {kKeyS, "1", 50, -50, 0.5f, "1", false},    {kKeyS, "1", -550, -600, 0.5f, "1", false},
      {kKeyS, "1", -450, -550, 0.5f, "1", false}, {kKeyD, "1", 50, 240, 0, "100", true},
      {kKeyN, "1", 50, 50, 0.5f, "2", true},      {kKeyN, "99", 50, 50, 0.5f, "100", true},
  };
  for (const Case& c : cases) {
    for (bool debug : {true, false}) {
      KeyGame k(c.stage, false);
      Game& g = k.g;
      g.DebugMode = debug;
      g.StagePosition = c.position;
      g.BackgroundScrollSpeed = 0.5f;
      OnKeyDown(g, c.key);
      const std::string what = "key " + std::to_string(c.key) + (debug ? " debug" : " normal");
      if (debug) {
        EXPECT_EQ(g.StagePosition, c.expectPosition) << what;
        EXPECT_EQ(g.BackgroundScrollSpeed, c.expectSpeed) << what;
        EXPECT_EQ(g.StageText, c.expectStage) << what;
        EXPECT_EQ(g.StageChangeFlag != 0, c.expectFlag) << what;
      } else {
        EXPECT_EQ(g.StagePosition, c.position) << what;
        EXPECT_EQ(g.BackgroundScrollSpeed, 0.5f) << what;
        EXPECT_EQ(g.StageText, c.stage) << what;
        EXPECT_EQ(g.StageChangeFlag, 0) << what;
      }
      EXPECT_EQ(g.Paused, 0) << what;
    }
  }
}

TEST(WindowKeys, EnterTagsTheNameBoxAndTheVisibleBoxTakesEveryKey) {
  KeyGame k("1", false);
  OnKeyDown(k.g, kKeyEnter);
  EXPECT_EQ(k.g.ReplayNameBoxTag, "enter");

  ScopedWorkFolder folder("namebox");
  KeyGame boxed("1", true);
  Game& g = boxed.g;
  g.ReplayNameBoxVisible = true;
  g.DebugMode = true;
  g.StagePosition = 50;
  // With the name box visible, every key is swallowed. Enter leaves no tag, Esc and P keep the
  // pause, F4 neither leaves nor quits, S keeps the position and L writes no LOG.csv.
  for (int key : {kKeyEnter, kKeyEsc, kKeyP, kKeyF4, kKeyL, kKeyS, kKeyD, kKeyN}) OnKeyDown(g, key);
  EXPECT_EQ(g.ReplayNameBoxTag, "");
  EXPECT_EQ(g.Paused, kTrue);
  EXPECT_EQ(g.StageText, "1");
  EXPECT_EQ(g.StagePosition, 50);
  EXPECT_FALSE(g.QuitRequested);
  EXPECT_FALSE(fs::exists(folder.dir() / "LOG.csv"));
}

// Three live characters: the player right after "jiki", one with fractions and
// negative values, and the last slot. A released slot with data is left out.
void FillDumpCharacters(Game& g) {
  // The player record is reset first, so only the fields set here appear in its line.
  CharaRecord& p = g.Chara[0];
  p = CharaRecord{};
  p.InUse = kTrue;
  p.AnimeNumber = kSpriteHeroine;
  p.Rate = 10;
  p.x = 1440;
  p.Y = 1440;
  p.Life = 2000;
  CharaRecord& a = g.Chara[12];
  a.InUse = kTrue;
  a.WK1 = 2.5;
  a.AI = kAiParticleBurst;
  a.AnimeNumber = kSpriteTileMiddle;
  a.Point = 150;
  a.Rate = 75;
  a.x = -12.25;
  a.Y = 300.5;
  a.PlayerHantei = kTrue;
  a.ShotHantei = kTrue;
  a.Life = 0.1;
  CharaRecord& b = g.Chara[1502];
  b.InUse = 1;
  b.WK1 = -3;
  b.ShotHantei = 1;
  b.Life = -1;
  // Slot 7 is released but still holds Life 50; it must not appear in the dump.
  CharaRecord& gone = g.Chara[7];
  gone.InUse = kFalse;
  gone.Kind = kKindDead;
  gone.Life = 50;
}

// Each line is the slot number, then name and value pairs with nothing between a name and its
// value and commas between pairs. Flags are written as True or False, numbers in their shortest
// form such as 2.5 and -12.25, and lines end in \r\n.
const char* const kExpectedDump =
    "0,WK10,AI0,AnimeNumber100,Point0,Rate10,x1440,Y1440,PlayerHanteiFalse,ShotHanteiFalse,Life2000\r\n"
    "12,WK12.5,AI3,AnimeNumber40,Point150,Rate75,x-12.25,Y300.5,PlayerHanteiTrue,ShotHanteiTrue,Life0.1\r\n"
    "1502,WK1-3,AI0,AnimeNumber0,Point0,Rate0,x0,Y0,PlayerHanteiFalse,ShotHanteiTrue,Life-1\r\n";

TEST(CharacterDump, WritesOneLinePerLiveCharacter) {
  ScopedWorkFolder folder("dump");
  KeyGame k("1", false);
  FillDumpCharacters(k.g);
  ASSERT_TRUE(WriteCharacterDump(k.g, "dump.csv"));
  EXPECT_EQ(ReadAll("dump.csv"), kExpectedDump);

  // "L" writes LOG.csv in the working folder and replaces an older dump.
  {
    // The old content is longer than the new dump, so any of it left over would show in the
    // comparison.
    std::ofstream old("LOG.csv");
    old << "an older, longer dump that must disappear entirely\r\n";
  }
  OnKeyDown(k.g, kKeyL);
  EXPECT_EQ(ReadAll(folder.dir() / "LOG.csv"), kExpectedDump);
  EXPECT_FALSE(fs::exists(folder.dir() / "LOG.csv.tmp"));
}

TEST(CharacterDump, FailureLeavesNothingBehind) {
  ScopedWorkFolder folder("dumpfail");
  KeyGame k("1", false);
  FillDumpCharacters(k.g);
  // A path whose parent folder does not exist makes the write return false.
  EXPECT_FALSE(WriteCharacterDump(k.g, (folder.dir() / "no such folder" / "LOG.csv").string()));
  // A folder in the way of the dump: the write fails and the folder stays.
  fs::create_directories(folder.dir() / "LOG.csv" / "keep");
  EXPECT_FALSE(WriteCharacterDump(k.g, "LOG.csv"));
  EXPECT_TRUE(fs::is_directory(folder.dir() / "LOG.csv" / "keep"));
  EXPECT_FALSE(fs::exists(folder.dir() / "LOG.csv.tmp"));
  OnKeyDown(k.g, kKeyL);  // reports the failure and goes on
  EXPECT_FALSE(k.g.QuitRequested);
}

TEST(PauseOverlay, MeshAndRedBand) {
  TextGame t(BlockAssets());
  Game& g = t.g();
  g.Screen.Fill(0x80C0FF);
  g.DrawMode = PenMode::And;
  g.DrawWidth = 4;
  DrawPauseOverlay(g);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      // Pixels with an odd x or an odd y go black. The rest keep their colour, except in rows 144
      // to 174, where only the red channel survives: 0x80C0FF becomes 0x800000.
      const bool mesh = (x % 2 == 1) || (y % 2 == 1);
      const bool band = y >= 144 && y <= 174;
      const uint32_t expected = mesh ? 0u : (band ? 0x800000u : 0x80C0FFu);
      ASSERT_EQ(g.Screen.at(x, y), expected) << x << "," << y;
    }
  // The overlay leaves the pen at Or with width 1 whatever it found, here And with width 4.
  EXPECT_EQ(g.DrawMode, PenMode::Or);
  EXPECT_EQ(g.DrawWidth, 1);
}

// A soft gradient under the pause screen shows the mesh, the band and the texts.
void Gradient(Surface& s) {
  // Red rises with x and green with y across the 320 by 240 screen, while blue stays 0x60: at x
  // 319, 319 * 255 / 319 = 255.
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      s.set(x, y, (static_cast<uint32_t>(x * 255 / 319) << 16) | ((y * 255 / 239) << 8) | 0x60);
}

TEST(PauseOverlay, GoldenOnTheTitleAndInAStage) {
  // Each stage text is compared with its own golden picture.
  for (const char* stage : {"0", "1"}) {
    TextGame t(BlockAssets());
    Game& g = t.g();
    g.StageText = stage;
    Gradient(g.Screen);
    DrawPauseScreen(g);
    EXPECT_TRUE(test::MatchesGolden(g.Screen, std::string("pause_stage") + stage));
  }
}

// The whole round in the frame loop: pause in a stage, leave to the title, pause
// there and quit.
TEST(PauseInTheFrameLoop, PauseLeaveAndQuit) {
  // Two tiny stages. Stage 1's script has a jiki line, and after three frames in it the player
  // slot is in use.
  auto assets = test::SheetAssets(test::BlockSheet());
  assets->StageScripts[0] = "stage,00,240,0\r\n";
  assets->StageScripts[1] = "stage,01,480,1\r\njiki\r\n";
  assets->StagePictures[0] = Surface(320, 480, 0x203040);
  assets->StagePictures[1] = Surface(320, 480, 0x6080A0);
  Game g;
  VirtualClock clock;
  HeadlessPresenter presenter;
  RecordingSound sound;
  // Errors would be resumed and recorded; the check after leaving expects none.
  FixedErrorPolicy errors(ErrorHandler::Choice::Resume);
  g.platform.clock = &clock;
  g.platform.presenter = &presenter;
  g.platform.sound = &sound;
  g.platform.errors = &errors;
  InitializeGame(g, assets);
  StartOfPlay(g);
  g.StageText = "1";
  for (int f = 0; f < 3; ++f) RunFrame(g);
  ASSERT_EQ(g.StageText, "1");
  ASSERT_TRUE(g.Chara[0].InUse);

  OnKeyDown(g, kKeyEsc);
  ASSERT_TRUE(g.Paused);
  const float position = g.StagePosition;
  RunFrame(g);
  RunFrame(g);
  EXPECT_EQ(g.StagePosition, position);  // the world stands still
  EXPECT_EQ(g.Screen.at(1, 100), 0u);    // mesh
  // At (2, 100), even in both x and y and outside the band, the stage picture shows through
  // unchanged.
  EXPECT_EQ(g.Screen.at(2, 100), 0x6080A0u);
  EXPECT_EQ(g.Screen.at(2, 146), 0x600000u);    // band keeps the red channel
  EXPECT_EQ(g.Screen.at(124, 121), 0xFFFFFFu);  // the pause title picture's corner

  // The second Esc clears the pause at once, but the stage only becomes "0" on the next frame.
  OnKeyDown(g, kKeyEsc);  // leave
  EXPECT_FALSE(g.Paused);
  RunFrame(g);
  EXPECT_EQ(g.StageText, "0");
  EXPECT_FALSE(g.Chara[0].InUse);
  EXPECT_TRUE(errors.errors.empty());

  // On the title, Esc pauses and a second Esc quits. After the quit, a frame presents nothing, and
  // the whole round has played only the one leave sound.
  OnKeyDown(g, kKeyEsc);
  RunFrame(g);
  EXPECT_TRUE(g.Paused);
  EXPECT_EQ(g.Screen.at(124, 121), 0xFFFFFFu);
  OnKeyDown(g, kKeyEsc);
  EXPECT_TRUE(g.QuitRequested);
  const int64_t shown = presenter.shown();
  RunFrame(g);
  EXPECT_EQ(presenter.shown(), shown);
  ASSERT_EQ(sound.effects.size(), 1u);
  EXPECT_EQ(sound.effects[0].number, kSoundLeave);
}

}  // namespace
}  // namespace zk
