// The in-memory replay buffer: four records of per-stage input changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zk {

inline constexpr int kReplayEventSlots = 16001;  // indices 0 ... 16000

struct ReplayRecord {
  std::array<int16_t, kReplayEventSlots> EventFrame{};
  int16_t EventCount = 0;
  std::array<uint8_t, kReplayEventSlots> EventFlags{};
  int32_t SorceryPrimary = 0;
  int32_t SorcerySecondary = 0;
  int32_t SorceryOption = 0;
  std::string ReservedText;
  std::string VersionText;
  std::string DifficultyText;
};

// Stage 1..3 use records 1..3, stage 4 (and the settings) record 0; -1 for others.
inline int ReplayRecordForStage(int stage) {
  if (stage >= 0 && stage <= 3) return stage;
  if (stage == 4) return 0;
  return -1;
}

}  // namespace zk
