// Sound effects and music on SDL2_mixer: six effect channels, the shared voice of
// channel "0" and one looping MIDI tune rendered with a General MIDI sound font.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "state/game.h"
#include "state/platform.h"

namespace zk {

class SdlSound : public SoundOutput {
 public:
  SdlSound(Game& g, std::string soundDir) : g_(g), dir_(std::move(soundDir)) {}
  ~SdlSound() override;

  // Opens the audio device and loads the effects. Returns false when no device
  // opens (the caller then turns effects off); music is tried independently, with
  // the sound font given ("" when music is off).
  bool Open(const std::string& soundFont);
  bool IsOpen() const { return open_; }

  void PlaySoundEffect(std::string_view number, std::string_view channel, bool loop) override;
  void PlayMusic(int stage) override;
  void StopMusic() override;

  // Called between frames: a tune that has reached its end starts again, as
  // long as it is still the stage's tune.
  void Tick();

  // Shutdown: the farewell effect on the shared voice, a short wait, then silence.
  void EndChannels();
  // Frees everything and closes the device (before SDL itself is shut down).
  void Close();

 private:
  Mix_Chunk* Effect(const std::string& number);
  void Warn(const std::string& key, const std::string& line);

  Game& g_;
  std::string dir_;
  bool open_ = false;
  bool musicReady_ = false;
  std::string soundFont_;  // the font the music plays with (its tunes' levels depend on it)
  std::map<std::string, Mix_Chunk*> effects_;
  Mix_Music* music_ = nullptr;
  std::string musicName_;
  uint64_t musicStarted_ = 0;
  int quickEnds_ = 0;
  std::set<std::string> warned_;
};

// The sound font: ZK_SOUNDFONT, else a "soundfont=" line of zelka-kalden.ini in the
// working folder, else the General MIDI font Debian installs.
std::string FindSoundFont();

}  // namespace zk
