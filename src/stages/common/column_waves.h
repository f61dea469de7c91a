// Column-list wave generators and the enemies they release.
#pragma once

namespace zk {

struct Game;

void BehaviourDiverColumnWave(Game& g, int i);    // 71
void BehaviourBurstDiver(Game& g, int i);         // 72
void BehaviourGunshipColumnWave(Game& g, int i);  // 73
void BehaviourSpiralGunship(Game& g, int i);      // 74
void BehaviourAimedShooter(Game& g, int i);       // 75
void BehaviourShooterColumnWave(Game& g, int i);  // 76

}  // namespace zk
