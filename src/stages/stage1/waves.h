// Stage-one enemies and wave generators: tile rows, plane formations, diver waves, skulls, nuts, rising planes.
#pragma once

namespace zk {

struct Game;

void BehaviourTileRowGenerator(Game& g, int i);      // 45
void BehaviourPlaneFormation(Game& g, int i);        // 46
void BehaviourRedPlane(Game& g, int i);              // 47
void BehaviourGunnerDiverWave(Game& g, int i);       // 48
void BehaviourDiverSweep(Game& g, int i);            // 49
void BehaviourSkullGenerator(Game& g, int i);        // 50
void BehaviourSkull(Game& g, int i);                 // 51
void BehaviourNut(Game& g, int i);                   // 52
void BehaviourNutChain(Game& g, int i);              // 53
void BehaviourStraightFlyer(Game& g, int i);         // 54
void BehaviourDiverBurst(Game& g, int i);            // 55
void BehaviourRisingPlane(Game& g, int i);           // 56
void BehaviourRisingPlaneGenerator(Game& g, int i);  // 57

}  // namespace zk
