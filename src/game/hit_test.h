// The player's hit test against enemy bullets (frame loop step 11).
#pragma once

namespace zk {

struct Game;

void PlayerHitTest(Game& g);

}  // namespace zk
