// Behaviours of the second set that RunBehaviourSetTwo dispatches: line effects,
// the bomb, the player's helpers and the test spawner.
#pragma once

#include <string>
#include <string_view>

namespace zk {

struct Game;

void LightningTrail(Game& g, int i);   // 21
void ExpandingRing(Game& g, int i);    // 22
void ExplosionFlash(Game& g, int i);   // 24
void FloatingLabel(Game& g, int i);    // 36
void FallingParticle(Game& g, int i);  // 37
void Bomb(Game& g, int i);             // 38
void BombBeam(Game& g, int i);         // 39
void PlayerAura(Game& g, int i);       // 40
void BlastSpark(Game& g, int i);       // 43
void TestTarget(Game& g, int i);       // 59
void CapturedBullet(Game& g, int i);   // 60
void Companion(Game& g, int i);        // 70
void TestSpawner(Game& g, int i);      // 999

// The aura's message line: at most four lines, and a fifth saying "MORE..." when
// the message has more.
std::string LimitMessageLines(std::string_view message);

}  // namespace zk
