// The difficulty as the behaviours ask for it.
#pragma once

#include "core/game.h"

namespace zk {

inline bool IsHard(const Game& g) { return g.Difficulty == "HARD"; }
inline bool IsEasy(const Game& g) { return g.Difficulty == "EASY"; }

}  // namespace zk
