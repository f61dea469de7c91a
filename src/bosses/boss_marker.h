// The marker that shows where a boss is along the lower edge of the screen.
#pragma once

namespace zk {

struct Game;

void BehaviourBossMarker(Game& g, int i);  // 85

}  // namespace zk
