/*
 * Pixel-level drawing routines for sprite cells: bullets, twinkles, small winged figures and
 * explosion frames. Each takes a Cell and coordinates in cell pixels, paints with Put, Disc,
 * Ellipse, Poly and Rect, and leaves every pixel it does not touch as it was. Later shapes
 * overwrite earlier ones, so each routine draws from back to front. Outlines come from painting a
 * larger ink shape first and the colour inside it.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace artgen {

void AxisBullet(Cell& c, double cx, double cy, double angleDeg, double halfLen, double halfWid, uint32_t rim,
                uint32_t body, uint32_t core) {
  const double a = angleDeg * kPi / 180.0, ca = std::cos(a), sa = std::sin(a);
  for (int y = 0; y < c.h(); ++y)
    for (int x = 0; x < c.w(); ++x) {
      // Tests each pixel's centre. u is the distance along the bullet's axis and v the distance
      // across it, found by rotating by -angle.
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      double u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
      // Ellipse test with both half axes grown by grow. A negative grow shrinks the shape.
      auto in = [&](double grow) {
        double uu = u / (halfLen + grow), vv = v / (halfWid + grow);
        return uu * uu + vv * vv <= 1.0;
      };
      // Nested ellipses are tested from the inside out. With halfLen 6 and halfWid 2, the core has
      // half axes 4.9 by 0.9, the body 5.8 by 1.8, and the rim is roughly a one-pixel band out to
      // 6.9 by 2.9.
      if (in(-halfWid * 0.55))
        c.Put(x, y, core);
      else if (in(-0.2))
        c.Put(x, y, body);
      else if (in(0.9))
        c.Put(x, y, rim);
    }
}

void Twinkle(Cell& c, double cx, double cy, double r, uint32_t col, uint32_t centre) {
  // Draws a plus sign whose arms are r pixels long, with r truncated.
  for (int i = -static_cast<int>(r); i <= static_cast<int>(r); ++i) {
    c.Put(static_cast<int>(std::floor(cx)) + i, static_cast<int>(std::floor(cy)), col);
    c.Put(static_cast<int>(std::floor(cx)), static_cast<int>(std::floor(cy)) + i, col);
  }
  // From r 3 upward, four diagonal pixels fill the corners next to the centre.
  if (r >= 3) {
    c.Put(static_cast<int>(cx) - 1, static_cast<int>(cy) - 1, col);
    c.Put(static_cast<int>(cx) + 1, static_cast<int>(cy) - 1, col);
    c.Put(static_cast<int>(cx) - 1, static_cast<int>(cy) + 1, col);
    c.Put(static_cast<int>(cx) + 1, static_cast<int>(cy) + 1, col);
  }
  // The centre is painted last so it overrides the arm colour.
  c.Put(static_cast<int>(std::floor(cx)), static_cast<int>(std::floor(cy)), centre);
}

void RoundBullet(Cell& c, double cx, double cy, double r, uint32_t body, uint32_t core) {
  // An ink disc 0.9 wider than the body leaves an outline about one pixel wide.
  c.Disc(cx, cy, r + 0.9, pal::Ink);
  c.Disc(cx, cy, r, body);
  // The minimum radii keep a visible middle and core on tiny bullets. With r 2, the blend disc has
  // radius 1.1 and the core max(0.6, 0.7) = 0.7.
  c.Disc(cx, cy, std::max(0.9, r * 0.55), Mix(body, core, 0.6));
  c.Disc(cx, cy, std::max(0.6, r * 0.35), core);
}

void Girl(Cell& c, double cx, double top, double h, const GirlLook& k, double flap) {
  // With h 28, u is 1 and every offset below is in pixels. With h 42, each offset is half again as
  // large.
  const double u = h / 28.0;  // design units: the figure is 28 units tall
  // Wings behind everything.
  if (k.wings) {
    // flap widens the wings: span is 8u at flap 0 and 14u at flap 1.
    double span = (8 + 6 * flap) * u, wy = top + 14 * u;
    uint32_t edge = Mix(k.wing, pal::Ink, 0.45), light = Mix(k.wing, pal::White, 0.5);
    for (int side = -1; side <= 1; side += 2) {
      double wx = cx + side * (4 * u + span * 0.55);
      // Wing style 2 is four feathers that get shorter outward, 3 is a pointed wing, and any other
      // non-zero value is two rounded lobes with an outline.
      if (k.wings == 2) {
        for (int f = 0; f < 4; ++f) {
          double fx = cx + side * (4 * u + f * span * 0.28), fy = wy - 4 * u + f * 2.2 * u;
          c.Ellipse(fx, fy, 2.2 * u + 0.5, (7 - f) * u + 0.5, edge);
          c.Ellipse(fx, fy, 1.4 * u, (6 - f) * u, f % 2 ? k.wing : light);
        }
      } else if (k.wings == 3) {
        c.Poly({{cx + side * 3 * u, wy}, {wx + side * span * 0.5, wy - 9 * u}, {wx, wy + 4 * u}}, edge);
        c.Poly({{cx + side * 4 * u, wy}, {wx + side * span * 0.35, wy - 7 * u}, {wx - side * u, wy + 2.5 * u}}, k.wing);
        c.Line(cx + side * 4 * u, wy, wx + side * span * 0.3, wy - 6 * u, light);
      } else {
        c.Ellipse(wx, wy - 3 * u, span * 0.55 + 0.6, 5.5 * u + 0.6, edge);
        c.Ellipse(wx, wy - 3 * u, span * 0.55 - 0.3, 5.5 * u - 0.6, k.wing);
        c.Ellipse(wx - side * u, wy - 4 * u, span * 0.25, 2.5 * u, light);
        c.Ellipse(wx - side * u * 0.5, wy + 4 * u, span * 0.35 + 0.5, 3 * u + 0.5, edge);
        c.Ellipse(wx - side * u * 0.5, wy + 4 * u, span * 0.35 - 0.3, 3 * u - 0.5, k.wing);
      }
    }
  }
  // Dress: a bell from the shoulders down.
  double dy0 = top + 12 * u, dy1 = top + 26 * u;
  // The dress is an ink trapezoid with a slightly smaller coloured one inside it, which leaves the
  // outline.
  c.Poly({{cx - 3.5 * u, dy0}, {cx + 3.5 * u, dy0}, {cx + 8 * u, dy1}, {cx - 8 * u, dy1}}, pal::Ink);
  c.Poly({{cx - 2.6 * u, dy0 + 0.8}, {cx + 2.6 * u, dy0 + 0.8}, {cx + 7 * u, dy1 - 0.8}, {cx - 7 * u, dy1 - 0.8}},
         k.dress);
  c.Poly({{cx - 1.2 * u, dy0 + 0.8}, {cx + 0.4 * u, dy0 + 0.8}, {cx + 1.5 * u, dy1 - 1}, {cx - 3 * u, dy1 - 1}},
         k.dressLight);
  // A white hem band is drawn at least one pixel tall.
  c.Rect(static_cast<int>(cx - 7 * u), static_cast<int>(dy1 - 1.5 * u), static_cast<int>(14 * u),
         std::max(1, static_cast<int>(u)), pal::White);
  // Legs.
  c.Rect(static_cast<int>(cx - 2.5 * u), static_cast<int>(dy1), std::max(1, static_cast<int>(1.5 * u)),
         static_cast<int>(2 * u), pal::Ink);
  c.Rect(static_cast<int>(cx + 1 * u), static_cast<int>(dy1), std::max(1, static_cast<int>(1.5 * u)),
         static_cast<int>(2 * u), pal::Ink);
  // Arms.
  c.Disc(cx - 4.5 * u, top + 17 * u, 1.3 * u, pal::Skin);
  c.Disc(cx + 4.5 * u, top + 17 * u, 1.3 * u, pal::Skin);
  // Head with hair.
  double hx = cx, hy = top + 7 * u;
  c.Ellipse(hx, hy + 0.5 * u, 6.5 * u + 0.8, 6.5 * u + 0.8, pal::Ink);
  c.Ellipse(hx, hy + 0.5 * u, 6.5 * u, 6.5 * u, k.hair);
  c.Ellipse(hx, hy + 1.5 * u, 4.5 * u, 4.2 * u, pal::Skin);
  // Bangs.
  c.Ellipse(hx, hy - 2.5 * u, 5.5 * u, 2.5 * u, k.hair);
  c.Ellipse(hx - 2 * u, hy - 3.5 * u, 2 * u, 1.2 * u, k.hairLight);
  // Eyes.
  int ey = static_cast<int>(std::floor(hy + 1.2 * u));
  int ex1 = static_cast<int>(std::floor(hx - 2.2 * u)), ex2 = static_cast<int>(std::floor(hx + 1.6 * u));
  // Eye height is round(1.6u), so u 1 gives 2 rows: an ink lash row over one eye-colour row. From
  // u 1.4 upward the eyes are two pixels wide.
  int eh = std::max(1, static_cast<int>(std::round(1.6 * u)));
  for (int i = 0; i < eh; ++i) {
    c.Put(ex1, ey + i, i == 0 && eh > 1 ? pal::Ink : k.eye);
    c.Put(ex2, ey + i, i == 0 && eh > 1 ? pal::Ink : k.eye);
    if (u >= 1.4) c.Put(ex1 + 1, ey + i, i == 0 ? pal::Ink : k.eye), c.Put(ex2 + 1, ey + i, i == 0 ? pal::Ink : k.eye);
  }
  if (k.crown) {
    double cy = hy - 6 * u;
    c.Poly({{hx - 4 * u, cy + 2 * u},
            {hx - 4 * u, cy - 1.5 * u},
            {hx - 2 * u, cy + 0.5 * u},
            {hx, cy - 2.5 * u},
            {hx + 2 * u, cy + 0.5 * u},
            {hx + 4 * u, cy - 1.5 * u},
            {hx + 4 * u, cy + 2 * u}},
           pal::Gold);
    // A single red pixel marks the jewel at the crown's centre.
    c.Put(static_cast<int>(hx), static_cast<int>(cy), pal::Red);
  }
  if (k.horns) {
    for (int side = -1; side <= 1; side += 2)
      c.Poly({{hx + side * 3 * u, hy - 4 * u}, {hx + side * 8 * u, hy - 9 * u}, {hx + side * 5 * u, hy - 3 * u}},
             pal::GreyLight);
  }
}

void Blast(Cell& c, double cx, double cy, double maxR, double t, uint32_t hot, uint32_t warm, uint32_t cool,
           uint32_t seed) {
  // sqrt makes the radius jump early: 0.3 maxR at t 0, about 0.65 maxR at t 0.25, and maxR at t 1.
  double r = maxR * (0.3 + 0.7 * std::sqrt(t));
  for (int y = 0; y < c.h(); ++y)
    for (int x = 0; x < c.w(); ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      double ang = std::atan2(dy, dx);
      // Lobes of 5 and 9 waves, phased by seed, wobble the edge so each seed gives a different
      // outline.
      double wob = 1.0 + 0.18 * std::sin(ang * 5 + seed) + 0.1 * std::sin(ang * 9 + seed * 3);
      // d is the distance scaled so that 1 is the wobbly edge. Pixels beyond it are left
      // untouched.
      double d = std::hypot(dx, dy) / (r * wob);
      if (d > 1.0) continue;
      // Holes open from the middle as the blast thins out.
      double n = Noise01(static_cast<uint32_t>(x / 2), static_cast<uint32_t>(y / 2), seed);
      // Holes start once t passes 0.45. The threshold rises with t and is higher near the centre:
      // at t 1 and d 0 it is 1.254, at d 1 it is 0.7315.
      if (t > 0.45 && n < (t - 0.45) * 1.9 * (1.2 - d * 0.5)) continue;
      // Heat falls toward the edge and over time. At t 0, the centre has heat 1.2 and becomes
      // white, while d 0.5 has heat 0.6 and gets the hot colour.
      double heat = (1.0 - d) * (1.2 - t * 1.1);
      uint32_t col;
      if (heat > 0.7)
        col = pal::White;
      else if (heat > 0.45)
        col = hot;
      else if (heat > 0.2)
        col = warm;
      else
        col = cool;
      // The outer band past 0.86 of the radius is darkened toward ink to edge the blast.
      if (d > 0.86) col = Mix(col, pal::Ink, 0.55);
      c.Put(x, y, col);
    }
}

}  // namespace artgen
