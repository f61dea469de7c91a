// Pieces every boss fight shares: the attack-name caption banner and the time limit with its "TIME IS UP" message.
// Not written yet: each routine leaves its character as it is.
#include "behaviours/boss_caption.h"

#include "host/game.h"

namespace zk {

void BehaviourCaptionBanner(Game&, int) {}
void BehaviourBossTimeLimit(Game&, int) {}

}  // namespace zk
