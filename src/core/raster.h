// The raster operations the game draws with, on the pictures of core/surface.h.
// Pixels are 0x00RRGGBB. Game colours are 24-bit blue-green-red values
// (0xFF0000 is blue); convert them with FromGameColor before drawing.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/numbers.h"
#include "core/surface.h"

namespace zk {

// Raster operations between a source picture and the destination.
enum class Rop {
  Copy,        // dst = src
  And,         // dst = dst & src
  Or,          // dst = dst | src
  Xor,         // dst = dst ^ src
  MergePaint,  // dst = dst | ~src
  Erase,       // dst = dst & ~src: what an Or and then an Xor of the same source leave
};

// Screen positions round to the nearest pixel, halves to even; absurd values are
// clamped so drawing never fails.
inline int ToPixel(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 1e6) return 1000000;
  if (v < -1e6) return -1000000;
  return static_cast<int>(RoundHalfEven(v));
}

inline constexpr uint32_t FromGameColor(uint32_t bgr) {
  return ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}
inline constexpr uint32_t ToGameColor(uint32_t rgb) { return FromGameColor(rgb); }

// Copies a w x h rectangle from src (sx, sy) onto dst (dx, dy) with the raster
// operation. Parts outside either picture are skipped. src may be dst itself; the
// copy then behaves as if the source were read first.
void Blit(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop rop);

// A sprite drawn through its mask: Blit of the mask with Rop::And (Rop::MergePaint
// when `flash`: the hit flash whitens the sprite's shape) and then Blit of the
// picture with Rop::Or, from the same rectangle of two sheets, in one pass over the
// destination. The pixels are those of the two blits.
void BlitSprite(Surface& dst, int dx, int dy, int w, int h, const Surface& mask, const Surface& picture, int sx, int sy,
                bool flash);

// Combines one pixel value into dst with a pen mode.
inline void PlotPixel(Surface& s, int x, int y, uint32_t rgb, PenMode mode) {
  if (s.pixelWorkSkipped()) return;
  if (x < 0 || y < 0 || x >= s.width() || y >= s.height()) return;
  uint32_t& p = s.data()[static_cast<std::size_t>(y) * s.width() + x];
  switch (mode) {
    case PenMode::Copy: p = rgb & 0xFFFFFFu; break;
    case PenMode::And: p &= rgb; break;
    case PenMode::Or: p = (p | rgb) & 0xFFFFFFu; break;
  }
}

// Vector primitives. Coordinates are integer pixels; both end points / corners are
// drawn. width is the pen width in pixels (1 = single pixels). A thick pen is round:
// it covers every pixel of a round dab centred on each pixel of the one-pixel path,
// and each covered pixel is written once.
void RasterLine(Surface& s, int x1, int y1, int x2, int y2, uint32_t rgb, PenMode mode, int width);
void RasterRect(Surface& s, int x1, int y1, int x2, int y2, uint32_t rgb, PenMode mode, int width);
void RasterFillRect(Surface& s, int x1, int y1, int x2, int y2, uint32_t rgb, PenMode mode);
// An elliptic arc centred at (cx, cy) from angle a1 to a2 (radians, counter-clockwise
// as seen on screen, 0 pointing right). Equal angles draw the whole ellipse. aspect is
// height / width: below 1 the radius is horizontal, above 1 vertical.
void RasterArc(Surface& s, double cx, double cy, double radius, double a1, double a2, double aspect, uint32_t rgb,
               PenMode mode, int width);

// Every pixel of the rectangle (corners included in the range) to a quarter of its
// brightness, (p >> 2) & 0x3F3F3F, but for the rectangle's four corner pixels, which
// round it off. Parts off the picture are skipped.
void RasterDarken(Surface& s, int x1, int y1, int x2, int y2);

// dst (2w x 2h) = src scaled by two with nearest-neighbour sampling.
void Stretch2x(const Surface& src, Surface& dst);

}  // namespace zk
