// Sound requests of the game logic. They go to the platform's SoundOutput; without
// one (headless runs) they are dropped.
#pragma once

#include <string>
#include <string_view>

namespace zk {

struct Game;

// A sound effect: the number its file is named by (snd/zkseNN.wav), as text. The
// game's effects are named in engine/ids/sound_ids.h; a bare "08" is not a SoundId,
// so it does not pass where one is wanted.
struct SoundId {
  std::string_view number;
  constexpr operator std::string_view() const { return number; }
  friend constexpr bool operator==(SoundId a, SoundId b) { return a.number == b.number; }
  // What a sound output was asked to play is text again.
  friend constexpr bool operator==(std::string_view played, SoundId b) { return played == b.number; }
};

// channel "0" ... "6".
void PlaySoundEffect(Game& g, SoundId effect, std::string_view channel, bool loop = false);
void PlayMusic(Game& g, int stage);
void StopMusic(Game& g);

// "00" formatting of effect and music numbers ("5" -> "05", "12" -> "12").
std::string TwoDigits(std::string_view number);

}  // namespace zk
