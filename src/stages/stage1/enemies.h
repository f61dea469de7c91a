// Stage one's small enemies: carriers, divers, the scenery spawner and the fairies.
#pragma once

namespace zk {

struct Game;

void BehaviourCarrier(Game& g, int i);         // 2
void BehaviourDiverSideways(Game& g, int i);   // 12
void BehaviourScenerySpawner(Game& g, int i);  // 16
void BehaviourDiverUpward(Game& g, int i);     // 17
void BehaviourFairyWave(Game& g, int i);       // 63
void BehaviourFairy(Game& g, int i);           // 65

}  // namespace zk
