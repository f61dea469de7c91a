// Sound requests of the game logic. They go to the platform's SoundOutput; without
// one (headless runs) they are dropped.
#pragma once

#include <string>
#include <string_view>

namespace zk {

struct Game;

// number: "09" style text or a converted integer; channel "0" ... "6".
void PlaySoundEffect(Game& g, std::string_view number, std::string_view channel, bool loop = false);
void PlayMusic(Game& g, int stage);
void StopMusic(Game& g);

// "00" formatting of effect and music numbers ("5" -> "05", "12" -> "12").
std::string TwoDigits(std::string_view number);

}  // namespace zk
