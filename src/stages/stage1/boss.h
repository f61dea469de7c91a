// The stage-one boss: the duel and its two companions.
#pragma once

namespace zk {

struct Game;
struct CharaRecord;

void BehaviourBossDuel(Game& g, int i);  // 10

// The phase (1-3) the duel of boss c is in, from its introduction to its defeat; 0
// otherwise (also for the companions).
int StageOneBossAttack(const CharaRecord& c);

}  // namespace zk
