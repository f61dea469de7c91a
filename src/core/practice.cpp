/*
 * Converts a practice choice to and from the text "S" or "S:A", and to and from the replay mark,
 * which is "practice " followed by that text. The parser checks the form first, then the ranges
 * from kPracticeStages and BossAttackCount, and the mark reader reuses it.
 */
#include "core/practice.h"

namespace zk {

namespace {

// Takes only one or two decimal digits, so signs, spaces and empty text fail; "07" gives 7.
bool SmallNumber(std::string_view s, int& out) {
  if (s.empty() || s.size() > 2) return false;
  int v = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '9') return false;
    v = v * 10 + (ch - '0');
  }
  out = v;
  return true;
}

constexpr std::string_view kMarkPrefix = "practice ";

}  // namespace

bool ParsePracticeChoice(std::string_view text, PracticeChoice& out, std::string& error) {
  const size_t colon = text.find(':');
  int stage = 0, attack = 0;
  // With no colon, substr(0, npos) is the whole text and attack stays 0, the whole stage; "3:"
  // fails on its empty attack.
  const bool stageOk = SmallNumber(text.substr(0, colon), stage);
  const bool attackOk = colon == std::string_view::npos || SmallNumber(text.substr(colon + 1), attack);
  if (!stageOk || !attackOk) {
    error = "a practice is STAGE or STAGE:ATTACK (for example 3 or 3:2), not \"" + std::string(text) + "\"";
    return false;
  }
  if (stage < 1 || stage > kPracticeStages) {
    error =
        "there is no stage " + std::to_string(stage) + " to practise (1 to " + std::to_string(kPracticeStages) + ")";
    return false;
  }
  if (colon != std::string_view::npos && (attack < 1 || attack > BossAttackCount(stage))) {
    error = "the boss of stage " + std::to_string(stage) + " has attacks 1 to " +
            std::to_string(BossAttackCount(stage)) + ", not " + std::to_string(attack);
    return false;
  }
  out = {stage, attack};
  return true;
}

std::string PracticeChoiceText(const PracticeChoice& c) {
  std::string s = std::to_string(c.stage);
  if (c.attack > 0) s += ":" + std::to_string(c.attack);
  return s;
}

std::string PracticeReplayMark(const PracticeChoice& c) { return std::string(kMarkPrefix) + PracticeChoiceText(c); }

bool ReadPracticeReplayMark(std::string_view mark, PracticeChoice& out, std::string& error) {
  out = {};
  // This test drops the prefix's space, so "practiceX" is an unusable mark rather than a normal
  // game's replay.
  if (mark.substr(0, kMarkPrefix.size() - 1) != kMarkPrefix.substr(0, kMarkPrefix.size() - 1)) return true;
  if (mark.substr(0, kMarkPrefix.size()) != kMarkPrefix ||
      !ParsePracticeChoice(mark.substr(kMarkPrefix.size()), out, error)) {
    // A prefix mismatch never reaches the parser, so it gets the format message.
    if (error.empty()) error = "a practice replay's mark is \"practice STAGE[:ATTACK]\"";
    error = "the practice mark \"" + std::string(mark) + "\" is unusable: " + error;
    out = {};
    return false;
  }
  return true;
}

}  // namespace zk
