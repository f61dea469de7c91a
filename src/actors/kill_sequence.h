// The death of a character: item drop, rate popup, score, hit sound and effects, and
// the smoke it turns into.
#pragma once

namespace zk {

struct Game;

// The kill sequence for character d (item, rate popup, score, sounds, effects, smoke).
void KillSequence(Game& g, int d);

}  // namespace zk
