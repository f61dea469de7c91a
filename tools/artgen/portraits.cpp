// Speaker portraits for the message window and the boss cut-ins. One drawing
// routine in 64 x 128 design units serves both: the window portraits at scale 1 with
// a frame and a background, the cut-ins enlarged with a transparent background.
#include <cmath>
#include <functional>

#include "pixel_art.h"
#include "shapes.h"
#include "sprites.h"

namespace artgen {
namespace {

enum class Headwear { None, Hat, Crystal, Crown, Leaves, Feathers };

struct Look {
  uint32_t hair, hairLight, hairDark, eye, cloth, clothLight, trim, bgTop, bgBottom;
  Headwear wear;
  bool longHair;
  bool owl;  // not a girl: the star-owl, feathers in `cloth`, `clothLight` and `hair`
};

// 1 ZELKA the heroine, 2 TOVRA the star-owl that flies with her (the companion in
// play is the same owl), 3 MIRREL (stage two), 4 BASKANE (stage three), 5 FENWI
// (stage one), 6 SKARVEN. Who they are: assets/dialogue/README.md.
const Look kLooks[6] = {
    {0xd8384a, 0xff7a6a, 0x8a1f3a, 0x4a5ac8, 0x2a2f6a, 0x4a5ac8, 0xf0c040, 0x2a2f6a, 0x100c24, Headwear::Hat, true,
     false},
    {0x2a9aa8, 0x8ae0e0, 0x1a5a68, 0xf0c040, 0x6ab8c0, 0xc8fcff, 0xf8f4f0, 0x1a4a50, 0x0c1a20, Headwear::None, false,
     true},
    {0x4a5ac8, 0x8aa8ff, 0x2a2f6a, 0x2a9aa8, 0xe8f0ff, 0xffffff, 0x60e0f0, 0x1a2a5a, 0x0c1030, Headwear::Crystal, true,
     false},
    {0xd8384a, 0xff7a6a, 0x6a1020, 0xf0c040, 0x3a1a5a, 0x8a4ad0, 0xf0c040, 0x3a1020, 0x14060c, Headwear::Crown, true,
     false},
    {0x3aa858, 0x9ae07a, 0x1f5a3a, 0x1f7a3a, 0x8a5a3a, 0xc8905a, 0x9ae07a, 0x1f3a20, 0x0a160c, Headwear::Leaves, false,
     false},
    {0x2a2a3a, 0x6a6a80, 0x101018, 0xd8384a, 0x4a4a5a, 0x8a8a9a, 0xb0b0c0, 0x2a2a30, 0x0c0c10, Headwear::Feathers, true,
     false},
};

// Maps design units to the cell.
struct Pen {
  Cell& c;
  double s, ox, oy;
  double X(double x) const { return ox + x * s; }
  double Y(double y) const { return oy + y * s; }
  void Ell(double x, double y, double rx, double ry, uint32_t col) { c.Ellipse(X(x), Y(y), rx * s, ry * s, col); }
  void Poly(std::vector<std::pair<double, double>> p, uint32_t col) {
    for (auto& q : p) q = {X(q.first), Y(q.second)};
    c.Poly(p, col);
  }
  void Line(double x0, double y0, double x1, double y1, uint32_t col, double w = 1) {
    if (w <= 1 && s < 1.5) {
      c.Line(X(x0), Y(y0), X(x1), Y(y1), col);
      return;
    }
    double len = std::hypot(x1 - x0, y1 - y0);
    for (double t = 0; t <= 1; t += 0.25 / std::max(1.0, len * s))
      c.Disc(X(x0 + (x1 - x0) * t), Y(y0 + (y1 - y0) * t), w * s * 0.5, col);
  }
};

void Figure(Pen& p, const Look& k) {
  // Long hair behind the shoulders.
  if (k.longHair) p.Poly({{10, 40}, {54, 40}, {60, 112}, {48, 118}, {16, 118}, {4, 112}}, k.hairDark);
  p.Ell(32, 44, 23, 25, k.hair);
  // Shoulders and clothes.
  p.Poly({{4, 130}, {8, 92}, {20, 79}, {44, 79}, {56, 92}, {60, 130}}, k.cloth);
  p.Poly({{12, 130}, {14, 96}, {21, 86}, {26, 130}}, k.clothLight);
  p.Poly({{24, 79}, {40, 79}, {32, 96}}, k.trim);
  p.Poly({{27, 79}, {37, 79}, {32, 90}}, 0xf8f4f0);
  // Neck.
  p.Poly({{28.5, 64}, {35.5, 64}, {35, 81}, {29, 81}}, pal::SkinShade);
  // Face.
  p.Ell(32, 50, 15, 16, pal::Skin);
  p.Poly({{18, 52}, {46, 52}, {38, 68}, {32, 71}, {26, 68}}, pal::Skin);
  p.Poly({{44, 50}, {47, 50}, {39, 68}, {36, 69}}, pal::SkinShade);
  // Fringe.
  p.Ell(32, 36, 19, 12, k.hair);
  for (int i = 0; i < 6; ++i) {
    double x = 16 + i * 6.4;
    p.Poly({{x - 4, 38}, {x + 4, 38}, {x + (i < 3 ? -1 : 1), 48 + (i % 2) * 3}}, k.hair);
  }
  p.Poly({{14, 40}, {19, 40}, {17, 66}, {13, 60}}, k.hair);
  p.Poly({{45, 40}, {50, 40}, {51, 60}, {47, 66}}, k.hair);
  p.Ell(25, 29, 8, 2.2, k.hairLight);
  p.Ell(40, 31, 4, 1.6, k.hairLight);
  // Eyes.
  for (int side = -1; side <= 1; side += 2) {
    double ex = 32 + side * 7.2, ey = 55;
    p.Ell(ex, ey, 4.3, 4.6, 0xf8f4f0);
    p.Ell(ex + side * 0.3, ey + 0.4, 3.1, 4.1, k.eye);
    p.Ell(ex + side * 0.3, ey + 1.6, 2.6, 2.6, Mix(k.eye, pal::White, 0.35));
    p.Ell(ex + side * 0.3, ey - 0.4, 1.5, 2.3, pal::Ink);
    p.Ell(ex - 1.4, ey - 1.6, 1.1, 1.1, pal::White);
    // lashes and brows as gentle arches, the outer end a little lower
    double o = side * 1.0;
    p.Line(ex - 5 * o - (side < 0 ? 0 : 0), ey - 3.2, ex, ey - 4.9, pal::Ink, 1.6);
    p.Line(ex, ey - 4.9, ex + 5 * o, ey - 3.6, pal::Ink, 1.6);
    p.Line(ex - 3.5 * o, ey - 10.5, ex + 0.5 * o, ey - 11.5, k.hairDark, 1.0);
    p.Line(ex + 0.5 * o, ey - 11.5, ex + 3.5 * o, ey - 10.8, k.hairDark, 1.0);
  }
  p.Ell(22, 62, 2.6, 1.1, 0xffa0a0);
  p.Ell(42, 62, 2.6, 1.1, 0xffa0a0);
  p.Line(30, 65, 31, 66, 0xc04050);
  p.Line(31, 66, 33, 66, 0xc04050);
  p.Line(33, 66, 34, 65, 0xc04050);
  p.Line(31.5, 60.5, 32.5, 60.5, pal::SkinShade);

  switch (k.wear) {
    case Headwear::Hat:
      p.Poly({{16, 26}, {48, 26}, {44, 8}, {36, -8}, {26, -2}, {30, 4}, {22, 12}}, k.cloth);
      p.Poly({{22, 24}, {28, 24}, {30, 6}, {24, 14}}, k.clothLight);
      p.Ell(32, 27, 31, 6, k.cloth);
      p.Ell(30, 26, 26, 3, k.clothLight);
      p.Poly({{17, 22}, {47, 22}, {46, 26}, {18, 26}}, k.trim);
      p.Ell(44, 22, 3, 3, 0xd8384a);
      break;
    case Headwear::Crystal:
      p.Poly({{40, 22}, {44, 10}, {48, 22}, {44, 28}}, 0x60e0f0);
      p.Poly({{42, 21}, {44, 13}, {46, 21}}, 0xc8fcff);
      p.Poly({{14, 30}, {18, 18}, {22, 30}, {18, 34}}, 0x60e0f0);
      break;
    case Headwear::Crown:
      p.Poly({{20, 24}, {20, 12}, {25, 18}, {32, 6}, {39, 18}, {44, 12}, {44, 24}}, k.trim);
      p.Ell(32, 18, 2, 2, 0xd8384a);
      for (int side = -1; side <= 1; side += 2)
        p.Poly({{32 + side * 16, 30}, {32 + side * 28, 6}, {32 + side * 22, 30}}, 0xb0b0c0);
      break;
    case Headwear::Leaves:
      for (int i = 0; i < 7; ++i) {
        double x = 12 + i * 6.6, y = 26 + std::abs(i - 3) * 2.0;
        p.Ell(x, y, 3.6, 2.2, i % 2 ? 0x3aa858 : 0x9ae07a);
      }
      p.Ell(32, 22, 2.2, 2.2, 0xff8ac8);
      break;
    case Headwear::Feathers:
      for (int i = 0; i < 3; ++i)
        p.Poly({{44, 30}, {52 + i * 3, 8 + i * 6}, {48 + i * 2, 32}}, i == 1 ? 0x6a6a80 : 0x101018);
      p.Ell(45, 31, 2, 2, 0xd8384a);
      break;
    case Headwear::None: break;
  }
}

// The star-owl up close: a round owl of teal feathers with ear tufts, a pale face
// disc around big eyes, a gold beak and a little gold star on its brow, the same
// bird as the companion in play (row 75), filling the frame from the tufts down.
void Owl(Pen& p, const Look& k) {
  // Wings folded at the sides, a darker teal, with feather tips.
  for (int side = -1; side <= 1; side += 2) {
    p.Ell(32 + side * 21, 90, 10, 30, k.hair);
    for (int i = 0; i < 4; ++i)
      p.Line(32 + side * (15 + i * 3.5), 100 + i * 5, 32 + side * (18 + i * 3.5), 116 + i * 2, k.hairDark, 1.2);
  }
  // Body and head, one round shape.
  p.Ell(32, 88, 22, 34, k.cloth);
  p.Ell(32, 50, 25, 23, k.cloth);
  // Ear tufts.
  p.Poly({{9, 40}, {10, 16}, {22, 32}}, k.cloth);
  p.Poly({{55, 40}, {54, 16}, {42, 32}}, k.cloth);
  p.Poly({{12, 34}, {12, 22}, {18, 31}}, k.clothLight);
  p.Poly({{52, 34}, {52, 22}, {46, 31}}, k.clothLight);
  // Belly with rows of small chevrons.
  p.Ell(32, 94, 15, 24, k.clothLight);
  for (int row = 0; row < 4; ++row)
    for (int col = -1; col <= 1; ++col) {
      const double x = 32 + col * 8 + (row % 2) * 4 - 2, y = 82 + row * 8;
      p.Line(x - 2.5, y, x, y + 2.5, k.hairLight, 1.0);
      p.Line(x, y + 2.5, x + 2.5, y, k.hairLight, 1.0);
    }
  // Face disc: two pale rounds around the eyes.
  for (int side = -1; side <= 1; side += 2) p.Ell(32 + side * 10, 52, 12, 12, k.clothLight);
  p.Line(32, 40, 32, 62, k.cloth, 1.5);
  // Eyes: white, a gold ring, a big pupil and a shine.
  for (int side = -1; side <= 1; side += 2) {
    const double ex = 32 + side * 10, ey = 52;
    p.Ell(ex, ey, 8.5, 8.5, pal::Ink);
    p.Ell(ex, ey, 7.5, 7.5, 0xf8f4f0);
    p.Ell(ex, ey + 0.5, 5.2, 5.2, k.eye);
    p.Ell(ex, ey + 0.5, 3.4, 3.4, pal::Ink);
    p.Ell(ex - 2, ey - 2, 1.4, 1.4, pal::White);
  }
  // Beak and the star on the brow.
  p.Poly({{28.5, 60}, {35.5, 60}, {32, 68}}, pal::Ink);
  p.Poly({{29.5, 60.5}, {34.5, 60.5}, {32, 66.5}}, k.eye);
  const double sx = 32, sy = 35;
  p.Poly({{sx, sy - 5},
          {sx + 1.5, sy - 1.5},
          {sx + 5, sy},
          {sx + 1.5, sy + 1.5},
          {sx, sy + 5},
          {sx - 1.5, sy + 1.5},
          {sx - 5, sy},
          {sx - 1.5, sy - 1.5}},
         k.eye);
  // Gold feet on the bottom edge.
  for (int side = -1; side <= 1; side += 2)
    for (int toe = -1; toe <= 1; ++toe) p.Line(32 + side * 8, 118, 32 + side * 8 + toe * 2.5, 124, k.eye, 1.6);
}

// The message window's portrait shape: a framed rectangle with cut corners.
bool InWindow(int x, int y) {
  if (x < 1 || y < 1 || x > 62 || y > 126) return false;
  int dx = std::min(x - 1, 62 - x), dy = std::min(y - 1, 126 - y);
  return dx + dy >= 3;
}

void Framed(Cell& c, const std::function<void(Pen&)>& draw, uint32_t bgTop, uint32_t bgBottom) {
  Pen p{c, 1.0, 0, 2};
  draw(p);
  c.Outline(pal::Ink);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 64; ++x) {
      if (!InWindow(x, y)) {
        c.Clear(x, y);
        continue;
      }
      int dx = std::min(x - 1, 62 - x), dy = std::min(y - 1, 126 - y);
      if (dx + dy <= 3 || dx == 0 || dy == 0) {
        c.Put(x, y, pal::Gold);  // the frame
        continue;
      }
      if (!c.Opaque(x, y)) {
        uint32_t bg = Mix(bgTop, bgBottom, y / 127.0);
        if (Noise01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 20) > 0.985) bg = Mix(bg, pal::White, 0.5);
        c.Put(x, y, bg);
      }
    }
}

void Target(Pen& p) {
  for (int r = 5; r >= 1; --r) p.Ell(32, 64, r * 5.0, r * 5.0, r % 2 ? 0xd8384a : 0xf8f4f0);
  p.Line(32, 30, 32, 98, pal::Ink);
  p.Line(0, 64, 64, 64, pal::Ink);
}

}  // namespace

void DrawPortraits(Sheet& sheet, const zk::SpriteTable& t) {
  for (int n = 1; n <= 8; ++n) {
    Cell c = PatternCell(sheet, t, 20, n);
    if (n <= 6) {
      const Look& k = kLooks[n - 1];
      Framed(
          c, [&](Pen& p) { k.owl ? Owl(p, k) : Figure(p, k); }, k.bgTop, k.bgBottom);
    } else if (n == 7) {
      Framed(
          c, [](Pen&) {}, 0x2a2a3a, 0x0c0c10);
    } else {
      Framed(
          c, [](Pen& p) { Target(p); }, 0x3a3a4a, 0x1a1a24);
    }
  }
  // Cut-ins of the three bosses: FENWI, MIRREL, BASKANE, enlarged, no background.
  const int who[3] = {5, 3, 4};
  for (int i = 0; i < 3; ++i) {
    Cell c = PatternCell(sheet, t, 50 + i, 1);
    Pen p{c, 2.0, 16, 16};
    Figure(p, kLooks[who[i] - 1]);
    c.Outline(pal::Ink);
    // Fade the bottom edge out in a dither so the picture does not end in a hard line.
    for (int y = 216; y < 240; ++y)
      for (int x = 0; x < 160; ++x)
        if (Noise01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 50) < (y - 216) / 24.0) c.Clear(x, y);
  }
}

// Row 19 lives on the mask sheet under portraits 1-4: solid and striped versions
// of the window shape. Portraits 5-8 get solid masks in their own cells for the
// vertical screen, which cuts each portrait's mask from its own cell.
void DrawPortraitMasks(Sheet& sheet, const zk::SpriteTable& t) {
  for (int m = 1; m <= 8; ++m) {
    Cell c = PatternCell(sheet, t, 20, m);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 64; ++x) {
        bool striped = m <= 4 && m % 2 == 0;
        bool opaque = InWindow(x, y) && !(striped && y % 2 == 1);
        sheet.mask.set(c.x0() + x, c.y0() + y, opaque ? 0 : 0xFFFFFF);
      }
  }
}

}  // namespace artgen
