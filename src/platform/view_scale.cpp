#include "view_scale.h"

#include <algorithm>
#include <cstring>

#include "core/raster.h"

namespace zk {

ViewPlacement PlaceView(int pic_w, int pic_h, int out_w, int out_h, bool quarter_turn) {
  const int view_w = quarter_turn ? pic_h : pic_w, view_h = quarter_turn ? pic_w : pic_h;
  ViewPlacement p;
  if (view_w <= 0 || view_h <= 0) return p;
  p.factor = std::max(1, std::min(out_w / view_w, out_h / view_h));
  p.w = view_w * p.factor;
  p.h = view_h * p.factor;
  p.x = (out_w - p.w) / 2;
  p.y = (out_h - p.h) / 2;
  return p;
}

ViewPlacement ScaleIntoView(const Surface& pic, uint32_t* out, int out_pitch, int out_w, int out_h, bool quarter_turn,
                            bool clear_borders) {
  const ViewPlacement p = PlaceView(pic.width(), pic.height(), out_w, out_h, quarter_turn);
  if (!out || out_w <= 0 || out_h <= 0) return p;
  const int x0 = std::max(0, p.x), x1 = std::min(out_w, p.x + p.w);
  const int y0 = std::max(0, p.y), y1 = std::min(out_h, p.y + p.h);
  auto row = [&](int y) { return out + static_cast<std::ptrdiff_t>(y) * out_pitch; };
  if (clear_borders) {
    for (int y = 0; y < out_h; ++y) {
      uint32_t* r = row(y);
      if (y < y0 || y >= y1 || pic.empty()) {
        std::fill(r, r + out_w, 0u);
      } else {
        std::fill(r, r + x0, 0u);
        std::fill(r + x1, r + out_w, 0u);
      }
    }
  }
  if (pic.empty() || x0 >= x1 || y0 >= y1) return p;
  const int k = p.factor;
  const uint32_t* src = pic.data();
  const int src_w = pic.width();
  for (int y = y0; y < y1; ++y) {
    uint32_t* r = row(y);
    // Every row of a block repeats the block's first row in the window.
    if (y > y0 && (y - p.y) % k != 0) {
      std::memcpy(r + x0, row(y - 1) + x0, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
      continue;
    }
    const int vy = (y - p.y) / k;
    int x = x0;
    int vx = (x - p.x) / k;
    if (!quarter_turn && k == 1) {
      // The window as large as the picture (the large picture in its own window):
      // a straight copy. The game's pixels hold no alpha, so none is cleared.
      std::memcpy(r + x0, src + static_cast<size_t>(vy) * src_w + vx, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
      continue;
    }
    int left = k - (x - p.x) % k;  // copies of this picture pixel still to write
    if (!quarter_turn) {
      // Whole blocks of k copies, but for the first and the last, which the
      // window's edges may cut.
      const uint32_t* s = src + static_cast<size_t>(vy) * src_w;
      if (left < k) {
        const uint32_t c = s[vx++] & 0xFFFFFFu;
        for (const int end = std::min(x + left, x1); x < end; ++x) r[x] = c;
      }
      for (; x + k <= x1; x += k, ++vx) {
        const uint32_t c = s[vx] & 0xFFFFFFu;
        for (int j = 0; j < k; ++j) r[x + j] = c;
      }
      if (x < x1) {
        const uint32_t c = s[vx] & 0xFFFFFFu;
        for (; x < x1; ++x) r[x] = c;
      }
      continue;
    }
    while (x < x1) {
      // The view's pixel (vx, vy) turned back: the picture's right edge is the view's top.
      const uint32_t c = src[static_cast<size_t>(vx) * src_w + (src_w - 1 - vy)];
      const int n = std::min(left, x1 - x);
      std::fill(r + x, r + x + n, c & 0xFFFFFFu);
      x += n;
      ++vx;
      left = k;
    }
  }
  return p;
}

int ParseWindowScale(const std::string& text) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int v = std::stoi(text);
  return v >= 1 && v <= kMaxWindowScale ? v : 0;
}

int FitWindowFactor(int wanted, int view_w, int view_h, int usable_w, int usable_h) {
  int f = std::max(1, wanted);
  if (usable_w <= 0 || usable_h <= 0 || view_w <= 0 || view_h <= 0) return f;
  // The title bar and frame need room too: a window exactly the desktop's size
  // would put them off screen.
  const int roomW = usable_w - 16, roomH = usable_h - 48;
  while (f > 1 && (view_w * f > roomW || view_h * f > roomH)) --f;
  return f;
}

}  // namespace zk
