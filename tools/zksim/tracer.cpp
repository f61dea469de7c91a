/*
 * Writes, reads and compares state traces for --trace, --verify and --stage-hashes. A trace is a
 * header line, then for each sample an "@ FRAME stage=S frame=F hash=H" line followed by its G, C
 * and R state lines, then "end". Tracer::AfterFrame appends a sample every every_ frames to a
 * buffer that is flushed to the trace's file. When verifying, it compares the game's hash with the
 * next sample TraceReader yields and reports the first difference. TraceReader reads one sample
 * ahead, so each Next hands back the sample whose head line it already holds.
 */
#include "zksim/tracer.h"

#include <algorithm>
#include <cinttypes>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/files.h"
#include "core/game.h"
#include "game/state_hash.h"

namespace zk::sim {

namespace {

// How many differing characters the report lists before it only counts them.
constexpr size_t kMaxListedCharacters = 40;
// A trace being written goes to its file in pieces of about this size.
constexpr size_t kTraceBufferBytes = 1 << 20;
// The read buffer of a trace being verified.
constexpr size_t kVerifyBufferBytes = 1 << 20;

// "C 12 AI=..." (or "R 12 Kind=...") -> 12; -1 for other lines.
int SlotOf(const std::string& line) {
  // Only lines starting "C " or "R " give a slot; atoi reads the digits after the space and stops
  // at the next space.
  if (line.size() < 3 || (line[0] != 'C' && line[0] != 'R') || line[1] != ' ') return -1;
  return std::atoi(line.c_str() + 2);
}

// The key=value fields of a line whose values differ between a and b, as "key a -> b".
std::string DifferingFields(const std::string& a, const std::string& b) {
  // Tokens without '=' are ignored, and a repeated key keeps its last value.
  auto fields = [](const std::string& s) {
    std::map<std::string, std::string> m;
    std::istringstream in(s);
    std::string tok;
    while (in >> tok) {
      const size_t eq = tok.find('=');
      if (eq != std::string::npos) m[tok.substr(0, eq)] = tok.substr(eq + 1);
    }
    return m;
  };
  const auto fa = fields(a), fb = fields(b);
  std::string out;
  // Keys of a come first, then keys found only in b; both maps are sorted, so the output reads
  // like "AI 3 -> 4, X (none) -> 12".
  for (const auto& [k, v] : fa) {
    auto it = fb.find(k);
    const std::string w = it == fb.end() ? "(none)" : it->second;
    if (v != w) out += (out.empty() ? "" : ", ") + k + " " + v + " -> " + w;
  }
  for (const auto& [k, w] : fb)
    if (!fa.count(k)) out += (out.empty() ? "" : ", ") + k + " (none) -> " + w;
  return out;
}

bool ParseCount(const std::string& s, long long& out) {
  // Digits only and at most twelve of them, so the value fits a long long and is never negative.
  if (s.empty() || s.size() > 12 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoll(s);
  return true;
}

}  // namespace

bool ParseTrace(const std::string& text, std::vector<TraceSample>& out, std::string& error) {
  out.clear();
  std::istringstream in(text);
  TraceReader reader(in);
  TraceSample s;
  std::string why;
  while (reader.Next(s, why)) out.push_back(s);
  // An empty reason means the reader stopped at the end line; any failure clears out, so a caller
  // never sees half a trace.
  if (why.empty()) return true;
  error = why;
  out.clear();
  return false;
}

bool TraceReader::Fail(const std::string& what, std::string& error) {
  // The failure is kept, and every later Next returns it again without reading.
  failed_ = true;
  haveHead_ = false;
  failure_ = "line " + std::to_string(number_) + ": " + what;
  error = failure_;
  return false;
}

bool TraceReader::Next(TraceSample& s, std::string& error, bool keepLines) {
  if (failed_) {
    error = failure_;
    return false;
  }
  size_t kept = 0;
  // The first call reads past the header to the first sample line, which becomes head_.
  if (!started_) {
    started_ = true;
    if (!ReadUpToNextSample(nullptr, kept, error)) return false;
  }
  // With no head left, every sample has been handed out; error stays as the caller left it.
  if (!haveHead_) return false;
  s.frame = head_.frame;
  s.stage = head_.stage;
  s.stageFrame = head_.stageFrame;
  s.hash = head_.hash;
  haveHead_ = false;
  // The lines' strings are kept from sample to sample: a trace of every frame
  // reads millions of them.
  if (!ReadUpToNextSample(keepLines ? &s.lines : nullptr, kept, error)) return false;
  // Drops strings left over from a longer previous sample.
  s.lines.resize(kept);
  ++samples_;
  return true;
}

bool TraceReader::ReadUpToNextSample(std::vector<std::string>* lines, size_t& kept, std::string& error) {
  while (std::getline(in_, line_)) {
    ++number_;
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    // The header only has to begin with kTraceHeader, so the " every=N" that a written trace adds
    // is accepted.
    if (number_ == 1) {
      if (line_.rfind(kTraceHeader, 0) != 0)
        return Fail("not a zksim trace (it must start with \"zksim-trace 1\")", error);
      continue;
    }
    if (line_.empty()) continue;
    // Anything but blank lines after "end" is an error.
    if (ended_) return Fail("lines after the end line", error);
    if (line_ == "end") {
      ended_ = true;
    } else if (line_[0] == '@') {
      TraceSample& s = head_;
      std::istringstream f(line_.substr(1));
      std::string frame, stage, stageFrame, hash;
      if (!(f >> frame >> stage >> stageFrame >> hash) || !ParseCount(frame, s.frame) || s.frame < 1 ||
          stage.rfind("stage=", 0) != 0 || stageFrame.rfind("frame=", 0) != 0 || hash.rfind("hash=", 0) != 0)
        return Fail("a sample line must read \"@ FRAME stage=S frame=F hash=H\"", error);
      s.stage = stage.substr(6);
      long long fc = 0;
      const std::string fcText = stageFrame.substr(6);
      const bool negative = !fcText.empty() && fcText[0] == '-';
      // The stage frame may be negative, and its size is held to 32768 so it fits the int field.
      if (!ParseCount(negative ? fcText.substr(1) : fcText, fc) || fc > 32768) return Fail("a bad stage frame", error);
      s.stageFrame = static_cast<int>(negative ? -fc : fc);
      const std::string h = hash.substr(5);
      if (h.size() != 16 || h.find_first_not_of("0123456789abcdef") != std::string::npos)
        return Fail("a hash must be 16 hexadecimal digits", error);
      s.hash = std::stoull(h, nullptr, 16);
      // Sample frames must rise strictly, which the comparison in Tracer::AfterFrame depends on.
      if (lastFrame_ != 0 && s.frame <= lastFrame_) return Fail("the sample frames must increase", error);
      lastFrame_ = s.frame;
      haveHead_ = true;
      return true;
    } else if (line_[0] == 'G' || line_[0] == 'C' || line_[0] == 'R') {
      // lastFrame_ is 0 only before the first sample line, since a sample's frame is at least 1.
      if (lastFrame_ == 0) return Fail("a state line before the first sample", error);
      if (lines) {
        // Overwrites strings kept from an earlier sample before adding new ones.
        if (kept < lines->size())
          (*lines)[kept] = line_;
        else
          lines->push_back(line_);
        ++kept;
      }
    } else {
      return Fail("an unknown line", error);
    }
  }
  if (in_.bad()) return Fail("the file cannot be read further", error);
  if (number_ == 0) return Fail("the trace is empty", error);
  // The end of the stream is accepted only after the end line; a file without one is taken to be
  // cut off.
  if (!ended_) return Fail("the trace is cut off (it has no end line)", error);
  return true;
}

void ReportDifference(const TraceSample& expected, const TraceSample& actual, long long lastMatch, std::FILE* out) {
  std::fprintf(out,
               "verify: the state differs at frame %lld (stage %s, stage frame %d): trace hash %016" PRIx64
               ", this run %016" PRIx64 "\n",
               actual.frame, actual.stage.c_str(), actual.stageFrame, expected.hash, actual.hash);
  // The stage and stage frame above come from this run; the trace's are printed only when they
  // differ.
  if (expected.stage != actual.stage || expected.stageFrame != actual.stageFrame)
    std::fprintf(out, "verify: the trace was in stage %s at stage frame %d there\n", expected.stage.c_str(),
                 expected.stageFrame);
  // The first differing frame comes after the last match: with a match at 100 and a mismatch at
  // 200, it lies in 101..200.
  if (lastMatch > 0)
    std::fprintf(out,
                 "verify: the last matching sample was frame %lld; the first differing frame lies in %lld..%lld "
                 "(trace again with --trace-every 1 to find it)\n",
                 lastMatch, lastMatch + 1, actual.frame);
  else
    std::fprintf(out, "verify: no sample matched; the first differing frame lies in 1..%lld\n", actual.frame);

  // What differs, line by line: the globals, then the characters by slot.
  std::map<int, std::string> was, now;
  std::string wasGlobals, nowGlobals;
  // The G line fills the globals, and other lines are keyed by SlotOf, so a later line for the
  // same slot replaces an earlier one.
  for (const auto& l : expected.lines) (l[0] == 'G' ? wasGlobals : was[SlotOf(l)]) = l;
  for (const auto& l : actual.lines) (l[0] == 'G' ? nowGlobals : now[SlotOf(l)]) = l;
  if (wasGlobals != nowGlobals)
    std::fprintf(out, "differs: globals: %s\n", DifferingFields(wasGlobals, nowGlobals).c_str());
  std::vector<int> slots;
  for (const auto& [slot, l] : was) slots.push_back(slot);
  for (const auto& [slot, l] : now) slots.push_back(slot);
  std::sort(slots.begin(), slots.end());
  // The union of the slots on both sides, sorted and without repeats.
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  size_t listed = 0, differing = 0;
  for (int slot : slots) {
    auto a = was.find(slot), b = now.find(slot);
    const std::string la = a == was.end() ? "" : a->second, lb = b == now.end() ? "" : b->second;
    if (la == lb) continue;
    ++differing;
    // Every differing slot is counted, but only the first kMaxListedCharacters are printed.
    if (listed++ >= kMaxListedCharacters) continue;
    if (la.empty())
      std::fprintf(out, "differs: character %d is only in this run\n", slot);
    else if (lb.empty())
      std::fprintf(out, "differs: character %d is only in the trace\n", slot);
    else
      std::fprintf(out, "differs: character %d: %s\n", slot, DifferingFields(la, lb).c_str());
  }
  if (differing > kMaxListedCharacters)
    std::fprintf(out, "differs: ... and %zu more characters\n", differing - kMaxListedCharacters);
  // Equal readable lines with different hashes mean the difference lies in state these lines do
  // not show.
  if (wasGlobals == nowGlobals && differing == 0)
    std::fprintf(out, "differs: nothing the readable state shows (the trace may come from another build)\n");

  std::fprintf(out, "--- state in the trace\n%s", FormatSample(expected).c_str());
  std::fprintf(out, "--- state in this run\n%s", FormatSample(actual).c_str());
}

// Returns 0 for an option it does not know, 1 when it took the option and moved i past its value,
// and -1 with error set.
int Tracer::TakeOption(int argc, char** argv, int& i, std::string& error) {
  const std::string a = argv[i];
  if (a == "--stage-hashes") {
    stageHashes_ = true;
    return 1;
  }
  if (a != "--trace" && a != "--verify" && a != "--trace-every") return 0;
  if (i + 1 >= argc) {
    error = a + (a == "--trace-every" ? " needs a number of frames" : " needs a file");
    return -1;
  }
  const std::string v = argv[++i];
  if (a == "--trace") {
    traceFile_ = v;
  } else if (a == "--verify") {
    verifyFile_ = v;
  } else {
    long long n = 0;
    if (!ParseCount(v, n) || n < 1 || n > 1000000) {
      error = "--trace-every needs a number of frames from 1 to 1000000";
      return -1;
    }
    every_ = n;
    everyGiven_ = true;
  }
  return 1;
}

bool Tracer::Start(std::string& error) {
  if (!traceFile_.empty() && !verifyFile_.empty()) {
    error = "--trace and --verify cannot be combined";
    return false;
  }
  // --trace-every only shapes a trace being written.
  if (everyGiven_ && traceFile_.empty()) {
    error = "--trace-every goes with --trace";
    return false;
  }
  if (!traceFile_.empty()) {
    // The samples go to a temporary file as they are taken (a trace of every frame
    // runs to gigabytes); an unwritable place is found before the run.
    std::string why;
    std::error_code ec;
    // The error_code form does not throw, and a path that does not exist is simply not a folder.
    if (std::filesystem::is_directory(traceFile_, ec)) {
      error = "cannot write the trace: " + traceFile_ + " is a folder";
      return false;
    }
    if (!traceOut_.Open(traceFile_, why)) {
      error = "cannot write the trace: " + why;
      return false;
    }
    // Leaves room past the flush size, because a flush comes only after a sample has brought the
    // buffer to that size or beyond.
    traceBuffer_.reserve(kTraceBufferBytes + (kTraceBufferBytes >> 2));
    // The sampling step goes into the header, which the header check in TraceReader accepts.
    traceBuffer_.append(kTraceHeader).append(" every=").append(std::to_string(every_)).append("\n");
  }
  if (!verifyFile_.empty()) {
    // Read through once before the run: a bad trace is refused before anything runs,
    // and the count of samples is known for the end. The run then reads it again a
    // sample at a time.
    auto open = [&](std::ifstream& in) {
      verifyBuffer_.resize(kVerifyBufferBytes);
      // The buffer is set before the file is opened.
      in.rdbuf()->pubsetbuf(verifyBuffer_.data(), static_cast<std::streamsize>(verifyBuffer_.size()));
      in.open(verifyFile_, std::ios::binary);
      return static_cast<bool>(in);
    };
    std::string why;
    {
      std::ifstream in;
      if (!open(in)) {
        error = "cannot read the trace " + verifyFile_;
        return false;
      }
      TraceReader check(in);
      TraceSample s;
      // With keepLines false, this pass checks only the sample heads and counts the samples.
      while (check.Next(s, why, false)) {}
      if (!why.empty()) {
        error = verifyFile_ + " is not a usable trace: " + why;
        return false;
      }
      expectedCount_ = check.SamplesRead();
    }
    verifyIn_ = std::make_unique<std::ifstream>();
    if (!open(*verifyIn_)) {
      error = "cannot read the trace " + verifyFile_;
      return false;
    }
    verifyReader_ = std::make_unique<TraceReader>(*verifyIn_);
    // Primes want_ with the first sample, so AfterFrame compares from the first sampled frame.
    ReadWanted();
  }
  return true;
}

void Tracer::ReadWanted() {
  std::string why;
  // A false return with an empty reason is the trace's end; haveWant_ then stops further
  // comparison.
  haveWant_ = verifyReader_->Next(want_, why);
  if (!haveWant_ && !why.empty()) {
    // It read whole at the start: it has changed since.
    std::fprintf(stderr, "zksim: %s is not a usable trace: %s\n", verifyFile_.c_str(), why.c_str());
    verifyFailed_ = true;
  }
}

void Tracer::FlushTrace() {
  std::string error;
  if (!traceOut_.Write(traceBuffer_, error)) {
    // The temporary file is gone and the old trace is left as it was; the run goes
    // on without tracing.
    std::fprintf(stderr, "zksim: cannot write the trace: %s\n", error.c_str());
    // traceFailed_ keeps Finish from adding the end line and committing.
    traceFailed_ = true;
  }
  // The buffer is emptied whether or not the write succeeded.
  traceBuffer_.clear();
}

bool Tracer::AfterFrame(const Game& g, long long frame, std::FILE* out) {
  // A stage ends in the frame that names the next one (it loads in the frame after).
  if (stageHashes_ && !stage_.empty() && g.StageText != stage_)
    std::fprintf(out, "%s\n", StageHashLine("stage-end", stage_, g).c_str());
  // Remembered every frame, so the stage-end line appears in the frame where StageText changes and
  // names the stage just left.
  stage_ = g.StageText;
  // A sample is taken on each frame that is a multiple of every_: with 10, frames 10, 20, 30 and
  // so on.
  if (traceOut_.IsOpen() && frame % every_ == 0) {
    traceBuffer_ += FormatSample(TakeSample(g, frame));
    if (traceBuffer_.size() >= kTraceBufferBytes) FlushTrace();
  }
  // Once a mismatch has been reported or the samples have run out, no more frames are compared.
  if (verifyFile_.empty() || mismatch_ || !haveWant_) return true;
  // Frames between samples are not checked.
  if (want_.frame != frame) return true;
  const uint64_t hash = HashGameState(g);
  if (hash == want_.hash) {
    lastMatch_ = frame;
    // next_ counts the matching samples for the summary in Finish.
    ++next_;
    ReadWanted();
    return true;
  }
  mismatch_ = true;
  // A fresh sample of this run feeds the report, and returning false ends the run.
  ReportDifference(want_, TakeSample(g, frame), lastMatch_, out);
  return false;
}

int Tracer::Finish(int status, const Game& g, std::FILE* out) {
  if (stageHashes_) std::fprintf(out, "%s\n", StageHashLine("run-end", g.StageText, g).c_str());
  if (!traceFile_.empty()) {
    // The end line is added only while writing has not failed; Commit then finishes the named
    // file.
    if (!traceFailed_) {
      traceBuffer_ += "end\n";
      FlushTrace();
    }
    std::string error;
    if (!traceFailed_ && !traceOut_.Commit(error)) {
      std::fprintf(stderr, "zksim: cannot write the trace: %s\n", error.c_str());
      traceFailed_ = true;
    }
    // Frees the buffer's memory, not just its contents.
    std::string().swap(traceBuffer_);
    if (traceFailed_) return 1;
  }
  if (verifyFile_.empty()) return status;
  // A reported mismatch or a trace that changed during the run fails the run.
  if (mismatch_ || verifyFailed_) return 1;
  // A wanted sample still held means the run stopped before the trace did.
  if (haveWant_)
    std::fprintf(out, "verify: %lld of %lld samples match; the run ended before frame %lld\n", next_, expectedCount_,
                 want_.frame);
  else
    std::fprintf(out, "verify: all %lld samples match\n", next_);
  return status;
}

Tracer::Tracer() = default;
Tracer::~Tracer() = default;

}  // namespace zk::sim
