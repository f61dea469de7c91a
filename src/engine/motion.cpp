/*
 * Shared math for behaviours: two deterministic random generators, angle conversions, direction
 * and polar helpers, and a box-overlap search for shot targets. NextRandom keeps its state in
 * Game::RandomState, so the same starting state always gives the same sequence. Angles returned in
 * degrees are rounded to whole numbers through CLng, and PolarY subtracts the sine because screen
 * y grows downward.
 */
#include "engine/motion.h"

#include <cmath>

#include "core/game.h"
#include "core/numbers.h"
#include "core/trig.h"

namespace zk {

float NextRandom(Game& g) {
  // The product is rounded to single precision before the fractional part is taken.
  float t = static_cast<float>(g.RandomState * 999.0f);
  // Keeping one plus the fraction stops the state from collapsing to zero, and the caller gets the
  // fraction back.
  g.RandomState = static_cast<float>(t - std::floor(t) + 1.0f);
  return g.RandomState - 1.0f;
}

float ppRnd(int32_t& state) {
  // Example: state 1000 gives 8765.4, rounded to 8765, which is returned as 0.8765; values above
  // 9999 are reduced modulo 10000.
  state = CLng(state * 8.7654);
  if (state > 9999) state = CLng(state - Int(state / 10000.0) * 10000.0);
  return static_cast<float>(state / 10000.0);
}

// Takes x first, unlike std::atan2; the origin gives 0 and the negative x axis gives pi.
double Atan2Rad(double x, double y) {
  const double pi = 4.0 * Atan(1.0);
  auto sgn = [](double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); };
  if (x > 0) return Atan(y / x);
  if (x < 0) {
    if (y == 0) return pi;
    return Atan(y / x) + pi * sgn(y);
  }
  if (y != 0) return pi * sgn(y) / 2.0;
  return 0.0;
}

// Gives the unit direction from the second point toward the first; equal x always gives (0, 1),
// whatever the y values.
void DirectionToward(double x1, double y1, double x2, double y2, double& outCos, double& outSin) {
  if (x1 == x2) {
    outCos = 0;
    outSin = 1;
  } else {
    double a = Atan((y2 - y1) / (x2 - x1));
    outCos = Cos(a);
    outSin = Sin(a);
  }
  if (x1 < x2) {
    outCos = -outCos;
    outSin = -outSin;
  }
}

double Hypot(double a, double b) { return std::sqrt(a * a + b * b); }

// Aims at the centre of the heroine's box, character 0.
int32_t AngleToPlayer(const Game& g, double px, double py) {
  const CharaRecord& p = g.Chara[0];
  double dx = p.Width / 2.0 + p.x - px;
  double dy = p.Height / 2.0 + p.Y - py;
  return CLng(RadToDeg(Atan2Rad(dx, dy)));
}

int32_t AngleBetween(double px, double py, double tx, double ty) { return CLng(RadToDeg(Atan2Rad(tx - px, ty - py))); }

int32_t PolarX(double x0, double angleDeg, double distance) { return CLng(x0 + Cos(DegToRad(angleDeg)) * distance); }

int32_t PolarY(double y0, double angleDeg, double distance) { return CLng(y0 - Sin(DegToRad(angleDeg)) * distance); }

void UnitVector(double x1, double y1, double x2, double y2, double& outX, double& outY) {
  double d = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
  outX = (x2 - x1) / d;
  outY = (y2 - y1) / d;
}

int FindShotTarget(const Game& g, int self, int start) {
  const CharaRecord& s = g.Chara[self];
  const double sl = s.x, sr = s.x + s.Width, st = s.Y, sb = s.Y + s.Height;
  return g.Chara.FindShootable(start, [&](const CharaRecord& c) {
    return c.ShotHantei != 0 && c.x + c.Width > sl && sr > c.x && c.Y + c.Height > st && sb > c.Y && c.Life >= 0;
  });
}

}  // namespace zk
