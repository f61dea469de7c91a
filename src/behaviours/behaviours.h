// Behaviour routines, by number. UpdateCharacter (world/update.cpp) dispatches the
// first set itself and hands every other number to RunBehaviourSetTwo, which hands
// what it does not serve to RunFrontEnd.
#pragma once

namespace zk {

struct Game;

// Second behaviour set (21-26, 36-60, 62, 66-76, 78-88, 999).
void RunBehaviourSetTwo(Game& g, int index);
// Front end and later stages (14, 89-106); does nothing for other numbers.
void RunFrontEnd(Game& g, int index);

}  // namespace zk
