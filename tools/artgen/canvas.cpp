/*
 * Colour helpers, the drawing primitives of a sprite cell, and deterministic texture noise. Every
 * shape ends in Cell::Put, which clips to the cell and writes both the picture and the mask of the
 * shared Sheet. Opaque reads that mask, so Outline, MirrorFrom and CopyFrom act on whatever
 * earlier calls have drawn. Colours are 0xRRGGBB, and the top byte is always dropped.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Each 8-bit channel is interpolated on its own and rounded half away from zero; for example, blue
// 0 to 0xFF at t 0.5 gives 127.5, which becomes 0x80.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto ch = [&](int sh) {
    double va = (a >> sh) & 0xFF, vb = (b >> sh) & 0xFF;
    return static_cast<uint32_t>(std::lround(va + (vb - va) * t)) << sh;
  };
  return ch(16) | ch(8) | ch(0);
}

// Clamping each channel stops overflow into its neighbour: 0x80 times 2.5 is 320, which is stored
// as 255.
uint32_t Scale(uint32_t c, double f) {
  auto ch = [&](int sh) {
    double v = ((c >> sh) & 0xFF) * f;
    return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << sh;
  };
  return ch(16) | ch(8) | ch(0);
}

void Cell::Disc(double cx, double cy, double r, uint32_t c) { Ellipse(cx, cy, r, r, c); }

// A pixel is drawn when its centre, at +0.5, falls inside the ellipse. Disc(2,2,1) fills four
// pixels, because pixel (1,1) gives 0.25+0.25 = 0.5 ≤ 1.
void Cell::Ellipse(double cx, double cy, double rx, double ry, uint32_t c) {
  if (rx <= 0 || ry <= 0) return;
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) Put(x, y, c);
    }
}

// Each disc overwrites the last. The body is shifted up-left, which leaves a thicker dark rim at
// the lower right.
void Cell::Ball(double cx, double cy, double r, uint32_t dark, uint32_t body, uint32_t light) {
  Disc(cx, cy, r, dark);
  Disc(cx - r * 0.12, cy - r * 0.12, r * 0.8, body);
  if (r >= 2) Disc(cx - r * 0.35, cy - r * 0.35, std::max(0.8, r * 0.3), light);
}

// The ring's edges are inclusive, and distance is measured from pixel centres.
void Cell::Ring(double cx, double cy, double r0, double r1, uint32_t c) {
  for (int y = static_cast<int>(std::floor(cy - r1)); y <= static_cast<int>(std::ceil(cy + r1)); ++y)
    for (int x = static_cast<int>(std::floor(cx - r1)); x <= static_cast<int>(std::ceil(cx + r1)); ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d >= r0 && d <= r1) Put(x, y, c);
    }
}

void Cell::Rect(int x, int y, int w, int h, uint32_t c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Put(i, j, c);
}

// Takes ceil(longer axis) steps, so there is one pixel per unit along that axis; a zero-length
// line puts one pixel.
void Cell::Line(double x0, double y0, double x1, double y1, uint32_t c) {
  double len = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  int n = static_cast<int>(std::ceil(len));
  for (int i = 0; i <= n; ++i) {
    double t = n ? static_cast<double>(i) / n : 0.0;
    Put(static_cast<int>(std::floor(x0 + (x1 - x0) * t)), static_cast<int>(std::floor(y0 + (y1 - y0) * t)), c);
  }
}

void Cell::Poly(const std::vector<std::pair<double, double>>& pts, uint32_t c) {
  for (int y = 0; y < h_; ++y) {
    double py = y + 0.5;
    for (int x = 0; x < w_; ++x) {
      double px = x + 0.5;
      bool in = false;
      for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        auto [xi, yi] = pts[i];
        auto [xj, yj] = pts[j];
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
      }
      if (in) Put(x, y, c);
    }
  }
}

// The edge pixels are gathered before any are painted, so new outline pixels do not count as
// opaque within this pass and the outline stays one pixel thick.
void Cell::Outline(uint32_t c) {
  std::vector<std::pair<int, int>> edge;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (Opaque(x, y)) continue;
      if (Opaque(x - 1, y) || Opaque(x + 1, y) || Opaque(x, y - 1) || Opaque(x, y + 1)) edge.push_back({x, y});
    }
  for (auto [x, y] : edge) Put(x, y, c);
}

// Transparent source pixels clear the target, so the copy replaces the cell rather than overlaying
// it.
void Cell::MirrorFrom(const Cell& src) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      int sx = src.w() - 1 - x;
      if (src.Opaque(sx, y))
        Put(x, y, src.Get(sx, y));
      else
        Clear(x, y);
    }
}

void Cell::CopyFrom(const Cell& src) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (src.Opaque(x, y))
        Put(x, y, src.Get(x, y));
      else
        Clear(x, y);
    }
}

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// The low 24 bits divided by 2^24 give a value in [0, 1).
double Noise01(uint32_t a, uint32_t b, uint32_t c) { return (Hash(a, b, c) & 0xFFFFFF) / 16777216.0; }

}  // namespace artgen
