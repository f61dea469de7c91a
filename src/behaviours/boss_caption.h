// Pieces every boss fight shares: the attack-name caption banner and the time limit with its "TIME IS UP" message.
#pragma once

namespace zk {

struct Game;

void BehaviourCaptionBanner(Game& g, int i);  // 81
void BehaviourBossTimeLimit(Game& g, int i);  // 88

}  // namespace zk
