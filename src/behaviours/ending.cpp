// The ending caption.
// Not written yet: each routine leaves its character as it is.
#include "behaviours/ending.h"

#include "host/game.h"

namespace zk {

void BehaviourEndingCaption(Game&, int) {}

}  // namespace zk
