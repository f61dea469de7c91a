// The heroine: behaviour 0.
#pragma once

namespace zk {

struct Game;

void UpdatePlayer(Game& g, int index);

}  // namespace zk
