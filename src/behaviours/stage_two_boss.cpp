// The stage-two boss and its position marker.
// Not written yet: each routine leaves its character as it is.
#include "behaviours/stage_two_boss.h"

#include "host/game.h"

namespace zk {

void BehaviourStageTwoBoss(Game&, int) {}
void BehaviourBossMarker(Game&, int) {}

}  // namespace zk
