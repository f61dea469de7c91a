// The stage-one boss: the duel and its two companions.
#pragma once

namespace zk {

struct Game;

void BehaviourBossDuel(Game& g, int i);  // 10

}  // namespace zk
