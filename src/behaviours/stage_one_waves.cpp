// Stage-one enemies and wave generators: tile rows, plane formations, diver waves, skulls, nuts, rising planes, and the test-only spawners.
// Not written yet: each routine leaves its character as it is.
#include "behaviours/stage_one_waves.h"

#include "host/game.h"

namespace zk {

void BehaviourTileRowGenerator(Game&, int) {}
void BehaviourPlaneFormation(Game&, int) {}
void BehaviourRedPlane(Game&, int) {}
void BehaviourGunnerDiverWave(Game&, int) {}
void BehaviourDiverSweep(Game&, int) {}
void BehaviourSkullGenerator(Game&, int) {}
void BehaviourSkull(Game&, int) {}
void BehaviourNut(Game&, int) {}
void BehaviourNutChain(Game&, int) {}
void BehaviourStraightFlyer(Game&, int) {}
void BehaviourDiverBurst(Game&, int) {}
void BehaviourRisingPlane(Game&, int) {}
void BehaviourRisingPlaneGenerator(Game&, int) {}
void BehaviourDefinitionSpawner(Game&, int) {}

}  // namespace zk
