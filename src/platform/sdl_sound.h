// Sound effects and music on SDL2_mixer: six effect channels, the shared voice of
// channel "0" and one looping tune. The tunes normally play from the loops rendered
// at build time (bgmzNN.ogg, made from our MIDI tunes with TimGM6mb), which costs no
// synthesis while the game runs; a player who names a sound font hears the MIDI
// tunes played live through it.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/game.h"
#include "core/platform.h"

namespace zk {

// Where the music comes from.
enum class MusicSource {
  kLive,   // the MIDI tunes, synthesised with the sound font given to Open
  kLoops,  // the pre-rendered loops beside them
};

// The names of the pre-rendered loops, one for each tune the game plays.
inline constexpr int kTuneNumbers[] = {0, 1, 2, 3, 4, 5, 6, 99};

class SdlSound : public SoundOutput {
 public:
  SdlSound(Game& g, std::string soundDir) : g_(g), dir_(std::move(soundDir)) {}
  ~SdlSound() override;

  // Opens the audio device and loads the effects. Returns false when no device
  // opens (the caller then turns effects off); music is tried independently: from
  // the pre-rendered loops, or live with the sound font given ("" when music is off).
  bool Open(const std::string& soundFont, MusicSource source = MusicSource::kLive);
  // True when every tune has its pre-rendered loop in the sound folder.
  bool HasMusicLoops() const;
  bool IsOpen() const { return open_; }

  // The player's music and effect levels in percent of the measured ones, through
  // the mixer at once (also while a tune plays) and for every tune after.
  void SetLevels(int musicPercent, int effectsPercent);
  void PlaySoundEffect(std::string_view number, std::string_view channel, bool loop) override;
  void PlayMusic(int stage) override;
  void StopMusic() override;

  // Called between frames: a tune that has reached its end starts again, as
  // long as it is still the stage's tune.
  void Tick();

  // Shutdown: silence, then the farewell effect on the shared voice. It is not
  // waited for here: Close lets it end.
  void EndChannels();
  // Frees everything and closes the device (before SDL itself is shut down),
  // once a farewell effect has played (for at most kFarewellMs).
  void Close();
  static constexpr uint64_t kFarewellMs = 300;

 private:
  Mix_Chunk* Effect(const std::string& number);
  void Warn(const std::string& key, const std::string& line);

  Game& g_;
  std::string dir_;
  bool open_ = false;
  bool musicReady_ = false;
  MusicSource source_ = MusicSource::kLive;
  std::string soundFont_;  // the font the music plays with (its tunes' levels depend on it)
  std::map<std::string, Mix_Chunk*> effects_;
  Mix_Music* music_ = nullptr;
  std::string musicName_;
  int musicLevel_ = 0;  // the measured level of the tune playing
  int musicPercent_ = 100, effectsPercent_ = 100;
  uint64_t musicStarted_ = 0;
  int quickEnds_ = 0;
  uint64_t farewellUntil_ = 0;  // SDL ticks; 0 without a farewell playing
  std::set<std::string> warned_;
};

// Music's General MIDI sound font, looked for in this order: $ZK_SOUNDFONT, the
// "soundfont=" line of zelka-kalden.ini, then the fonts Debian installs in
// kSystemSoundFontDir: TimGM6mb.sf2 first (6 MB: it loads in a moment, and SDL_mixer
// loads the font again for every tune, so the 148 MB FluidR3 would cost seconds at
// every stage change), then the managed link default-GM.sf2 (which the alternatives
// system points at the preferred installed font), FluidR3_GM.sf2, and then any other
// *.sf2 there, by name. The Debian package depends on
// timgm6mb-soundfont | fluid-soundfont-gm to match.
inline constexpr char kSystemSoundFontDir[] = "/usr/share/sounds/sf2";
inline constexpr const char* kSystemSoundFonts[] = {"TimGM6mb.sf2", "default-GM.sf2", "FluidR3_GM.sf2"};

struct SoundFontChoice {
  std::string path;                // "" when there is none: no music
  bool named = false;              // the player named it (ZK_SOUNDFONT or the ini)
  std::vector<std::string> notes;  // what was passed over and why, for the player
};

// env: the value of ZK_SOUNDFONT; ini: the ini's soundfont= value, iniFile the
// file it came from (for the message); systemDir: kSystemSoundFontDir in the game.
SoundFontChoice ChooseSoundFont(const std::string& env, const std::string& ini, const std::string& iniFile,
                                const std::string& systemDir);
// The same with the real environment, the ini file of the working folder and the
// system folder.
SoundFontChoice FindSoundFont();

}  // namespace zk
