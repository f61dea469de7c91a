// The point trail shared by the flash lines (8) and the lightning trail (21): 21
// points of six digits, newest first, each three digits of x and three of y in
// screen pixels. "000000" is an empty point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

inline constexpr int kTrailPoints = 21;
inline constexpr int kTrailLength = kTrailPoints * 6;

// Six digits for a point given in world units. Values are taken as magnitudes and
// kept to 0 ... 999 so that every point stays six characters long.
std::string TrailPoint(double worldX, double worldY);
// A fresh trail: the point followed by 20 empty ones.
std::string NewTrail(double worldX, double worldY);
// Drops the oldest point and puts the new one in front.
void PushTrail(std::string& trail, double worldX, double worldY);
// True when every point is empty.
bool TrailIsEmpty(std::string_view trail);

struct Game;

// One glowing stroke of a line effect: the line in colour at pen width `outer`,
// then, when `inner` is above 0, a white core at width `inner`; the pen width is
// left at `rest` (the display scale).
void DrawStroke(Game& g, double x1, double y1, double x2, double y2, int32_t colour, double outer, double inner,
                double rest);

// Calls f(i, L, ax, ay, bx, by) for each drawable segment of the trail: i is the
// 1-based text position of point a, L the trail's length; b is the next older
// point. Segments touching an empty point are skipped.
template <typename F>
void ForEachTrailSegment(std::string_view trail, F&& f) {
  const int L = static_cast<int>(trail.size());
  auto field = [&](int pos) -> int {  // 1-based position of a three-digit field
    int v = 0;
    for (int k = 0; k < 3; ++k) {
      const int at = pos - 1 + k;
      if (at >= L) return 0;
      const char ch = trail[static_cast<size_t>(at)];
      if (ch < '0' || ch > '9') return 0;
      v = v * 10 + (ch - '0');
    }
    return v;
  };
  for (int i = 1; i <= L; i += 6) {
    const int ax = field(i), ay = field(i + 3), bx = field(i + 6), by = field(i + 9);
    if (ax == 0 || ay == 0 || bx == 0 || by == 0) continue;
    f(i, L, ax, ay, bx, by);
  }
}

}  // namespace zk
