// The stage-two boss's four attack controllers and their familiars.
#pragma once

namespace zk {

struct Game;

void BehaviourBossAttackOne(Game& g, int i);     // 80
void BehaviourBouncingFamiliar(Game& g, int i);  // 79
void BehaviourBossAttackTwo(Game& g, int i);     // 84
void BehaviourSmallFamiliar(Game& g, int i);     // 82
void BehaviourLargeFamiliar(Game& g, int i);     // 83
void BehaviourOrbitOrb(Game& g, int i);          // 86
void BehaviourRingOrb(Game& g, int i);           // 87

}  // namespace zk
