/*
 * Converts practice progress between the two ini texts and PracticeProgress, combines stored and
 * live progress, and turns the result into the dialog's ordered list of choices.
 * ReadPracticeProgress reads the reached stage first because it limits which stages' attacks are
 * accepted. PracticeReachedText and PracticeSeenText write back the same forms it reads.
 * MergePracticeProgress and ProgressOfGame feed back into those writers, and because merging takes
 * the larger value per field, it never lowers what was stored.
 */
#include "ui/launcher/practice_offer.h"

#include <algorithm>

#include "core/game.h"

namespace zk {

namespace {

// One digit, or -1.
int Digit(std::string_view s) { return s.size() == 1 && s[0] >= '0' && s[0] <= '9' ? s[0] - '0' : -1; }

}  // namespace

PracticeProgress ReadPracticeProgress(std::string_view reached, std::string_view seen) {
  PracticeProgress p;
  // Digit takes exactly one character, so "03" or "3 " read as -1 and leave stageReached at 0.
  const int stage = Digit(reached);
  if (stage >= 1 && stage <= kPracticeStages) p.stageReached = stage;
  size_t start = 0;
  // One comma-separated item per stage, starting at stage 1; items past kPracticeStages are
  // ignored and missing ones leave 0. For "3,4,2" with stage 2 reached, the third item is dropped
  // because 3 > 2.
  for (int s = 1; s <= kPracticeStages && start <= seen.size(); ++s) {
    const size_t comma = seen.find(',', start);
    const std::string_view item =
        seen.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const int attack = Digit(item);
    // An attack of a stage not reached cannot have been seen.
    if (attack >= 1 && attack <= BossAttackCount(s) && s <= p.stageReached)
      p.attackSeen[static_cast<size_t>(s)] = attack;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return p;
}

std::string PracticeReachedText(const PracticeProgress& p) { return std::to_string(p.stageReached); }

std::string PracticeSeenText(const PracticeProgress& p) {
  std::string s;
  for (int k = 1; k <= kPracticeStages; ++k)
    s += (k > 1 ? "," : "") + std::to_string(p.attackSeen[static_cast<size_t>(k)]);
  return s;
}

PracticeProgress MergePracticeProgress(const PracticeProgress& a, const PracticeProgress& b) {
  PracticeProgress m;
  m.stageReached = std::max(a.stageReached, b.stageReached);
  for (size_t k = 0; k < m.attackSeen.size(); ++k) m.attackSeen[k] = std::max(a.attackSeen[k], b.attackSeen[k]);
  return m;
}

PracticeProgress ProgressOfGame(const Game& g) {
  PracticeProgress p;
  // Clamped into the ranges ReadPracticeProgress accepts, but attacks here are not limited by
  // stageReached the way the reader limits them.
  p.stageReached = std::clamp(g.StageReached, 0, kPracticeStages);
  for (int s = 1; s <= kPracticeStages; ++s)
    p.attackSeen[static_cast<size_t>(s)] = std::clamp(g.AttackSeen[static_cast<size_t>(s)], 0, BossAttackCount(s));
  return p;
}

std::vector<PracticeEntry> PracticeEntries(const PracticeProgress& p) {
  std::vector<PracticeEntry> v;
  // The furthest stage first: what is hardest to reach again is nearest at hand.
  for (int s = p.stageReached; s >= 1; --s) {
    // Attack 0 stands for the stage itself; its seen attacks follow from 1 up to the highest seen.
    v.push_back({{s, 0}, "ステージ " + std::to_string(s)});
    for (int a = 1; a <= p.attackSeen[static_cast<size_t>(s)]; ++a)
      v.push_back({{s, a}, "ステージ " + std::to_string(s) + " ボス 第" + std::to_string(a) + "攻撃"});
  }
  return v;
}

// Only the exact text "0" turns a switch off; an empty string counts as on.
bool ReadAidSwitch(std::string_view stored) { return stored != "0"; }

}  // namespace zk
