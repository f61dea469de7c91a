// Every behaviour number is routed here, in three switches tried in turn: the first
// set, then the second set, then the front end with the stage-three cast and the
// ending. A number has exactly one routine; the routing test checks every id.
#include "game/dispatch.h"

#include "actors/dialogue.h"
#include "actors/effects.h"
#include "actors/heroine/aura.h"
#include "actors/heroine/magic_shot.h"
#include "actors/heroine/player.h"
#include "actors/items.h"
#include "actors/kill_sequence.h"
#include "actors/line_effects.h"
#include "actors/projectiles.h"
#include "bosses/boss_caption.h"
#include "bosses/boss_marker.h"
#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/motion.h"
#include "stages/common/column_waves.h"
#include "stages/ending/ending.h"
#include "stages/stage1/boss.h"
#include "stages/stage1/enemies.h"
#include "stages/stage1/waves.h"
#include "stages/stage2/attacks.h"
#include "stages/stage2/boss.h"
#include "stages/stage3/boss.h"
#include "stages/stage3/enemies.h"
#include "stages/test_stage/test_stage.h"
#include "ui/front_end.h"
#include "ui/selection_screen.h"

namespace zk {

namespace {

// Front end and the later stages (14, 89-106); does nothing for other numbers.
void RunFrontEnd(Game& g, int index) {
  switch (g.Chara[index].AI) {
    case kAiFrontEnd: UpdateFrontEnd(g, index); break;
    case kAiRisingCarrier: BehaviourRisingCarrier(g, index); break;
    case kAiCarrierTurret: BehaviourCarrierTurret(g, index); break;
    case kAiCarrierWave: BehaviourCarrierWave(g, index); break;
    case kAiArcFairy: BehaviourArcFairy(g, index); break;
    case kAiBigFairy: BehaviourBigFairy(g, index); break;
    case kAiBigFairySpawner: BehaviourBigFairySpawner(g, index); break;
    case kAiLifeItemDrop: BehaviourLifeItemDrop(g, index); break;
    case kAiStageThreeBoss: BehaviourStageThreeBoss(g, index); break;
    case kAiTwinGunPod: BehaviourTwinGunPod(g, index); break;
    case kAiRingCannon: BehaviourRingCannon(g, index); break;
    case kAiFireballVolley: BehaviourFireballVolley(g, index); break;
    case kAiConvergingFireball: BehaviourConvergingFireball(g, index); break;
    case kAiClosingCircle: BehaviourClosingCircle(g, index); break;
    case kAiConvergingBullet: BehaviourConvergingBullet(g, index); break;
    case kAiDriftingEmitter: BehaviourDriftingEmitter(g, index); break;
    case kAiAcceleratingNeedle: BehaviourAcceleratingNeedle(g, index); break;
    case kAiEmitterSpiral: BehaviourEmitterSpiral(g, index); break;
    case kAiEndingCaption: BehaviourEndingCaption(g, index); break;
    default: break;  // 27-35, 77 and every other number: nothing
  }
}

// The second set (21-26, 36-60, 62, 66-76, 78-88, 999); hands the rest on.
void RunBehaviourSetTwo(Game& g, int index) {
  switch (g.Chara[index].AI) {
    case kAiIdle: break;
    case kAiLightningTrail: BehaviourLightningTrail(g, index); break;
    case kAiExpandingRing: BehaviourExpandingRing(g, index); break;
    case kAiSorcerySelectScreen: BehaviourSorcerySelectScreen(g, index); break;
    case kAiExplosionFlash: BehaviourExplosionFlash(g, index); break;
    case kAiDefinitionSpawner: BehaviourDefinitionSpawner(g, index); break;
    case kAiFloatingLabel: BehaviourFloatingLabel(g, index); break;
    case kAiFallingParticle: BehaviourFallingParticle(g, index); break;
    case kAiBomb: BehaviourBomb(g, index); break;
    case kAiBombBeam: BehaviourBombBeam(g, index); break;
    case kAiPlayerAura: BehaviourPlayerAura(g, index); break;
    case kAiTextBlink: BehaviourTextBlink(g, index); break;
    case kAiTextWipe: BehaviourTextWipe(g, index); break;
    case kAiBlastSpark: BehaviourBlastSpark(g, index); break;
    case kAiMessageWindow: BehaviourMessageWindow(g, index); break;
    case kAiTileRowGenerator: BehaviourTileRowGenerator(g, index); break;
    case kAiPlaneFormation: BehaviourPlaneFormation(g, index); break;
    case kAiRedPlane: BehaviourRedPlane(g, index); break;
    case kAiGunnerDiverWave: BehaviourGunnerDiverWave(g, index); break;
    case kAiDiverSweep: BehaviourDiverSweep(g, index); break;
    case kAiSkullGenerator: BehaviourSkullGenerator(g, index); break;
    case kAiSkull: BehaviourSkull(g, index); break;
    case kAiNut: BehaviourNut(g, index); break;
    case kAiNutChain: BehaviourNutChain(g, index); break;
    case kAiStraightFlyer: BehaviourStraightFlyer(g, index); break;
    case kAiDiverBurst: BehaviourDiverBurst(g, index); break;
    case kAiRisingPlane: BehaviourRisingPlane(g, index); break;
    case kAiRisingPlaneGenerator: BehaviourRisingPlaneGenerator(g, index); break;
    case kAiRisingPortrait: BehaviourRisingPortrait(g, index); break;
    case kAiTestTarget: BehaviourTestTarget(g, index); break;
    case kAiCapturedBullet: BehaviourCapturedBullet(g, index); break;
    case kAiDialogueRunner: BehaviourDialogueRunner(g, index); break;
    case kAiPortraitCutIn: BehaviourPortraitCutIn(g, index); break;
    case kAiFadeOut: BehaviourFadeOut(g, index); break;
    case kAiFadeIn: BehaviourFadeIn(g, index); break;
    case kAiVisitor: BehaviourVisitor(g, index); break;
    case kAiCompanion: BehaviourCompanion(g, index); break;
    case kAiDiverColumnWave: BehaviourDiverColumnWave(g, index); break;
    case kAiBurstDiver: BehaviourBurstDiver(g, index); break;
    case kAiGunshipColumnWave: BehaviourGunshipColumnWave(g, index); break;
    case kAiSpiralGunship: BehaviourSpiralGunship(g, index); break;
    case kAiAimedShooter: BehaviourAimedShooter(g, index); break;
    case kAiShooterColumnWave: BehaviourShooterColumnWave(g, index); break;
    case kAiStageTwoBoss: BehaviourStageTwoBoss(g, index); break;
    case kAiBouncingFamiliar: BehaviourBouncingFamiliar(g, index); break;
    case kAiBossAttackOne: BehaviourBossAttackOne(g, index); break;
    case kAiCaptionBanner: BehaviourCaptionBanner(g, index); break;
    case kAiSmallFamiliar: BehaviourSmallFamiliar(g, index); break;
    case kAiLargeFamiliar: BehaviourLargeFamiliar(g, index); break;
    case kAiBossAttackTwo: BehaviourBossAttackTwo(g, index); break;
    case kAiBossMarker: BehaviourBossMarker(g, index); break;
    case kAiOrbitOrb: BehaviourOrbitOrb(g, index); break;
    case kAiRingOrb: BehaviourRingOrb(g, index); break;
    case kAiBossTimeLimit: BehaviourBossTimeLimit(g, index); break;
    case kAiTestSpawner: BehaviourTestSpawner(g, index); break;
    default: RunFrontEnd(g, index); break;
  }
}

}  // namespace

void UpdateCharacter(Game& g, int index) {
  CharaRecord& c = g.Chara[index];

  // 1. Life check.
  if (!(c.Life >= 0)) {
    if (c.NextAI != 0) {
      c.AI = c.NextAI;
      c.NextAI = 0;
      c.WK1 = 0;
    } else if (!c.PlayerHantei) {
      if (c.WT2 != "BOSS") {
        KillSequence(g, index);
        return;
      }
      c.WT2 = "DEAD";
      c.Life = 0;
      c.ShotHantei = kFalse;
      return;
    } else {
      // A live bullet being cancelled: harmless now, smoke on the next update.
      c.PlayerHantei = kFalse;
      c.Life = -1;
      c.Point = 0;
      c.Rate = 2 * c.RateBase;
    }
  }

  // 2. Rate ageing (the player's Rate counts collected items and never ages).
  if (c.Rate < 10000 && index > 0) c.Rate += 2;

  // 3. Dispatch.
  switch (c.AI) {
    case kAiRemove: c.InUse = kFalse; break;
    case kAiPlayer: UpdatePlayer(g, index); break;
    case kAiMagicShot: BehaviourMagicShot(g, index); break;
    case kAiCarrier: BehaviourCarrier(g, index); break;
    case kAiParticleBurst: BehaviourParticleBurst(g, index); break;
    case kAiParticle: BehaviourParticle(g, index); break;
    case kAiLightning: BehaviourLightning(g, index); break;
    case kAiDamageCloud: BehaviourDamageCloud(g, index); break;
    case kAiSmoke: BehaviourSmoke(g, index); break;
    case kAiFlashLines: BehaviourFlashLines(g, index); break;
    case kAiProjectile: BehaviourProjectile(g, index); break;
    case kAiBossDuel: BehaviourBossDuel(g, index); break;
    case kAiShrinkingPopup: BehaviourShrinkingPopup(g, index); break;
    case kAiDiverSideways: BehaviourDiverSideways(g, index); break;
    case kAiAimedTurret: BehaviourAimedTurret(g, index); break;
    case kAiGameOver: BehaviourGameOver(g, index); break;
    case kAiScenerySpawner: BehaviourScenerySpawner(g, index); break;
    case kAiDiverUpward: BehaviourDiverUpward(g, index); break;
    case kAiFiveWayTurret: BehaviourFiveWayTurret(g, index); break;
    case kAiEightWayTurret: BehaviourEightWayTurret(g, index); break;
    case kAiLaser: BehaviourLaser(g, index); break;
    case kAiItem: BehaviourItem(g, index); break;
    case kAiFairyWave: BehaviourFairyWave(g, index); break;
    case kAiItemPopup: BehaviourItemPopup(g, index); break;
    case kAiFairy: BehaviourFairy(g, index); break;
    default: RunBehaviourSetTwo(g, index); break;
  }
}

}  // namespace zk
