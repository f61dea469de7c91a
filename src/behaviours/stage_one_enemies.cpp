// Small enemies of the first set: fairies and their wave controller, the divers,
// the drifting carrier and the scenery spawner.
// Not written yet: each routine leaves its character as it is.
#include "behaviours/first_set.h"
#include "host/game.h"

namespace zk {

void BehaviourCarrier(Game&, int) {}
void BehaviourDiverSideways(Game&, int) {}
void BehaviourScenerySpawner(Game&, int) {}
void BehaviourDiverUpward(Game&, int) {}
void BehaviourFairyWave(Game&, int) {}
void BehaviourFairy(Game&, int) {}

}  // namespace zk
