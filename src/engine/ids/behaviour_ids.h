// Every behaviour number the game uses, in one table. Characters store the number in
// AI (and NextAI). Each row names the number, the routine UpdateCharacter runs for
// it (src/game/dispatch.cpp) and the family it belongs to; the enum below, the
// dispatch, the routing test and the behaviour map of docs/ARCHITECTURE.md are all
// made from this table, so adding a behaviour is one row here plus its routine.
// The routine names are only words at this level: the dispatch, which sees every
// routine's header, turns them into calls, and a row whose routine does not exist
// does not build.
#pragma once

#include <cstdint>

namespace zk {

// Families group the behaviours by what they are for the reader (the map sorts by
// them); the game never looks at them.
enum class BehaviourFamily : uint8_t {
  Dispatch,    // handled by the dispatch itself
  Heroine,     // the heroine, her shots, bombs, aura and companion
  Effect,      // explosions, sparks, smoke, lines and labels
  Bullet,      // enemy bullets and the turrets that fire them
  Item,        // items and their score popups
  Dialogue,    // conversations, portraits, fades
  Screen,      // title, menus, selection screen, game over
  Boss,        // what every boss shares: caption, time limit, marker
  StageOne,    // stage one's enemies, waves and boss
  StageTwo,    // stage two's boss and its attacks
  StageThree,  // stage three's enemies, boss and attacks
  ColumnWave,  // the column waves the later stages share
  Ending,      // the ending
  TestStage,   // the test stage's spawners and target
};

// X(name, number, routine, family), by number.
// clang-format off
#define ZK_BEHAVIOURS(X) \
  X(kAiRemove, -1, BehaviourRemove, Dispatch) \
  X(kAiPlayer, 0, UpdatePlayer, Heroine) \
  X(kAiMagicShot, 1, BehaviourMagicShot, Heroine) \
  X(kAiCarrier, 2, BehaviourCarrier, StageOne) \
  X(kAiParticleBurst, 3, BehaviourParticleBurst, Effect) \
  X(kAiParticle, 4, BehaviourParticle, Effect) \
  X(kAiLightning, 5, BehaviourLightning, Effect) \
  X(kAiDamageCloud, 6, BehaviourDamageCloud, Effect) \
  X(kAiSmoke, 7, BehaviourSmoke, Effect) \
  X(kAiFlashLines, 8, BehaviourFlashLines, Effect) \
  X(kAiProjectile, 9, BehaviourProjectile, Bullet) \
  X(kAiBossDuel, 10, BehaviourBossDuel, StageOne) \
  X(kAiShrinkingPopup, 11, BehaviourShrinkingPopup, Item) \
  X(kAiDiverSideways, 12, BehaviourDiverSideways, StageOne) \
  X(kAiAimedTurret, 13, BehaviourAimedTurret, Bullet) \
  X(kAiFrontEnd, 14, UpdateFrontEnd, Screen) \
  X(kAiGameOver, 15, BehaviourGameOver, Screen) \
  X(kAiScenerySpawner, 16, BehaviourScenerySpawner, StageOne) \
  X(kAiDiverUpward, 17, BehaviourDiverUpward, StageOne) \
  X(kAiFiveWayTurret, 18, BehaviourFiveWayTurret, Bullet) \
  X(kAiEightWayTurret, 19, BehaviourEightWayTurret, Bullet) \
  X(kAiLaser, 20, BehaviourLaser, Heroine) \
  X(kAiLightningTrail, 21, BehaviourLightningTrail, Effect) \
  X(kAiExpandingRing, 22, BehaviourExpandingRing, Effect) \
  X(kAiSorcerySelectScreen, 23, BehaviourSorcerySelectScreen, Screen) \
  X(kAiExplosionFlash, 24, BehaviourExplosionFlash, Effect) \
  X(kAiDefinitionSpawner, 25, BehaviourDefinitionSpawner, TestStage) \
  X(kAiIdle, 26, BehaviourIdle, Dispatch) \
  X(kAiFloatingLabel, 36, BehaviourFloatingLabel, Effect) \
  X(kAiFallingParticle, 37, BehaviourFallingParticle, Effect) \
  X(kAiBomb, 38, BehaviourBomb, Heroine) \
  X(kAiBombBeam, 39, BehaviourBombBeam, Heroine) \
  X(kAiPlayerAura, 40, BehaviourPlayerAura, Heroine) \
  X(kAiTextBlink, 41, BehaviourTextBlink, Screen) \
  X(kAiTextWipe, 42, BehaviourTextWipe, Screen) \
  X(kAiBlastSpark, 43, BehaviourBlastSpark, Effect) \
  X(kAiMessageWindow, 44, BehaviourMessageWindow, Dialogue) \
  X(kAiTileRowGenerator, 45, BehaviourTileRowGenerator, StageOne) \
  X(kAiPlaneFormation, 46, BehaviourPlaneFormation, StageOne) \
  X(kAiRedPlane, 47, BehaviourRedPlane, StageOne) \
  X(kAiGunnerDiverWave, 48, BehaviourGunnerDiverWave, StageOne) \
  X(kAiDiverSweep, 49, BehaviourDiverSweep, StageOne) \
  X(kAiSkullGenerator, 50, BehaviourSkullGenerator, StageOne) \
  X(kAiSkull, 51, BehaviourSkull, StageOne) \
  X(kAiNut, 52, BehaviourNut, StageOne) \
  X(kAiNutChain, 53, BehaviourNutChain, StageOne) \
  X(kAiStraightFlyer, 54, BehaviourStraightFlyer, StageOne) \
  X(kAiDiverBurst, 55, BehaviourDiverBurst, StageOne) \
  X(kAiRisingPlane, 56, BehaviourRisingPlane, StageOne) \
  X(kAiRisingPlaneGenerator, 57, BehaviourRisingPlaneGenerator, StageOne) \
  X(kAiRisingPortrait, 58, BehaviourRisingPortrait, Dialogue) \
  X(kAiTestTarget, 59, BehaviourTestTarget, TestStage) \
  X(kAiCapturedBullet, 60, BehaviourCapturedBullet, Heroine) \
  X(kAiItem, 61, BehaviourItem, Item) \
  X(kAiDialogueRunner, 62, BehaviourDialogueRunner, Dialogue) \
  X(kAiFairyWave, 63, BehaviourFairyWave, StageOne) \
  X(kAiItemPopup, 64, BehaviourItemPopup, Item) \
  X(kAiFairy, 65, BehaviourFairy, StageOne) \
  X(kAiPortraitCutIn, 66, BehaviourPortraitCutIn, Dialogue) \
  X(kAiFadeOut, 67, BehaviourFadeOut, Dialogue) \
  X(kAiFadeIn, 68, BehaviourFadeIn, Dialogue) \
  X(kAiVisitor, 69, BehaviourVisitor, Dialogue) \
  X(kAiCompanion, 70, BehaviourCompanion, Heroine) \
  X(kAiDiverColumnWave, 71, BehaviourDiverColumnWave, ColumnWave) \
  X(kAiBurstDiver, 72, BehaviourBurstDiver, ColumnWave) \
  X(kAiGunshipColumnWave, 73, BehaviourGunshipColumnWave, ColumnWave) \
  X(kAiSpiralGunship, 74, BehaviourSpiralGunship, ColumnWave) \
  X(kAiAimedShooter, 75, BehaviourAimedShooter, ColumnWave) \
  X(kAiShooterColumnWave, 76, BehaviourShooterColumnWave, ColumnWave) \
  X(kAiStageTwoBoss, 78, BehaviourStageTwoBoss, StageTwo) \
  X(kAiBouncingFamiliar, 79, BehaviourBouncingFamiliar, StageTwo) \
  X(kAiBossAttackOne, 80, BehaviourBossAttackOne, StageTwo) \
  X(kAiCaptionBanner, 81, BehaviourCaptionBanner, Boss) \
  X(kAiSmallFamiliar, 82, BehaviourSmallFamiliar, StageTwo) \
  X(kAiLargeFamiliar, 83, BehaviourLargeFamiliar, StageTwo) \
  X(kAiBossAttackTwo, 84, BehaviourBossAttackTwo, StageTwo) \
  X(kAiBossMarker, 85, BehaviourBossMarker, Boss) \
  X(kAiOrbitOrb, 86, BehaviourOrbitOrb, StageTwo) \
  X(kAiRingOrb, 87, BehaviourRingOrb, StageTwo) \
  X(kAiBossTimeLimit, 88, BehaviourBossTimeLimit, Boss) \
  X(kAiRisingCarrier, 89, BehaviourRisingCarrier, StageThree) \
  X(kAiCarrierTurret, 90, BehaviourCarrierTurret, StageThree) \
  X(kAiCarrierWave, 91, BehaviourCarrierWave, StageThree) \
  X(kAiArcFairy, 92, BehaviourArcFairy, StageThree) \
  X(kAiBigFairy, 93, BehaviourBigFairy, StageThree) \
  X(kAiBigFairySpawner, 94, BehaviourBigFairySpawner, StageThree) \
  X(kAiLifeItemDrop, 95, BehaviourLifeItemDrop, StageThree) \
  X(kAiStageThreeBoss, 96, BehaviourStageThreeBoss, StageThree) \
  X(kAiTwinGunPod, 97, BehaviourTwinGunPod, StageThree) \
  X(kAiRingCannon, 98, BehaviourRingCannon, StageThree) \
  X(kAiFireballVolley, 99, BehaviourFireballVolley, StageThree) \
  X(kAiConvergingFireball, 100, BehaviourConvergingFireball, StageThree) \
  X(kAiClosingCircle, 101, BehaviourClosingCircle, StageThree) \
  X(kAiConvergingBullet, 102, BehaviourConvergingBullet, StageThree) \
  X(kAiDriftingEmitter, 103, BehaviourDriftingEmitter, StageThree) \
  X(kAiAcceleratingNeedle, 104, BehaviourAcceleratingNeedle, StageThree) \
  X(kAiEmitterSpiral, 105, BehaviourEmitterSpiral, StageThree) \
  X(kAiEndingCaption, 106, BehaviourEndingCaption, Ending) \
  X(kAiTestSpawner, 999, BehaviourTestSpawner, TestStage)
// clang-format on

enum BehaviourId : int32_t {
#define ZK_BEHAVIOUR_ENUM(name, number, routine, family) name = number,
  ZK_BEHAVIOURS(ZK_BEHAVIOUR_ENUM)
#undef ZK_BEHAVIOUR_ENUM
};

// Every number above, for tables that must cover them all (routing test, worst-frame
// benchmark).
inline constexpr BehaviourId kAllBehaviourIds[] = {
#define ZK_BEHAVIOUR_ID(name, number, routine, family) name,
    ZK_BEHAVIOURS(ZK_BEHAVIOUR_ID)
#undef ZK_BEHAVIOUR_ID
};

struct BehaviourRow {
  BehaviourId id;
  const char* name;  // the enumerator's name, "kAi..."
  const char* routine;
  BehaviourFamily family;
};

// The table as data, for tools and tests that print or group behaviours.
inline constexpr BehaviourRow kBehaviourTable[] = {
#define ZK_BEHAVIOUR_ROW(name, number, routine, family) {name, #name, #routine, BehaviourFamily::family},
    ZK_BEHAVIOURS(ZK_BEHAVIOUR_ROW)
#undef ZK_BEHAVIOUR_ROW
};

// Characters the game's progress hangs on. When the table is full the slot search
// takes over harmless decoration for a new spawn; one of these may look harmless
// for a while (a boss between attacks or after its time ran out, the heroine's
// beam, a dialogue or a fade), but losing it would stop the stage, silence a
// weapon or leave a link pointing at a stranger, so it is never taken.
inline constexpr BehaviourId kProgressBehaviourIds[] = {
    // The bosses in every state of their fights, and what runs the fights.
    kAiBossDuel,
    kAiStageTwoBoss,
    kAiStageThreeBoss,
    kAiBossTimeLimit,
    kAiCaptionBanner,
    kAiBossMarker,
    kAiBossAttackOne,
    kAiBossAttackTwo,
    kAiOrbitOrb,
    kAiRingOrb,
    kAiBouncingFamiliar,
    kAiSmallFamiliar,
    kAiLargeFamiliar,
    kAiTwinGunPod,
    kAiRingCannon,
    kAiFireballVolley,
    kAiClosingCircle,
    kAiEmitterSpiral,
    // Dialogue and its window.
    kAiDialogueRunner,
    kAiMessageWindow,
    // The heroine's weapons that outlive one frame's shots.
    kAiLaser,
    kAiBomb,
    kAiBombBeam,
    // Stage ends, game over and the ending.
    kAiFadeOut,
    kAiFadeIn,
    kAiGameOver,
    kAiEndingCaption,
};

constexpr bool IsProgressBehaviour(int32_t ai) {
  for (BehaviourId id : kProgressBehaviourIds)
    if (id == ai) return true;
  return false;
}

// A behaviour number that comes from data (a stage script, a character's NextAI or
// work field): written out, so that a bare number never passes for a behaviour by
// accident.
constexpr BehaviourId BehaviourNumber(int32_t ai) { return static_cast<BehaviourId>(ai); }

}  // namespace zk
