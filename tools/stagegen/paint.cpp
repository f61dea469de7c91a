/*
 * Lattice noise and soft-edged Canvas shapes. ValueNoise and GradientNoise share one
 * vertical-period rule that wraps lattice rows so the noise tiles in y, and Fbm, Ridged and Billow
 * stack GradientNoise octaves through one template with a different shaping function and seed step
 * each. Most Canvas shapes scan a padded bounding box, turn a signed distance or area overlap into
 * coverage, and pass it to Blend or Shade, which clip or wrap through At; Roof writes with Set.
 * ToSurface rounds and clamps the float channels into packed pixels.
 */
#include "paint.h"

#include <algorithm>
#include <array>

namespace stagegen {

namespace {

// Fade curve 6t^5 − 15t^4 + 10t^3: its first and second derivatives are zero at 0 and 1, so cell
// borders leave no crease.
float Quintic(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// n <= 0 means no period and returns v unchanged; otherwise the result lies in [0, n) even for
// negative v, e.g. Wrap(-1, 5) is 4.
int Wrap(int v, int n) {
  if (n <= 0) return v;
  v %= n;
  return v < 0 ? v + n : v;
}

// Coverage of a pixel by a shape whose signed distance (negative inside) is d.
float Cover(float d) { return Clamp01(0.5f - d); }

}  // namespace

float ValueNoise(float x, float y, float cell, int periodY, uint32_t seed) {
  int cellsY = 0;
  float cellY = cell;
  if (periodY > 0) {
    // Example: periodY 480 with cell 70 gives lround(6.86) = 7 cells of 68.57 rows each, filling
    // exactly 480 rows; x is never wrapped.
    cellsY = std::max(1, static_cast<int>(std::lround(periodY / cell)));
    cellY = static_cast<float>(periodY) / static_cast<float>(cellsY);
  }
  const float fx = x / cell, fy = y / cellY;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const float tx = Quintic(fx - ix), ty = Quintic(fy - iy);
  // Without a period cellsY is 0 and rows pass through unchanged; with one, the row past the last
  // cell wraps to 0, so row periodY samples the same hashes as row 0.
  const int y0 = Wrap(iy, cellsY), y1 = Wrap(iy + 1, cellsY);
  const float a = Hash(ix, y0, seed), b = Hash(ix + 1, y0, seed);
  const float c = Hash(ix, y1, seed), d = Hash(ix + 1, y1, seed);
  return Lerp(Lerp(a, b, tx), Lerp(c, d, tx), ty);
}

float GradientNoise(float x, float y, float cell, int periodY, uint32_t seed) {
  int cellsY = 0;
  float cellY = cell;
  if (periodY > 0) {
    cellsY = std::max(1, static_cast<int>(std::lround(periodY / cell)));
    cellY = static_cast<float>(periodY) / static_cast<float>(cellsY);
  }
  const float fx = x / cell, fy = y / cellY;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const float rx = fx - ix, ry = fy - iy;
  const int y0 = Wrap(iy, cellsY), y1 = Wrap(iy + 1, cellsY);
  auto dot = [&](int gx, int gy, float dx, float dy) {
    // Sixteen gradient directions, none along the axes (axis-aligned gradients
    // leave visible grid lines in shaded height fields).
    static const auto kDir = [] {
      std::array<std::array<float, 2>, 16> d{};
      for (int i = 0; i < 16; ++i) {
        // Angles start at half a step, 11.25 degrees, so every direction sits between the axes.
        const double a = (i + 0.5) * 6.283185307179586 / 16.0;
        d[i] = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
      }
      return d;
    }();
    // Hash stays below 1, so k falls in 0 to 15.
    const int k = static_cast<int>(Hash(gx, gy, seed) * 16.0f) & 15;
    return kDir[k][0] * dx + kDir[k][1] * dy;
  };
  // Each corner's offset is the sample position minus that corner, so the right and bottom corners
  // subtract 1.
  const float a = dot(ix, y0, rx, ry), b = dot(ix + 1, y0, rx - 1, ry);
  const float c = dot(ix, y1, rx, ry - 1), d = dot(ix + 1, y1, rx - 1, ry - 1);
  const float tx = Quintic(rx), ty = Quintic(ry);
  // The signed blend is centred on 0.5 and widened by 0.75; Clamp01 trims anything past 0 or 1.
  return Clamp01(0.5f + 0.75f * Lerp(Lerp(a, b, tx), Lerp(c, d, tx), ty));
}

namespace {

// Sum of octaves of gradient noise, each half the size and half the weight of the
// one before, shaped by `shape` and normalised to 0 ... 1.
template <typename Shape>
float Octaves(float x, float y, float cell, int octaves, int periodY, uint32_t seed, uint32_t seedStep, Shape shape) {
  float sum = 0, amp = 1, norm = 0;
  // Octaves stop once the cell drops below one pixel, e.g. cell 4 with five octaves uses only
  // cells 4, 2 and 1, with norm 1.75.
  for (int i = 0; i < octaves && cell >= 1.0f; ++i) {
    sum += amp * shape(GradientNoise(x, y, cell, periodY, seed + seedStep * static_cast<uint32_t>(i)));
    norm += amp;
    amp *= 0.5f;
    cell *= 0.5f;
  }
  // With no usable octave the mid value 0.5 is returned.
  return norm > 0 ? sum / norm : 0.5f;
}

}  // namespace

float Fbm(float x, float y, float cell, int octaves, int periodY, uint32_t seed) {
  return Octaves(x, y, cell, octaves, periodY, seed, 1013u, [](float n) { return n; });
}

float Ridged(float x, float y, float cell, int octaves, int periodY, uint32_t seed) {
  return Octaves(x, y, cell, octaves, periodY, seed, 7919u, [](float n) {
    // Folds the noise at 0.5: n = 0.5 gives 1 and n = 0 or 1 gives 0, and squaring narrows the
    // crests.
    n = 1.0f - std::fabs(n * 2.0f - 1.0f);
    return n * n;
  });
}

float Billow(float x, float y, float cell, int octaves, int periodY, uint32_t seed) {
  // Zero where the noise crosses 0.5, so creases form there between rounded puffs.
  return Octaves(x, y, cell, octaves, periodY, seed, 4099u, [](float n) { return std::fabs(n * 2.0f - 1.0f); });
}

float HillShade(float dzdx, float dzdy) {
  // The surface normal of a height field is (−dzdx, −dzdy, 1); the result is the cosine to the
  // light, 0.58 on flat ground and negative on slopes facing away.
  const float nx = -dzdx, ny = -dzdy, nz = 1.0f;
  const float inv = 1.0f / std::sqrt(nx * nx + ny * ny + nz * nz);
  const float lx = -0.55f, ly = -0.6f, lz = 0.58f;  // unit vector towards the light
  return (nx * lx + ny * ly + nz * lz) * inv;
}

void Canvas::Disc(float cx, float cy, float r, Col c, float a) { Ellipse(cx, cy, r, r, c, a); }

void Canvas::Ellipse(float cx, float cy, float rx, float ry, Col c, float a) {
  const int x0 = static_cast<int>(std::floor(cx - rx - 1)), x1 = static_cast<int>(std::ceil(cx + rx + 1));
  const int y0 = static_cast<int>(std::floor(cy - ry - 1)), y1 = static_cast<int>(std::ceil(cy + ry + 1));
  const float rm = std::min(rx, ry);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      // The normalised radial distance minus 1, scaled by the smaller radius, approximates the
      // pixel distance to the edge; it is exact for a circle.
      const float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * rm;
      Blend(x, y, c, a * Cover(d));
    }
}

void Canvas::ShadowEllipse(float cx, float cy, float rx, float ry, float strength) {
  const int x0 = static_cast<int>(std::floor(cx - rx - 2)), x1 = static_cast<int>(std::ceil(cx + rx + 2));
  const int y0 = static_cast<int>(std::floor(cy - ry - 2)), y1 = static_cast<int>(std::ceil(cy + ry + 2));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      const float q = std::sqrt(dx * dx + dy * dy);
      // Full strength up to 0.7 of the radius, fading to nothing at 1.15, so the shadow spills
      // softly past the ellipse.
      Shade(x, y, strength * (1.0f - Smooth(0.7f, 1.15f, q)));
    }
}

void Canvas::Dome(float cx, float cy, float r, Col base, float bumpiness, uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(cx - r - 1)), x1 = static_cast<int>(std::ceil(cx + r + 1));
  const int y0 = static_cast<int>(std::floor(cy - r - 1)), y1 = static_cast<int>(std::ceil(cy + r + 1));
  const float lx = -0.55f, ly = -0.6f, lz = 0.58f;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float px = x + 0.5f - cx, py = y + 0.5f - cy;
      const float ang = std::atan2(py, px);
      // A lumpy outline: the radius wobbles with the angle.
      const float wob = 1.0f + bumpiness * (0.6f * std::sin(ang * 5 + seed % 7) + 0.4f * std::sin(ang * 9 + seed % 5));
      const float rr = r * wob;
      const float dist = std::sqrt(px * px + py * py);
      const float cov = Cover(dist - rr);
      if (cov <= 0) continue;
      // Capping q below 1 keeps the normal's z part above zero at the rim, about 0.045.
      const float q = std::min(dist / rr, 0.999f);
      // The small offset avoids dividing by zero when the radius is 0.
      const float nx = px / (rr + 1e-3f), ny = py / (rr + 1e-3f);
      const float nz = std::sqrt(std::max(0.0f, 1.0f - q * q));
      float lit = std::max(0.0f, nx * lx + ny * ly + nz * lz);
      const float grain = bumpiness > 0 ? (Hash(x * 3 + 11, y * 5 + 3, seed) - 0.5f) * 0.35f * bumpiness : 0;
      // The brightness factor can exceed 1 on the lit side; channels past 255 are clamped later in
      // ToSurface.
      const float f = 0.45f + 0.8f * lit + grain;
      Blend(x, y, Scale(base, f), cov);
    }
}

void Canvas::Rect(float x0, float y0, float x1, float y1, Col c, float a) {
  for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y)
    for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
      // Partial pixels get the fraction of their width and height that the rectangle covers, e.g.
      // x0 = 2.25 gives column 2 a coverage of 0.75.
      const float cx = std::min(x + 1.0f, x1) - std::max(static_cast<float>(x), x0);
      const float cy = std::min(y + 1.0f, y1) - std::max(static_cast<float>(y), y0);
      Blend(x, y, c, a * Clamp01(cx) * Clamp01(cy));
    }
}

void Canvas::ShadowRect(float x0, float y0, float x1, float y1, float strength) {
  for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y)
    for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) Shade(x, y, strength);
}

void Canvas::Roof(float x0, float y0, float x1, float y1, Col c) {
  // Ties count as across, so a square roof gets its ridge running left to right.
  const bool ridgeAcross = (x1 - x0) >= (y1 - y0);
  const float mx = (x0 + x1) * 0.5f, my = (y0 + y1) * 0.5f;
  for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y)
    for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      bool litSide;
      int tile;
      if (ridgeAcross) {
        litSide = py < my;
        tile = x;
      } else {
        litSide = px < mx;
        tile = y;
      }
      float f = litSide ? 1.12f : 0.72f;
      // Every third column or row, counted from the canvas origin rather than the roof, is dimmed
      // to suggest tiles.
      if (tile % 3 == 0) f *= 0.9f;  // tile rows
      const bool ridge = ridgeAcross ? std::fabs(py - my) < 0.6f : std::fabs(px - mx) < 0.6f;
      if (ridge) f = 1.25f;
      const bool edge = px < x0 + 1 || px > x1 - 1 || py < y0 + 1 || py > y1 - 1;
      if (edge) f *= 0.7f;
      // Set overwrites the pixel, so roof edges are not anti-aliased.
      Set(x, y, Scale(c, f));
    }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, Col c, float a) {
  const float hw = width * 0.5f;
  const int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - hw - 1));
  const int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + hw + 1));
  const int by0 = static_cast<int>(std::floor(std::min(y0, y1) - hw - 1));
  const int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + hw + 1));
  const float vx = x1 - x0, vy = y1 - y0;
  const float len2 = vx * vx + vy * vy;
  for (int y = by0; y <= by1; ++y)
    for (int x = bx0; x <= bx1; ++x) {
      const float px = x + 0.5f - x0, py = y + 0.5f - y0;
      // Projects the pixel onto the segment and clamps to its ends, giving round caps; a
      // zero-length segment draws a disc around its start.
      float t = len2 > 0 ? (px * vx + py * vy) / len2 : 0;
      t = Clamp01(t);
      const float dx = px - t * vx, dy = py - t * vy;
      Blend(x, y, c, a * Cover(std::sqrt(dx * dx + dy * dy) - hw));
    }
}

zk::Surface Canvas::ToSurface(int outH) const {
  zk::Surface s(w_, outH);
  for (int y = 0; y < outH; ++y) {
    // Wrapping canvases repeat their top rows past the height; others repeat the last row.
    const int sy = wrap_ ? y % h_ : std::min(y, h_ - 1);
    for (int x = 0; x < w_; ++x) {
      const Col& c = px_[static_cast<size_t>(sy) * w_ + x];
      auto ch = [](float v) {
        const int i = static_cast<int>(std::lround(v));
        return static_cast<uint32_t>(std::clamp(i, 0, 255));
      };
      s.set(x, y, (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b));
    }
  }
  return s;
}

}  // namespace stagegen
