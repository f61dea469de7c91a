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
void BehaviourProjectile(Game&, int) {}
void BehaviourBossDuel(Game&, int) {}
void BehaviourDiverSideways(Game&, int) {}
void BehaviourAimedTurret(Game&, int) {}
void BehaviourScenerySpawner(Game&, int) {}
void BehaviourDiverUpward(Game&, int) {}
void BehaviourFiveWayTurret(Game&, int) {}
void BehaviourEightWayTurret(Game&, int) {}
void BehaviourFairyWave(Game&, int) {}
void BehaviourFairy(Game&, int) {}

void UpdatePlayer(Game&, int) {}
void FireBullet(Game&, double, int32_t, int32_t, int32_t, double) {}
void FireAimed(Game&, double, int32_t, int32_t, int32_t, double, int32_t&, int32_t&) {}
void FireAtPlayer(Game&, double, int32_t, double, double, double, int32_t&, int32_t&) {}
void SpawnSimple(Game&, int32_t, int32_t, double, double, int32_t, int32_t, int32_t, bool, int32_t& slot) { slot = -1; }
void PlayerHitTest(Game&) {}

void DrawText(Game&, double, double, std::string_view, bool, bool) {}
void DrawBigText(Game&, double, double, std::string_view, int) {}
void DrawTypingText(Game&, double, double, std::string_view, int, bool) {}
void DrawHud(Game&) {}
void DrawDebugOverlay(Game&) {}
void OnKeyDown(Game&, int) {}
void DrawPauseOverlay(Game&) {}
void DrawPauseScreen(Game&) {}
bool WriteCharacterDump(const Game&, const std::string&) { return false; }

}  // namespace zk
