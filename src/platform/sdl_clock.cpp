#include "sdl_clock.h"

#include <sys/prctl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

namespace zk {

namespace {

double MonotonicNanos() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

}  // namespace

SdlClock::SdlClock() : start_(MonotonicNanos()) {
  // Ask the kernel for precise wake-ups: with the default slack of 50 us every
  // frame would be shown that much late.
  prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
}

double SdlClock::Now() { return MonotonicNanos() - start_; }

void SdlClock::WaitUntil(double deadline) {
  if (Now() >= deadline) return;
  // One absolute sleep on the clock Now() reads: no drift from computing a
  // duration, and no spin for the last fraction of a millisecond.
  wait_.Wait(
      deadline, [this] { return Now(); },
      [this](double at) {
        const double absolute = start_ + at;
        timespec wake{};
        wake.tv_sec = static_cast<time_t>(absolute / 1e9);
        wake.tv_nsec = static_cast<long>(absolute - double(wake.tv_sec) * 1e9);
        if (wake.tv_nsec >= 1000000000L) {
          wake.tv_sec += 1;
          wake.tv_nsec -= 1000000000L;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {}
      });
  worstLateness_ = std::max(worstLateness_, (Now() - deadline) / 1e9);
}

int64_t SdlClock::WallSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

void SdlClock::SleepMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace zk
