#include "startup_log.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace zk {

namespace {

double BootSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// When the process began, on the clock BootSeconds reads: field 22 of
// /proc/self/stat, in clock ticks since boot (10 ms steps). 0 when unknown.
double ProcessStartSeconds() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The program's name, in parentheses, may hold spaces: count from its end.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int k = 3; k < 22 && fields >> field; ++k) {}
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return 0;
  const long hz = sysconf(_SC_CLK_TCK);
  return hz > 0 ? double(ticks) / double(hz) : 0;
}

}  // namespace

void StartupStep(const char* step) {
  static const bool on = [] {
    const char* v = std::getenv("ZK_STARTUP_LOG");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  if (!on) return;
  static std::mutex lock;
  static const double start = ProcessStartSeconds();
  static double last = start;
  const std::lock_guard<std::mutex> hold(lock);
  const double now = BootSeconds();
  std::fprintf(stderr, "zelka-kalden: start-up %7.1f ms (+%6.1f ms) %s\n", (now - start) * 1000.0,
               (now - last) * 1000.0, step);
  last = now;
}

}  // namespace zk
