// The stage-two boss.
#pragma once

namespace zk {

struct Game;
struct CharaRecord;

void BehaviourStageTwoBoss(Game& g, int i);  // 78

// The attack (1-4) the fight of boss c is in, from its introduction to its defeat;
// 0 otherwise.
int StageTwoBossAttack(const CharaRecord& c);

}  // namespace zk
