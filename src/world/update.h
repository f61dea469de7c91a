// The per-character update: life check, kill sequence, rate ageing and dispatch.
#pragma once

namespace zk {

struct Game;

void UpdateCharacter(Game& g, int index);
// The kill sequence for character d (item, rate popup, score, sounds, effects, smoke).
void KillSequence(Game& g, int d);

}  // namespace zk
