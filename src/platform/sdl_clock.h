// The desktop clock: monotonic nanoseconds, and the frame loop's wait.
#pragma once

#include <cstdint>

#include "core/platform.h"

namespace zk {

// The monotonic clock in nanoseconds; it has the high-resolution counter, so the
// frame loop always paces by the counter.
class SdlClock : public Clock {
 public:
  SdlClock();
  bool HasPerfCounter() const override { return true; }
  double Frequency() const override { return 1e9; }
  double Now() override;
  // Sleeps to a quarter of a millisecond before the deadline with one absolute
  // monotonic sleep, then spins the rest.
  void WaitUntil(double deadline) override;
  // The latest wake-up after a deadline so far, in seconds.
  double worstLateness() const { return worstLateness_; }
  int64_t WallSeconds() override;
  void SleepMs(int ms) override;

 private:
  double start_;
  double worstLateness_ = 0;
};

}  // namespace zk
