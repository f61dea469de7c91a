// A stable hash of the game world: every field of every live character, what the
// slot search reads of released ones, and the globals that play changes. Two runs that must be identical (a recorded
// game and its replay) end with the same hash. Input devices, the replay buffer, the hi-score and the launcher options
// are left out.
#pragma once

#include <cstdint>

namespace zk {

struct Game;

uint64_t HashGameState(const Game& g);

}  // namespace zk
