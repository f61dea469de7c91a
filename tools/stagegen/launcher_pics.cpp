// The launcher's three preview pictures, the window icon and the mouse cursor.
#include <algorithm>
#include <cmath>
#include <functional>

#include "paint.h"
#include "stages.h"

namespace stagegen {

namespace {

// Box-filtered downscale of the whole of src into dst's rectangle (x, y, w, h).
void Shrink(const zk::Surface& src, Canvas& dst, int x, int y, int w, int h) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const float sx0 = i * src.width() / static_cast<float>(w), sx1 = (i + 1) * src.width() / static_cast<float>(w);
      const float sy0 = j * src.height() / static_cast<float>(h), sy1 = (j + 1) * src.height() / static_cast<float>(h);
      Col sum;
      float n = 0;
      for (int sy = static_cast<int>(sy0); sy < static_cast<int>(std::ceil(sy1)); ++sy)
        for (int sx = static_cast<int>(sx0); sx < static_cast<int>(std::ceil(sx1)); ++sx) {
          const uint32_t p = src.at(std::min(sx, src.width() - 1), std::min(sy, src.height() - 1));
          sum = Add(sum, Rgb(static_cast<int>(p)));
          n += 1;
        }
      dst.Set(x + i, y + j, Scale(sum, 1.0f / n));
    }
}

// A game frame for the previews: the stage with the heroine, a few foes, bullets
// and the score line, so the picture reads as "the game" even when tiny.
zk::Surface DecorateFrame(const zk::Surface& stage) {
  Canvas c(kStageWidth, kScreenHeight, false);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kStageWidth; ++x) c.Set(x, y, Rgb(static_cast<int>(stage.at(x, y))));
  // Heroine: a white-and-violet figure with her aura.
  c.Disc(160, 196, 16, Rgb(0x80c0ff), 0.3f);
  c.Ellipse(160, 196, 6, 12, Rgb(0x6a3ab0));
  c.Disc(160, 186, 5, Rgb(0xffe0c8));
  c.Rect(150, 198, 170, 201, Rgb(0xf0f0ff));
  // Foes and their bullets.
  const float foes[][2] = {{90, 60}, {230, 46}, {160, 90}};
  for (auto& f : foes) {
    c.Ellipse(f[0], f[1], 14, 9, Rgb(0xc03030));
    c.Ellipse(f[0], f[1] - 2, 8, 5, Rgb(0xff9060));
  }
  Rng rng(5);
  for (int i = 0; i < 40; ++i) {
    const float a = kTau * i / 20.0f, r = 20.0f + 14.0f * (i / 20);
    c.Disc(160 + r * std::cos(a), 90 + r * std::sin(a), 3.5f, Rgb(0xff60c0));
    c.Disc(160 + r * std::cos(a), 90 + r * std::sin(a), 1.8f, Rgb(0xffffff));
  }
  for (int i = 0; i < 12; ++i) c.Rect(157, 170 - i * 14.0f, 163, 178 - i * 14.0f, Rgb(0xa0f0ff));
  c.Rect(4, 4, 120, 12, Rgb(0xffffff), 0.9f);
  c.Rect(200, 4, 316, 12, Rgb(0xffffff), 0.9f);
  c.Rect(4, 228, 160, 234, Rgb(0x40ff80), 0.9f);
  return c.ToSurface(kScreenHeight);
}

// Anti-aliased coverage of a shape given by an inside test, 4 x 4 samples per pixel.
float Coverage(int x, int y, const std::function<bool(float, float)>& inside) {
  int n = 0;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      if (inside(x + (i + 0.5f) / 4.0f, y + (j + 0.5f) / 4.0f)) ++n;
  return n / 16.0f;
}

bool InPolygon(const float (*pts)[2], int n, float x, float y) {
  bool in = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    if ((pts[i][1] > y) != (pts[j][1] > y) &&
        x < (pts[j][0] - pts[i][0]) * (y - pts[i][1]) / (pts[j][1] - pts[i][1]) + pts[i][0])
      in = !in;
  }
  return in;
}

// Five-pointed star, points up.
bool InStar(float cx, float cy, float outer, float inner, float x, float y) {
  float pts[10][2];
  for (int k = 0; k < 10; ++k) {
    const float r = (k % 2 == 0) ? outer : inner;
    const float a = -kTau / 4 + kTau * k / 10.0f;
    pts[k][0] = cx + r * std::cos(a);
    pts[k][1] = cy + r * std::sin(a);
  }
  return InPolygon(pts, 10, x, y);
}

uint32_t Pack(Col c, float a) {
  auto ch = [](float v) { return static_cast<uint32_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255)); };
  return (ch(a * 255) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// Over-compositing of a colour with coverage a onto a straight-alpha pixel.
void Over(Col& dst, float& dstA, Col src, float a) {
  const float outA = a + dstA * (1 - a);
  if (outA <= 0) return;
  dst = Scale(Add(Scale(src, a), Scale(dst, dstA * (1 - a))), 1.0f / outA);
  dstA = outA;
}

}  // namespace

zk::Surface MakeLauncherPreview(int which, const zk::Surface& stageFrame) {
  const int w = kPreviewWidth, h = kPreviewHeight;
  Canvas c(w, h, false);
  // Dialog-grey background, then a monitor: bezel, screen and stand.
  c.Rect(0, 0, w, h, Rgb(0xd8dce4));
  c.Rect(60, 106, 100, 112, Rgb(0x50545c));
  c.Rect(46, 112, 114, 117, Rgb(0x3c4048));
  c.Rect(10, 2, 150, 108, Rgb(0x2a2e36));
  c.Rect(10, 2, 150, 3, Rgb(0x5a606c));
  c.Rect(10, 2, 11, 108, Rgb(0x5a606c));
  c.Disc(144, 104, 1.2f, Rgb(0x40e060));  // power lamp
  const int sx = 16, sy = 6, sw = 128, sh = 96;
  const zk::Surface game = DecorateFrame(stageFrame);
  if (which == 0) {
    Shrink(game, c, sx, sy, sw, sh);
  } else if (which == 1) {
    c.Rect(sx, sy, sx + sw, sy + sh, Rgb(0x000000));
    Shrink(game, c, sx + sw / 4, sy + sh / 4, sw / 2, sh / 2);
  } else {
    // A desktop with icons, a task bar and the game in a window.
    for (int y = sy; y < sy + sh; ++y)
      for (int x = sx; x < sx + sw; ++x)
        c.Set(x, y, Mix(Rgb(0x2f7a8c), Rgb(0x1c4e6a), (y - sy) / static_cast<float>(sh)));
    for (int k = 0; k < 4; ++k) {
      c.Rect(sx + 4, sy + 4 + k * 14.0f, sx + 12, sy + 12 + k * 14.0f, Rgb(0xf0e090));
      c.Rect(sx + 3, sy + 13 + k * 14.0f, sx + 13, sy + 14 + k * 14.0f, Rgb(0xe0e8f0));
    }
    c.Rect(sx, sy + sh - 7, sx + sw, sy + sh, Rgb(0xc8ccd4));
    c.Rect(sx + 1, sy + sh - 6, sx + 14, sy + sh - 1, Rgb(0x40a050));
    const int wx = sx + 30, wy = sy + 18, ww = 72, wh = 54 + 7;
    c.ShadowRect(wx + 2, wy + 2, wx + ww + 2, wy + wh + 2, 0.5f);
    c.Rect(wx, wy, wx + ww, wy + wh, Rgb(0xc8ccd4));
    for (int x = wx + 1; x < wx + ww - 1; ++x)
      for (int y = wy + 1; y < wy + 6; ++y)
        c.Set(x, y, Mix(Rgb(0x1a3a9a), Rgb(0x6a9ad8), (x - wx) / static_cast<float>(ww)));
    c.Rect(wx + ww - 6, wy + 2, wx + ww - 2, wy + 5, Rgb(0xd8dce4));
    Shrink(game, c, wx + 4, wy + 7 - 1, 64, 48);
  }
  // A soft sheen across the glass.
  for (int y = sy; y < sy + sh; ++y)
    for (int x = sx; x < sx + sw; ++x) {
      const float t = (x - sx) + (y - sy) * 0.6f;
      if (t > 20 && t < 44) c.Blend(x, y, Rgb(0xffffff), 0.06f);
    }
  return c.ToSurface(h);
}

AlphaPicture MakeWindowIcon() {
  // A gold star on a violet medallion with a gold rim.
  const int n = kIconSize;
  AlphaPicture pic{n, n, std::vector<uint32_t>(static_cast<size_t>(n) * n)};
  const float cx = n / 2.0f, cy = n / 2.0f, r = n / 2.0f - 1.5f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      Col col;
      float a = 0;
      const float disc = Coverage(x, y, [&](float px, float py) { return std::hypot(px - cx, py - cy) <= r; });
      const float inner = Coverage(x, y, [&](float px, float py) { return std::hypot(px - cx, py - cy) <= r - 4; });
      const float d = std::hypot(x + 0.5f - cx + 8, y + 0.5f - cy + 8) / (2 * r);
      Over(col, a, Mix(Rgb(0xf8d870), Rgb(0x9a6a18), Clamp01((x + y) / (2.0f * n))), disc);
      Over(col, a, Mix(Rgb(0x7a4ad0), Rgb(0x1a0a4a), Clamp01(d * 1.4f)), inner);
      const float shadow =
          Coverage(x, y, [&](float px, float py) { return InStar(cx + 2, cy + 3, r * 0.78f, r * 0.33f, px, py); });
      Over(col, a, Rgb(0x08021a), shadow * 0.6f);
      const float star =
          Coverage(x, y, [&](float px, float py) { return InStar(cx, cy + 1, r * 0.78f, r * 0.33f, px, py); });
      const float lit = Clamp01(1.0f - (y - cy + r) / (2 * r) * 1.1f);
      Over(col, a, Mix(Rgb(0xe09018), Rgb(0xfff8c8), lit), star);
      pic.px[static_cast<size_t>(y) * n + x] = Pack(col, a);
    }
  return pic;
}

AlphaPicture MakeCursor(int* hotX, int* hotY) {
  // A gold arrow with a dark rim and a small star at its tail; the tip is the hot spot.
  const int n = kCursorSize;
  AlphaPicture pic{n, n, std::vector<uint32_t>(static_cast<size_t>(n) * n)};
  const float arrow[][2] = {{1, 1}, {1, 21}, {6, 16.5f}, {10, 25}, {13.5f, 23.5f}, {9.5f, 15}, {16, 15}};
  // The rim: the arrow grown by about one pixel.
  auto inRim = [&](float x, float y) {
    if (InPolygon(arrow, 7, x, y)) return true;
    for (int k = 0; k < 8; ++k) {
      const float a = kTau * k / 8.0f;
      if (InPolygon(arrow, 7, x + 1.3f * std::cos(a), y + 1.3f * std::sin(a))) return true;
    }
    return false;
  };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      Col col;
      float a = 0;
      Over(col, a, Rgb(0x000000), 0.45f * Coverage(x - 1, y - 1, inRim));  // drop shadow
      Over(col, a, Rgb(0x1a0a2a), Coverage(x, y, inRim));
      const float body = Coverage(x, y, [&](float px, float py) { return InPolygon(arrow, 7, px, py); });
      Over(col, a, Mix(Rgb(0xfff6c8), Rgb(0xe0a020), Clamp01((x + y) / 30.0f)), body);
      const float star = Coverage(x, y, [&](float px, float py) { return InStar(23, 24, 6.5f, 2.8f, px, py); });
      Over(col, a, Rgb(0x1a0a2a),
           Coverage(x, y, [&](float px, float py) { return InStar(23, 24, 8.0f, 3.6f, px, py); }));
      Over(col, a, Rgb(0xb8e0ff), star);
      pic.px[static_cast<size_t>(y) * n + x] = Pack(col, a);
    }
  *hotX = 1;
  *hotY = 1;
  return pic;
}

}  // namespace stagegen
