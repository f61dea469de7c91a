// Every behaviour number the game uses, by name. Characters store the number in AI
// (and NextAI); the dispatchers switch over these names.
#pragma once

#include <cstdint>

namespace zk {

enum BehaviourId : int32_t {
  kAiRemove = -1,  // clears InUse

  // First set, dispatched by UpdateCharacter.
  kAiPlayer = 0,
  kAiMagicShot = 1,
  kAiCarrier = 2,
  kAiParticleBurst = 3,
  kAiParticle = 4,
  kAiLightning = 5,
  kAiDamageCloud = 6,
  kAiSmoke = 7,
  kAiFlashLines = 8,
  kAiProjectile = 9,
  kAiBossDuel = 10,
  kAiShrinkingPopup = 11,
  kAiDiverSideways = 12,
  kAiAimedTurret = 13,
  kAiGameOver = 15,
  kAiScenerySpawner = 16,
  kAiDiverUpward = 17,
  kAiFiveWayTurret = 18,
  kAiEightWayTurret = 19,
  kAiLaser = 20,
  kAiItem = 61,
  kAiFairyWave = 63,
  kAiItemPopup = 64,
  kAiFairy = 65,

  // Second set, dispatched by RunBehaviourSetTwo.
  kAiLightningTrail = 21,
  kAiExpandingRing = 22,
  kAiSorcerySelectScreen = 23,
  kAiExplosionFlash = 24,
  kAiDefinitionSpawner = 25,
  kAiIdle = 26,
  kAiFloatingLabel = 36,
  kAiFallingParticle = 37,
  kAiBomb = 38,
  kAiBombBeam = 39,
  kAiPlayerAura = 40,
  kAiTextBlink = 41,
  kAiTextWipe = 42,
  kAiBlastSpark = 43,
  kAiMessageWindow = 44,
  kAiTileRowGenerator = 45,
  kAiPlaneFormation = 46,
  kAiRedPlane = 47,
  kAiGunnerDiverWave = 48,
  kAiDiverSweep = 49,
  kAiSkullGenerator = 50,
  kAiSkull = 51,
  kAiNut = 52,
  kAiNutChain = 53,
  kAiStraightFlyer = 54,
  kAiDiverBurst = 55,
  kAiRisingPlane = 56,
  kAiRisingPlaneGenerator = 57,
  kAiRisingPortrait = 58,
  kAiTestTarget = 59,
  kAiCapturedBullet = 60,
  kAiDialogueRunner = 62,
  kAiPortraitCutIn = 66,
  kAiFadeOut = 67,
  kAiFadeIn = 68,
  kAiVisitor = 69,
  kAiCompanion = 70,
  kAiDiverColumnWave = 71,
  kAiBurstDiver = 72,
  kAiGunshipColumnWave = 73,
  kAiSpiralGunship = 74,
  kAiAimedShooter = 75,
  kAiShooterColumnWave = 76,
  kAiStageTwoBoss = 78,
  kAiBouncingFamiliar = 79,
  kAiBossAttackOne = 80,
  kAiCaptionBanner = 81,
  kAiSmallFamiliar = 82,
  kAiLargeFamiliar = 83,
  kAiBossAttackTwo = 84,
  kAiBossMarker = 85,
  kAiOrbitOrb = 86,
  kAiRingOrb = 87,
  kAiBossTimeLimit = 88,
  kAiTestSpawner = 999,

  // Front-end routine: the title and menus, the stage-three cast and the ending.
  kAiFrontEnd = 14,
  kAiRisingCarrier = 89,
  kAiCarrierTurret = 90,
  kAiCarrierWave = 91,
  kAiArcFairy = 92,
  kAiBigFairy = 93,
  kAiBigFairySpawner = 94,
  kAiLifeItemDrop = 95,
  kAiStageThreeBoss = 96,
  kAiTwinGunPod = 97,
  kAiRingCannon = 98,
  kAiFireballVolley = 99,
  kAiConvergingFireball = 100,
  kAiClosingCircle = 101,
  kAiConvergingBullet = 102,
  kAiDriftingEmitter = 103,
  kAiAcceleratingNeedle = 104,
  kAiEmitterSpiral = 105,
  kAiEndingCaption = 106,
};

// Every number above, for tables that must cover them all (routing test, worst-frame
// benchmark).
inline constexpr BehaviourId kAllBehaviourIds[] = {
    kAiRemove, kAiPlayer, kAiMagicShot, kAiCarrier, kAiParticleBurst, kAiParticle, kAiLightning,
    kAiDamageCloud, kAiSmoke, kAiFlashLines, kAiProjectile, kAiBossDuel, kAiShrinkingPopup,
    kAiDiverSideways, kAiAimedTurret, kAiGameOver, kAiScenerySpawner, kAiDiverUpward,
    kAiFiveWayTurret, kAiEightWayTurret, kAiLaser, kAiItem, kAiFairyWave, kAiItemPopup,
    kAiFairy, kAiLightningTrail, kAiExpandingRing, kAiSorcerySelectScreen, kAiExplosionFlash,
    kAiDefinitionSpawner, kAiIdle, kAiFloatingLabel, kAiFallingParticle, kAiBomb, kAiBombBeam,
    kAiPlayerAura, kAiTextBlink, kAiTextWipe, kAiBlastSpark, kAiMessageWindow,
    kAiTileRowGenerator, kAiPlaneFormation, kAiRedPlane, kAiGunnerDiverWave, kAiDiverSweep,
    kAiSkullGenerator, kAiSkull, kAiNut, kAiNutChain, kAiStraightFlyer, kAiDiverBurst,
    kAiRisingPlane, kAiRisingPlaneGenerator, kAiRisingPortrait, kAiTestTarget,
    kAiCapturedBullet, kAiDialogueRunner, kAiPortraitCutIn, kAiFadeOut, kAiFadeIn, kAiVisitor,
    kAiCompanion, kAiDiverColumnWave, kAiBurstDiver, kAiGunshipColumnWave, kAiSpiralGunship,
    kAiAimedShooter, kAiShooterColumnWave, kAiStageTwoBoss, kAiBouncingFamiliar,
    kAiBossAttackOne, kAiCaptionBanner, kAiSmallFamiliar, kAiLargeFamiliar, kAiBossAttackTwo,
    kAiBossMarker, kAiOrbitOrb, kAiRingOrb, kAiBossTimeLimit, kAiTestSpawner, kAiFrontEnd,
    kAiRisingCarrier, kAiCarrierTurret, kAiCarrierWave, kAiArcFairy, kAiBigFairy,
    kAiBigFairySpawner, kAiLifeItemDrop, kAiStageThreeBoss, kAiTwinGunPod, kAiRingCannon,
    kAiFireballVolley, kAiConvergingFireball, kAiClosingCircle, kAiConvergingBullet,
    kAiDriftingEmitter, kAiAcceleratingNeedle, kAiEmitterSpiral, kAiEndingCaption,
};

// Characters the game's progress hangs on. When the table is full the slot search
// takes over harmless decoration for a new spawn; one of these may look harmless
// for a while (a boss between attacks or after its time ran out, the heroine's
// beam, a dialogue or a fade), but losing it would stop the stage, silence a
// weapon or leave a link pointing at a stranger, so it is never taken.
inline constexpr BehaviourId kProgressBehaviourIds[] = {
    // The bosses in every state of their fights, and what runs the fights.
    kAiBossDuel, kAiStageTwoBoss, kAiStageThreeBoss, kAiBossTimeLimit, kAiCaptionBanner, kAiBossMarker,
    kAiBossAttackOne, kAiBossAttackTwo, kAiOrbitOrb, kAiRingOrb, kAiBouncingFamiliar, kAiSmallFamiliar,
    kAiLargeFamiliar, kAiTwinGunPod, kAiRingCannon, kAiFireballVolley, kAiClosingCircle, kAiEmitterSpiral,
    // Dialogue and its window.
    kAiDialogueRunner, kAiMessageWindow,
    // The heroine's weapons that outlive one frame's shots.
    kAiLaser, kAiBomb, kAiBombBeam,
    // Stage ends, game over and the ending.
    kAiFadeOut, kAiFadeIn, kAiGameOver, kAiEndingCaption,
};

constexpr bool IsProgressBehaviour(int32_t ai) {
  for (BehaviourId id : kProgressBehaviourIds)
    if (id == ai) return true;
  return false;
}

}  // namespace zk
