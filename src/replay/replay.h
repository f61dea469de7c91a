// The per-stage input log: recording, playback and replay files.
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
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/numbers.h"
#include "core/replay_data.h"

namespace zk {

struct Game;

inline constexpr int16_t kMaxFrameCounter = 32767;
inline constexpr size_t kReplayRecordFixedBytes = 48023;  // a record with three empty texts
inline constexpr const char* kReplayVersion = "0.9999";
inline constexpr const char* kReplayExtension = ".zkr";

// The flag byte of the file from the seven input flags, and back.
uint8_t InputFlagsToByte(const std::array<VBool, 7>& flags);
void ByteToInputFlags(uint8_t byte, std::array<VBool, 7>& flags);

// Appends one event (frame stamp and the seven flags) to the current stage's record.
void RecordInputEvent(Game& g, int16_t frame, const std::array<VBool, 7>& flags);
// During playback: applies the current stage's next event when its stamp is due.
void PlayInputEvent(Game& g);
// Writes the end mark (stamp 0) after the last event of the current stage's record.
void MarkInputLogEnd(Game& g);

// The choices the sorcery selection screen offers: primary 1-2 (GENOCIDE,
// DESTROY), secondary 1-2 (LASER, NAPALM), option 1-3 (RAIN OF FIRE, FIRE WALL,
// FLASH MOVE). A replay file naming anything else is refused.
inline constexpr int32_t kSorceryPrimaryChoices = 2;
inline constexpr int32_t kSorcerySecondaryChoices = 2;
inline constexpr int32_t kSorceryOptionChoices = 3;

// Record 0 takes the sorcery choices and the difficulty of a game that starts now.
void CopyGameSettingsToReplay(Game& g);
// Starts playing back the buffer from stage 1 (the PLAY entry of the replay menu,
// apart from removing the menu character). The player's own sorcery choices are
// parked while the recorded ones play.
void StartReplayPlayback(Game& g);
// Back at the title: the player's own choices replace the replayed ones.
void RestoreOwnSorceryChoice(Game& g);

// Checks a name typed for a replay file: a plain file name in the working folder.
// Returns an empty text when it is fine, otherwise why it is refused.
std::string CheckReplayFileName(std::string_view name);

// The buffer in the file format, and back. ParseReplayFile checks everything
// before it returns true; on false, out is untouched and error says why.
std::vector<uint8_t> SerializeReplay(const std::array<ReplayRecord, 4>& data);
bool ParseReplayFile(const std::vector<uint8_t>& bytes, std::array<ReplayRecord, 4>& out, std::string& error);

// Writes the buffer to any path (temporary file, then renamed into place). Sets
// the version text first. Overwrites without asking. Returns false with a message.
bool WriteReplayFile(Game& g, const std::string& path, std::string& error);
// Reads a replay file from any path into the buffer; on false the buffer is unchanged.
bool ReadReplayFile(Game& g, const std::string& path, std::string& error);

// The replay menu's operations on files of the working folder (folder "." unless
// a test points elsewhere). name includes the ".zkr" extension.
// SaveReplay: false when the name is refused, the user declines to overwrite or
// the file cannot be written (the last two leave everything as it was).
bool SaveReplay(Game& g, const std::string& name, const std::string& folder = ".");
// LoadReplay: false when the file is missing, refused or malformed; the buffer is
// then unchanged. The reason is shown through the dialogs.
bool LoadReplay(Game& g, const std::string& name, const std::string& folder = ".");
// Names of the replay files of the folder, sorted, joined with "/". At most
// kMaxListedReplays names (a hundred pages of the list) are read.
inline constexpr size_t kMaxListedReplays = 1000;
std::string GetReplayList(const std::string& folder = ".");

}  // namespace zk
