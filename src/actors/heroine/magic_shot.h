// The heroine's magic shot and her laser beam.
#pragma once

namespace zk {

struct Game;

void BehaviourMagicShot(Game& g, int i);  // 1
void BehaviourLaser(Game& g, int i);      // 20

}  // namespace zk
