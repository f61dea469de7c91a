// The stage-two boss's four attack controllers and their familiars.
// Not written yet: each routine leaves its character as it is.
#include "behaviours/stage_two_attacks.h"

#include "host/game.h"

namespace zk {

void BehaviourBossAttackOne(Game&, int) {}
void BehaviourBouncingFamiliar(Game&, int) {}
void BehaviourBossAttackTwo(Game&, int) {}
void BehaviourSmallFamiliar(Game&, int) {}
void BehaviourLargeFamiliar(Game&, int) {}
void BehaviourOrbitOrb(Game&, int) {}
void BehaviourRingOrb(Game&, int) {}

}  // namespace zk
