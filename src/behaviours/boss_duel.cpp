// The stage-one boss: behaviour 10 runs the whole duel, and its two companions.
// Not written yet: the routine leaves its character as it is.
#include "behaviours/first_set.h"
#include "host/game.h"

namespace zk {

void BehaviourBossDuel(Game&, int) {}

}  // namespace zk
