#include "frame_wait.h"

#include <algorithm>

namespace zk {

void FrameWait::Learn(double latenessNs) {
  // A running mean over about sixteen frames: quick to settle after start-up,
  // steady against single late wake-ups.
  constexpr double kWeight = 1.0 / 16.0;
  const double lateness = std::clamp(latenessNs, 0.0, kMaxLatenessNs);
  margin_ += (lateness - margin_) * kWeight;
}

}  // namespace zk
