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

void BehaviourMagicShot(Game&, int) {}
void BehaviourCarrier(Game&, int) {}
void BehaviourParticleBurst(Game&, int) {}
void BehaviourParticle(Game&, int) {}
void BehaviourLightning(Game&, int) {}
void BehaviourDamageCloud(Game&, int) {}
void BehaviourSmoke(Game&, int) {}
void BehaviourFlashLines(Game&, int) {}
void BehaviourProjectile(Game&, int) {}
void BehaviourBossDuel(Game&, int) {}
void BehaviourShrinkingPopup(Game&, int) {}
void BehaviourDiverSideways(Game&, int) {}
void BehaviourAimedTurret(Game&, int) {}
void BehaviourGameOver(Game&, int) {}
void BehaviourScenerySpawner(Game&, int) {}
void BehaviourDiverUpward(Game&, int) {}
void BehaviourFiveWayTurret(Game&, int) {}
void BehaviourEightWayTurret(Game&, int) {}
void BehaviourLaser(Game&, int) {}
void BehaviourItem(Game&, int) {}
void BehaviourFairyWave(Game&, int) {}
void BehaviourItemPopup(Game&, int) {}
void BehaviourFairy(Game&, int) {}

void UpdatePlayer(Game&, int) {}
void FireNormalShots(Game&) {}
void FireChargedWeapon(Game&) {}
void FireBullet(Game&, double, int32_t, int32_t, int32_t, double) {}
void FireAimed(Game&, double, int32_t, int32_t, int32_t, double, int32_t&, int32_t&) {}
void FireAtPlayer(Game&, double, int32_t, double, double, double, int32_t&, int32_t&) {}
void SpawnSimple(Game&, int32_t, int32_t, double, double, int32_t, int32_t, int32_t, bool, int32_t& slot) { slot = -1; }
void PlayerHitTest(Game&) {}


}  // namespace zk
