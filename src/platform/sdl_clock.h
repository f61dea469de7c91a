// The desktop clock: monotonic nanoseconds, and the frame loop's wait.
#pragma once

#include <cstdint>

#include "core/platform.h"
#include "frame_wait.h"

namespace zk {

// The monotonic clock in nanoseconds; it has the high-resolution counter, so the
// frame loop always paces by the counter.
class SdlClock : public Clock {
 public:
  SdlClock();
  bool HasPerfCounter() const override { return true; }
  double Frequency() const override { return 1e9; }
  double Now() override;
  // One absolute monotonic sleep to the deadline less the wake-up lateness
  // measured so far (see FrameWait): on time on average, without spinning.
  void WaitUntil(double deadline) override;
  // The latest wake-up after a deadline so far, in seconds.
  double worstLateness() const { return worstLateness_; }
  // How long before a deadline the wait now sleeps to, in milliseconds.
  double wakeMarginMs() const { return wait_.marginNs() / 1e6; }
  int64_t WallSeconds() override;
  void SleepMs(int ms) override;

 private:
  double start_;
  double worstLateness_ = 0;
  FrameWait wait_;
};

}  // namespace zk
