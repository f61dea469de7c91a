// The desktop program's command line, its home folder and its own settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "core/files.h"
#include "core/game.h"
#include "desktop_settings.h"
#include "home_folder.h"
#include "practice_settings.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

// Puts a program name in front as argv[0], because ParseCommandLine takes argc and argv as main
// receives them. The vector is taken by value, so this insert never changes the caller's list.
bool Parse(std::vector<const char*> args, CommandLine& o, std::string& error) {
  args.insert(args.begin(), "zelka-kalden");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

// Options that run the game unattended (--skip-launcher, --frames, --screenshot, --stats,
// --replay, a bare replay path, --practice) must set skipLauncher. Display and data options
// (--vertical, --reduce-cpu, --data) leave the launcher dialog in place.
TEST(CommandLine, AutomationOptionsSkipTheDialog) {
  struct Case {
    std::vector<const char*> args;
    bool skip;
  } cases[] = {
      {{}, false},
      {{"--vertical", "--reduce-cpu"}, false},
      {{"--skip-launcher"}, true},
      {{"--frames", "10"}, true},
      {{"--screenshot", "a.png"}, true},
      {{"--stats"}, true},
      {{"--replay", "a.zkr"}, true},
      {{"/some/where/b.zkr"}, true},
      {{"--data", "/x"}, false},
      {{"--practice", "3:3"}, true},
  };
  // The failure message names the first argument, or "(none)" for the empty case.
  for (const auto& c : cases) {
    CommandLine o;
    std::string error;
    ASSERT_TRUE(Parse(c.args, o, error)) << error;
    EXPECT_EQ(o.skipLauncher, c.skip) << (c.args.empty() ? "(none)" : c.args[0]);
  }
  // Several options in one line: each keeps its own value, and the number after --frames is read
  // as an integer.
  CommandLine o;
  std::string error;
  ASSERT_TRUE(Parse({"--vertical", "--reduce-cpu", "--home", "/tmp/x", "--frames", "7"}, o, error));
  EXPECT_TRUE(o.vertical && o.reduceCpu);
  EXPECT_EQ(o.home, "/tmp/x");
  EXPECT_EQ(o.frames, 7);

  // A replay file by option or alone (as a file manager passes it), --data, --version.
  for (const auto& args : std::vector<std::vector<const char*>>{{"--replay", "../r.zkr"}, {"../r.zkr"}}) {
    // Both forms give the same field. The relative path is stored as written, not made absolute.
    CommandLine r;
    ASSERT_TRUE(Parse(args, r, error)) << error;
    EXPECT_EQ(r.replay, "../r.zkr");
  }
  // Any stage or attack the game has, reached or not.
  CommandLine p;
  // "stage:attack" is split at the colon into the two fields of PracticeChoice.
  ASSERT_TRUE(Parse({"--practice", "2:4"}, p, error)) << error;
  EXPECT_EQ(p.practice, (PracticeChoice{2, 4}));
  CommandLine d;
  // --data takes the next argument as its value, while --version is a plain switch after it.
  ASSERT_TRUE(Parse({"--data", "/opt/zk", "--version"}, d, error)) << error;
  EXPECT_EQ(d.data, "/opt/zk");
  EXPECT_TRUE(d.version);
}

// Refused cases cover a missing value, a zero or non-numeric frame count, an empty home, data or
// replay path, an unknown option, and two replay files. They also cover --fullscreen with --window
// and malformed or out-of-range practice choices. "1:4" is refused here although "2:4" is accepted
// above.
TEST(CommandLine, BadOptionsAreRefusedWithAReason) {
  const std::vector<std::vector<const char*>> bad = {{"--frames"},
                                                     {"--frames", "0"},
                                                     {"--frames", "x1"},
                                                     {"--home"},
                                                     {"--home", ""},
                                                     {"--screenshot"},
                                                     {"--fast"},
                                                     {"--data"},
                                                     {"--data", ""},
                                                     {"--replay"},
                                                     {"--replay", ""},
                                                     {"a.zkr", "b.zkr"},
                                                     {"--replay", "a.zkr", "b.zkr"},
                                                     {"--fullscreen", "--window"},
                                                     {"--practice"},
                                                     {"--practice", "4"},
                                                     {"--practice", "1:4"},
                                                     {"--practice", "3:x"},
                                                     {"--practice", "3", "a.zkr"}};
  // Every list here has at least one element, so args[0] in the message is always valid. Each
  // refusal must come with a non-empty reason.
  for (const auto& args : bad) {
    CommandLine o;
    std::string error;
    EXPECT_FALSE(Parse(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
  // --help lists every option.
  for (const char* opt : {"--skip-launcher", "--vertical", "--reduce-cpu", "--home", "--frames", "--screenshot",
                          "--stats", "--help", "--version", "--data", "--replay", "--fullscreen", "--window",
                          "--no-music", "--no-sound", "--practice", "ZK_DATA_DIR", "SDL_GAMECONTROLLERCONFIG"})
    EXPECT_NE(std::string(kCommandLineHelp).find(opt), std::string::npos) << opt;
}

// --fullscreen / --window and --no-music / --no-sound win over the stored choice,
// for the run only; without them the stored choice stands.
TEST(CommandLine, RunOverridesWinOverTheStoredChoice) {
  // The display, size and sound choices that the launcher would have stored before the command
  // line is applied.
  struct Stored {
    int32_t displayMode, screenSize;
    bool musicOff, effectsOff;
  };
  struct Case {
    std::vector<const char*> args;
    Stored stored, expected;
  } cases[] = {
      {{}, {3, 2, true, false}, {3, 2, true, false}},
      {{"--fullscreen"}, {3, 1, false, false}, {1, 1, false, false}},
      {{"--fullscreen"}, {3, 3, false, false}, {2, 3, false, false}},
      {{"--fullscreen"}, {2, 2, false, false}, {2, 2, false, false}},
      {{"--window"}, {1, 1, false, false}, {3, 1, false, false}},
      {{"--window", "--window"}, {2, 2, false, false}, {3, 2, false, false}},
      {{"--no-music"}, {1, 1, false, false}, {1, 1, true, false}},
      {{"--no-sound"}, {1, 1, false, false}, {1, 1, true, true}},
  };
  // Worked cases: --fullscreen turns stored mode 3 into 1 at size 1 but into 2 at size 3, and
  // leaves mode 2 alone. --window always gives 3. --no-sound turns music off as well as effects.
  for (const auto& c : cases) {
    CommandLine o;
    std::string error;
    ASSERT_TRUE(Parse(c.args, o, error)) << error;
    // These overrides only change this run's choices; none of them skips the launcher.
    EXPECT_FALSE(o.skipLauncher);
    auto g = std::make_unique<Game>();
    g->DisplayMode = c.stored.displayMode;
    g->ScreenSize = c.stored.screenSize;
    // The flags are of the game's own boolean type, so they are set through ToVBool and compared
    // as "!= 0" below.
    g->MusicOff = ToVBool(c.stored.musicOff);
    g->SoundEffectsOff = ToVBool(c.stored.effectsOff);
    ApplyCommandLineOverrides(o, *g);
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(g->DisplayMode, c.expected.displayMode) << what;
    EXPECT_EQ(g->ScreenSize, c.expected.screenSize) << what;
    EXPECT_EQ(g->MusicOff != 0, c.expected.musicOff) << what;
    EXPECT_EQ(g->SoundEffectsOff != 0, c.expected.effectsOff) << what;
  }
}

// Gives each test a fresh root holding an installed layout (usr/bin beside
// usr/share/zelka-kalden/stages) and a build layout (build/data/stages), so the executable path
// passed in selects the case. The environment variables the tests change are saved and restored
// around them.
class HomeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("zk_home_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "usr" / "bin");
    fs::create_directories(root_ / "usr" / "share" / "zelka-kalden" / "stages");
    fs::create_directories(root_ / "build" / "data" / "stages");
    if (const char* x = std::getenv("XDG_DATA_HOME")) oldXdg_ = x;
    if (const char* h = std::getenv("HOME")) oldHome_ = h;
  }
  void TearDown() override {
    Restore("XDG_DATA_HOME", oldXdg_);
    Restore("HOME", oldHome_);
    fs::remove_all(root_);
  }
  // An empty saved value unsets the variable, so one that was set but empty comes back unset.
  static void Restore(const char* name, const std::string& value) {
    if (value.empty())
      ::unsetenv(name);
    else
      ::setenv(name, value.c_str(), 1);
  }
  fs::path root_;
  std::string oldXdg_, oldHome_;
};

// Started from the repository's root, the build tree's game must not leave its
// files there: they go to the build folder beside it.
TEST_F(HomeFolderTest, BuildTreeKeepsItsFilesInTheBuildFolder) {
  // The folder starts as "unset" so the check sees it overwritten with the build folder.
  std::string folder = "unset", error;
  ASSERT_TRUE(ChooseHomeFolder((root_ / "build" / "zelka-kalden").string(), "", folder, error)) << error;
  EXPECT_EQ(fs::path(folder), root_ / "build");
}

TEST_F(HomeFolderTest, InstalledUsesTheXdgDataFolderAndMakesIt) {
  ::setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
  std::string folder, error;
  // Installed under usr/bin, the home is XDG_DATA_HOME joined with the program's name.
  ASSERT_TRUE(ChooseHomeFolder((root_ / "usr" / "bin" / "zelka-kalden").string(), "", folder, error)) << error;
  EXPECT_EQ(fs::path(folder), root_ / "xdg" / "zelka-kalden");
  // The chosen folder is created, not only named.
  EXPECT_TRUE(fs::is_directory(folder));

  // Without XDG_DATA_HOME (or with a relative one, which the rules ignore): ~/.local/share.
  ::setenv("XDG_DATA_HOME", "relative/path", 1);
  ::setenv("HOME", (root_ / "home").c_str(), 1);
  // A relative XDG_DATA_HOME is passed over, so HOME/.local/share is used.
  ASSERT_TRUE(ChooseHomeFolder((root_ / "usr" / "bin" / "zelka-kalden").string(), "", folder, error)) << error;
  EXPECT_EQ(fs::path(folder), root_ / "home" / ".local" / "share" / "zelka-kalden");
}

TEST_F(HomeFolderTest, ExplicitFolderWinsAndAnUnusableOneIsReported) {
  std::string folder, error;
  // An explicit folder is chosen over the build folder, even though the test never created it
  // beforehand.
  ASSERT_TRUE(ChooseHomeFolder((root_ / "build" / "zelka-kalden").string(), (root_ / "mine").string(), folder, error));
  EXPECT_EQ(fs::path(folder), root_ / "mine");
  // A regular file given as home is refused, and the error names it.
  ASSERT_TRUE(WriteFileAtomically((root_ / "afile").string(), std::string("x"), error));
  EXPECT_FALSE(
      ChooseHomeFolder((root_ / "usr" / "bin" / "zelka-kalden").string(), (root_ / "afile").string(), folder, error));
  EXPECT_NE(error.find("afile"), std::string::npos);
}

// A home that cannot be made says why, in the system's words, and how to go on.
TEST_F(HomeFolderTest, UnwritableHomeGivesTheReasonAndSuggestsHome) {
  std::string folder, error;
  ASSERT_TRUE(WriteFileAtomically((root_ / "afile").string(), std::string("x"), error));
  const std::string installed = (root_ / "usr" / "bin" / "zelka-kalden").string();
  struct Case {
    const char* xdg;
    const char* home;
    const char* reason;
  } cases[] = {
      {"afile/xdg", nullptr, "Not a directory"},  // XDG_DATA_HOME under a file
      {nullptr, "afile", "Not a directory"},      // HOME is a file
      {nullptr, nullptr, "HOME is set"},          // neither is set
  };
  for (const auto& c : cases) {
    // Each case sets or clears both variables itself, so no state carries over from the case
    // before.
    if (c.xdg)
      ::setenv("XDG_DATA_HOME", (root_ / c.xdg).c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    if (c.home)
      ::setenv("HOME", (root_ / c.home).c_str(), 1);
    else
      ::unsetenv("HOME");
    // Cleared per case so the reason found belongs to this case alone.
    error.clear();
    EXPECT_FALSE(ChooseHomeFolder(installed, "", folder, error));
    // The message must carry the system's own reason and also suggest "--home DIR" as a way on.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find("--home DIR"), std::string::npos) << error;
  }
}

TEST(DesktopSettings, KeysAreReadAndWrittenWithoutLosingOtherLines) {
  const fs::path dir = fs::temp_directory_path() / ("zk_ini_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "zelka-kalden.ini").string();
  // A missing ini reads as an empty value rather than an error.
  EXPECT_EQ(ReadDesktopSetting(path, "window_scale"), "");
  std::string error;
  // The seeded file has a CRLF line and a comment line; both must survive the writes below.
  ASSERT_TRUE(WriteFileAtomically(path, std::string("soundfont=/x/y.sf2\r\n# note\n"), error));
  ASSERT_TRUE(WriteDesktopSetting(path, "window_scale", "3", error)) << error;
  // A second write replaces the key's line instead of adding another.
  ASSERT_TRUE(WriteDesktopSetting(path, "window_scale", "2", error)) << error;
  EXPECT_EQ(ReadDesktopSetting(path, "window_scale"), "2");
  // The value is read without the trailing carriage return.
  EXPECT_EQ(ReadDesktopSetting(path, "soundfont"), "/x/y.sf2");
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_NE(text.find("# note"), std::string::npos);
  // The old value of the key is gone from the text.
  EXPECT_EQ(text.find("window_scale=3"), std::string::npos);
  fs::remove_all(dir);
}

// The ini kept elsewhere through a symbolic link (a synced folder): a save goes
// through the link to its target and the link stays.
TEST(DesktopSettings, ALinkedIniIsSavedThroughItsLink) {
  const fs::path dir = fs::temp_directory_path() / ("zk_ini_link_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "synced");
  const std::string path = (dir / "zelka-kalden.ini").string();
  std::string error;
  ASSERT_TRUE(WriteFileAtomically((dir / "synced" / "real.ini").string(), std::string("soundfont=/x.sf2\n"), error));
  // The link is relative, so it resolves from the ini's folder into synced.
  fs::create_symlink("synced/real.ini", path);
  ASSERT_TRUE(WriteDesktopSetting(path, "window_scale", "3", error)) << error;
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(fs::read_symlink(path), "synced/real.ini");
  std::string text;
  ASSERT_TRUE(ReadWholeFile((dir / "synced" / "real.ini").string(), text));
  // The new key is appended after the existing line in the link's target, not in a new file at the
  // link's path.
  EXPECT_EQ(text, "soundfont=/x.sf2\nwindow_scale=3\n");
  // Nothing left beside the link or the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "synced"), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

// Each setting is read where it is used (three times a start): a folder or a pipe
// under the ini's name is told once, and the save at the end says nothing new.
TEST(DesktopSettings, AnIniThatIsNoFileIsToldOnce) {
  const fs::path dir = fs::temp_directory_path() / ("zk_ini_refused_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "zelka-kalden.ini");
  const std::string path = (dir / "zelka-kalden.ini").string();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ReadDesktopSetting(path, "window_scale"), "");
  EXPECT_EQ(ReadDesktopSetting(path, "soundfont"), "");
  EXPECT_EQ(ReadDesktopSetting(path, "window_scale"), "");
  // Preset to "x" to show that the refused write clears it, because the problem was already told.
  std::string error = "x";
  EXPECT_FALSE(WriteDesktopSetting(path, "window_scale", "2", error));
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(error, "");
  // Three reads and one write produce exactly one line.
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  EXPECT_NE(told.find("zelka-kalden.ini is a folder"), std::string::npos) << told;
  EXPECT_TRUE(fs::is_directory(path));
  fs::remove_all(dir);
}

// The practice lines grow with what a run reached and never shrink; the switches
// are on unless stored off, and writing them keeps the other lines.
TEST(DesktopSettings, PracticeProgressOnlyGrowsAndSwitchesDefaultOn) {
  const fs::path dir = fs::temp_directory_path() / ("zk_ini_practice_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "zelka-kalden.ini").string();
  std::string error;
  ASSERT_TRUE(
      WriteFileAtomically(path, std::string("soundfont=/x.sf2\npractice_reached=2\npractice_seen=3,1,0\n"), error));
  // The stored lines parse to the same progress as parsing their two strings directly.
  EXPECT_EQ(ReadStoredProgress(path), ReadPracticeProgress("2", "3,1,0"));
  auto game = std::make_unique<Game>();
  game->StageReached = 1;
  game->AttackSeen = {0, 2, 0, 0};
  ASSERT_TRUE(StoreProgressOfGame(path, *game, error)) << error;
  // Stored stage 2 beats the run's 1. The run's attacks {0,2,0,0} compare from their second entry
  // with 3,1,0 and lower none.
  EXPECT_EQ(ReadStoredProgress(path), ReadPracticeProgress("2", "3,1,0")) << "a shorter run takes nothing away";
  game->StageReached = 3;
  game->AttackSeen = {0, 1, 4, 2};
  ASSERT_TRUE(StoreProgressOfGame(path, *game, error)) << error;
  // Each value is the larger of stored and reached: stage max(2,3)=3, and seen 3,1,0 against 1,4,2
  // (AttackSeen from its second entry) gives 3,4,2.
  EXPECT_EQ(ReadStoredProgress(path), ReadPracticeProgress("3", "3,4,2"));

  // With no switch lines stored, both switches read as on.
  const PlayAidSwitches fresh = ReadPlayAidSwitches(path);
  EXPECT_TRUE(fresh.bossLifeBar && fresh.hitPoint);
  ASSERT_TRUE(WritePlayAidSwitches(path, {.bossLifeBar = false, .hitPoint = true}, error)) << error;
  const PlayAidSwitches back = ReadPlayAidSwitches(path);
  EXPECT_FALSE(back.bossLifeBar);
  EXPECT_TRUE(back.hitPoint);
  // Writing the switches keeps the unrelated soundfont line.
  EXPECT_EQ(ReadDesktopSetting(path, "soundfont"), "/x.sf2");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zk
