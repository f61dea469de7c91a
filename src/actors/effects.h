// Aftermath of kills and hits: debris, particles, lightning, clouds, smoke and flash
// lines.
#pragma once

namespace zk {

struct Game;

void BehaviourParticleBurst(Game& g, int i);  // 3
void BehaviourParticle(Game& g, int i);       // 4
void BehaviourLightning(Game& g, int i);      // 5
void BehaviourDamageCloud(Game& g, int i);    // 6
void BehaviourSmoke(Game& g, int i);          // 7
void BehaviourFlashLines(Game& g, int i);     // 8

}  // namespace zk
