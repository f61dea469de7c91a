// Behaviours of the second set that RunBehaviourSetTwo dispatches: line effects,
// the bomb, the player's helpers and the test spawner.
#pragma once

#include <string>
#include <string_view>

namespace zk {

struct Game;

void BehaviourLightningTrail(Game& g, int i);   // 21
void BehaviourExpandingRing(Game& g, int i);    // 22
void BehaviourExplosionFlash(Game& g, int i);   // 24
void BehaviourFloatingLabel(Game& g, int i);    // 36
void BehaviourFallingParticle(Game& g, int i);  // 37
void BehaviourBomb(Game& g, int i);             // 38
void BehaviourBombBeam(Game& g, int i);         // 39
void BehaviourPlayerAura(Game& g, int i);       // 40
void BehaviourBlastSpark(Game& g, int i);       // 43
void BehaviourTestTarget(Game& g, int i);       // 59
void BehaviourCapturedBullet(Game& g, int i);   // 60
void BehaviourCompanion(Game& g, int i);        // 70
void BehaviourTestSpawner(Game& g, int i);      // 999

// The aura's message line: at most four lines, and a fifth saying "MORE..." when
// the message has more.
std::string LimitMessageLines(std::string_view message);

}  // namespace zk
