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
  const double now = Now();
  if (now >= deadline) return;
  // One absolute sleep on the clock Now() reads (no drift from computing a
  // duration) to a quarter of a millisecond before the deadline, then a spin for
  // the rest. Wake-ups here come 0.1-0.2 ms late: slept to the deadline itself,
  // every frame would start that much late, and since the next deadline counts
  // from this one the game ran about 1 % slow (a mean interval of 16.55 ms, not
  // 16.39). The spin costs under 2 % of a core.
  constexpr double kSpinNs = 250'000;
  const double at = start_ + deadline - kSpinNs;
  if (at > start_ + now) {
    timespec wake{};
    wake.tv_sec = static_cast<time_t>(at / 1e9);
    wake.tv_nsec = static_cast<long>(at - double(wake.tv_sec) * 1e9);
    if (wake.tv_nsec >= 1000000000L) {
      wake.tv_sec += 1;
      wake.tv_nsec -= 1000000000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
  }
  while (Now() < deadline) {
  }
  worstLateness_ = std::max(worstLateness_, (Now() - deadline) / 1e9);
}

int64_t SdlClock::WallSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

void SdlClock::SleepMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace zk
