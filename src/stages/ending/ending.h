// The ending caption.
#pragma once

namespace zk {

struct Game;

void BehaviourEndingCaption(Game& g, int i);  // 106

}  // namespace zk
