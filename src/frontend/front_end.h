// The title screen and its menus (behaviour 14).
#pragma once

namespace zk {

struct Game;

void UpdateFrontEnd(Game& g, int i);  // 14

}  // namespace zk
