// The stage-two boss and its position marker.
#pragma once

namespace zk {

struct Game;

void BehaviourStageTwoBoss(Game& g, int i);  // 78
void BehaviourBossMarker(Game& g, int i);    // 85

}  // namespace zk
