// How loud the effects and the music play, out of the mixer's full volume (128).
// scripts/measure-audio.sh measures the result scene by scene.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace zk {

// Effects, on every channel. Several effects often sound at once (a hit, a blast and
// a voice on top of the shot), and their sum must stay under full scale.
constexpr int kEffectVolume = 72;

// The music. At full volume the mixer drives FluidSynth at six times the synthesiser's
// own default gain, and the tunes clip on their own. With TimGM6mb every tune plays at
// about that default gain, where it sits some 6 dB under the effects. Sound fonts
// differ in loudness, and not alike for every tune (FluidR3_GM plays most of ours 8 dB
// louder, the title, boss and ending tunes 1.5 dB softer), so each tune of a font we
// know has its own level, measured so that it sounds as loud as with TimGM6mb. Any other
// font gets the plain level.
constexpr int kMusicVolume = 20;

// The pre-rendered loops. They are synthesised with TimGM6mb at gain 0.6
// (scripts/web-music.py); the mixer drives live synthesis at 1.2 x volume / 128, so
// the live level of 20 is a gain of 0.1875, and the loops play at 0.1875 / 0.6 of
// full volume to sound as loud as the live tunes.
constexpr int kLoopMusicVolume = 40;

// The player's level (0 to 100 %, zelka-kalden.ini) applied to a measured level:
// it only ever lowers it, so nothing that stayed under full scale can clip.
inline int ScaledLevel(int level, int percent) {
  if (percent <= 0) return 0;
  if (percent >= 100) return level;
  return (level * percent + 50) / 100;
}

struct TuneLevel {
  int tune;    // the number of bgmzNN.mid
  int volume;  // out of 128
};
struct SoundFontLevels {
  const char* file;  // file name of the font, after links are followed
  TuneLevel tunes[8];
};
inline constexpr SoundFontLevels kSoundFontLevels[] = {
    {"FluidR3_GM.sf2", {{0, 24}, {1, 8}, {2, 7}, {3, 9}, {4, 23}, {5, 8}, {6, 23}, {99, 8}}},
};

// The music volume for a tune played with a sound font (also when the font is reached
// through a link such as Debian's default-GM.sf2).
inline int MusicVolumeFor(const std::string& soundFont, int tune) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::canonical(soundFont, ec);
  if (ec) p = soundFont;
  const std::string name = p.filename().string();
  for (const auto& f : kSoundFontLevels) {
    if (name != f.file) continue;
    for (const auto& t : f.tunes)
      if (t.tune == tune) return t.volume;
  }
  return kMusicVolume;
}

}  // namespace zk
