// The heroine's weapons: called by the player routine on a weapon frame.
#pragma once

namespace zk {

struct Game;

void FireNormalShots(Game& g);
void FireChargedWeapon(Game& g);

}  // namespace zk
