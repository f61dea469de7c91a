#include "ui/launcher/launcher_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/files.h"
#include "core/game.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

TEST(LauncherDialog, FreshStartIsFullScreenSmallWithEveryBoxClearAndSavesTwoZeroBytes) {
  const fs::path dir = fs::temp_directory_path() / ("zk_launcher_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "config.cfg").string();

  LauncherDialog d = LoadLauncherDialog(0, 0);
  EXPECT_EQ(d.mode, 0);
  EXPECT_EQ(d.size, 0);
  EXPECT_FALSE(d.scanLines || d.scanLinesEnabled || d.noEffectPictures || d.noRealtimeEffects || d.frameSkip ||
               d.noMusic || d.noSoundEffects || d.debug || d.reduceCpu || d.verticalScreen);
  EXPECT_EQ(LauncherPreview(d), 0);

  std::string error;
  ASSERT_TRUE(SaveLauncherDialog(path, d, &error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, std::string(2, '\0'));
  fs::remove_all(dir);
}

TEST(LauncherDialog, WindowLargeWithScanLinesGivesA0AndBitSixAndScreenSizeThree) {
  LauncherDialog d = LoadLauncherDialog(0, 0);
  ChooseDisplayMode(d, 2);
  ChooseScreenSize(d, 1);
  ASSERT_TRUE(d.scanLinesEnabled);
  d.scanLines = true;
  const auto b = LauncherSaveBytes(d, 0);
  EXPECT_EQ(b[0], 0xA0);
  EXPECT_EQ(b[1], 0x40);
  Game g;
  ApplyLauncherDialog(g, d);
  EXPECT_EQ(g.ScreenSize, 3);
  EXPECT_EQ(g.DisplayMode, 3);
}

TEST(LauncherDialog, RulesBetweenModeAndSize) {
  LauncherDialog d = LoadLauncherDialog(0, 0);
  // The large size is not offered in full screen 320 x 240: it moves to 640 x 480.
  ChooseScreenSize(d, 1);
  EXPECT_EQ(d.mode, 1);
  EXPECT_TRUE(d.scanLinesEnabled);
  // Back to full screen 320 x 240 forces the small size and withdraws scan lines.
  ChooseDisplayMode(d, 0);
  EXPECT_EQ(d.size, 0);
  EXPECT_FALSE(d.scanLinesEnabled);
  // In a window both sizes stay as chosen.
  ChooseDisplayMode(d, 2);
  ChooseScreenSize(d, 1);
  ChooseDisplayMode(d, 2);
  EXPECT_EQ(d.size, 1);
  EXPECT_EQ(d.mode, 2);
}

TEST(LauncherDialog, PreviewFollowsModeAndSize) {
  struct Case {
    int mode, size, preview;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {2, 0, 2}, {2, 1, 2}};
  for (const auto& c : cases) {
    LauncherDialog d;
    d.mode = c.mode;
    d.size = c.size;
    EXPECT_EQ(LauncherPreview(d), c.preview) << "mode " << c.mode << " size " << c.size;
  }
}

TEST(LauncherDialog, EveryStoredBitRoundTripsAndTheGameBitsOfByteOneAreNeverChanged) {
  for (int b0 = 0; b0 < 256; ++b0) {
    // Both mode bits at once cannot come back: the later button of the group wins.
    if ((b0 & 0xC0) == 0xC0) continue;
    // The small full-screen mode drops the large size (and so does the dialog).
    if ((b0 & 0xE0) == 0x20) continue;
    for (int b1 : {0x00, 0x3E, 0xC1, 0xFF, 0x15}) {
      const LauncherDialog d = LoadLauncherDialog(static_cast<uint8_t>(b0), static_cast<uint8_t>(b1));
      const auto saved = LauncherSaveBytes(d, static_cast<uint8_t>(b1));
      EXPECT_EQ(saved[0], b0);
      EXPECT_EQ(saved[1], b1) << "byte 0 " << b0;
      // Whatever the dialog holds, the game's bits stay as they were.
      LauncherDialog all = d;
      all.noSoundEffects = all.scanLines = all.debug = true;
      EXPECT_EQ(LauncherSaveBytes(all, static_cast<uint8_t>(b1))[1] & 0x3E, b1 & 0x3E);
    }
  }
}

TEST(LauncherDialog, BothModeBitsReadAsFullScreenLarge) {
  EXPECT_EQ(LoadLauncherDialog(0xC0, 0).mode, 1);
  // A large size stored with full screen 320 x 240 opens as full screen 640 x 480.
  const LauncherDialog d = LoadLauncherDialog(0x20, 0);
  EXPECT_EQ(d.mode, 1);
  EXPECT_EQ(d.size, 1);
}

TEST(LauncherDialog, SaveKeepsTheRestOfTheFileAndRefusesAFolder) {
  const fs::path dir = fs::temp_directory_path() / ("zk_launcher_keep_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "config.cfg").string();
  std::string original(15, '\0');
  original[1] = 0x3E;
  original[2] = 0x0A;
  original[8] = 0x42;
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, original, error));

  LauncherDialog d = LoadLauncherDialog(0, 0x3E);
  ChooseDisplayMode(d, 2);
  d.noSoundEffects = true;
  ASSERT_TRUE(SaveLauncherDialog(path, d, &error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  ASSERT_EQ(bytes.size(), 15u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x80);
  EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xBE);
  EXPECT_EQ(bytes.substr(2), original.substr(2));

  const std::string folder = (dir / "folder.cfg").string();
  fs::create_directories(folder);
  EXPECT_FALSE(SaveLauncherDialog(folder, d, &error));
  EXPECT_NE(error.find("folder"), std::string::npos);
  fs::remove_all(dir);
}

TEST(LauncherDialog, StartSetsTheOptionGlobals) {
  LauncherDialog d = LoadLauncherDialog(0x1F, 0x81);
  d.reduceCpu = true;
  d.verticalScreen = true;
  Game g;
  ApplyLauncherDialog(g, d);
  EXPECT_TRUE(g.VerticalScreen);
  EXPECT_TRUE(g.ReduceCpu);
  EXPECT_EQ(g.DisplayMode, 1);
  EXPECT_EQ(g.ScreenSize, 1);
  EXPECT_TRUE(g.NoEffectPictures);
  EXPECT_TRUE(g.NoRealtimeEffects);
  EXPECT_TRUE(g.RateDetailFlag);
  EXPECT_EQ(g.FrameSkipSetting, 2);
  EXPECT_TRUE(g.MusicOff);
  EXPECT_TRUE(g.SoundEffectsOff);
  EXPECT_TRUE(g.DebugMode);
  // The hidden rate box has no influence: the detailed display stays on either way.
  ApplyLauncherDialog(g, LoadLauncherDialog(0, 0));
  EXPECT_TRUE(g.RateDetailFlag);
  EXPECT_FALSE(g.VerticalScreen);
}

}  // namespace
}  // namespace zk
