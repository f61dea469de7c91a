#include "core/raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace zk {

namespace {

// The hot pixel loops get a second, AVX2 copy picked once at load time on machines
// that have it. They are integer loops: the pixels are the same either way.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__EMSCRIPTEN__)
#define ZK_WIDE_PIXELS __attribute__((target_clones("avx2", "default")))
#else
#define ZK_WIDE_PIXELS
#endif

// One row of a blit between two different pictures. Restricted pointers, so the
// loop is widened without a run-time overlap check.
template <typename Op>
inline void BlitRow(uint32_t* __restrict d, const uint32_t* __restrict s, int w, Op op) {
  for (int xx = 0; xx < w; ++xx) d[xx] = op(d[xx], s[xx]) & 0xFFFFFFu;
}

ZK_WIDE_PIXELS void BlitRows(uint32_t* d, std::ptrdiff_t dstride, const uint32_t* s, std::ptrdiff_t sstride, int w,
                             int h, Rop rop) {
  for (int yy = 0; yy < h; ++yy, d += dstride, s += sstride) {
    switch (rop) {
      case Rop::Copy: BlitRow(d, s, w, [](uint32_t, uint32_t v) { return v; }); break;
      case Rop::And: BlitRow(d, s, w, [](uint32_t u, uint32_t v) { return u & v; }); break;
      case Rop::Or: BlitRow(d, s, w, [](uint32_t u, uint32_t v) { return u | v; }); break;
      case Rop::Xor: BlitRow(d, s, w, [](uint32_t u, uint32_t v) { return u ^ v; }); break;
      case Rop::MergePaint: BlitRow(d, s, w, [](uint32_t u, uint32_t v) { return u | ~v; }); break;
      case Rop::Erase: BlitRow(d, s, w, [](uint32_t u, uint32_t v) { return u & ~v; }); break;
    }
  }
}

}  // namespace

void Blit(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop rop) {
  if (w <= 0 || h <= 0 || dst.pixelWorkSkipped()) return;
  // Clip against the source picture.
  if (sx < 0) {
    dx -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    dy -= sy;
    h += sy;
    sy = 0;
  }
  if (sx + w > src.width()) w = src.width() - sx;
  if (sy + h > src.height()) h = src.height() - sy;
  // Clip against the destination picture.
  if (dx < 0) {
    sx -= dx;
    w += dx;
    dx = 0;
  }
  if (dy < 0) {
    sy -= dy;
    h += dy;
    dy = 0;
  }
  if (dx + w > dst.width()) w = dst.width() - dx;
  if (dy + h > dst.height()) h = dst.height() - dy;
  if (w <= 0 || h <= 0) return;

  if (&dst == &src && rop == Rop::Copy) {
    // Copy onto itself (the screen shake): move rows in an order that reads every
    // source row before it is overwritten, without a temporary picture.
    if (dy <= sy) {
      for (int yy = 0; yy < h; ++yy) std::memmove(dst.row(dy + yy) + dx, src.row(sy + yy) + sx, sizeof(uint32_t) * w);
    } else {
      for (int yy = h - 1; yy >= 0; --yy)
        std::memmove(dst.row(dy + yy) + dx, src.row(sy + yy) + sx, sizeof(uint32_t) * w);
    }
    return;
  }
  if (&dst == &src) {
    // Other operations onto itself: read the source first.
    Surface tmp(w, h);
    Blit(tmp, 0, 0, w, h, src, sx, sy, Rop::Copy);
    Blit(dst, dx, dy, w, h, tmp, 0, 0, rop);
    return;
  }
  BlitRows(dst.row(dy) + dx, dst.width(), src.row(sy) + sx, src.width(), w, h, rop);
}

namespace {

// One row of a sprite. Plain restricted pointers and one expression, so the
// compiler widens the loop.
template <bool kFlash>
inline void SpriteRow(uint32_t* __restrict d, const uint32_t* __restrict m, const uint32_t* __restrict c, int w) {
  for (int x = 0; x < w; ++x) {
    const uint32_t under = kFlash ? (d[x] | ~m[x]) : (d[x] & m[x]);
    d[x] = (under | c[x]) & 0xFFFFFFu;
  }
}

ZK_WIDE_PIXELS void SpriteRows(uint32_t* d, std::ptrdiff_t dstride, const uint32_t* m, const uint32_t* c,
                               std::ptrdiff_t sstride, int w, int h, bool flash) {
  for (int yy = 0; yy < h; ++yy, d += dstride, m += sstride, c += sstride) {
    if (flash)
      SpriteRow<true>(d, m, c, w);
    else
      SpriteRow<false>(d, m, c, w);
  }
}

}  // namespace

void BlitSprite(Surface& dst, int dx, int dy, int w, int h, const Surface& mask, const Surface& picture, int sx, int sy,
                bool flash) {
  const bool sameSheets = mask.width() == picture.width() && mask.height() == picture.height();
  if (!sameSheets || &dst == &mask || &dst == &picture) {
    // The rectangle clips differently against the two sheets, or the destination
    // is a sheet: the two blits themselves.
    Blit(dst, dx, dy, w, h, mask, sx, sy, flash ? Rop::MergePaint : Rop::And);
    Blit(dst, dx, dy, w, h, picture, sx, sy, Rop::Or);
    return;
  }
  if (w <= 0 || h <= 0 || dst.pixelWorkSkipped()) return;
  // Clipped as Blit clips, against the sheets (both alike) and the destination.
  if (sx < 0) {
    dx -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    dy -= sy;
    h += sy;
    sy = 0;
  }
  if (sx + w > mask.width()) w = mask.width() - sx;
  if (sy + h > mask.height()) h = mask.height() - sy;
  if (dx < 0) {
    sx -= dx;
    w += dx;
    dx = 0;
  }
  if (dy < 0) {
    sy -= dy;
    h += dy;
    dy = 0;
  }
  if (dx + w > dst.width()) w = dst.width() - dx;
  if (dy + h > dst.height()) h = dst.height() - dy;
  if (w <= 0 || h <= 0) return;
  uint32_t* d = dst.row(dy) + dx;
  const uint32_t* m = mask.row(sy) + sx;
  const uint32_t* c = picture.row(sy) + sx;
  SpriteRows(d, dst.width(), m, c, mask.width(), w, h, flash);
}

namespace {

// The round pen: the pixel offsets one dab of a pen `width` pixels wide covers, one
// horizontal span per row. Thick lines and arcs cover the union of dabs centred on
// their single-pixel path.
struct PenProfile {
  int width = 0;
  int lo = 0, hi = 0;            // row (and column) offsets of the dab's box
  std::vector<int> left, right;  // per row lo..hi: the span's first and last column offset
};

const PenProfile& ProfileFor(int width) {
  // A frame draws with a handful of pen widths (rings grow theirs frame by frame):
  // keep the last few profiles.
  static thread_local PenProfile cache[8];
  static thread_local int next = 0;
  for (const PenProfile& p : cache)
    if (p.width == width) return p;
  PenProfile& p = cache[next];
  next = (next + 1) % 8;
  p.width = width;
  p.lo = -(width - 1) / 2;
  p.hi = width / 2;
  const double r = width / 2.0;
  const double c = (p.lo + p.hi) / 2.0;
  p.left.assign(static_cast<std::size_t>(p.hi - p.lo + 1), 0);
  p.right.assign(p.left.size(), 0);
  for (int oy = p.lo; oy <= p.hi; ++oy) {
    int first = p.lo, last = p.hi;
    if (width >= 3) {
      // The row's pixels are those with (ox - c)^2 + ddy^2 <= r^2 + 0.25: start from
      // the square root's estimate and settle the ends with that exact test.
      const double ddy = oy - c;
      auto inside = [&](int ox) { return (ox - c) * (ox - c) + ddy * ddy <= r * r + 0.25; };
      const double rem = r * r + 0.25 - ddy * ddy;
      const double half = rem > 0 ? std::sqrt(rem) : 0;
      first = std::clamp(static_cast<int>(std::ceil(c - half)), p.lo, p.hi);
      last = std::clamp(static_cast<int>(std::floor(c + half)), p.lo, p.hi);
      while (first > p.lo && inside(first - 1)) --first;
      while (first <= p.hi && !inside(first)) ++first;
      while (last < p.hi && inside(last + 1)) ++last;
      while (last >= p.lo && !inside(last)) --last;
    }
    p.left[static_cast<std::size_t>(oy - p.lo)] = first;
    p.right[static_cast<std::size_t>(oy - p.lo)] = last;
  }
  return p;
}

// Gathers the region a thick pen covers as spans per picture row and writes every
// covered pixel once.
//
// Dabs arrive as chains of centres that step at most one pixel in each direction.
// While a chain runs only down (or only up) the screen, the dabs it puts on any one
// row form a single unbroken span (neighbouring centres are at most one column apart
// and every dab row holds at least one pixel), so a chain only needs each row's
// leftmost and rightmost column. A chain ends where it turns back vertically or
// jumps; its rows then go into small per-row span lists, merged as they arrive.
class PenCoverage {
 public:
  PenCoverage(Surface& s, int width, uint32_t rgb, PenMode mode)
      : s_(s), pen_(ProfileFor(width)), h_(s.height()), rgb_(rgb), mode_(mode) {
    Scratch& k = scratch();
    if (static_cast<int>(k.chainMin.size()) < h_) {
      k.chainMin.assign(static_cast<std::size_t>(h_), INT32_MAX);
      k.chainMax.assign(static_cast<std::size_t>(h_), INT32_MIN);
      k.spans.assign(static_cast<std::size_t>(h_), RowSpans{});
    }
  }

  void AddDab(int x, int y) {
    if (haveLast_) {
      const int dx = x - lastX_, dy = y - lastY_;
      const int dir = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
      if (dx > 1 || dx < -1 || dy > 1 || dy < -1 || (dir != 0 && chainDir_ != 0 && dir != chainDir_)) {
        EndChain();
      } else if (dir != 0) {
        chainDir_ = dir;
      }
    }
    haveLast_ = true;
    lastX_ = x;
    lastY_ = y;
    // Dabs side by side on one row (a flat stretch of the path) are gathered into a
    // run first: the run costs one pass over the pen's rows, not one per dab.
    if (haveRun_ && y == runY_) {
      runX0_ = std::min(runX0_, x);
      runX1_ = std::max(runX1_, x);
      return;
    }
    FlushRun();
    haveRun_ = true;
    runY_ = y;
    runX0_ = runX1_ = x;
  }

  // The next dab does not continue the current chain.
  void Break() { EndChain(); }

  // Writes the covered pixels and forgets them.
  void Paint() {
    EndChain();
    Scratch& k = scratch();
    const int w = s_.width();
    for (int y = top_; y <= bottom_; ++y) {
      RowSpans& r = k.spans[static_cast<std::size_t>(y)];
      for (int i = 0; i < r.count; ++i) {
        const int a = std::max(r.first[i], 0), b = std::min(r.last[i], w - 1);
        if (a <= b) WriteSpan(s_.row(y), a, b, rgb_, mode_);
      }
      r.count = 0;
    }
    top_ = INT32_MAX;
    bottom_ = INT32_MIN;
  }

 private:
  // Puts the pending run's dabs into the chain's row extents.
  void FlushRun() {
    if (!haveRun_) return;
    haveRun_ = false;
    const int y = runY_;
    const int oyFirst = std::max(pen_.lo, -y);
    const int oyLast = std::min(pen_.hi, h_ - 1 - y);
    if (oyFirst > oyLast) return;
    Scratch& k = scratch();
    // Plain arrays and locals, so the compiler can widen this loop: it runs once
    // per dab over every row of the pen, the bulk of a wide line's cost.
    const int n = oyLast - oyFirst + 1;
    const int x0 = runX0_, x1 = runX1_;
    int* __restrict mn = k.chainMin.data() + (y + oyFirst);
    int* __restrict mx = k.chainMax.data() + (y + oyFirst);
    const int* __restrict l = pen_.left.data() + (oyFirst - pen_.lo);
    const int* __restrict r = pen_.right.data() + (oyFirst - pen_.lo);
    for (int j = 0; j < n; ++j) {
      const int a = x0 + l[j], b = x1 + r[j];
      mn[j] = a < mn[j] ? a : mn[j];
      mx[j] = b > mx[j] ? b : mx[j];
    }
    top_ = std::min(top_, y + oyFirst);
    bottom_ = std::max(bottom_, y + oyLast);
    chainTop_ = std::min(chainTop_, y + oyFirst);
    chainBottom_ = std::max(chainBottom_, y + oyLast);
  }

  static constexpr int kMaxSpans = 8;
  struct RowSpans {
    int count = 0;
    int first[kMaxSpans], last[kMaxSpans];  // sorted, neither overlapping nor touching
  };
  struct Scratch {
    std::vector<int> chainMin, chainMax;
    std::vector<RowSpans> spans;
  };
  // Kept between calls so drawing allocates nothing frame by frame.
  static Scratch& scratch() {
    static thread_local Scratch k;
    return k;
  }

  static void WriteSpan(uint32_t* row, int a, int b, uint32_t rgb, PenMode mode) {
    switch (mode) {
      case PenMode::Copy: std::fill(row + a, row + b + 1, rgb & 0xFFFFFFu); break;
      case PenMode::And:
        for (int x = a; x <= b; ++x) row[x] &= rgb;
        break;
      case PenMode::Or:
        for (int x = a; x <= b; ++x) row[x] = (row[x] | rgb) & 0xFFFFFFu;
        break;
    }
  }

  void EndChain() {
    FlushRun();
    haveLast_ = false;
    chainDir_ = 0;
    if (chainTop_ > chainBottom_) return;
    Scratch& k = scratch();
    for (int y = chainTop_; y <= chainBottom_; ++y) {
      const std::size_t row = static_cast<std::size_t>(y);
      if (k.chainMin[row] <= k.chainMax[row]) AddSpan(y, k.chainMin[row], k.chainMax[row]);
      k.chainMin[row] = INT32_MAX;
      k.chainMax[row] = INT32_MIN;
    }
    chainTop_ = INT32_MAX;
    chainBottom_ = INT32_MIN;
  }

  // Merges [a, b] into row y's list.
  void AddSpan(int y, int a, int b) {
    RowSpans& r = scratch().spans[static_cast<std::size_t>(y)];
    int n = 0;
    int first[kMaxSpans + 1], last[kMaxSpans + 1];
    bool placed = false;
    for (int i = 0; i < r.count; ++i) {
      if (r.last[i] + 1 < a) {
        first[n] = r.first[i], last[n] = r.last[i], ++n;
      } else if (b + 1 < r.first[i]) {
        if (!placed) first[n] = a, last[n] = b, ++n, placed = true;
        first[n] = r.first[i], last[n] = r.last[i], ++n;
      } else {
        a = std::min(a, r.first[i]);
        b = std::max(b, r.last[i]);
      }
    }
    if (!placed) first[n] = a, last[n] = b, ++n;
    if (n > kMaxSpans) {
      // More separate pieces on one row than a line, box or arc makes: write the
      // row now (copy, AND and OR pens give the same picture written twice).
      for (int i = 0; i < n; ++i) {
        const int x0 = std::max(first[i], 0), x1 = std::min(last[i], s_.width() - 1);
        if (x0 <= x1) WriteSpan(s_.row(y), x0, x1, rgb_, mode_);
      }
      r.count = 0;
      return;
    }
    r.count = n;
    std::copy(first, first + n, r.first);
    std::copy(last, last + n, r.last);
  }

  Surface& s_;
  const PenProfile& pen_;
  int h_;
  uint32_t rgb_;
  PenMode mode_;
  bool haveLast_ = false;
  bool haveRun_ = false;
  int runY_ = 0, runX0_ = 0, runX1_ = 0;
  int lastX_ = 0, lastY_ = 0, chainDir_ = 0;
  int chainTop_ = INT32_MAX, chainBottom_ = INT32_MIN;
  int top_ = INT32_MAX, bottom_ = INT32_MIN;
};

// Walks the one-pixel path from (x1, y1) to (x2, y2) and calls visit(x, y, near)
// for each of its pixels; near says whether a pen `width` wide centred there can
// reach the picture.
template <typename Visit>
void TraceLine(const Surface& s, int x1, int y1, int x2, int y2, int width, Visit visit) {
  long ax = x1, ay = y1, bx = x2, by = y2;
  long dx = std::labs(bx - ax), dy = -std::labs(by - ay);
  if (dx > 100000 || -dy > 100000) {
    // Degenerate huge line: rasterise with clamped coordinates.
    auto clamp = [](long v) { return std::clamp(v, -20000L, 20000L); };
    ax = clamp(ax);
    ay = clamp(ay);
    bx = clamp(bx);
    by = clamp(by);
    dx = std::labs(bx - ax);
    dy = -std::labs(by - ay);
  }
  long sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  long err = dx + dy;
  const int margin = width + 1;
  for (;;) {
    const bool near = ax >= -margin && ay >= -margin && ax < s.width() + margin && ay < s.height() + margin;
    visit(static_cast<int>(ax), static_cast<int>(ay), near);
    if (ax == bx && ay == by) break;
    long e2 = 2 * err;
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

void CoverLine(PenCoverage& cover, const Surface& s, int x1, int y1, int x2, int y2, int width) {
  TraceLine(s, x1, y1, x2, y2, width, [&](int x, int y, bool near) {
    if (near)
      cover.AddDab(x, y);
    else
      cover.Break();
  });
  cover.Break();
}

// Pens wider than this cover any picture the game draws on from anywhere they can
// reach it; wider ones are drawn this wide, so absurd widths cannot exhaust memory.
constexpr int kWidestPen = 4096;

}  // namespace

void RasterLine(Surface& s, int x1, int y1, int x2, int y2, uint32_t rgb, PenMode mode, int width) {
  if (s.pixelWorkSkipped()) return;
  if (width <= 1) {
    // Every path pixel is a different pixel: plot them as they come.
    TraceLine(s, x1, y1, x2, y2, 1, [&](int x, int y, bool) { PlotPixel(s, x, y, rgb, mode); });
    return;
  }
  width = std::min(width, kWidestPen);
  PenCoverage cover(s, width, rgb, mode);
  CoverLine(cover, s, x1, y1, x2, y2, width);
  cover.Paint();
}

void RasterFillRect(Surface& s, int x1, int y1, int x2, int y2, uint32_t rgb, PenMode mode) {
  if (s.pixelWorkSkipped()) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, s.width() - 1);
  y2 = std::min(y2, s.height() - 1);
  if (x1 > x2) return;
  // The pen mode chosen once per row, so each row is one plain loop.
  for (int y = y1; y <= y2; ++y) {
    uint32_t* p = s.row(y);
    switch (mode) {
      case PenMode::Copy: std::fill(p + x1, p + x2 + 1, rgb & 0xFFFFFFu); break;
      case PenMode::And:
        for (int x = x1; x <= x2; ++x) p[x] &= rgb;
        break;
      case PenMode::Or:
        for (int x = x1; x <= x2; ++x) p[x] = (p[x] | rgb) & 0xFFFFFFu;
        break;
    }
  }
}

void RasterRect(Surface& s, int x1, int y1, int x2, int y2, uint32_t rgb, PenMode mode, int width) {
  if (s.pixelWorkSkipped()) return;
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
  // The four sides as one covered region, so the corners are written once too.
  width = std::min(width, kWidestPen);
  PenCoverage cover(s, width, rgb, mode);
  CoverLine(cover, s, x1, y1, x2, y1, width);
  CoverLine(cover, s, x2, y1, x2, y2, width);
  CoverLine(cover, s, x2, y2, x1, y2, width);
  CoverLine(cover, s, x1, y2, x1, y1, width);
  cover.Paint();
}

namespace {

// Step k of an arc's path, as offsets from its centre (y upward).
inline void ArcStep(double rx, double ry, double start, double sweep, int steps, int k, double& ox, double& oy) {
  const double a = start + sweep * k / steps;
  ox = rx * std::cos(a);
  oy = ry * std::sin(a);
}

// An arc's path around its centre. A frame draws many arcs of one shape (the
// rings of a flight of one enemy kind, which differ only in their centres), and
// the sines and cosines are most of an arc's cost: the last few shapes are kept.
// Adding a centre to the kept offsets gives the very points computed afresh.
// The room is taken once, at the first arc: a steady frame allocates nothing.
struct ArcPath {
  static constexpr int kLongestKept = 1024;  // rings up to about 100 pixels across
  static constexpr int kKept = 16;
  double rx = 0, ry = 0, start = 0, sweep = 0;
  int steps = -1;
  std::array<double, kLongestKept + 1> dx, dy;
};

const ArcPath& ArcPathFor(double rx, double ry, double start, double sweep, int steps) {
  static thread_local std::vector<ArcPath> cache;
  static thread_local int next = 0;
  if (cache.empty()) cache.resize(ArcPath::kKept);
  for (const ArcPath& p : cache)
    if (p.steps == steps && p.rx == rx && p.ry == ry && p.start == start && p.sweep == sweep) return p;
  ArcPath& p = cache[static_cast<std::size_t>(next)];
  next = (next + 1) % ArcPath::kKept;
  p.rx = rx;
  p.ry = ry;
  p.start = start;
  p.sweep = sweep;
  p.steps = steps;
  for (int k = 0; k <= steps; ++k)
    ArcStep(rx, ry, start, sweep, steps, k, p.dx[static_cast<std::size_t>(k)], p.dy[static_cast<std::size_t>(k)]);
  return p;
}

}  // namespace

void RasterArc(Surface& s, double cx, double cy, double radius, double a1, double a2, double aspect, uint32_t rgb,
               PenMode mode, int width) {
  if (s.pixelWorkSkipped()) return;
  width = std::clamp(width, 1, kWidestPen);
  if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(cx) || !std::isfinite(cy)) return;
  if (radius > 100000) return;
  double rx = radius, ry = radius;
  if (aspect > 0 && aspect < 1)
    ry = radius * aspect;
  else if (aspect > 1)
    rx = radius / aspect;
  const double twoPi = 6.283185307179586;
  double start = std::fmod(a1, twoPi);
  if (start < 0) start += twoPi;
  double end = std::fmod(a2, twoPi);
  if (end < 0) end += twoPi;
  double sweep = end - start;
  if (sweep <= 0) sweep += twoPi;  // equal angles: the whole ellipse
  double rmax = std::max(rx, ry);
  // Nothing to do when the ellipse lies beside the picture, or when its hole holds
  // the whole picture: tracing costs grow with the radius times the pen width.
  const double reach = rmax + width + 1;
  if (cx + reach < 0 || cy + reach < 0 || cx - reach >= s.width() || cy - reach >= s.height()) return;
  {
    const double dx = std::max(std::fabs(cx), std::fabs(cx - s.width()));
    const double dy = std::max(std::fabs(cy), std::fabs(cy - s.height()));
    if (std::min(rx, ry) - width - 2 > std::sqrt(dx * dx + dy * dy)) return;
  }
  // Steps of under two thirds of a pixel, so the path's pixels touch.
  int steps = std::max(8, static_cast<int>(std::ceil(sweep * (rmax + 1) * 1.5)));
  const ArcPath* path = steps <= ArcPath::kLongestKept ? &ArcPathFor(rx, ry, start, sweep, steps) : nullptr;
  int lastX = INT32_MIN, lastY = INT32_MIN;
  std::optional<PenCoverage> cover;
  if (width > 1) cover.emplace(s, width, rgb, mode);
  // A long arc not kept (an explosion's flash hundreds of pixels across) mostly
  // runs off the picture, and its sines and cosines were most of a frame. A
  // rotation carried from step to step tells, to far better than a pixel, which
  // steps lie well outside; only the others are computed exactly. A step skipped
  // so does what an outside step does: it breaks the pen's chain, and the next
  // step is never taken for a repeat of it.
  double turnCos = 1, turnSin = 0, roughCos = 1, roughSin = 0;
  if (!path) {
    turnCos = std::cos(sweep / steps);
    turnSin = std::sin(sweep / steps);
    roughCos = std::cos(start);
    roughSin = std::sin(start);
  }
  const double margin = width + 2;
  for (int k = 0; k <= steps; ++k) {
    double ox, oy;
    if (path) {
      ox = path->dx[static_cast<std::size_t>(k)];
      oy = path->dy[static_cast<std::size_t>(k)];
    } else {
      const double ax = cx + rx * roughCos, ay = cy - ry * roughSin;
      const double c = roughCos * turnCos - roughSin * turnSin;
      roughSin = roughSin * turnCos + roughCos * turnSin;
      roughCos = c;
      if (ax < -margin || ay < -margin || ax >= s.width() + margin || ay >= s.height() + margin) {
        lastX = lastY = INT32_MIN;
        if (cover) cover->Break();
        continue;
      }
      ArcStep(rx, ry, start, sweep, steps, k, ox, oy);
    }
    int px = static_cast<int>(RoundHalfEven(cx + ox));
    int py = static_cast<int>(RoundHalfEven(cy - oy));
    if (px == lastX && py == lastY) continue;
    lastX = px;
    lastY = py;
    if (px < -width || py < -width || px >= s.width() + width || py >= s.height() + width) {
      if (cover) cover->Break();
      continue;
    }
    if (cover)
      cover->AddDab(px, py);
    else
      PlotPixel(s, px, py, rgb, mode);
  }
  if (cover) cover->Paint();
}

namespace {

ZK_WIDE_PIXELS void DarkenRow(uint32_t* __restrict row, int a, int b) {
  for (int x = a; x <= b; ++x) row[x] = (row[x] >> 2) & 0x3F3F3Fu;
}

}  // namespace

void RasterDarken(Surface& s, int x1, int y1, int x2, int y2) {
  if (s.pixelWorkSkipped()) return;
  const int left = std::max(0, x1), right = std::min(s.width() - 1, x2);
  const int top = std::max(0, y1), bottom = std::min(s.height() - 1, y2);
  for (int y = top; y <= bottom; ++y) {
    const bool cornerRow = y == y1 || y == y2;
    const int a = cornerRow && left == x1 ? left + 1 : left;
    const int b = cornerRow && right == x2 ? right - 1 : right;
    DarkenRow(s.row(y), a, b);
  }
}

void Stretch2x(const Surface& src, Surface& dst) {
  if (dst.width() != src.width() * 2 || dst.height() != src.height() * 2) dst.Resize(src.width() * 2, src.height() * 2);
  if (dst.pixelWorkSkipped()) return;
  for (int y = 0; y < src.height(); ++y) {
    const uint32_t* s = src.row(y);
    uint32_t* d0 = dst.row(2 * y);
    uint32_t* d1 = dst.row(2 * y + 1);
    for (int x = 0; x < src.width(); ++x) { d0[2 * x] = d0[2 * x + 1] = s[x]; }
    std::copy(d0, d0 + dst.width(), d1);
  }
}

}  // namespace zk
