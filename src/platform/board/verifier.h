// Verification of a submitted replay: the checks of the game's LOAD path, then a
// re-play through the game's own core from stage 1 to the game's end. The re-play
// runs in a child process (zkboard --verify-one) with limits on CPU time, memory
// and frames, so a replay that crashes or hangs the game costs one refusal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store.h"

namespace zk::board {

// A whole game is at most four stage records of 32767 frames each; the margin
// covers the screens between them and the game over.
inline constexpr long long kDefaultFrameCap = 4 * 32768 + 8000;

// The largest file the game writes, and so the largest body the board reads.
size_t MaxReplayBytes();

// The checks that need no re-play: the file as LOAD reads it, the version it was
// made by, the difficulty and sorcery it names. Empty when it passes, else why not.
std::string CheckReplayBytes(const std::vector<uint8_t>& bytes);

// Plays the replay headless from stage 1 until the game leaves play (game over or
// the ending, back to the title) or frameCap frames have run. dataDir holds the
// stage scripts.
Verdict ReplayGame(const std::vector<uint8_t>& bytes, const std::string& dataDir, long long frameCap);

struct ChildLimits {
  int cpuSeconds = 10;
  long long memoryMb = 1024;
  long long frameCap = kDefaultFrameCap;
};

// Runs `exe --verify-one --data DIR --frame-cap N` with the replay on its standard
// input and reads its verdict. A child that crashes, runs out of its limits or
// answers nonsense gives a refusal naming what happened.
Verdict VerifyInChild(const std::string& exe, const std::string& dataDir, const std::string& replay,
                      const ChildLimits& limits);

// The child's side: reads the replay from stdin, prints the verdict as JSON.
int RunVerifyOne(const std::string& dataDir, long long frameCap);

std::string VerdictToJson(const Verdict& v);
bool VerdictFromJson(const std::string& text, Verdict& v);

}  // namespace zk::board
