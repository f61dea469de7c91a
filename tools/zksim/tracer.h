// zksim's desync tracing: --trace FILE writes the state hash (and a readable snapshot
// of the world, game/state_trace.h) every N frames; --verify FILE plays a run against
// such a trace and reports the first sample whose hash differs, with both states, so
// a replay that stopped matching becomes a bug report that can be bisected. Also
// --stage-hashes, the lines the replay corpus compares.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/files.h"
#include "game/state_trace.h"

namespace zk {

struct Game;

namespace sim {

inline constexpr const char* kTraceUsage =
    "  --trace FILE   write the state hash and a readable state every N frames (--trace-every N,\n"
    "                 default 60)\n"
    "  --verify FILE  run against such a trace (usually with --replay) and report the first sample\n"
    "                 whose state differs, naming stage and frame, with both states\n"
    "  --stage-hashes print \"stage-end\" with the hash and score whenever a stage ends, and\n"
    "                 \"run-end\" at the end of the run (the replay corpus compares them)\n"
    "  --record and --replay with --stage N start at stage N instead of 1 (each stage keeps\n"
    "                 its own record); --record --stage 0 records a whole game from the title\n";

// A whole trace file back into its samples.
bool ParseTrace(const std::string& text, std::vector<TraceSample>& out, std::string& error);

// A trace read one sample at a time, with the checks of ParseTrace: a trace of every
// frame of a game runs to gigabytes, so only the sample at hand is held.
class TraceReader {
 public:
  explicit TraceReader(std::istream& in) : in_(in) {}
  // The next sample into s. False at the end of the trace (error left empty) or at
  // the first fault, with error naming the line. With keepLines false the state
  // lines are checked but not kept (for counting the samples).
  bool Next(TraceSample& s, std::string& error, bool keepLines = true);
  long long SamplesRead() const { return samples_; }

 private:
  bool Fail(const std::string& what, std::string& error);
  // Reads up to the next sample line (into head_) or the end of the file, putting
  // the state lines met on the way into lines (when given).
  bool ReadUpToNextSample(std::vector<std::string>* lines, size_t& kept, std::string& error);

  std::istream& in_;
  std::string line_;
  long long number_ = 0;  // lines read
  long long samples_ = 0;
  bool started_ = false, ended_ = false, failed_ = false;
  std::string failure_;
  TraceSample head_;  // the sample line read last, not yet handed out
  bool haveHead_ = false;
  long long lastFrame_ = 0;  // of the sample line read last; 0 before the first
};

// What the runner needs: the options, then one call after every frame.
class Tracer {
 public:
  Tracer();
  ~Tracer();  // an unfinished trace leaves no file behind
  Tracer(const Tracer&) = delete;
  Tracer& operator=(const Tracer&) = delete;

  // Takes --trace FILE, --trace-every N, --verify FILE and --stage-hashes at argv[i]. Returns 1 when
  // the option was taken (i moved past its value), 0 when it is not one of ours and
  // -1 with error on a bad value.
  int TakeOption(int argc, char** argv, int& i, std::string& error);
  // Checks the options together and opens or reads the files. False with error.
  bool Start(std::string& error);
  // After frame number `frame` of the run. False when verifying found a difference:
  // the run should stop there (the report has been written to out).
  bool AfterFrame(const Game& g, long long frame, std::FILE* out);
  // At the end of the run: closes the trace, says how much was verified. Returns
  // the exit status to use (1 when the trace could not be written or did not match).
  int Finish(int status, const Game& g, std::FILE* out);

 private:
  void FlushTrace();
  void ReadWanted();

  std::string traceFile_, verifyFile_;
  long long every_ = 60;
  bool everyGiven_ = false;
  // The trace being written: samples gather in traceBuffer_ and go to a temporary
  // file beside traceFile_, which Finish renames over it.
  AtomicFileWriter traceOut_;
  std::string traceBuffer_;
  bool traceFailed_ = false;
  // The trace being verified: read a sample at a time. expectedCount_ samples in
  // all (counted when it was checked at the start); want_ is the next one.
  std::vector<char> verifyBuffer_;
  std::unique_ptr<std::ifstream> verifyIn_;
  std::unique_ptr<TraceReader> verifyReader_;
  TraceSample want_;
  bool haveWant_ = false;
  long long expectedCount_ = 0;
  long long next_ = 0;         // samples matched
  bool verifyFailed_ = false;  // the trace could not be read on the second pass
  long long lastMatch_ = 0;
  bool mismatch_ = false;
  bool stageHashes_ = false;
  std::string stage_;  // the stage seen after the previous frame
};

// Writes the report of a difference: stage and frame, what differs, both states.
void ReportDifference(const TraceSample& expected, const TraceSample& actual, long long lastMatch, std::FILE* out);

}  // namespace sim
}  // namespace zk
