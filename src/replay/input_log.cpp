#include "replay/input_log.h"

#include <iterator>
#include <string>

#include "core/game.h"

namespace zk {

namespace {

// The record of the stage being played, or null outside stages 1 to 4.
ReplayRecord* StageRecord(Game& g) {
  const int stage = g.StageNumber();
  if (stage < 1 || stage > 4) return nullptr;
  return &g.ReplayData[static_cast<size_t>(ReplayRecordForStage(stage))];
}

// Flag bits of the file, indexed like InputFlags (Left, Right, Up, Down, Slow,
// Special, Shot). Bit 3 is "down", i.e. toward larger Y on screen.
constexpr std::array<uint8_t, 7> kFlagBits = {32, 64, 16, 8, 1, 2, 4};

// Tells once a stage that the log stops following the game here.
void TellLogStopped(Game& g, InputLogNotice notice) {
  if (g.InputLogStoppedThisStage) return;
  g.InputLogStoppedThisStage = true;
  g.InputLogNotice = notice;
  g.InputLogNoticeFrames = kInputLogNoticeFrames;
}

// Playback has run past what the record holds: the input from here on is unknown,
// so the replay ends here instead of playing a game that never was.
void StopPlaybackHere(Game& g) {
  TellLogStopped(g, kInputLogPlaybackStopped);
  g.StageText = std::string(1, '0');
  g.StageChangeFlag = kTrue;
}

}  // namespace

const InputLogNoticeText& InputLogNoticeTexts(int32_t notice) {
  static const InputLogNoticeText kTexts[] = {
      {"", ""},
      {"the replay stops recording here", "ｺｺｶﾗｻｷﾊ ﾘﾌﾟﾚｲﾆ ｷﾛｸｻﾚﾏｾﾝ"},
      {"the replay was not recorded past here", "ﾘﾌﾟﾚｲﾉ ｷﾛｸﾊ ｺｺﾏﾃﾞﾃﾞｽ"},
  };
  const bool known = notice >= 0 && notice < static_cast<int32_t>(std::size(kTexts));
  return kTexts[known ? notice : 0];
}

void AgeInputLogNotice(Game& g) {
  if (g.InputLogNoticeFrames > 0) --g.InputLogNoticeFrames;
  if (g.InputLogNoticeFrames == 0) g.InputLogNotice = kInputLogNoticeNone;
}

uint8_t InputFlagsToByte(const std::array<VBool, 7>& flags) {
  uint8_t b = 0;
  for (size_t k = 0; k < 7; ++k)
    if (flags[k]) b = static_cast<uint8_t>(b | kFlagBits[k]);
  return b;
}

void ByteToInputFlags(uint8_t byte, std::array<VBool, 7>& flags) {
  for (size_t k = 0; k < 7; ++k) flags[k] = ToVBool((byte & kFlagBits[k]) != 0);
}

void RecordInputEvent(Game& g, int16_t frame, const std::array<VBool, 7>& flags) {
  ReplayRecord* r = StageRecord(g);
  if (!r) return;
  const int i = r->EventCount;
  if (frame < 1) return;  // 0 is the end mark
  // The stage's log is full, or the counter has stopped: this change is lost.
  if (i < 0 || i >= kReplayEventSlots || (i > 0 && frame <= r->EventFrame[static_cast<size_t>(i - 1)])) {
    TellLogStopped(g, kInputLogRecordingStopped);
    return;
  }
  r->EventFrame[static_cast<size_t>(i)] = frame;
  r->EventFlags[static_cast<size_t>(i)] = InputFlagsToByte(flags);
  r->EventCount = static_cast<int16_t>(i + 1);
  if (i + 1 < kReplayEventSlots) r->EventFrame[static_cast<size_t>(i + 1)] = 0;
}

void MarkInputLogEnd(Game& g) {
  ReplayRecord* r = StageRecord(g);
  if (!r) return;
  const int i = r->EventCount;
  if (i >= 0 && i < kReplayEventSlots) r->EventFrame[static_cast<size_t>(i)] = 0;
  // Playback stops where the counter stops (below), so the recording says so there.
  if (g.FrameCounter >= kMaxFrameCounter) TellLogStopped(g, kInputLogRecordingStopped);
}

void PlayInputEvent(Game& g) {
  ReplayRecord* r = StageRecord(g);
  if (!r) return;
  const int i = r->EventCount;
  // Every slot applied (a full record: the change after its last one was lost), or
  // the counter stopped (changes after it may have been lost).
  if (i >= kReplayEventSlots || g.FrameCounter >= kMaxFrameCounter) {
    StopPlaybackHere(g);
    return;
  }
  if (i < 0) return;
  if (r->EventFrame[static_cast<size_t>(i)] != g.FrameCounter) return;
  ByteToInputFlags(r->EventFlags[static_cast<size_t>(i)], g.InputFlags);
  r->EventCount = static_cast<int16_t>(i + 1);
}

void RestoreOwnSorceryChoice(Game& g) {
  if (g.ParkedSorceryChoice == std::array<int32_t, 3>{}) return;
  g.SorceryChoice = g.ParkedSorceryChoice;
  g.ParkedSorceryChoice = {};
}

void CopyGameSettingsToReplay(Game& g) {
  g.ReplayBufferFilled = true;
  ReplayRecord& r0 = g.ReplayData[0];
  r0.SorceryPrimary = g.SorceryChoice[0];
  r0.SorcerySecondary = g.SorceryChoice[1];
  r0.SorceryOption = g.SorceryChoice[2];
  r0.DifficultyText = g.Difficulty;
  // A new game from the title: no longer a practice's replay, nor its name.
  r0.ReservedText.clear();
  if (g.ReplayNameText.rfind(kPracticeReplayName, 0) == 0) g.ReplayNameText = kGameReplayName;
}

void StartReplayPlayback(Game& g) {
  // Built from a character: from the literal "1" GCC 12 warns, wrongly, of an
  // overlapping copy (its bug 105329).
  g.StageText = std::string(1, '1');
  g.InputScripted = kTrue;
  g.StageChangeFlag = kTrue;
  const ReplayRecord& r0 = g.ReplayData[0];
  if (g.ParkedSorceryChoice == std::array<int32_t, 3>{}) g.ParkedSorceryChoice = g.SorceryChoice;
  g.SorceryChoice = {r0.SorceryPrimary, r0.SorcerySecondary, r0.SorceryOption};
  g.ReplayData[1].DifficultyText = g.Difficulty;
  g.Difficulty = r0.DifficultyText;
  // A practice's replay starts where the practice did, as it did.
  PracticeChoice practice;
  std::string error;
  g.Practice = ReadPracticeReplayMark(r0.ReservedText, practice, error) ? practice : PracticeChoice{};
  if (g.Practice.stage != 0) g.StageText = std::to_string(g.Practice.stage);
}

void StartPractice(Game& g, const PracticeChoice& c) {
  RestoreOwnSorceryChoice(g);
  g.InputScripted = kFalse;
  g.Practice = c;
  CopyGameSettingsToReplay(g);
  g.ReplayData[0].ReservedText = PracticeReplayMark(c);
  g.ReplayNameText = PracticeReplayName(c);
  g.ReplayNameSelected = true;
  g.StageText = std::to_string(c.stage);
  g.StageChangeFlag = kTrue;
}

std::string PracticeReplayName(const PracticeChoice& c) {
  std::string name = kPracticeReplayName + std::to_string(c.stage);
  if (c.attack > 0) name += "-" + std::to_string(c.attack);
  return name;
}

}  // namespace zk
