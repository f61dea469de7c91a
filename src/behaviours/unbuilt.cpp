// Routines that are declared but not written yet. Each does nothing, as the
// dispatch rule asks for numbers without a routine. Delete an entry here when its
// real routine lands.
#include "behaviours/first_set.h"
#include "host/game.h"
#include "host/hit_test.h"
#include "host/keys.h"
#include "player/player.h"
#include "player/weapons.h"
#include "world/emitters.h"
#include "render/hud.h"
#include "render/text.h"

namespace zk {

void BehaviourCarrier(Game&, int) {}
void BehaviourBossDuel(Game&, int) {}
void BehaviourDiverSideways(Game&, int) {}
void BehaviourScenerySpawner(Game&, int) {}
void BehaviourDiverUpward(Game&, int) {}
void BehaviourFairyWave(Game&, int) {}
void BehaviourFairy(Game&, int) {}

}  // namespace zk
