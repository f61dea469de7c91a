// Which sound font music uses, and what the player is told when one is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdl_sound.h"
#include "sound_levels.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

TEST(SoundFont, FallsBackThroughTheNamedAndTheInstalledFonts) {
  const fs::path root = fs::temp_directory_path() / ("zk_sf2_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "user");
  auto make = [&](const fs::path& p) { std::ofstream(p) << "RIFF"; };
  const std::string mine = (root / "user" / "mine.sf2").string();
  make(mine);
  const std::string gone = (root / "user" / "gone.sf2").string();

  struct Case {
    const char* what;
    std::vector<const char*> installed;  // files in the system folder ("->x": a link to x)
    std::string env, ini;
    std::string expected;           // a name in the system folder, or a full path
    size_t notes;                   // how many things the player is told
    std::vector<const char*> told;  // words they hold
  } cases[] = {
      {"the environment wins", {"TimGM6mb.sf2"}, mine, gone, mine, 0, {}},
      {"the ini line comes next", {"TimGM6mb.sf2"}, "", mine, mine, 0, {}},
      {"a missing named font falls back, and says so",
       {"TimGM6mb.sf2"},
       gone,
       gone,
       "TimGM6mb.sf2",
       2,
       {"ZK_SOUNDFONT", "soundfont="}},
      {"TimGM6mb before Debian's managed link",
       {"->FluidR3_GM.sf2", "FluidR3_GM.sf2", "TimGM6mb.sf2"},
       "",
       "",
       "TimGM6mb.sf2",
       0,
       {}},
      {"the managed link before FluidR3", {"->x.sf2", "x.sf2", "FluidR3_GM.sf2"}, "", "", "default-GM.sf2", 0, {}},
      {"TimGM6mb before FluidR3", {"FluidR3_GM.sf2", "TimGM6mb.sf2"}, "", "", "TimGM6mb.sf2", 0, {}},
      {"FluidR3 alone", {"FluidR3_GM.sf2"}, "", "", "FluidR3_GM.sf2", 0, {}},
      {"any other General MIDI font", {"b.sf2", "a.SF2", "notes.txt"}, "", "", "a.SF2", 0, {}},
      {"a dangling managed link is passed over", {"->nothing.sf2", "zz.sf2"}, "", "", "zz.sf2", 0, {}},
      {"none at all", {"notes.txt"}, "", "", "", 1, {"no music", "timgm6mb-soundfont"}},
  };
  for (const auto& c : cases) {
    const fs::path sys = root / "sf2";
    fs::remove_all(sys);
    fs::create_directories(sys);
    for (const char* f : c.installed) {
      const std::string name = f;
      if (name.rfind("->", 0) == 0)
        fs::create_symlink(name.substr(2), sys / "default-GM.sf2");
      else
        make(sys / name);
    }
    const SoundFontChoice got = ChooseSoundFont(c.env, c.ini, "/home/p/zelka-kalden.ini", sys.string());
    const std::string want = c.expected.empty() || c.expected[0] == '/' ? c.expected : (sys / c.expected).string();
    EXPECT_EQ(got.path, want) << c.what;
    // Only a font the player named turns the pre-rendered loops off.
    EXPECT_EQ(got.named, !want.empty() && want == mine) << c.what;
    EXPECT_EQ(got.notes.size(), c.notes) << c.what;
    std::string all;
    for (const auto& n : got.notes) all += n + "\n";
    for (const char* word : c.told) EXPECT_NE(all.find(word), std::string::npos) << c.what << ": " << all;
  }
  // The ini's note names the line and the file it is in.
  const SoundFontChoice got = ChooseSoundFont("", gone, "/home/p/zelka-kalden.ini", (root / "sf2").string());
  ASSERT_FALSE(got.notes.empty());
  EXPECT_NE(got.notes[0].find("soundfont=" + gone + " in /home/p/zelka-kalden.ini"), std::string::npos) << got.notes[0];
  fs::remove_all(root);
}

// The loops rendered at build time play when every tune has one; with one missing
// the game keeps to the live tunes.
TEST(MusicLoops, PlayWhenEveryTuneHasItsLoop) {
  const fs::path built = fs::path(ZK_BUILD_DATA_DIR) / "snd";
  if (!fs::exists(built / "bgmz00.ogg")) GTEST_SKIP() << "the build rendered no music loops";
  const fs::path dir = fs::temp_directory_path() / ("zk_loops_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Game g;
  SdlSound sound(g, dir.string());
  for (int tune : kTuneNumbers) {
    EXPECT_FALSE(sound.HasMusicLoops());
    char name[32];
    std::snprintf(name, sizeof name, "bgmz%02d.ogg", tune);
    fs::copy_file(built / name, dir / name);
  }
  EXPECT_TRUE(sound.HasMusicLoops());

  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_TRUE(sound.Open("", MusicSource::kLoops));
  sound.PlayMusic(1);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // A loop that cannot be decoded is told and leaves the game silent of music.
  std::ofstream(dir / "bgmz02.ogg", std::ios::trunc) << "not a loop";
  sound.PlayMusic(2);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  sound.Close();
  SDL_Quit();
  fs::remove_all(dir);
}

// The player's levels go through the mixer: at once while a tune plays, and for
// the effects and every later tune; 100 % is the measured level, never more.
TEST(MusicLoops, PlayerLevelsAreTheMixersAndNeverRaiseTheMeasuredOnes) {
  const fs::path built = fs::path(ZK_BUILD_DATA_DIR) / "snd";
  if (!fs::exists(built / "bgmz00.ogg")) GTEST_SKIP() << "the build rendered no music loops";
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  Game g;
  SdlSound sound(g, built.string());
  sound.SetLevels(50, 25);
  ASSERT_TRUE(sound.Open("", MusicSource::kLoops));
  EXPECT_EQ(Mix_Volume(0, -1), ScaledLevel(kEffectVolume, 25));
  sound.PlayMusic(1);
  EXPECT_EQ(Mix_VolumeMusic(-1), ScaledLevel(kLoopMusicVolume, 50));
  struct Case {
    int music, effects, musicLevel, effectLevel;
  } cases[] = {
      {100, 100, kLoopMusicVolume, kEffectVolume},
      {0, 0, 0, 0},
      {80, 10, (kLoopMusicVolume * 80 + 50) / 100, (kEffectVolume * 10 + 50) / 100},
      {250, -5, kLoopMusicVolume, 0},  // out of range: held to 0 ... 100 %
  };
  for (const auto& c : cases) {
    sound.SetLevels(c.music, c.effects);
    EXPECT_EQ(Mix_VolumeMusic(-1), c.musicLevel) << c.music;
    for (int ch = 0; ch < 7; ++ch) EXPECT_EQ(Mix_Volume(ch, -1), c.effectLevel) << c.effects << " channel " << ch;
  }
  sound.Close();
  SDL_Quit();
}

}  // namespace
}  // namespace zk
