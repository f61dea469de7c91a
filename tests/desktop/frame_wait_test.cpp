// The frame wait on a fake machine whose sleeps wake late: one sleep per frame,
// never a spin, and frames shown at their deadlines on average.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "frame_wait.h"

namespace zk {
namespace {

constexpr double kInterval = 1e9 / 61.0;  // nanoseconds between frames at 61 fps

struct Machine {
  std::vector<double> lateness;  // how late successive sleeps wake, in turn
  double t = 0;
  int nowCalls = 0, sleeps = 0;
  size_t next = 0;
  double Now() {
    ++nowCalls;
    return t;
  }
  void SleepUntil(double target) {
    ++sleeps;
    t = std::max(t, target) + lateness[next++ % lateness.size()];
  }
};

struct Paced {
  std::vector<double> intervals;
  int maxNowCalls = 0, maxSleeps = 0;
};

// The frame loop's pacing: work, wait for the deadline one interval after the
// last frame was shown, show (the next deadline counts from now).
Paced Pace(Machine& m, double workNs, int frames) {
  FrameWait wait;
  Paced run;
  double lastShown = 0;
  for (int f = 0; f < frames; ++f) {
    m.t += workNs;
    m.nowCalls = m.sleeps = 0;
    wait.Wait(
        lastShown + kInterval, [&] { return m.Now(); }, [&](double at) { m.SleepUntil(at); });
    run.maxNowCalls = std::max(run.maxNowCalls, m.nowCalls);
    run.maxSleeps = std::max(run.maxSleeps, m.sleeps);
    run.intervals.push_back(m.t - lastShown);
    lastShown = m.t;
  }
  return run;
}

double MeanAfter(const std::vector<double>& v, size_t skip) {
  return std::accumulate(v.begin() + static_cast<std::ptrdiff_t>(skip), v.end(), 0.0) / double(v.size() - skip);
}

TEST(FrameWait, ShowsFramesOnTimeOnAverageWithOneSleepAndNoSpin) {
  const struct {
    const char* name;
    std::vector<double> lateness;
  } cases[] = {
      {"steady 150 us", {150e3}},
      {"jitter 60-260 us", {60e3, 260e3, 110e3, 200e3, 90e3, 240e3, 150e3}},
      {"an idle machine, 20 us", {20e3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m{c.lateness};
    const Paced run = Pace(m, 3e6, 3000);
    // Settled after the first second: the mean interval is the frame interval
    // (a sleep straight to the deadline would add the whole lateness).
    EXPECT_NEAR(MeanAfter(run.intervals, 61), kInterval, 2e3);
    EXPECT_EQ(run.maxSleeps, 1);
    EXPECT_LE(run.maxNowCalls, 2);
  }
}

TEST(FrameWait, AStallDoesNotMakeTheFollowingFramesEarly) {
  std::vector<double> lateness(100, 150e3);
  lateness[50] = 30e6;  // one wake-up 30 ms late: the machine was busy
  Machine m{lateness};
  const Paced run = Pace(m, 3e6, 1000);
  for (size_t f = 200; f < run.intervals.size(); ++f) {
    if (f % 100 == 51) continue;  // the stalled frame itself
    // At most the capped lateness spread over the running mean (62.5 us) early.
    EXPECT_GT(run.intervals[f], kInterval - 70e3) << "frame " << f;
  }
}

TEST(FrameWait, ALateFrameIsShownAtOnce) {
  Machine m{{150e3}};
  const Paced run = Pace(m, 20e6, 10);  // each frame's work outlasts the interval
  EXPECT_EQ(run.maxSleeps, 0);
  for (double i : run.intervals) EXPECT_DOUBLE_EQ(i, 20e6);
}

}  // namespace
}  // namespace zk
