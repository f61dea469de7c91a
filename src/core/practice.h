// Practice: one stage from its start, or its boss from one of its attacks, with
// full hearts and a full power gauge. The choice is written "S" or "S:A" on the
// command line, in zelka-kalden.ini and in a practice replay's mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

inline constexpr int kPracticeStages = 3;

struct PracticeChoice {
  int32_t stage = 0;   // 1 ... 3; 0: not a practice
  int32_t attack = 0;  // 1 ... BossAttackCount(stage); 0: the whole stage
  bool operator==(const PracticeChoice&) const = default;
};

// How many attacks the boss of a stage has (0 for a stage without one to practise).
inline int BossAttackCount(int stage) {
  switch (stage) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 5;
    default: return 0;
  }
}

// "3" or "3:2". False with a message for anything else, including a stage or an
// attack the game does not have.
bool ParsePracticeChoice(std::string_view text, PracticeChoice& out, std::string& error);
// The same text back ("3", "3:2").
std::string PracticeChoiceText(const PracticeChoice& c);

// The mark a practice replay carries in its first record's reserved text:
// "practice 3" or "practice 3:2".
std::string PracticeReplayMark(const PracticeChoice& c);
// Reads the mark. An empty text or one not starting with "practice" is a normal
// game's replay: true with out.stage 0. A "practice" text that names no stage or
// attack of the game: false with a message.
bool ReadPracticeReplayMark(std::string_view mark, PracticeChoice& out, std::string& error);

}  // namespace zk
