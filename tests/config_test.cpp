#include "ui/launcher/config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/numbers.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

// A fresh empty folder per test, removed afterwards.
class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zk_config_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "config.cfg").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  void WriteBytes(const std::vector<uint8_t>& bytes) {
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> ReadBytes() {
    std::ifstream in(path_, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path dir_;
  std::string path_;
};

ConfigImage Image(std::initializer_list<std::pair<int, uint8_t>> bytes) {
  ConfigImage image{};
  for (auto [i, v] : bytes) image[static_cast<size_t>(i)] = v;
  return image;
}

TEST_F(ConfigFileTest, MissingFileGivesDefaultsAndFirstSaveWritesFifteenBytes) {
  ConfigImage image;
  image.fill(0xEE);
  std::string error;
  ASSERT_TRUE(ReadConfigFile(path_, image, &error)) << error;
  EXPECT_EQ(image, ConfigImage{});
  Game g;
  LoadSettings(g, image);
  EXPECT_EQ(g.SlowButton, 1);
  EXPECT_EQ(g.SpecialButton, 2);
  EXPECT_EQ(g.ShotButton, 4);
  EXPECT_EQ(g.Difficulty, "NORMAL");
  EXPECT_EQ(g.SorceryChoice, (std::array<int32_t, 3>{1, 1, 1}));
  EXPECT_EQ(g.HiScore, 0);

  g.HiScore = 0x01020304;
  ASSERT_TRUE(WriteConfigFile(path_, SaveSettings(g), &error)) << error;
  const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 0, 0, 0};
  EXPECT_EQ(ReadBytes(), expected);
  EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

TEST(ConfigBytes, ButtonAndDifficultyByte) {
  struct Case {
    int32_t slow, special, shot;
    const char* difficulty;
    uint8_t byte2;
  };
  const Case cases[] = {
      {1, 2, 1, "HARD", 0x0A},                             // shot field 2: the logarithm of the exchanged value 4
      {1, 2, 4, "NORMAL", 0x00},                           // the all-zero defaults
      {1, 2, 4, "EASY", 0x00},                             // only HARD has a bit: EASY comes back as NORMAL
      {8, 8, 8, "NORMAL", 0xFC}, {2, 1, 2, "HARD", 0x56},  // special 1 is stored as 2, shot 2 as itself
      {4, 4, 4, "NORMAL", 0xA0},
  };
  for (const Case& c : cases) {
    Game g;
    g.SlowButton = c.slow;
    g.SpecialButton = c.special;
    g.ShotButton = c.shot;
    g.Difficulty = c.difficulty;
    const ConfigImage saved = SaveSettings(g);
    EXPECT_EQ(saved[2], c.byte2) << c.slow << "/" << c.special << "/" << c.shot << " " << c.difficulty;
    // Loading the byte again gives the same buttons back (the exchanges undo).
    Game back;
    LoadSettings(back, saved);
    EXPECT_EQ(back.SlowButton, c.slow);
    EXPECT_EQ(back.SpecialButton, c.special);
    EXPECT_EQ(back.ShotButton, c.shot);
    EXPECT_EQ(back.Difficulty, std::string(c.difficulty) == "HARD" ? "HARD" : "NORMAL");
  }
}

TEST(ConfigBytes, EveryStoredButtonByteRoundTrips) {
  for (int b = 0; b < 256; b += 4) {
    const uint8_t byte2 = static_cast<uint8_t>(b | 2);
    Game g;
    LoadSettings(g, Image({{2, byte2}}));
    EXPECT_EQ(SaveSettings(g)[2], byte2) << b;
  }
}

TEST(ConfigBytes, SaveKeepsTheLauncherBitsAndTheUntouchedBytes) {
  ConfigImage image{};
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(0xA5 ^ i);
  image[1] = 0xFF;  // every launcher bit and every choice bit set
  Game g;
  LoadSettings(g, image);
  EXPECT_EQ(g.SorceryChoice, (std::array<int32_t, 3>{1, 2, 1}));  // no fourth primary or option
  g.SorceryChoice = {2, 1, 3};
  g.HiScore = -2;
  const ConfigImage saved = SaveSettings(g);
  EXPECT_EQ(saved[0], image[0]);
  EXPECT_EQ(saved[1], 0xC1 | (1 << 4) | (0 << 3) | (2 << 1));
  EXPECT_EQ(saved[2] & 1, 0);  // always written 0
  EXPECT_EQ(saved[3], 0);
  for (int i : {4, 5, 6, 7, 12, 13, 14}) EXPECT_EQ(saved[i], image[i]) << i;
  EXPECT_EQ((std::array<uint8_t, 4>{saved[8], saved[9], saved[10], saved[11]}),
            (std::array<uint8_t, 4>{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(g.ConfigBytes, saved);
}

TEST(ConfigBytes, ChoicesOfZeroLeaveTheirFieldsEmpty) {
  Game g;
  LoadSettings(g, Image({{1, 0x3E}}));
  g.SorceryChoice = {0, 0, 0};
  EXPECT_EQ(SaveSettings(g)[1], 0);
  // Choices too large for their field stay inside it instead of reaching the
  // launcher's bits.
  g.ConfigBytes = Image({{1, 0x00}});
  g.SorceryChoice = {9, 9, 9};
  EXPECT_EQ(SaveSettings(g)[1] & 0xC1, 0);
}

TEST(ConfigBytes, LauncherOptionsFromTheFirstTwoBytes) {
  struct Case {
    uint8_t b0, b1;
    int32_t displayMode, screenSize;
  };
  const Case cases[] = {
      {0x00, 0x00, 1, 1}, {0x80, 0x00, 3, 1}, {0x40, 0x00, 2, 1},
      {0xA0, 0x00, 3, 2}, {0xA0, 0x40, 3, 3},  // scan lines with the large size
      {0x80, 0x40, 3, 1},                      // scan lines alone mean nothing at 320 x 240
      {0xC0, 0x00, 2, 1},                      // both mode bits: full screen 640 x 480 is set last
  };
  for (const Case& c : cases) {
    Game g;
    ApplyLauncherOptions(g, Image({{0, c.b0}, {1, c.b1}}));
    EXPECT_EQ(g.DisplayMode, c.displayMode) << int(c.b0);
    EXPECT_EQ(g.ScreenSize, c.screenSize) << int(c.b0) << " " << int(c.b1);
  }
  Game g;
  ApplyLauncherOptions(g, Image({{0, 0x1F}, {1, 0x81}}));
  EXPECT_EQ(g.NoEffectPictures, kTrue);
  EXPECT_EQ(g.NoRealtimeEffects, kTrue);
  EXPECT_EQ(g.RateDetailFlag, kTrue);
  EXPECT_EQ(g.FrameSkipSetting, 2);
  EXPECT_EQ(g.MusicOff, kTrue);
  EXPECT_EQ(g.SoundEffectsOff, kTrue);
  EXPECT_TRUE(g.DebugMode);
  Game plain;
  ApplyLauncherOptions(plain, ConfigImage{});
  EXPECT_EQ(plain.NoEffectPictures, kFalse);
  EXPECT_EQ(plain.NoRealtimeEffects, kFalse);
  EXPECT_EQ(plain.RateDetailFlag, kTrue);  // the hidden box has no influence
  EXPECT_EQ(plain.FrameSkipSetting, 1);
  EXPECT_EQ(plain.MusicOff, kFalse);
  EXPECT_EQ(plain.SoundEffectsOff, kFalse);
  EXPECT_FALSE(plain.DebugMode);
}

TEST_F(ConfigFileTest, ShortAndLongFilesLoadAndSaveKeepsTheBytesTheGameReads) {
  WriteBytes({0x80, 0x41, 0x0A});
  ConfigImage image;
  std::string error;
  ASSERT_TRUE(ReadConfigFile(path_, image, &error)) << error;
  EXPECT_EQ(image, Image({{0, 0x80}, {1, 0x41}, {2, 0x0A}}));

  std::vector<uint8_t> longFile(100);
  for (size_t i = 0; i < longFile.size(); ++i) longFile[i] = static_cast<uint8_t>(i * 7 + 1);
  WriteBytes(longFile);
  ASSERT_TRUE(ReadConfigFile(path_, image, &error)) << error;
  EXPECT_TRUE(std::equal(image.begin(), image.end(), longFile.begin()));
  Game g;
  LoadSettings(g, image);
  ASSERT_TRUE(WriteConfigFile(path_, SaveSettings(g), &error)) << error;
  // Bytes 15-63 are kept; past them nothing is read, so nothing is kept.
  const std::vector<uint8_t> after = ReadBytes();
  ASSERT_EQ(after.size(), image.size());
  EXPECT_TRUE(std::equal(after.begin() + kConfigSavedBytes, after.end(), longFile.begin() + kConfigSavedBytes));
}

TEST_F(ConfigFileTest, UnreadableAndUnwritablePathsReportAndLeaveNothingBehind) {
  fs::create_directory(path_);  // a folder where the file should be
  ConfigImage image;
  std::string error;
  EXPECT_FALSE(ReadConfigFile(path_, image, &error));
  EXPECT_NE(error.find("config.cfg"), std::string::npos) << error;

  const std::string nowhere = (dir_ / "missing-folder" / "config.cfg").string();
  error.clear();
  EXPECT_FALSE(WriteConfigFile(nowhere, ConfigImage{}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(nowhere + ".tmp"));

  // The frame loop's store does not throw: it tells once and keeps the reason.
  Game g;
  FileSettingsStore store(nowhere);
  std::vector<std::string> told;
  store.onFailure = [&](const std::string& m) { told.push_back(m); };
  EXPECT_NO_THROW(store.Save(g));
  EXPECT_NO_THROW(store.Save(g));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(nowhere), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("No such file or directory"), std::string::npos) << told[0];
  EXPECT_EQ(store.lastError(), told[0]);
  // The next save tries again: once the folder exists it succeeds, and a later
  // failure is told again.
  fs::create_directories(dir_ / "missing-folder");
  store.Save(g);
  EXPECT_EQ(store.lastError(), "");
  EXPECT_TRUE(fs::exists(nowhere));
  fs::remove_all(dir_ / "missing-folder");
  store.Save(g);
  EXPECT_EQ(told.size(), 2u);
}

// Two copies of the game share the file: the one that saves last must not undo
// the other's better hi-score.
TEST_F(ConfigFileTest, StoreNeverLowersTheStoredHiScore) {
  struct Case {
    int32_t stored, mine, expected;
  } cases[] = {{5000, 100, 5000}, {100, 5000, 5000}, {0, 1, 1}, {77, 77, 77}};
  for (const auto& c : cases) {
    ConfigImage image{};
    image[0] = 0xA0;
    image[8] = static_cast<uint8_t>(c.stored);
    image[9] = static_cast<uint8_t>(c.stored >> 8);
    std::string error;
    ASSERT_TRUE(WriteConfigFile(path_, image, &error)) << error;
    Game g;
    LoadSettings(g, ConfigImage{});
    g.HiScore = c.mine;
    FileSettingsStore(path_).Save(g);
    const std::vector<uint8_t> bytes = ReadBytes();
    EXPECT_EQ(bytes[8] | (bytes[9] << 8), c.expected) << c.stored << " vs " << c.mine;
    EXPECT_EQ(g.HiScore, c.expected);
  }
}

// One flipped bit names a fourth primary or option: played, it would spoil every
// replay saved afterwards. It is read as the first choice, the rest of the byte
// stays, and the next save writes the mended byte.
TEST_F(ConfigFileTest, ChoicesTheGameNeverOffersAreReadAsTheFirstAndSavedSo) {
  struct Case {
    uint8_t b1;
    std::array<int32_t, 3> choices;
    uint8_t saved;
  };
  const Case cases[] = {
      {0x00, {1, 1, 1}, 0x00}, {0x14, {2, 1, 3}, 0x14},  // the last offered choices
      {0x20, {1, 1, 1}, 0x00}, {0x30, {1, 1, 1}, 0x00},  // primary 3 and 4
      {0x06, {1, 1, 1}, 0x00}, {0x34, {1, 1, 3}, 0x04},  // option 4; primary 4 beside option 3
      {0x1E, {2, 2, 1}, 0x18}, {0xFF, {1, 2, 1}, 0xC9},  // launcher bits and the secondary kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.b1));
    WriteBytes({0xA0, c.b1, 0x00});
    ConfigImage image;
    ASSERT_TRUE(ReadConfigFile(path_, image, nullptr));
    Game g;
    LoadSettings(g, image);
    EXPECT_EQ(g.SorceryChoice, c.choices);
    FileSettingsStore(path_).Save(g);
    EXPECT_EQ(ReadBytes().at(1), c.saved);
  }
}

// A settings file kept elsewhere (a synced or version-controlled folder) through a
// symbolic link: the save goes through the link, written beside the link's target
// and renamed over it. The link stays; relative links count from their folder.
TEST_F(ConfigFileTest, ASymbolicLinkIsSavedThroughToItsTarget) {
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "synced");
    const fs::path target = dir_ / "synced" / "settings.bin";
    if (!dangling) {
      std::string error;
      ASSERT_TRUE(WriteConfigFile(target.string(), Image({{0, 0xA0}, {8, 7}}), &error)) << error;
    }
    fs::create_symlink("synced/settings.bin", path_);
    ConfigImage image;
    ASSERT_TRUE(ReadConfigFile(path_, image, nullptr));
    Game g;
    LoadSettings(g, image);
    g.HiScore = 4321;
    FileSettingsStore store(path_);
    store.Save(g);
    EXPECT_EQ(store.lastError(), "");
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(fs::read_symlink(path_), "synced/settings.bin");
    const std::vector<uint8_t> bytes = ReadBytes();  // through the link
    ASSERT_EQ(bytes.size(), 15u);
    EXPECT_EQ(bytes[0], dangling ? 0 : 0xA0);
    EXPECT_EQ(bytes[8] | (bytes[9] << 8), 4321);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "synced"), fs::directory_iterator()), 1);
  }
}

TEST_F(ConfigFileTest, StoreSavesTheGameBytes) {
  WriteBytes({0xA0, 0x41});
  ConfigImage image;
  ASSERT_TRUE(ReadConfigFile(path_, image, nullptr));
  Game g;
  LoadSettings(g, image);
  g.Difficulty = "HARD";
  g.ShotButton = 1;
  g.HiScore = 1234;
  FileSettingsStore(path_).Save(g);
  const std::vector<uint8_t> bytes = ReadBytes();
  ASSERT_EQ(bytes.size(), 15u);
  EXPECT_EQ(bytes[0], 0xA0);
  EXPECT_EQ(bytes[1], 0x41);
  EXPECT_EQ(bytes[2], 0x0A);
  EXPECT_EQ(bytes[8] | (bytes[9] << 8), 1234);
}

}  // namespace
}  // namespace zk
