// The state walk of the desync trace: the state hash of a world with a readable
// snapshot of it, and the text a sample is written as. The runner's tracing (zksim
// --trace and --verify, tools/zksim/tracer.h) and the browser page's test functions
// write traces of these samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zk {

struct Game;

namespace sim {

// The first line of a trace file.
inline constexpr const char* kTraceHeader = "zksim-trace 1";

// One sample of a trace: where it was taken, its hash and the readable state.
struct TraceSample {
  long long frame = 0;  // frames run since the start of the run (1-based)
  std::string stage;    // StageText after that frame
  int stageFrame = 0;   // FrameCounter after that frame
  uint64_t hash = 0;
  std::vector<std::string> lines;  // "G ..." for the globals, "C slot ..." per live character,
                                   // "R slot ..." per released slot that is not blank
};

// The readable state that goes with a hash: the globals the hash covers on one line,
// then one line per character in use and one per released slot that still holds
// something (what of it the slot search looks at): every field the hash covers.
TraceSample TakeSample(const Game& g, long long frame);

// The text of one sample in the trace file.
std::string FormatSample(const TraceSample& s);

// Texts in a trace are written without spaces or control bytes so every field stays
// one token (%XX for the others).
std::string EscapeTraceText(const std::string& s);

// "stage-end stage=S frame=F hash=H score=N" (or "run-end ...") for the state of g:
// the line zksim and the browser page both print, so their games can be compared.
std::string StageHashLine(const char* what, const std::string& stage, const Game& g);

}  // namespace sim
}  // namespace zk
