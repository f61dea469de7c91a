/*
 * Keeps a trail of points as fixed-width digit text and draws its strokes. A coordinate becomes a
 * three-digit field, and two fields make one six-character point. A new trail is padded with empty
 * points, and each push keeps the length unchanged. DrawStroke draws a coloured line, then an
 * optional white core.
 */
#include "actors/trail.h"

#include <cmath>
#include <cstdio>

#include "core/game.h"
#include "core/numbers.h"
#include "gfx/lines.h"

namespace zk {

namespace {

std::string ThreeDigits(double v) {
  // Non-finite input becomes 0, which reads as an empty field; the magnitude is rounded, so -123.6
  // gives "124".
  double r = std::isfinite(v) ? RoundHalfEven(std::fabs(v)) : 0.0;
  if (r > 999) r = 999;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(r));
  return buf;
}

}  // namespace

// Dividing by 10 turns world units into pixels, so (1234, 567) becomes "123" + "057" = "123057".
std::string TrailPoint(double worldX, double worldY) { return ThreeDigits(worldX / 10.0) + ThreeDigits(worldY / 10.0); }

std::string NewTrail(double worldX, double worldY) {
  return TrailPoint(worldX, worldY) + std::string(kTrailLength - 6, '0');
}

void PushTrail(std::string& trail, double worldX, double worldY) {
  // Cutting six characters before inserting six keeps a trail made by NewTrail at kTrailLength.
  if (trail.size() >= 6)
    trail.resize(trail.size() - 6);
  else
    trail.clear();
  trail.insert(0, TrailPoint(worldX, worldY));
}

bool TrailIsEmpty(std::string_view trail) {
  for (char ch : trail)
    if (ch != '0') return false;
  return true;
}

void DrawStroke(Game& g, double x1, double y1, double x2, double y2, int32_t colour, double outer, double inner,
                double rest) {
  g.DrawWidth = static_cast<int32_t>(outer);
  DrawLine(g, x1, y1, x2, y2, colour, 0);
  if (inner > 0) {
    g.DrawWidth = static_cast<int32_t>(inner);
    DrawLine(g, x1, y1, x2, y2, 0xFFFFFF, 0);
  }
  g.DrawWidth = static_cast<int32_t>(rest);
}

}  // namespace zk
