// The desktop's practice and play-aid lines of zelka-kalden.ini: the two switches
// (boss_life_bar=, hit_point=) and what the player has reached (practice_reached=,
// practice_seen=), which limits what the settings dialog offers to practise.
#pragma once

#include <string>

#include "ui/launcher/practice_offer.h"

namespace zk {

struct Game;

struct PlayAidSwitches {
  bool bossLifeBar = true;
  bool hitPoint = true;
};

PlayAidSwitches ReadPlayAidSwitches(const std::string& iniPath);
// Writes the switches that differ from the file's; false with a message on failure.
bool WritePlayAidSwitches(const std::string& iniPath, const PlayAidSwitches& s, std::string& error);

PracticeProgress ReadStoredProgress(const std::string& iniPath);
// Adds what game g reached in live play to the file's lines; writes only when that
// is more than the file held. False with a message on failure.
bool StoreProgressOfGame(const std::string& iniPath, const Game& g, std::string& error);

}  // namespace zk
