// The stage-two boss.
#pragma once

namespace zk {

struct Game;

void BehaviourStageTwoBoss(Game& g, int i);  // 78

}  // namespace zk
