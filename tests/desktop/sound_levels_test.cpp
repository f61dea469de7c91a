// The music level of each tune per sound font.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "sound_levels.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

TEST(SoundLevels, KnownFontsGetTheirTuneLevelsAndOthersThePlainOne) {
  struct Case {
    std::string font;
    int tune, volume;
  } cases[] = {
      {"/usr/share/sounds/sf2/TimGM6mb.sf2", 1, kMusicVolume},
      {"/usr/share/sounds/sf2/TimGM6mb.sf2", 99, kMusicVolume},
      {"/usr/share/sounds/sf2/FluidR3_GM.sf2", 1, 8},              // 8 dB louder than TimGM6mb
      {"/usr/share/sounds/sf2/FluidR3_GM.sf2", 0, 24},             // the title tune 1.5 dB softer
      {"/usr/share/sounds/sf2/FluidR3_GM.sf2", 42, kMusicVolume},  // no such tune
      {"/somewhere/Other.sf2", 1, kMusicVolume},
      {"", 1, kMusicVolume},
  };
  for (const auto& c : cases) EXPECT_EQ(MusicVolumeFor(c.font, c.tune), c.volume) << c.font << " tune " << c.tune;
}

TEST(SoundLevels, AFontReachedThroughALinkIsKnownByWhatTheLinkNames) {
  // Debian's default-GM.sf2 is a link to whichever General MIDI font is installed.
  const fs::path dir = fs::temp_directory_path() / ("zk_levels_" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    std::FILE* f = std::fopen((dir / "FluidR3_GM.sf2").c_str(), "w");
    std::fclose(f);
  }
  fs::create_symlink(dir / "FluidR3_GM.sf2", dir / "default-GM.sf2");
  EXPECT_EQ(MusicVolumeFor((dir / "default-GM.sf2").string(), 2), 7);
  fs::remove_all(dir);
}

TEST(SoundLevels, EveryLevelLeavesRoomUnderFullScale) {
  EXPECT_LT(kEffectVolume, 128);
  // Full music volume drives the synthesiser at 1.2 gain, which clips our tunes.
  for (const auto& f : kSoundFontLevels)
    for (const auto& t : f.tunes) EXPECT_LE(t.volume, 32) << f.file << " tune " << t.tune;
}

}  // namespace
}  // namespace zk
