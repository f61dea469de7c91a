// A 32-bit software picture with the raster operations the game draws with.
// Pixels are 0x00RRGGBB. Game colours are 24-bit blue-green-red values
// (0xFF0000 is blue); convert them with FromGameColor before drawing.
#pragma once

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace zk {

// Raster operations between a source picture and the destination.
enum class Rop {
  Copy,        // dst = src
  And,         // dst = dst & src
  Or,          // dst = dst | src
  Xor,         // dst = dst ^ src
  MergePaint,  // dst = dst | ~src
};

// Pen modes of the vector primitives (the numbers are the window's draw modes).
enum class PenMode : int { And = 9, Copy = 13, Or = 15 };

// Screen positions round to the nearest pixel, halves to even; absurd values are
// clamped so drawing never fails.
inline int ToPixel(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 1e6) return 1000000;
  if (v < -1e6) return -1000000;
  return static_cast<int>(std::nearbyint(v));
}

inline constexpr uint32_t FromGameColor(uint32_t bgr) {
  return ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}
inline constexpr uint32_t ToGameColor(uint32_t rgb) { return FromGameColor(rgb); }

class Surface {
 public:
  Surface() = default;
  Surface(int w, int h, uint32_t fill = 0) { Resize(w, h, fill); }

  // All or nothing: when the pixels cannot be had (std::bad_alloc) the picture keeps
  // its old size and pixels. A picture of the same size is refilled in place: every
  // stage load resizes the work picture, within the room it already has.
  void Resize(int w, int h, uint32_t fill = 0) { Reshape(w, h, true, fill); }
  // As Resize, but within the room the picture already has the pixels are left as
  // they happen to be, for a caller that writes every one of them next.
  void ResizeForOverwrite(int w, int h) { Reshape(w, h, false, 0); }
  int width() const { return w_; }

  int height() const { return h_; }
  bool empty() const { return px_.empty(); }
  uint32_t* data() { return px_.data(); }
  const uint32_t* data() const { return px_.data(); }
  uint32_t* row(int y) { return px_.data() + static_cast<std::size_t>(y) * w_; }
  const uint32_t* row(int y) const { return px_.data() + static_cast<std::size_t>(y) * w_; }
  uint32_t at(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  void set(int x, int y, uint32_t c) { px_[static_cast<std::size_t>(y) * w_ + x] = c & 0xFFFFFFu; }
  void Fill(uint32_t c) {
    if (!skipPixels_) std::fill(px_.begin(), px_.end(), c & 0xFFFFFFu);
  }
  bool operator==(const Surface& o) const { return w_ == o.w_ && h_ == o.h_ && px_ == o.px_; }

  // Headless fast runs: the raster operations below (blits, pens, fills, the
  // stretch) leave a picture with this set untouched and return at once, while
  // everything the drawing code decides or counts still happens. Its pixels then
  // mean nothing; the game never reads them back.
  void SetPixelWorkSkipped(bool skip) { skipPixels_ = skip; }
  bool pixelWorkSkipped() const { return skipPixels_; }

 private:
  void Reshape(int w, int h, bool fillIt, uint32_t fill) {
    const int nw = w < 0 ? 0 : w, nh = h < 0 ? 0 : h;
    const std::size_t n = static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh);
    if (n <= px_.capacity()) {
      px_.resize(n);  // within the capacity: cannot fail
      w_ = nw;
      h_ = nh;
      if (fillIt) Fill(fill);
      return;
    }
    std::vector<uint32_t> px(n, fill & 0xFFFFFFu);
    px_.swap(px);
    w_ = nw;
    h_ = nh;
  }

  int w_ = 0, h_ = 0;
  std::vector<uint32_t> px_;
  bool skipPixels_ = false;
};

// Copies a w x h rectangle from src (sx, sy) onto dst (dx, dy) with the raster
// operation. Parts outside either picture are skipped. src may be dst itself; the
// copy then behaves as if the source were read first.
void Blit(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop rop);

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
void RasterArc(Surface& s, double cx, double cy, double radius, double a1, double a2,
               double aspect, uint32_t rgb, PenMode mode, int width);

// dst (2w x 2h) = src scaled by two with nearest-neighbour sampling.
void Stretch2x(const Surface& src, Surface& dst);

}  // namespace zk
