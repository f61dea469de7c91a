// Pieces every boss fight shares: the attack-name caption banner and the time limit with its "TIME IS UP" message.
#pragma once

#include <cstdint>

namespace zk {

struct Game;

void BehaviourCaptionBanner(Game& g, int i);  // 81
void BehaviourBossTimeLimit(Game& g, int i);  // 88

// The time left in a boss fight: "TIME " and the seconds at (5, 128), and an arc
// around the boss's centre (screen pixels) covering ratio % of the circle.
void DrawBossTime(Game& g, int32_t seconds, double ratio, double centreX, double centreY);

}  // namespace zk
