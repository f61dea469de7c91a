// The work fields of a boss that other characters read or set (its attacks, its
// time limit), named over the same storage. Every boss keeps these in the same
// fields, so an attack or the time limit can follow any of them:
//   WK1 phase, WS3 step of the defeat, WT2 "BOSS" / "DEAD" / "TIMEUP",
//   WL5 the running attack controller;
// and a boss run by BossFramework moves by WK3 across and WS1 down each frame.
#pragma once

#include <cstdint>
#include <string>

#include "core/chara_record.h"

namespace zk {

inline double& BossPhaseOf(CharaRecord& boss) { return boss.WK1; }
inline double BossPhaseOf(const CharaRecord& boss) { return boss.WK1; }
inline float& DefeatStep(CharaRecord& boss) { return boss.WS3; }
// "BOSS" while the fight runs, "DEAD" once beaten, "TIMEUP" when the time limit ran out.
inline std::string& BossTag(CharaRecord& boss) { return boss.WT2; }
inline const std::string& BossTag(const CharaRecord& boss) { return boss.WT2; }
inline int32_t& AttackSlot(CharaRecord& boss) { return boss.WL5; }
inline double& BossVelocityX(CharaRecord& boss) { return boss.WK3; }
inline double BossVelocityX(const CharaRecord& boss) { return boss.WK3; }
inline float& BossVelocityY(CharaRecord& boss) { return boss.WS1; }
inline float BossVelocityY(const CharaRecord& boss) { return boss.WS1; }

}  // namespace zk
