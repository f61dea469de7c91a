// The per-stage input log: each stage's input changes with their frame stamps,
// recorded during play and applied again during playback.
//
// Limits of the log (the file keeps its fixed 16001-slot arrays and 16-bit frame
// stamps, so a stage cannot hold more):
//  - FrameCounter stops at 32767; it never wraps to a negative stamp.
//  - An input change is stored only while the stage's record has a free slot and
//    only when its frame stamp is later than the previous event's. Once the record
//    is full (16001 events), or once the counter has stopped at 32767 and an event
//    already carries that stamp, further changes are not stored: playback then
//    keeps the last stored input in force for the rest of the stage.
//  - After every stored event, and at every live frame, the slot after the last
//    event gets the stamp 0. Play starts counting at 1, so playback never runs into
//    a stale event left behind by an older, longer recording of the same stage.
//
// A log that could not take a change any more would play back a different game.
// So the player is told on screen when it stops recording (the first change not
// stored, or the counter stopping at 32767), and playback does not go on past what
// was stored: after the last slot of a full record has been applied, or once the
// counter has stopped, the replay stops at that frame, says so and returns to the
// title. The file keeps its format; a full record is one whose every slot is used.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/numbers.h"
#include "core/practice.h"
#include "core/replay_data.h"

namespace zk {

struct Game;

inline constexpr int16_t kMaxFrameCounter = 32767;

// The flag byte of the file from the seven input flags, and back.
uint8_t InputFlagsToByte(const std::array<VBool, 7>& flags);
void ByteToInputFlags(uint8_t byte, std::array<VBool, 7>& flags);

// Appends one event (frame stamp and the seven flags) to the current stage's record.
void RecordInputEvent(Game& g, int16_t frame, const std::array<VBool, 7>& flags);
// During playback: applies the current stage's next event when its stamp is due.
void PlayInputEvent(Game& g);
// Writes the end mark (stamp 0) after the last event of the current stage's record.
void MarkInputLogEnd(Game& g);

// Why the input log stopped following the game (Game::InputLogNotice).
enum InputLogNotice : int32_t {
  kInputLogNoticeNone = 0,
  kInputLogRecordingStopped = 1,  // live play: changes are no longer stored
  kInputLogPlaybackStopped = 2,   // playback: the record holds nothing further
};
// Frames a notice stays on screen (about four seconds).
inline constexpr int32_t kInputLogNoticeFrames = 240;
// The notices' texts, in one table for translation: the English text and the
// game's own (half-width katakana, UTF-8 here; the bitmap text takes GameText of it).
struct InputLogNoticeText {
  const char* english;
  const char* japanese;
};
const InputLogNoticeText& InputLogNoticeTexts(int32_t notice);
// Counts the notice's frames down; called once a frame by the frame loop.
void AgeInputLogNotice(Game& g);

// Record 0 takes the sorcery choices and the difficulty of a game that starts now.
void CopyGameSettingsToReplay(Game& g);
// Starts playing back the buffer from stage 1 (the PLAY entry of the replay menu,
// apart from removing the menu character). The player's own sorcery choices are
// parked while the recorded ones play.
void StartReplayPlayback(Game& g);
// Back at the title: the player's own choices replace the replayed ones.
void RestoreOwnSorceryChoice(Game& g);

// The names the replay menu offers to save under: a game's, and a practice's
// (kPracticeReplayName, the stage and "-" and the attack: "ZelkaKaldenPractice3-2").
inline constexpr char kGameReplayName[] = "ZelkaKaldenReplay";
inline constexpr char kPracticeReplayName[] = "ZelkaKaldenPractice";
std::string PracticeReplayName(const PracticeChoice& c);

// Starts a practice (core/practice.h) in place of a game: the stage loads next
// frame with the stored equipment and difficulty, the heroine gets full hearts and
// power when she appears, and the replay buffer is marked as a practice's, so
// that StartReplayPlayback plays it back from the same place.
void StartPractice(Game& g, const PracticeChoice& c);

}  // namespace zk
