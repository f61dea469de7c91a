// Effects drawn with lines, arcs and text: the lightning trail, rings, flashes,
// labels, falling particles, the bomb and its beams, sparks.
#pragma once

namespace zk {

struct Game;

void BehaviourLightningTrail(Game& g, int i);   // 21
void BehaviourExpandingRing(Game& g, int i);    // 22
void BehaviourExplosionFlash(Game& g, int i);   // 24
void BehaviourFloatingLabel(Game& g, int i);    // 36
void BehaviourFallingParticle(Game& g, int i);  // 37
void BehaviourBomb(Game& g, int i);             // 38
void BehaviourBombBeam(Game& g, int i);         // 39
void BehaviourBlastSpark(Game& g, int i);       // 43

}  // namespace zk
