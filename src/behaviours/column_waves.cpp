// Column-list wave generators and the enemies they release.
// Not written yet: each routine leaves its character as it is.
#include "behaviours/column_waves.h"

#include "host/game.h"

namespace zk {

void BehaviourDiverColumnWave(Game&, int) {}
void BehaviourBurstDiver(Game&, int) {}
void BehaviourGunshipColumnWave(Game&, int) {}
void BehaviourSpiralGunship(Game&, int) {}
void BehaviourAimedShooter(Game&, int) {}
void BehaviourShooterColumnWave(Game&, int) {}

}  // namespace zk
