// The per-character update: life check, kill sequence, rate ageing, and the one
// place where a behaviour number is routed to its routine.
#pragma once

namespace zk {

struct Game;

void UpdateCharacter(Game& g, int index);

// The two rows of the behaviour table the dispatch handles itself: kAiRemove frees
// the slot, kAiIdle stands still.
void BehaviourRemove(Game& g, int index);
void BehaviourIdle(Game& g, int index);

}  // namespace zk
