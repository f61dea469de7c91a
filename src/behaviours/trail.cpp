/*
 * Encodes a trail of world points as a string of digits, six per point. The first three digits
 * hold x and the next three hold y, each at a tenth of world scale. New points go in front and the
 * oldest point falls off the end.
 */
#include "behaviours/trail.h"

#include <cmath>
#include <cstdio>

#include "base/numbers.h"

namespace zk {

namespace {

// For example, 1234.0 divided by 10 gives 123.4, which prints as "123". The sign is dropped, NaN
// or infinity gives "000", and anything above 999 prints as "999".
std::string ThreeDigits(double v) {
  double r = std::isfinite(v) ? RoundHalfEven(std::fabs(v)) : 0.0;
  if (r > 999) r = 999;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(r));
  return buf;
}

}  // namespace

std::string TrailPoint(double worldX, double worldY) {
  return ThreeDigits(worldX / 10.0) + ThreeDigits(worldY / 10.0);
}

std::string NewTrail(double worldX, double worldY) {
  return TrailPoint(worldX, worldY) + std::string(kTrailLength - 6, '0');
}

// A trail of six or more characters keeps its length. A shorter one becomes exactly one point.
void PushTrail(std::string& trail, double worldX, double worldY) {
  if (trail.size() >= 6)
    trail.resize(trail.size() - 6);
  else
    trail.clear();
  trail.insert(0, TrailPoint(worldX, worldY));
}

// A point at the origin also reads as empty.
bool TrailIsEmpty(std::string_view trail) {
  for (char ch : trail)
    if (ch != '0') return false;
  return true;
}

}  // namespace zk
