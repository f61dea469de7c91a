// The desktop program's command line, its home folder and its own settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "command_line.h"
#include "desktop_settings.h"
#include "home_folder.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

bool Parse(std::vector<const char*> args, CommandLine& o, std::string& error) {
  args.insert(args.begin(), "zelka-kalden");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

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
  };
  for (const auto& c : cases) {
    CommandLine o;
    std::string error;
    ASSERT_TRUE(Parse(c.args, o, error)) << error;
    EXPECT_EQ(o.skipLauncher, c.skip) << (c.args.empty() ? "(none)" : c.args[0]);
  }
  CommandLine o;
  std::string error;
  ASSERT_TRUE(Parse({"--vertical", "--reduce-cpu", "--home", "/tmp/x", "--frames", "7"}, o, error));
  EXPECT_TRUE(o.vertical && o.reduceCpu);
  EXPECT_EQ(o.home, "/tmp/x");
  EXPECT_EQ(o.frames, 7);
}

TEST(CommandLine, BadOptionsAreRefusedWithAReason) {
  const std::vector<std::vector<const char*>> bad = {
      {"--frames"}, {"--frames", "0"}, {"--frames", "x1"}, {"--home"}, {"--home", ""}, {"--screenshot"}, {"--fast"}};
  for (const auto& args : bad) {
    CommandLine o;
    std::string error;
    EXPECT_FALSE(Parse(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
  // --help lists every option.
  for (const char* opt : {"--skip-launcher", "--vertical", "--reduce-cpu", "--home", "--frames", "--screenshot",
                          "--stats", "--help"})
    EXPECT_NE(std::string(kCommandLineHelp).find(opt), std::string::npos) << opt;
}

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
  static void Restore(const char* name, const std::string& value) {
    if (value.empty()) ::unsetenv(name);
    else ::setenv(name, value.c_str(), 1);
  }
  fs::path root_;
  std::string oldXdg_, oldHome_;
};

TEST_F(HomeFolderTest, BuildTreeKeepsTheCurrentFolder) {
  std::string folder = "unset", error;
  ASSERT_TRUE(ChooseHomeFolder((root_ / "build" / "zelka-kalden").string(), "", folder, error)) << error;
  EXPECT_EQ(folder, "");
}

TEST_F(HomeFolderTest, InstalledUsesTheXdgDataFolderAndMakesIt) {
  ::setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
  std::string folder, error;
  ASSERT_TRUE(ChooseHomeFolder((root_ / "usr" / "bin" / "zelka-kalden").string(), "", folder, error)) << error;
  EXPECT_EQ(fs::path(folder), root_ / "xdg" / "zelka-kalden");
  EXPECT_TRUE(fs::is_directory(folder));

  // Without XDG_DATA_HOME (or with a relative one, which the rules ignore): ~/.local/share.
  ::setenv("XDG_DATA_HOME", "relative/path", 1);
  ::setenv("HOME", (root_ / "home").c_str(), 1);
  ASSERT_TRUE(ChooseHomeFolder((root_ / "usr" / "bin" / "zelka-kalden").string(), "", folder, error)) << error;
  EXPECT_EQ(fs::path(folder), root_ / "home" / ".local" / "share" / "zelka-kalden");
}

TEST_F(HomeFolderTest, ExplicitFolderWinsAndAnUnusableOneIsReported) {
  std::string folder, error;
  ASSERT_TRUE(ChooseHomeFolder((root_ / "build" / "zelka-kalden").string(), (root_ / "mine").string(), folder, error));
  EXPECT_EQ(fs::path(folder), root_ / "mine");
  ASSERT_TRUE(WriteFileAtomically((root_ / "afile").string(), std::string("x"), error));
  EXPECT_FALSE(ChooseHomeFolder((root_ / "usr" / "bin" / "zelka-kalden").string(), (root_ / "afile").string(), folder,
                                error));
  EXPECT_NE(error.find("afile"), std::string::npos);
}

TEST(DesktopSettings, KeysAreReadAndWrittenWithoutLosingOtherLines) {
  const fs::path dir = fs::temp_directory_path() / ("zk_ini_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "zelka-kalden.ini").string();
  EXPECT_EQ(ReadDesktopSetting(path, "window_scale"), "");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, std::string("soundfont=/x/y.sf2\r\n# note\n"), error));
  ASSERT_TRUE(WriteDesktopSetting(path, "window_scale", "3", error)) << error;
  ASSERT_TRUE(WriteDesktopSetting(path, "window_scale", "2", error)) << error;
  EXPECT_EQ(ReadDesktopSetting(path, "window_scale"), "2");
  EXPECT_EQ(ReadDesktopSetting(path, "soundfont"), "/x/y.sf2");
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_NE(text.find("# note"), std::string::npos);
  EXPECT_EQ(text.find("window_scale=3"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zk
