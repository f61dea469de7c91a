// The stage-three boss and its attacks.
// Not written yet: each routine leaves its character as it is.
#include "behaviours/final_boss.h"

#include "host/game.h"

namespace zk {

void BehaviourStageThreeBoss(Game&, int) {}
void BehaviourTwinGunPod(Game&, int) {}
void BehaviourRingCannon(Game&, int) {}
void BehaviourFireballVolley(Game&, int) {}
void BehaviourConvergingFireball(Game&, int) {}
void BehaviourClosingCircle(Game&, int) {}
void BehaviourConvergingBullet(Game&, int) {}
void BehaviourDriftingEmitter(Game&, int) {}
void BehaviourAcceleratingNeedle(Game&, int) {}
void BehaviourEmitterSpiral(Game&, int) {}

}  // namespace zk
