// Stage-three enemies: carriers with turrets, arc fairies, big fairies and the extra-life drop.
// Not written yet: each routine leaves its character as it is.
#include "behaviours/stage_three.h"

#include "host/game.h"

namespace zk {

void BehaviourRisingCarrier(Game&, int) {}
void BehaviourCarrierTurret(Game&, int) {}
void BehaviourCarrierWave(Game&, int) {}
void BehaviourArcFairy(Game&, int) {}
void BehaviourBigFairy(Game&, int) {}
void BehaviourBigFairySpawner(Game&, int) {}
void BehaviourLifeItemDrop(Game&, int) {}

}  // namespace zk
