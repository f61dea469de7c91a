// Behaviour routines of the first set, dispatched by UpdateCharacter.
#pragma once

namespace zk {

// Game is only forward-declared, because every routine takes it by reference together with the
// slot index i of the character to update.
struct Game;

void BehaviourMagicShot(Game& g, int i);        // 1
void BehaviourCarrier(Game& g, int i);          // 2
void BehaviourParticleBurst(Game& g, int i);    // 3
void BehaviourParticle(Game& g, int i);         // 4
void BehaviourLightning(Game& g, int i);        // 5
void BehaviourDamageCloud(Game& g, int i);      // 6
void BehaviourSmoke(Game& g, int i);            // 7
void BehaviourFlashLines(Game& g, int i);       // 8
void BehaviourProjectile(Game& g, int i);       // 9
void BehaviourBossDuel(Game& g, int i);         // 10
void BehaviourShrinkingPopup(Game& g, int i);   // 11
void BehaviourDiverSideways(Game& g, int i);    // 12
void BehaviourAimedTurret(Game& g, int i);      // 13
// The numbering skips 14: no routine of this set is declared for it.
void BehaviourGameOver(Game& g, int i);         // 15
void BehaviourScenerySpawner(Game& g, int i);   // 16
void BehaviourDiverUpward(Game& g, int i);      // 17
void BehaviourFiveWayTurret(Game& g, int i);    // 18
void BehaviourEightWayTurret(Game& g, int i);   // 19
void BehaviourLaser(Game& g, int i);            // 20
// The numbers jump from 20 to 61. Of the values in between, set_two.h declares 21 and others up to
// 60, and those are dispatched by RunBehaviourSetTwo, not here.
void BehaviourItem(Game& g, int i);             // 61
void BehaviourFairyWave(Game& g, int i);        // 63
void BehaviourItemPopup(Game& g, int i);        // 64
void BehaviourFairy(Game& g, int i);            // 65

}  // namespace zk
