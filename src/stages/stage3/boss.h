// The stage-three boss and its attacks.
#pragma once

namespace zk {

struct Game;

// Runs the stage-three boss through BossFramework, starting its five attacks in turn; the attack
// controllers declared below find the boss through their WL6.
void BehaviourStageThreeBoss(Game& g, int i);      // 96
void BehaviourTwinGunPod(Game& g, int i);          // 97
void BehaviourRingCannon(Game& g, int i);          // 98
void BehaviourFireballVolley(Game& g, int i);      // 99
void BehaviourConvergingFireball(Game& g, int i);  // 100
void BehaviourClosingCircle(Game& g, int i);       // 101
void BehaviourConvergingBullet(Game& g, int i);    // 102
void BehaviourDriftingEmitter(Game& g, int i);     // 103
// Spawned by the drifting emitters every thirteenth frame, with a velocity that grows 3 % each
// frame.
void BehaviourAcceleratingNeedle(Game& g, int i);  // 104
void BehaviourEmitterSpiral(Game& g, int i);       // 105

}  // namespace zk
