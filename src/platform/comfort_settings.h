// The player's comfort settings of the desktop program, kept in zelka-kalden.ini
// and set on the settings dialog's second page: the music and effect levels, the
// calm screen (no shake, no full-screen flash) and the keyboard's keys. With none
// of them set the game plays, sounds and looks as it always has.
#pragma once

#include <string>
#include <vector>

#include "key_bindings.h"

namespace zk {

struct Game;

struct ComfortSettings {
  int musicVolume = 100;     // percent of the measured level (music_volume=)
  int effectsVolume = 100;   // percent of the measured level (effects_volume=)
  bool calmShake = false;    // the screen does not shake (calm_shake=1)
  bool calmFlashes = false;  // no full-screen flashes (calm_flashes=1)
  KeyBindings keys;          // key_up=, key_button1=, ...
};

// Reads the settings from the ini at path; values that cannot be used keep
// their defaults and are told in problems.
ComfortSettings ReadComfortSettings(const std::string& path, std::vector<std::string>& problems);
// Writes them, keeping every other line; settings at their defaults leave no line.
bool WriteComfortSettings(const std::string& path, const ComfortSettings& s, std::string& error);
// The calm-screen switches into the game (pixels only: nothing of the game's state).
void ApplyComfortSettings(Game& g, const ComfortSettings& s);

}  // namespace zk
