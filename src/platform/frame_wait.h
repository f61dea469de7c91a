// Waiting for the next frame's deadline without spinning. A sleep on a desktop
// kernel wakes a little after the time asked for (0.1-0.2 ms here, more on a busy
// machine). Slept to the deadline itself, every frame would be shown that much
// late, and since the next deadline counts from the moment a frame is shown the
// game would run about 1 % slow. So the wait sleeps once, to the deadline less a
// margin, and the margin follows the lateness measured after each sleep: frames
// are then shown at their deadlines on average, a few microseconds either side,
// and the processor rests for the whole wait.
#pragma once

namespace zk {

class FrameWait {
 public:
  // The margin before any wake-up has been measured, in nanoseconds.
  static constexpr double kInitialMarginNs = 100'000;
  // A wake-up later than this is the machine being busy, not the sleep's own
  // lateness: it counts as this much, so one stall does not make the next frames
  // early.
  static constexpr double kMaxLatenessNs = 1'000'000;

  // Sleeps towards deadline once, through sleepUntil(t) (an absolute sleep on the
  // clock now() reads, in nanoseconds), and learns from how late it woke. Returns
  // at once when the deadline, less the margin, has already come.
  template <typename Now, typename SleepUntil>
  void Wait(double deadline, Now&& now, SleepUntil&& sleepUntil) {
    const double target = deadline - margin_;
    if (now() >= target) return;
    sleepUntil(target);
    Learn(now() - target);
  }

  double marginNs() const { return margin_; }

 private:
  void Learn(double latenessNs);

  double margin_ = kInitialMarginNs;
};

}  // namespace zk
