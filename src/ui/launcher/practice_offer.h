// What the settings dialog offers to practise: every stage the player has reached
// and every boss attack they have seen, as kept in zelka-kalden.ini
// ("practice_reached=3", "practice_seen=3,4,2": the highest attack seen of each
// stage's boss), and the two play-aid switches kept beside them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/practice.h"

namespace zk {

struct Game;

struct PracticeProgress {
  int stageReached = 0;             // 0 ... 3
  std::array<int, 4> attackSeen{};  // index = stage; 0 ... BossAttackCount(stage)
  bool operator==(const PracticeProgress&) const = default;
};

// From the two stored texts; anything unreadable or out of range counts as not
// reached (a damaged line only hides choices, it never offers one the game lacks).
PracticeProgress ReadPracticeProgress(std::string_view reached, std::string_view seen);
std::string PracticeReachedText(const PracticeProgress& p);
std::string PracticeSeenText(const PracticeProgress& p);
// The larger of the two for each stage: what a run adds to what was stored.
PracticeProgress MergePracticeProgress(const PracticeProgress& a, const PracticeProgress& b);
// What a game's live play has reached so far.
PracticeProgress ProgressOfGame(const Game& g);

struct PracticeEntry {
  PracticeChoice choice;
  std::string label;  // "ステージ 3" or "ステージ 3 ボス 第2攻撃"
};
// The dialog's choices in order: each stage reached, the furthest first, followed by
// its boss's attacks that have been seen (so the last boss's third attack is the
// fourth entry once everything has been seen).
std::vector<PracticeEntry> PracticeEntries(const PracticeProgress& p);

// The play-aid switches as stored ("1" on, "0" off; missing or anything else: on).
bool ReadAidSwitch(std::string_view stored);

}  // namespace zk
