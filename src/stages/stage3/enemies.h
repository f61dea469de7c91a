// Stage-three enemies: carriers with turrets, arc fairies, big fairies and the extra-life drop.
#pragma once

namespace zk {

struct Game;

void BehaviourRisingCarrier(Game& g, int i);    // 89
void BehaviourCarrierTurret(Game& g, int i);    // 90
void BehaviourCarrierWave(Game& g, int i);      // 91
void BehaviourArcFairy(Game& g, int i);         // 92
void BehaviourBigFairy(Game& g, int i);         // 93
void BehaviourBigFairySpawner(Game& g, int i);  // 94
void BehaviourLifeItemDrop(Game& g, int i);     // 95

}  // namespace zk
