// Drawing helpers for the sprite sheet: a picture sheet and its mask drawn together,
// cells that clip to one sprite pattern, and a few shaded shapes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/raster.h"

namespace artgen {

inline constexpr int kSheetSize = 1280;

// The palette every picture shares, so that hand-drawn and procedural sprites
// look like one game.
namespace pal {
inline constexpr uint32_t Ink = 0x1a1028;  // outlines
inline constexpr uint32_t White = 0xf8f4f0;
inline constexpr uint32_t Skin = 0xf6d2ae;
inline constexpr uint32_t SkinShade = 0xd99c7c;
inline constexpr uint32_t RedDark = 0x8a1f3a;
inline constexpr uint32_t Red = 0xd8384a;
inline constexpr uint32_t RedLight = 0xff7a6a;
inline constexpr uint32_t Orange = 0xf08a30;
inline constexpr uint32_t Gold = 0xf0c040;
inline constexpr uint32_t Yellow = 0xfff08a;
inline constexpr uint32_t GreenDark = 0x1f5a3a;
inline constexpr uint32_t Green = 0x3aa858;
inline constexpr uint32_t GreenLight = 0x9ae07a;
inline constexpr uint32_t Teal = 0x2a9aa8;
inline constexpr uint32_t Cyan = 0x60e0f0;
inline constexpr uint32_t CyanLight = 0xc8fcff;
inline constexpr uint32_t BlueDark = 0x2a2f6a;
inline constexpr uint32_t Blue = 0x4a5ac8;
inline constexpr uint32_t BlueLight = 0x8aa8ff;
inline constexpr uint32_t PurpleDark = 0x3a1a5a;
inline constexpr uint32_t Purple = 0x8a4ad0;
inline constexpr uint32_t PurpleLight = 0xc89aff;
inline constexpr uint32_t Pink = 0xff8ac8;
inline constexpr uint32_t PinkLight = 0xffc8e8;
inline constexpr uint32_t BrownDark = 0x4a2a20;
inline constexpr uint32_t Brown = 0x8a5a3a;
inline constexpr uint32_t BrownLight = 0xc8905a;
inline constexpr uint32_t Grey = 0x6a6a80;
inline constexpr uint32_t GreyLight = 0xb0b0c0;
inline constexpr uint32_t Stone = 0x9a9080;
}  // namespace pal

uint32_t Mix(uint32_t a, uint32_t b, double t);  // t = 0 gives a, 1 gives b
uint32_t Scale(uint32_t c, double f);            // brightness, clamped

// Picture and mask drawn together: every opaque pixel puts its colour on the
// picture and black on the mask; transparent stays black on the picture and white
// on the mask.
class Sheet {
 public:
  Sheet() : pic(kSheetSize, kSheetSize, 0), mask(kSheetSize, kSheetSize, 0xFFFFFF) {}
  void Put(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= kSheetSize || y >= kSheetSize) return;
    pic.set(x, y, rgb);
    mask.set(x, y, 0);
  }
  void Clear(int x, int y) {
    if (x < 0 || y < 0 || x >= kSheetSize || y >= kSheetSize) return;
    pic.set(x, y, 0);
    mask.set(x, y, 0xFFFFFF);
  }
  zk::Surface pic, mask;
};

// One pattern's rectangle. Drawing is clipped to it; coordinates are local.
class Cell {
 public:
  Cell(Sheet& s, int x, int y, int w, int h) : s_(&s), x_(x), y_(y), w_(w), h_(h) {}
  int w() const { return w_; }
  int h() const { return h_; }
  int x0() const { return x_; }
  int y0() const { return y_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  void Put(int x, int y, uint32_t c) {
    if (Inside(x, y)) s_->Put(x_ + x, y_ + y, c);
  }
  void Clear(int x, int y) {
    if (Inside(x, y)) s_->Clear(x_ + x, y_ + y);
  }
  bool Opaque(int x, int y) const { return Inside(x, y) && s_->mask.at(x_ + x, y_ + y) == 0; }
  uint32_t Get(int x, int y) const { return Inside(x, y) ? s_->pic.at(x_ + x, y_ + y) : 0; }

  // Shapes. Centres and radii are in pixels (doubles so that even sizes centre).
  void Disc(double cx, double cy, double r, uint32_t c);
  void Ellipse(double cx, double cy, double rx, double ry, uint32_t c);
  // A ball lit from the upper left: dark rim, body colour, light spot.
  void Ball(double cx, double cy, double r, uint32_t dark, uint32_t body, uint32_t light);
  void Ring(double cx, double cy, double r0, double r1, uint32_t c);
  void Rect(int x, int y, int w, int h, uint32_t c);
  void Line(double x0, double y0, double x1, double y1, uint32_t c);
  // A filled polygon (even-odd rule, pixel centres).
  void Poly(const std::vector<std::pair<double, double>>& pts, uint32_t c);
  // Darkens every transparent pixel next to an opaque one into an outline.
  void Outline(uint32_t c);
  void MirrorFrom(const Cell& src);  // left-right mirror copy
  void CopyFrom(const Cell& src);

 private:
  Sheet* s_;
  int x_, y_, w_, h_;
};

// Deterministic noise for texture (no global random state).
uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
double Noise01(uint32_t a, uint32_t b = 0, uint32_t c = 0);

}  // namespace artgen
