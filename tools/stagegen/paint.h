// Small painting kit for the stage pictures: a floating-point canvas that can wrap
// vertically (so a scrolling stage loops without a seam), hash-based value noise
// that repeats with a chosen vertical period, a reproducible random stream, and
// soft-edged shapes seen from above with shadows falling to the lower right.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/raster.h"

namespace stagegen {

struct Col {
  float r = 0, g = 0, b = 0;
};

inline Col Rgb(int rgb) {
  return {static_cast<float>((rgb >> 16) & 255), static_cast<float>((rgb >> 8) & 255), static_cast<float>(rgb & 255)};
}
inline Col Mix(Col a, Col b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline Col Scale(Col a, float f) { return {a.r * f, a.g * f, a.b * f}; }
inline Col Add(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Smooth(float e0, float e1, float v) {
  float t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr float kTau = 6.28318530718f;

// A reproducible random stream (splitmix64); every picture seeds its own.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  float U() { return static_cast<float>(Next() >> 40) / 16777216.0f; }
  float Range(float a, float b) { return a + (b - a) * U(); }
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

 private:
  uint64_t s_;
};

// Hash of a lattice point to [0, 1).
inline float Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  h *= 0x27D4EB2Du;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) / 16777216.0f;
}

// Value noise in [0, 1) with lattice spacing `cell` pixels. When periodY > 0 the
// noise repeats every periodY rows: the lattice is stretched slightly so that a
// whole number of cells fits into the period.
float ValueNoise(float x, float y, float cell, int periodY, uint32_t seed);
// Gradient (Perlin-style) noise in [0, 1], smoother than value noise, with the same
// vertical period rule.
float GradientNoise(float x, float y, float cell, int periodY, uint32_t seed);
// Fractal sum of `octaves` gradient-noise layers, each half the cell of the one
// before; result roughly in [0, 1).
float Fbm(float x, float y, float cell, int octaves, int periodY, uint32_t seed);
// Billowy variant (rounded puffs with creases between), for clouds and smoke.
float Billow(float x, float y, float cell, int octaves, int periodY, uint32_t seed);
// Ridged variant (sharp crests), for mountains and cracks.
float Ridged(float x, float y, float cell, int octaves, int periodY, uint32_t seed);

// A picture being painted. With wrapY set, every row index is taken modulo the
// height, so shapes that cross the top edge continue at the bottom.
class Canvas {
 public:
  Canvas(int w, int h, bool wrapY) : w_(w), h_(h), wrap_(wrapY), px_(static_cast<size_t>(w) * h) {}
  int width() const { return w_; }
  int height() const { return h_; }
  bool wraps() const { return wrap_; }

  // Returns nullptr outside the picture (x always clips; y clips unless wrapping).
  Col* At(int x, int y) {
    if (x < 0 || x >= w_) return nullptr;
    if (wrap_) {
      y %= h_;
      if (y < 0) y += h_;
    } else if (y < 0 || y >= h_) {
      return nullptr;
    }
    return &px_[static_cast<size_t>(y) * w_ + x];
  }
  Col Get(int x, int y) {
    Col* p = At(x, y);
    return p ? *p : Col{};
  }
  void Set(int x, int y, Col c) {
    if (Col* p = At(x, y)) *p = c;
  }
  void Blend(int x, int y, Col c, float a) {
    if (a <= 0) return;
    if (Col* p = At(x, y)) *p = Mix(*p, c, a > 1 ? 1 : a);
  }
  // Darkens towards the given shadow tint by strength a (0 = none).
  void Shade(int x, int y, float a, Col tint = {20, 24, 40}) {
    if (a <= 0) return;
    if (Col* p = At(x, y)) *p = Mix(*p, Mix(*p, tint, 0.85f), a > 1 ? 1 : a);
  }

  // Shapes. Edges are anti-aliased over one pixel.
  void Disc(float cx, float cy, float r, Col c, float a = 1);
  void Ellipse(float cx, float cy, float rx, float ry, Col c, float a = 1);
  void ShadowEllipse(float cx, float cy, float rx, float ry, float strength);
  // A dome lit from the upper left: a tree crown, a rock, a tower roof.
  void Dome(float cx, float cy, float r, Col base, float bumpiness, uint32_t seed);
  void Rect(float x0, float y0, float x1, float y1, Col c, float a = 1);
  void ShadowRect(float x0, float y0, float x1, float y1, float strength);
  // A gabled roof seen from above, ridge along the longer side, lit from the left/top.
  void Roof(float x0, float y0, float x1, float y1, Col c);
  // A thick anti-aliased line segment.
  void Line(float x0, float y0, float x1, float y1, float width, Col c, float a = 1);

  // Converts to the game's picture format. outH rows are produced; with wrapping,
  // rows past the canvas height repeat its top rows.
  zk::Surface ToSurface(int outH) const;

 private:
  int w_, h_;
  bool wrap_;
  std::vector<Col> px_;
};

// Light from the upper left, used for hill shading of height fields.
float HillShade(float dzdx, float dzdy);

}  // namespace stagegen
