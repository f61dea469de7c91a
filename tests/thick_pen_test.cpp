// Thick pens: lines, box outlines and arcs drawn with a wide round pen cover the
// same pixels as stamping a round dab at every pixel of the one-pixel path. The
// stamping version below is the reference: slow, but plainly right.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/raster.h"

namespace zk {
namespace {

// ---- the reference: one dab per path pixel ---------------------------------------

void RefDab(Surface& s, int x, int y, uint32_t rgb, PenMode mode, int width) {
  // A pen of width 1 or less is a single pixel.
  if (width <= 1) {
    PlotPixel(s, x, y, rgb, mode);
    return;
  }
  // These are the offsets of the pen's square around the path pixel. Width 2 gives 0..1, width 3
  // gives -1..1, and width 8 gives -3..4, so even widths reach one further right and down.
  const int lo = -(width - 1) / 2, hi = width / 2;
  // c is the middle of that square: 0 for width 3 and 0.5 for width 8.
  const double r = width / 2.0, c = (lo + hi) / 2.0;
  for (int oy = lo; oy <= hi; ++oy)
    for (int ox = lo; ox <= hi; ++ox) {
      const double ddx = ox - c, ddy = oy - c;
      // Width 2 keeps its whole 2 x 2 square. Wider pens drop the corners beyond r² + 0.25. For
      // width 3, corner (1, 1) has a distance² of 2, which is at most 2.5, so the full 3 x 3
      // stays. For width 8, corner (-3, -3) has 3.5² = 12.25 on each axis, which gives 24.5 and
      // exceeds 16.25, so it is dropped.
      if (width >= 3 && ddx * ddx + ddy * ddy > r * r + 0.25) continue;
      PlotPixel(s, x + ox, y + oy, rgb, mode);
    }
}

// A Bresenham walk with dy kept negative and err = dx + dy. It stamps one dab on each path pixel,
// both ends included.
void RefLine(Surface& s, int x1, int y1, int x2, int y2, uint32_t rgb, PenMode mode, int width) {
  long ax = x1, ay = y1, bx = x2, by = y2;
  const long dx = std::labs(bx - ax), dy = -std::labs(by - ay);
  const long sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  long err = dx + dy;
  for (;;) {
    RefDab(s, static_cast<int>(ax), static_cast<int>(ay), rgb, mode, width);
    // The break comes after the stamp, so a single-point line still gets its one dab.
    if (ax == bx && ay == by) break;
    const long e2 = 2 * err;
    // Both steps can fire in one pass; that is the diagonal move.
    if (e2 >= dy) {
      err += dy;
      ax += sx;
    }
    if (e2 <= dx) {
      err += dx;
      ay += sy;
    }
  }
}

// An aspect below 1 shrinks the y radius, and one above 1 shrinks the x radius. A radius of 28
// with aspect 0.4 gives ry = 11.2, and with aspect 2.5 gives rx = 11.2. An aspect of 1, or of 0 or
// less, keeps a circle.
void RefArc(Surface& s, double cx, double cy, double radius, double a1, double a2, double aspect, uint32_t rgb,
            PenMode mode, int width) {
  double rx = radius, ry = radius;
  if (aspect > 0 && aspect < 1)
    ry = radius * aspect;
  else if (aspect > 1)
    rx = radius / aspect;
  const double twoPi = 6.283185307179586;
  // Both angles are brought into [0, 2π). A sweep of zero or less gains 2π, so equal angles draw
  // the whole ring. An arc from 5.5 to 0.8 sweeps 0.8 - 5.5 + 2π ≈ 1.58.
  double start = std::fmod(a1, twoPi);
  if (start < 0) start += twoPi;
  double end = std::fmod(a2, twoPi);
  if (end < 0) end += twoPi;
  double sweep = end - start;
  if (sweep <= 0) sweep += twoPi;
  // About 1.5 samples per pixel of arc length, with at least 8. A whole circle of radius 15 takes
  // ceil(2π * 16 * 1.5) = 151 steps.
  const int steps = std::max(8, static_cast<int>(std::ceil(sweep * (std::max(rx, ry) + 1) * 1.5)));
  for (int k = 0; k <= steps; ++k) {
    const double a = start + sweep * k / steps;
    // y is subtracted because screen rows grow downward, so angles turn counter-clockwise on
    // screen.
    RefDab(s, static_cast<int>(std::nearbyint(cx + rx * std::cos(a))),
           static_cast<int>(std::nearbyint(cy - ry * std::sin(a))), rgb, mode, width);
  }
}

// A background where every pixel differs, so AND and OR show each pixel's history.
Surface Patterned(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.set(x, y, (x * 2654435761u + y * 40503u) & 0xFFFFFF);
  return s;
}

// Both surfaces are scanned in the same row-major order, and the sizes are assumed to be equal.
// The result is empty when nothing differs.
std::string FirstDifference(const Surface& a, const Surface& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.at(x, y) != b.at(x, y)) return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "";
}

constexpr PenMode kModes[] = {PenMode::Copy, PenMode::Or, PenMode::And};
// These widths reach each branch of RefDab: one pixel, the plain 2 x 2 square, and the rounded
// pen, up to one wider than most of the 64 x 48 picture.
constexpr int kWidths[] = {1, 2, 3, 8, 40};

struct LineCase {
  const char* what;
  int x1, y1, x2, y2;
};

// On a 64 x 48 picture: inside, crossing and leaving every edge, and lying beside it.
const LineCase kLines[] = {
    {"horizontal", 5, 20, 58, 20},
    {"vertical", 30, 3, 30, 44},
    {"diagonal", 4, 4, 44, 44},
    {"shallow", 2, 10, 60, 30},
    {"steep", 10, 2, 25, 46},
    {"single point", 32, 24, 32, 24},
    {"backwards", 60, 40, 3, 7},
    {"off the left edge", -30, 10, 20, 30},
    {"off the right edge", 40, 10, 100, 20},
    {"off the top edge", 20, -25, 35, 30},
    {"off the bottom edge", 10, 20, 15, 90},
    {"through the picture", -50, -40, 120, 100},
    {"beside the picture", -60, -10, -30, 60},
    {"along the top row", -5, 0, 70, 0},
};

// Each of the 14 lines is tried at all 5 widths and 3 modes, each on a fresh copy of the same
// patterned picture.
TEST(ThickPen, LinesCoverWhatStampedDabsCover) {
  for (const LineCase& c : kLines)
    for (int width : kWidths)
      for (PenMode mode : kModes) {
        SCOPED_TRACE(std::string(c.what) + ", width " + std::to_string(width) + ", mode " +
                     std::to_string(static_cast<int>(mode)));
        Surface want = Patterned(64, 48), got = want;
        RefLine(want, c.x1, c.y1, c.x2, c.y2, 0x3C5AF0, mode, width);
        RasterLine(got, c.x1, c.y1, c.x2, c.y2, 0x3C5AF0, mode, width);
        EXPECT_TRUE(got == want) << FirstDifference(got, want);
      }
}

// The corners may come in either order, so the reference sorts them first. Or is used because
// stamping a corner pixel twice with the same colour changes nothing, so overlapping sides cannot
// make a difference. The box {20, 20, 20, 30} has no width.
TEST(ThickPen, BoxOutlinesCoverTheirFourSides) {
  const int boxes[][4] = {{8, 6, 50, 40}, {50, 40, 8, 6}, {-10, -10, 70, 60}, {20, 20, 20, 30}};
  for (const auto& b : boxes)
    for (int width : kWidths) {
      SCOPED_TRACE("box " + std::to_string(b[0]) + "," + std::to_string(b[1]) + " width " + std::to_string(width));
      Surface want = Patterned(64, 48), got = want;
      const int x1 = std::min(b[0], b[2]), x2 = std::max(b[0], b[2]);
      const int y1 = std::min(b[1], b[3]), y2 = std::max(b[1], b[3]);
      if (width <= 1) {
        RasterRect(want, x1, y1, x2, y2, 0xFF00FF, PenMode::Or, 1);  // the one-pixel box has its own rule
      } else {
        RefLine(want, x1, y1, x2, y1, 0xFF00FF, PenMode::Or, width);
        RefLine(want, x2, y1, x2, y2, 0xFF00FF, PenMode::Or, width);
        RefLine(want, x2, y2, x1, y2, 0xFF00FF, PenMode::Or, width);
        RefLine(want, x1, y2, x1, y1, 0xFF00FF, PenMode::Or, width);
      }
      RasterRect(got, b[0], b[1], b[2], b[3], 0xFF00FF, PenMode::Or, width);
      EXPECT_TRUE(got == want) << FirstDifference(got, want);
    }
}

struct ArcCase {
  const char* what;
  double cx, cy, radius, a1, a2, aspect;
};

const ArcCase kArcs[] = {
    {"whole circle", 32, 24, 15, 0, 0, 1},
    {"ring with a hole", 32, 24, 20, 0, 0, 1},
    {"small circle, no hole", 32, 24, 3, 0, 0, 1},
    {"quarter arc", 30, 30, 18, 0, 1.5707963, 1},
    {"arc across angle zero", 30, 24, 14, 5.5, 0.8, 1},
    {"flat ellipse", 32, 24, 28, 0, 0, 0.4},
    {"tall ellipse", 32, 24, 28, 0, 0, 2.5},
    {"off the left edge", -5, 24, 20, 0, 0, 1},
    {"off the corner", 60, 45, 25, 0, 0, 1},
    {"larger than the picture", 32, 24, 45, 0, 0, 1},
    {"centre between pixels", 31.5, 23.5, 10.25, 1, 4, 1},
    // The same ring again elsewhere: its path comes from the kept shapes.
    {"a kept ring, moved", 17.75, 30.5, 10.25, 1, 4, 1},
};

// Each of the 12 arcs is tried at every width and mode. Equal a1 and a2 make the whole circles,
// through RefArc's sweep rule.
TEST(ThickPen, ArcsCoverWhatStampedDabsCover) {
  for (const ArcCase& c : kArcs)
    for (int width : kWidths)
      for (PenMode mode : kModes) {
        SCOPED_TRACE(std::string(c.what) + ", width " + std::to_string(width) + ", mode " +
                     std::to_string(static_cast<int>(mode)));
        Surface want = Patterned(64, 48), got = want;
        RefArc(want, c.cx, c.cy, c.radius, c.a1, c.a2, c.aspect, 0x80FF10, mode, width);
        RasterArc(got, c.cx, c.cy, c.radius, c.a1, c.a2, c.aspect, 0x80FF10, mode, width);
        EXPECT_TRUE(got == want) << FirstDifference(got, want);
      }
}

// Widths that no picture needs and coordinates far outside it finish quickly and
// draw only what reaches the picture.
TEST(ThickPen, AbsurdInputStaysCheapAndSafe) {
  Surface s(64, 48);
  // A width-3 dab is a full 3 x 3 square, so the line lights rows 23 to 25 across the whole
  // picture while row 21 stays black.
  RasterLine(s, -1000000, 24, 1000000, 24, 0xFFFFFF, PenMode::Copy, 3);
  EXPECT_EQ(s.at(0, 24), 0xFFFFFFu);
  EXPECT_EQ(s.at(63, 23), 0xFFFFFFu);
  EXPECT_EQ(s.at(10, 21), 0u);
  Surface big(64, 48);
  RasterLine(big, 32, 24, 33, 24, 0x00FF00, PenMode::Copy, 2000000000);
  EXPECT_EQ(big.at(0, 0), 0x00FF00u);                         // the pen covers the whole picture
  // Every pixel of a ring of radius 1e9 lies far outside the picture, so the colour-0 ring leaves
  // the pen's green everywhere.
  RasterArc(big, 32, 24, 1e9, 0, 0, 1, 0, PenMode::Copy, 5);  // beyond any picture: nothing
  EXPECT_EQ(big.at(0, 0), 0x00FF00u);
}

// A picture with its pixel work skipped is never written, whatever is drawn on it.
TEST(ThickPen, SkippedPicturesStayUntouched) {
  // Every drawing call below writes into s, or into s from another picture. Yet s must stay equal
  // to the copy taken before.
  Surface s(64, 48, 0x123456);
  s.SetPixelWorkSkipped(true);
  const Surface before = s;
  RasterLine(s, 0, 0, 63, 47, 0xFFFFFF, PenMode::Copy, 8);
  RasterLine(s, 0, 47, 63, 0, 0xFFFFFF, PenMode::Copy, 1);
  RasterRect(s, 2, 2, 40, 40, 0xFFFFFF, PenMode::Or, 3);
  RasterFillRect(s, 0, 0, 63, 47, 0, PenMode::Copy);
  RasterArc(s, 32, 24, 10, 0, 0, 1, 0, PenMode::Copy, 4);
  PlotPixel(s, 5, 5, 0, PenMode::Copy);
  Surface src(64, 48, 0xFFFFFF);
  Blit(s, 0, 0, 64, 48, src, 0, 0, Rop::Copy);
  Surface small(32, 24, 0xABCDEF);
  Stretch2x(small, s);
  EXPECT_TRUE(s == before);
}

}  // namespace
}  // namespace zk
