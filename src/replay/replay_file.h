// The replay file: the four records of the input log in their fixed binary layout
// (little-endian 16-bit frame stamps and counts, one flag byte per event, 32-bit
// sorcery choices, three length-prefixed texts per record).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/replay_data.h"

namespace zk {

struct Game;

inline constexpr size_t kReplayRecordFixedBytes = 48023;  // a record with three empty texts
inline constexpr const char* kReplayVersion = "0.9999";

// The choices the sorcery selection screen offers: primary 1-2 (GENOCIDE,
// DESTROY), secondary 1-2 (LASER, NAPALM), option 1-3 (RAIN OF FIRE, FIRE WALL,
// FLASH MOVE). A replay file naming anything else is refused.
inline constexpr int32_t kSorceryPrimaryChoices = 2;
inline constexpr int32_t kSorcerySecondaryChoices = 2;
inline constexpr int32_t kSorceryOptionChoices = 3;

// The buffer in the file format, and back. ParseReplayFile checks everything
// before it returns true; on false, out is untouched and error says why.
std::vector<uint8_t> SerializeReplay(const std::array<ReplayRecord, 4>& data);
bool ParseReplayFile(const std::vector<uint8_t>& bytes, std::array<ReplayRecord, 4>& out, std::string& error);

// Writes the buffer to any path (temporary file, then renamed into place). Sets
// the version text first. Overwrites without asking. Returns false with a message.
bool WriteReplayFile(Game& g, const std::string& path, std::string& error);
// Reads a replay file from any path into the buffer; on false the buffer is unchanged.
bool ReadReplayFile(Game& g, const std::string& path, std::string& error);

}  // namespace zk
