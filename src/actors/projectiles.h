// Everything that simply flies, and the invisible turrets that fire for an enemy.
#pragma once

namespace zk {

struct Game;

void BehaviourProjectile(Game& g, int i);      // 9
void BehaviourAimedTurret(Game& g, int i);     // 13
void BehaviourFiveWayTurret(Game& g, int i);   // 18
void BehaviourEightWayTurret(Game& g, int i);  // 19

}  // namespace zk
