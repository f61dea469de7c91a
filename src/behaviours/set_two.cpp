/*
 * RunBehaviourSetTwo routes one character per call to its behaviour routine, chosen by the AI
 * value in that character's slot. The routines come from several headers grouped by stage and
 * purpose, and all of them take the same game and slot index. Some of these routines spawn
 * characters that this same switch runs on a later call. For example, the boss time limit hands
 * over to a text-blink character. kAiIdle does nothing, and any value without a case goes on to
 * RunFrontEnd.
 */
#include "behaviours/behaviours.h"

#include "behaviours/boss_caption.h"
#include "behaviours/column_waves.h"
#include "behaviours/dialogue.h"
#include "behaviours/selection_screen.h"
#include "behaviours/set_two.h"
#include "behaviours/stage_one_waves.h"
#include "behaviours/stage_two_attacks.h"
#include "behaviours/stage_two_boss.h"
#include "state/game.h"
#include "world/behaviour_ids.h"

namespace zk {

// AI is read once, when the switch starts. A routine that changes its own AI is therefore run
// under the new value only on the next call.
void RunBehaviourSetTwo(Game& g, int index) {
  switch (g.Chara[index].AI) {
    // Idle has its own empty case so that idle characters stop here and do not fall through to
    // RunFrontEnd.
    case kAiIdle: break;
    case kAiLightningTrail: BehaviourLightningTrail(g, index); break;
    case kAiExpandingRing: BehaviourExpandingRing(g, index); break;
    // The selection screen and its two text effects (text blink and text wipe, further down) are
    // declared in selection_screen.h, not set_two.h.
    case kAiSorcerySelectScreen: BehaviourSorcerySelectScreen(g, index); break;
    case kAiExplosionFlash: BehaviourExplosionFlash(g, index); break;
    case kAiDefinitionSpawner: BehaviourDefinitionSpawner(g, index); break;
    case kAiFloatingLabel: BehaviourFloatingLabel(g, index); break;
    case kAiFallingParticle: BehaviourFallingParticle(g, index); break;
    case kAiBomb: BehaviourBomb(g, index); break;
    case kAiBombBeam: BehaviourBombBeam(g, index); break;
    case kAiPlayerAura: BehaviourPlayerAura(g, index); break;
    // BehaviourBossTimeLimit spawns a character with this AI to show "TIME IS UP" after its own
    // message ends.
    case kAiTextBlink: BehaviourTextBlink(g, index); break;
    case kAiTextWipe: BehaviourTextWipe(g, index); break;
    case kAiBlastSpark: BehaviourBlastSpark(g, index); break;
    case kAiMessageWindow: BehaviourMessageWindow(g, index); break;
    // The stage-one waves run from here to the rising-plane generator; their definitions are in
    // stage_one_waves.cpp.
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
    // The dialogue runner is what StartBossDialogue spawns. Bosses wait on its slot's InUse flag
    // before they fade out.
    case kAiDialogueRunner: BehaviourDialogueRunner(g, index); break;
    case kAiPortraitCutIn: BehaviourPortraitCutIn(g, index); break;
    case kAiFadeOut: BehaviourFadeOut(g, index); break;
    // CloseFight spawns kAiFadeOut and waits for it to end before it advances the stage.
    case kAiFadeIn: BehaviourFadeIn(g, index); break;
    case kAiVisitor: BehaviourVisitor(g, index); break;
    case kAiCompanion: BehaviourCompanion(g, index); break;
    case kAiDiverColumnWave: BehaviourDiverColumnWave(g, index); break;
    case kAiBurstDiver: BehaviourBurstDiver(g, index); break;
    case kAiGunshipColumnWave: BehaviourGunshipColumnWave(g, index); break;
    case kAiSpiralGunship: BehaviourSpiralGunship(g, index); break;
    case kAiAimedShooter: BehaviourAimedShooter(g, index); break;
    case kAiShooterColumnWave: BehaviourShooterColumnWave(g, index); break;
    // The stage-two boss, its attack controllers and their familiars follow, and they are
    // interleaved with the caption banner and the time limit that all bosses share.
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
    // The time limit reads the boss's slot from its WL6 and writes "TIMEUP" into the boss's tag
    // when its frames run out.
    case kAiBossTimeLimit: BehaviourBossTimeLimit(g, index); break;
    case kAiTestSpawner: BehaviourTestSpawner(g, index); break;
    // Each kAi constant must be distinct, or the switch will not compile. A new behaviour needs
    // its own case above, or its characters reach RunFrontEnd instead.
    default: RunFrontEnd(g, index); break;
  }
}

}  // namespace zk
