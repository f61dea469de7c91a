/*
 * Implements the picture operations declared in surface.h: clipped blits with raster operations,
 * Bresenham lines, rectangles, filled rectangles, elliptic arcs and the 2x stretch. Lines, thick
 * rectangles and arcs plot each point of their one-pixel path through Dab. Dab writes through
 * PlotPixel, which clips each pixel to the picture and applies the pen mode. Blit and
 * RasterFillRect clip whole rectangles first and then write rows directly.
 */
#include "render/surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zk {

namespace {

template <typename Op>
void BlitRows(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Op op) {
  for (int yy = 0; yy < h; ++yy) {
    uint32_t* d = dst.row(dy + yy) + dx;
    const uint32_t* s = src.row(sy + yy) + sx;
    // The mask keeps the top byte zero; MergePaint's ~s would otherwise set it.
    for (int xx = 0; xx < w; ++xx) d[xx] = op(d[xx], s[xx]) & 0xFFFFFFu;
  }
}

}  // namespace

void Blit(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop rop) {
  if (w <= 0 || h <= 0) return;
  // Clip against the source picture.
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  if (sx + w > src.width()) w = src.width() - sx;
  if (sy + h > src.height()) h = src.height() - sy;
  // Clip against the destination picture.
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  if (dx + w > dst.width()) w = dst.width() - dx;
  if (dy + h > dst.height()) h = dst.height() - dy;
  if (w <= 0 || h <= 0) return;

  // memmove handles overlap within a row. The row order handles vertical overlap: moving up (dy <=
  // sy) goes top-down, and moving down goes bottom-up.
  if (&dst == &src && rop == Rop::Copy) {
    // Copy onto itself (the screen shake): move rows in an order that reads every
    // source row before it is overwritten, without a temporary picture.
    if (dy <= sy) {
      for (int yy = 0; yy < h; ++yy)
        std::memmove(dst.row(dy + yy) + dx, src.row(sy + yy) + sx, sizeof(uint32_t) * w);
    } else {
      for (int yy = h - 1; yy >= 0; --yy)
        std::memmove(dst.row(dy + yy) + dx, src.row(sy + yy) + sx, sizeof(uint32_t) * w);
    }
    return;
  }
  if (&dst == &src) {
    // Other operations onto itself: read the source first.
    Surface tmp(w, h);
    // The temporary picture has the clipped size, so the second blit clips nothing further.
    Blit(tmp, 0, 0, w, h, src, sx, sy, Rop::Copy);
    Blit(dst, dx, dy, w, h, tmp, 0, 0, rop);
    return;
  }
  switch (rop) {
    case Rop::Copy: BlitRows(dst, dx, dy, w, h, src, sx, sy, [](uint32_t, uint32_t s) { return s; }); break;
    case Rop::And: BlitRows(dst, dx, dy, w, h, src, sx, sy, [](uint32_t d, uint32_t s) { return d & s; }); break;
    case Rop::Or: BlitRows(dst, dx, dy, w, h, src, sx, sy, [](uint32_t d, uint32_t s) { return d | s; }); break;
    case Rop::Xor: BlitRows(dst, dx, dy, w, h, src, sx, sy, [](uint32_t d, uint32_t s) { return d ^ s; }); break;
    case Rop::MergePaint:
      BlitRows(dst, dx, dy, w, h, src, sx, sy, [](uint32_t d, uint32_t s) { return d | ~s; });
      break;
  }
}

namespace {

// Plots one pen "dab" of the given width centred on (x, y).
void Dab(Surface& s, int x, int y, uint32_t rgb, PenMode mode, int width) {
  if (width <= 1) {
    PlotPixel(s, x, y, rgb, mode);
    return;
  }
  // Integer division: width 2 gives lo 0, hi 1, a plain 2x2 square. Width 4 gives lo -1, hi 2,
  // centre 0.5 and a limit of 4.25; the four corners (2.25 + 2.25 = 4.5) are dropped, leaving 12
  // pixels.
  int lo = -(width - 1) / 2;
  int hi = width / 2;
  double r = width / 2.0;
  double c = (lo + hi) / 2.0;
  for (int oy = lo; oy <= hi; ++oy)
    for (int ox = lo; ox <= hi; ++ox) {
      double ddx = ox - c, ddy = oy - c;
      if (width >= 3 && ddx * ddx + ddy * ddy > r * r + 0.25) continue;
      PlotPixel(s, x + ox, y + oy, rgb, mode);
    }
}

}  // namespace

void RasterLine(Surface& s, int x1, int y1, int x2, int y2, uint32_t rgb, PenMode mode, int width) {
  // Far-away end points are pulled in along the line so the loop stays short.
  long ax = x1, ay = y1, bx = x2, by = y2;
  long dx = std::labs(bx - ax), dy = -std::labs(by - ay);
  // Past 100000 pixels each end is clamped to ±20000 before stepping.
  if (dx > 100000 || -dy > 100000) {
    // Degenerate huge line: rasterise with clamped coordinates.
    auto clamp = [](long v) { return std::clamp(v, -20000L, 20000L); };
    ax = clamp(ax); ay = clamp(ay); bx = clamp(bx); by = clamp(by);
    dx = std::labs(bx - ax); dy = -std::labs(by - ay);
  }
  long sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  // Bresenham error term, with dy kept negative, so one step can advance x, y or both.
  long err = dx + dy;
  const int margin = width + 1;
  for (;;) {
    // A dab centred more than width + 1 outside the picture cannot reach it, so it is skipped
    // while the walk goes on.
    if (ax >= -margin && ay >= -margin && ax < s.width() + margin && ay < s.height() + margin)
      Dab(s, static_cast<int>(ax), static_cast<int>(ay), rgb, mode, width);
    if (ax == bx && ay == by) break;
    long e2 = 2 * err;
    if (e2 >= dy) { err += dy; ax += sx; }
    if (e2 <= dx) { err += dx; ay += sy; }
  }
}

void RasterFillRect(Surface& s, int x1, int y1, int x2, int y2, uint32_t rgb, PenMode mode) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Bounds are inclusive. A rectangle wholly outside leaves x1 > x2 or y1 > y2, and the loops do
  // nothing.
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, s.width() - 1);
  y2 = std::min(y2, s.height() - 1);
  for (int y = y1; y <= y2; ++y) {
    uint32_t* p = s.row(y);
    for (int x = x1; x <= x2; ++x) {
      switch (mode) {
        case PenMode::Copy: p[x] = rgb & 0xFFFFFFu; break;
        case PenMode::And: p[x] &= rgb; break;
        case PenMode::Or: p[x] = (p[x] | rgb) & 0xFFFFFFu; break;
      }
    }
  }
}

void RasterRect(Surface& s, int x1, int y1, int x2, int y2, uint32_t rgb, PenMode mode, int width) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (width <= 1) {
    // Each edge pixel exactly once, so the AND and OR pens give clean results.
    for (int x = x1; x <= x2; ++x) {
      PlotPixel(s, x, y1, rgb, mode);
      if (y2 != y1) PlotPixel(s, x, y2, rgb, mode);
    }
    for (int y = y1 + 1; y < y2; ++y) {
      PlotPixel(s, x1, y, rgb, mode);
      if (x2 != x1) PlotPixel(s, x2, y, rgb, mode);
    }
    return;
  }
  // Thick edges are four pen lines meeting at the corners.
  RasterLine(s, x1, y1, x2, y1, rgb, mode, width);
  RasterLine(s, x2, y1, x2, y2, rgb, mode, width);
  RasterLine(s, x2, y2, x1, y2, rgb, mode, width);
  RasterLine(s, x1, y2, x1, y1, rgb, mode, width);
}

void RasterArc(Surface& s, double cx, double cy, double radius, double a1, double a2, double aspect,
               uint32_t rgb, PenMode mode, int width) {
  // !(radius > 0) also rejects NaN.
  if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(cx) || !std::isfinite(cy)) return;
  if (radius > 100000) return;
  double rx = radius, ry = radius;
  // Aspect 0, negative, 1 or NaN leaves a circle.
  if (aspect > 0 && aspect < 1) ry = radius * aspect;
  else if (aspect > 1) rx = radius / aspect;
  const double twoPi = 6.283185307179586;
  double start = std::fmod(a1, twoPi);
  if (start < 0) start += twoPi;
  double end = std::fmod(a2, twoPi);
  if (end < 0) end += twoPi;
  double sweep = end - start;
  // Example: a1 = 3π/2, a2 = π/2 gives sweep π, running from the bottom through the right to the
  // top. Screen y grows downward, hence cy - ry·sin below.
  if (sweep <= 0) sweep += twoPi;  // equal angles: the whole ellipse
  double rmax = std::max(rx, ry);
  // Nothing to do when the ellipse lies beside the picture, or when its hole holds
  // the whole picture: tracing costs grow with the radius times the pen width.
  const double reach = rmax + width + 1;
  if (cx + reach < 0 || cy + reach < 0 || cx - reach >= s.width() || cy - reach >= s.height()) return;
  {
    // dx and dy reach the picture corner farthest from the centre. If the inner edge of the pen
    // stroke lies beyond that corner, the whole picture sits inside the hole.
    const double dx = std::max(std::fabs(cx), std::fabs(cx - s.width()));
    const double dy = std::max(std::fabs(cy), std::fabs(cy - s.height()));
    if (std::min(rx, ry) - width - 2 > std::sqrt(dx * dx + dy * dy)) return;
  }
  // About 1.5 samples per pixel of arc length: a full circle of radius 10 takes ceil(2π·11·1.5) =
  // 104 steps.
  int steps = std::max(8, static_cast<int>(std::ceil(sweep * (rmax + 1) * 1.5)));
  int lastX = INT32_MIN, lastY = INT32_MIN;
  for (int k = 0; k <= steps; ++k) {
    double a = start + sweep * k / steps;
    int px = static_cast<int>(std::nearbyint(cx + rx * std::cos(a)));
    int py = static_cast<int>(std::nearbyint(cy - ry * std::sin(a)));
    // Consecutive samples that round to the same pixel are dabbed once.
    if (px == lastX && py == lastY) continue;
    lastX = px;
    lastY = py;
    if (px < -width || py < -width || px >= s.width() + width || py >= s.height() + width) continue;
    Dab(s, px, py, rgb, mode, width);
  }
}

void Stretch2x(const Surface& src, Surface& dst) {
  // Resize refills the picture, and only runs when the size is wrong; otherwise every pixel is
  // overwritten below.
  if (dst.width() != src.width() * 2 || dst.height() != src.height() * 2)
    dst.Resize(src.width() * 2, src.height() * 2);
  for (int y = 0; y < src.height(); ++y) {
    const uint32_t* s = src.row(y);
    uint32_t* d0 = dst.row(2 * y);
    uint32_t* d1 = dst.row(2 * y + 1);
    for (int x = 0; x < src.width(); ++x) {
      d0[2 * x] = d0[2 * x + 1] = s[x];
    }
    // The odd row is a copy of the finished even row.
    std::copy(d0, d0 + dst.width(), d1);
  }
}

}  // namespace zk
