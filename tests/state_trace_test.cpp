// zksim's desync trace as the runner drives it: the trace file is written while the
// run goes (a trace of every frame of a game runs to gigabytes) and appears under its
// name only at the end, byte for byte what the samples format to; --verify reads it
// back a sample at a time, still finds a difference late in a long run, and refuses a
// damaged trace before the run, wherever in the file the damage lies.
#include "zksim/tracer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// What the tracer wrote to its report stream.
class Report {
 public:
  Report() : f_(std::tmpfile()) {}
  ~Report() { std::fclose(f_); }
  std::FILE* get() { return f_; }
  std::string Text() {
    std::fflush(f_);
    std::rewind(f_);
    std::string s;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f_)) > 0;) s.append(buf, n);
    return s;
  }

 private:
  std::FILE* f_;
};

// The tracer set up as zksim sets it up from its command line; false with error
// when an option or Start refuses.
bool Configure(sim::Tracer& t, std::vector<std::string> args, std::string& error) {
  std::vector<char*> argv{const_cast<char*>("zksim")};
  for (auto& a : args) argv.push_back(a.data());
  const int argc = static_cast<int>(argv.size());
  for (int i = 1; i < argc; ++i)
    if (t.TakeOption(argc, argv.data(), i, error) != 1) return false;
  return t.Start(error);
}

// The world after frame f of a made-up run: a crowd of characters that moves and
// changes size, a stage change half-way. From `departAt` on, one character is
// somewhere else (a run that has parted from the trace).
void Shape(Game& g, long long f, long long departAt = 0) {
  g.StageText = f < 150 ? "1" : "2";
  g.FrameCounter = static_cast<int16_t>(f % 150);
  g.Score = static_cast<int>(f * 10);
  const int crowd = 120 + static_cast<int>(f % 40);
  for (int i = 0; i < 200; ++i) {
    CharaRecord& c = g.Chara.at_unchecked(i);
    c.InUse = i < crowd ? kTrue : 0;
    if (c.InUse) g.Chara.NoteInUse(i);
    c.Kind = i % 5;
    c.x = static_cast<double>(f) + i * 0.25;
    c.Y = static_cast<double>(i) / 3.0;
    c.WT1 = i % 7 == 0 ? "a b=%" : "";
  }
  if (departAt > 0 && f >= departAt) g.Chara.at_unchecked(7).x += 1.0;
}

constexpr long long kFrames = 300;  // traced every 3 frames: 100 samples, about 6 MB

// The file the old tracer made of such a run, from the samples themselves.
std::string ExpectedTrace(long long every) {
  auto g = std::make_unique<Game>();
  std::string text = "zksim-trace 1 every=" + std::to_string(every) + "\n";
  for (long long f = 1; f <= kFrames; ++f) {
    Shape(*g, f);
    if (f % every == 0) text += sim::FormatSample(sim::TakeSample(*g, f));
  }
  return text + "end\n";
}

// Traces the made-up run to path and returns what Finish returned.
int TraceRun(const std::string& path, long long every) {
  auto g = std::make_unique<Game>();
  sim::Tracer t;
  std::string error;
  EXPECT_TRUE(Configure(t, {"--trace", path, "--trace-every", std::to_string(every)}, error)) << error;
  Report report;
  for (long long f = 1; f <= kFrames; ++f) {
    Shape(*g, f);
    EXPECT_TRUE(t.AfterFrame(*g, f, report.get()));
  }
  return t.Finish(0, *g, report.get());
}

TEST(StateTrace, TheTraceIsWrittenAsTheRunGoesAndAppearsWholeAtTheEnd) {
  test::ScratchFolder dir("trace");
  const std::string path = dir / "run.trace";
  Put(path, "an older trace\n");
  const std::string expected = ExpectedTrace(3);
  ASSERT_GT(expected.size(), 4u << 20) << "the run must be long enough to be written in pieces";

  auto g = std::make_unique<Game>();
  sim::Tracer t;
  std::string error;
  ASSERT_TRUE(Configure(t, {"--trace", path, "--trace-every", "3"}, error)) << error;
  Report report;
  for (long long f = 1; f <= kFrames; ++f) {
    Shape(*g, f);
    ASSERT_TRUE(t.AfterFrame(*g, f, report.get()));
    if (f == kFrames - 1) {
      // Nearly done: the older trace is untouched, and the new one is on its way in
      // a temporary file beside it, all but the last piece of it already there.
      EXPECT_EQ(test::FileBytes(path), "an older trace\n");
      const auto names = dir.Names();
      ASSERT_EQ(names.size(), 2u);
      ASSERT_TRUE(IsTemporaryNameOf(names[1], "run.trace")) << names[1];
      EXPECT_GT(fs::file_size(dir / names[1]) + (2u << 20), expected.size())
          << "the samples are held in memory instead of being written";
    }
  }
  EXPECT_EQ(t.Finish(0, *g, report.get()), 0);
  EXPECT_TRUE(test::FileBytes(path) == expected) << "the trace differs from the samples it was made of";
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"run.trace"});
  EXPECT_EQ(report.Text(), "");
}

TEST(StateTrace, ARunThatEndsWithoutFinishingLeavesTheOldTraceAndNoTemporaryFile) {
  test::ScratchFolder dir("trace");
  const std::string path = dir / "run.trace";
  Put(path, "an older trace\n");
  {
    auto g = std::make_unique<Game>();
    sim::Tracer t;
    std::string error;
    ASSERT_TRUE(Configure(t, {"--trace", path, "--trace-every", "1"}, error)) << error;
    Report report;
    for (long long f = 1; f <= 100; ++f) {
      Shape(*g, f);
      t.AfterFrame(*g, f, report.get());
    }
    // zksim returns early (a stage it cannot load, an exception): no Finish.
  }
  EXPECT_EQ(test::FileBytes(path), "an older trace\n");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"run.trace"});
}

TEST(StateTrace, ATraceCannotBeWrittenOverAFolder) {
  test::ScratchFolder dir("trace");
  fs::create_directories(dir / "run.trace");
  sim::Tracer t;
  std::string error;
  EXPECT_FALSE(Configure(t, {"--trace", dir / "run.trace"}, error));
  EXPECT_NE(error.find("cannot write the trace"), std::string::npos) << error;
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"run.trace"});
}

// Verifying runs against a trace of the made-up run.
TEST(StateTrace, VerifyReadsTheTraceAlongTheRunAndFindsALateDifference) {
  test::ScratchFolder dir("trace");
  const std::string path = dir / "run.trace";
  ASSERT_EQ(TraceRun(path, 3), 0);
  struct Case {
    const char* what;
    long long frames;    // frames the run lasts
    long long departAt;  // 0: the run matches the trace
    int status;
    std::vector<std::string> report;  // what the report says, in this order
    long long stopsAt;                // the frame whose AfterFrame stops the run (0: none)
  };
  const Case cases[] = {
      {"the same run", kFrames, 0, 0, {"verify: all 100 samples match\n"}, 0},
      {"a run that parts near the end",
       kFrames,
       290,
       1,
       {"verify: the state differs at frame 291 (stage 2, stage frame 141): trace hash ",
        "the last matching sample was frame 288; the first differing frame lies in 289..291",
        "differs: character 7: x 292.75 -> 293.75\n", "--- state in the trace\n@ 291 stage=2 frame=141 hash=",
        "--- state in this run\n@ 291 stage=2 frame=141 hash="},
       291},
      {"a run that parts at once",
       kFrames,
       1,
       1,
       {"differs at frame 3 (stage 1, stage frame 3)", "no sample matched; the first differing frame lies in 1..3"},
       3},
      {"a run shorter than the trace",
       200,
       0,
       0,
       {"verify: 66 of 100 samples match; the run ended before frame 201\n"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = std::make_unique<Game>();
    sim::Tracer t;
    std::string error;
    ASSERT_TRUE(Configure(t, {"--verify", path}, error)) << error;
    Report report;
    long long stopped = 0;
    for (long long f = 1; f <= c.frames; ++f) {
      Shape(*g, f, c.departAt);
      if (!t.AfterFrame(*g, f, report.get())) {
        stopped = f;
        break;
      }
    }
    EXPECT_EQ(stopped, c.stopsAt);
    EXPECT_EQ(t.Finish(0, *g, report.get()), c.status);
    const std::string text = report.Text();
    size_t at = 0;
    for (const std::string& part : c.report) {
      const size_t found = text.find(part, at);
      ASSERT_NE(found, std::string::npos) << "missing \"" << part << "\" in:\n" << text.substr(0, 3000);
      at = found + part.size();
    }
  }
}

// A damaged trace is refused by Start, before any frame runs, with the line at fault,
// also when the damage lies at the far end of a long trace.
TEST(StateTrace, ADamagedTraceIsRefusedBeforeTheRun) {
  test::ScratchFolder dir("trace");
  const std::string good = dir / "good.trace";
  ASSERT_EQ(TraceRun(good, 3), 0);
  const std::string whole = test::FileBytes(good);
  const long long lines = std::count(whole.begin(), whole.end(), '\n');
  const std::string body = whole.substr(0, whole.size() - 4);  // without "end\n"
  // Cut three quarters in, part-way into a character's line.
  const size_t cut = whole.find("\nC ", whole.size() * 3 / 4) + 10;
  const std::string head = "zksim-trace 1 every=1\n";
  const std::string sample = "@ 5 stage=1 frame=3 hash=00000000000000ab\nG stage=1\n";
  struct Case {
    const char* what;
    std::string text;
    std::string error;  // after "... is not a usable trace: "
  };
  const Case cases[] = {
      {"empty", "", "line 0: the trace is empty"},
      {"not a trace", "hello\n", "line 1: not a zksim trace (it must start with \"zksim-trace 1\")"},
      {"state before a sample", head + "G stage=1\n", "line 2: a state line before the first sample"},
      {"bad hash", head + "@ 5 stage=1 frame=3 hash=zz\nend\n", "line 2: a hash must be 16 hexadecimal digits"},
      {"bad sample line", head + "@ 5 stage=1\nend\n", "line 2: a sample line must read"},
      {"bad stage frame", head + "@ 5 stage=1 frame=x hash=00000000000000ab\nend\n", "line 2: a bad stage frame"},
      {"frames that repeat", head + sample + sample + "end\n", "line 4: the sample frames must increase"},
      {"lines after the end", head + sample + "end\n\nG x\n", "line 6: lines after the end line"},
      {"an unknown line", head + sample + "X\nend\n", "line 4: an unknown line"},
      {"a short cut trace", head + sample, "line 3: the trace is cut off (it has no end line)"},
      {"a long trace cut at its end", body,
       "line " + std::to_string(lines - 1) + ": the trace is cut off (it has no end line)"},
      {"a long trace cut in a line", whole.substr(0, cut),
       "line " + std::to_string(std::count(whole.begin(), whole.begin() + cut, '\n') + 1) +
           ": the trace is cut off (it has no end line)"},
      {"a long trace with a bad last sample", body + "@ 1 stage=1 frame=1 hash=0000000000000000\nend\n",
       "line " + std::to_string(lines) + ": the sample frames must increase"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir / "bad.trace";
    Put(path, c.text);
    sim::Tracer t;
    std::string error;
    EXPECT_FALSE(Configure(t, {"--verify", path}, error));
    EXPECT_EQ(error.rfind(path + " is not a usable trace: " + c.error, 0), 0u) << error;
  }
  // And the good one, with Windows line ends and blank lines between samples, is taken.
  std::string crlf;
  for (char ch : whole.substr(0, 200000)) crlf += ch == '\n' ? std::string("\r\n\r\n") : std::string(1, ch);
  Put(dir / "crlf.trace", crlf.substr(0, crlf.rfind("\r\n@ ") + 2) + "end\r\n");
  sim::Tracer t;
  std::string error;
  EXPECT_TRUE(Configure(t, {"--verify", dir / "crlf.trace"}, error)) << error;
}

}  // namespace
}  // namespace zk
