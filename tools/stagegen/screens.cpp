// The still screens: the title, the ending, the sorcery selection and the test
// range. The title menu, the selection lists and the ending caption are drawn over
// them in white with a black shadow, so the places where those texts go are kept
// dark and quiet.
#include <algorithm>
#include <cmath>

#include "logo.h"
#include "paint.h"
#include "stages.h"

namespace stagegen {

namespace {

constexpr int W = kStageWidth;
constexpr int H = kScreenHeight;

void Stars(Canvas& c, int count, int yMax, uint64_t seed) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const int x = rng.Int(0, W - 1), y = rng.Int(0, yMax);
    const float b = rng.U();
    const Col col = Mix(Rgb(0x9aa8ff), Rgb(0xfff6e0), rng.U());
    c.Blend(x, y, col, 0.35f + 0.65f * b);
    if (b > 0.93f) {  // the brightest ones twinkle with a small cross
      c.Blend(x - 1, y, col, 0.45f);
      c.Blend(x + 1, y, col, 0.45f);
      c.Blend(x, y - 1, col, 0.45f);
      c.Blend(x, y + 1, col, 0.45f);
    }
  }
}

// A silhouette ridge line: rows below height(x) are filled.
template <class F>
void Ridge(Canvas& c, F height, Col col, Col rim, float rimAlpha) {
  for (int x = 0; x < W; ++x) {
    const float h = height(static_cast<float>(x));
    for (int y = static_cast<int>(std::floor(h)); y < c.height(); ++y) {
      const float cov = Clamp01(y + 1 - h);
      c.Blend(x, y, col, cov);
    }
    c.Blend(x, static_cast<int>(std::floor(h)), rim, rimAlpha);
  }
}

// Distance-based dilation of a mask: coverage of a disc of radius r around each pixel.
Mask Dilate(const Mask& m, float r, int pad) {
  Mask out;
  out.w = m.w + 2 * pad;
  out.h = m.h + 2 * pad;
  out.a.assign(static_cast<size_t>(out.w) * out.h, 0.0f);
  const int ir = static_cast<int>(std::ceil(r));
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      float best = 0;
      for (int dy = -ir; dy <= ir && best < 1; ++dy)
        for (int dx = -ir; dx <= ir; ++dx) {
          const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
          if (d > r + 0.5f) continue;
          const float v = m.At(x - pad + dx, y - pad + dy) * Clamp01(r + 0.5f - d);
          best = std::max(best, v);
        }
      out.a[static_cast<size_t>(y) * out.w + x] = best;
    }
  return out;
}

// One line of the logo: glow, drop shadow, dark outline, then gold letters with a
// lit upper edge, centred on cx with the top of the letters at row top.
void DrawLogoLine(Canvas& c, const Mask& m, float cx, int top) {
  const int pad = 8;
  const Mask outline = Dilate(m, 2.6f, pad);
  const Mask glow = Dilate(m, 6.5f, pad);
  const int ox = static_cast<int>(std::lround(cx - m.w * 0.5f)) - pad, oy = top - pad;
  // Find the ink's vertical extent for the gradient.
  int inkTop = m.h, inkBottom = 0;
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      if (m.At(x, y) > 0.1f) {
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y);
      }
  for (int y = 0; y < glow.h; ++y)
    for (int x = 0; x < glow.w; ++x) {
      const float g = glow.a[static_cast<size_t>(y) * glow.w + x];
      c.Blend(ox + x, oy + y, Rgb(0x7a4ae0), g * 0.45f);
    }
  for (int y = 0; y < outline.h; ++y)
    for (int x = 0; x < outline.w; ++x) c.Shade(ox + x + 3, oy + y + 3, outline.At(x, y) * 0.8f, Rgb(0x000000));
  for (int y = 0; y < outline.h; ++y)
    for (int x = 0; x < outline.w; ++x) c.Blend(ox + x, oy + y, Rgb(0x1a0a24), outline.At(x, y));
  const Col top1 = Rgb(0xfffbd8), mid = Rgb(0xf6c040), low = Rgb(0xd8701c), bottom = Rgb(0x9a2c18);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      const float a = m.At(x, y);
      if (a <= 0) continue;
      const float t = Clamp01((y - inkTop) / static_cast<float>(std::max(1, inkBottom - inkTop)));
      Col col = t < 0.45f ? Mix(top1, mid, t / 0.45f)
                          : (t < 0.55f ? Mix(mid, low, (t - 0.45f) / 0.1f) : Mix(low, bottom, (t - 0.55f) / 0.45f));
      // Bevel: pixels whose upper-left neighbour is outside the letter catch the light.
      const float edge = a - m.At(x - 1, y - 1);
      if (edge > 0.3f) col = Mix(col, Rgb(0xffffff), 0.6f * edge);
      const float shadowEdge = a - m.At(x + 1, y + 1);
      if (shadowEdge > 0.3f) col = Mix(col, Rgb(0x5a1808), 0.45f * shadowEdge);
      c.Blend(ox + pad + x, oy + pad + y, col, a);
    }
}

void Sparkle(Canvas& c, float x, float y, float r, Col col) {
  for (int i = -static_cast<int>(r); i <= static_cast<int>(r); ++i) {
    const float f = 1.0f - std::fabs(static_cast<float>(i)) / (r + 1);
    c.Blend(static_cast<int>(x) + i, static_cast<int>(y), col, f);
    c.Blend(static_cast<int>(x), static_cast<int>(y) + i, col, f);
  }
  c.Disc(x + 0.5f, y + 0.5f, 1.3f, Rgb(0xffffff));
}

}  // namespace

zk::Surface MakeTitleScreen(const std::string& fontPath) {
  Canvas c(W, H, false);
  // Night sky: deep blue at the zenith, violet towards the horizon.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float t = y / 170.0f;
      Col sky = t < 1 ? Mix(Rgb(0x060a26), Rgb(0x3a2466), t * t) : Rgb(0x3a2466);
      const float n = Fbm(static_cast<float>(x), static_cast<float>(y), 60, 4, 0, 901);
      sky = Mix(sky, Rgb(0x5a3a8a), Smooth(0.55f, 0.8f, n) * 0.35f * Clamp01(t + 0.2f));  // faint nebula
      c.Set(x, y, sky);
    }
  Stars(c, 260, 170, 903);
  // The moon with its halo.
  const float mx = 268, my = 150;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float d = std::hypot(x + 0.5f - mx, y + 0.5f - my);
      c.Blend(x, y, Rgb(0xb8a8f0), 0.35f * std::exp(-d / 26.0f));
    }
  c.Disc(mx, my, 17, Rgb(0xfff4d8));
  c.Disc(mx - 5, my + 4, 3.5f, Rgb(0xe8dcc0));
  c.Disc(mx + 6, my - 5, 2.5f, Rgb(0xe8dcc0));
  c.Disc(mx + 3, my + 8, 2, Rgb(0xece0c4));
  // Far mountains, then a castle on a hill, then the forest in front.
  Ridge(
      c, [](float x) { return 150 + 18 * Fbm(x, 0, 50, 4, 0, 905) + 10 * std::sin(x * 0.02f); }, Rgb(0x241c4e),
      Rgb(0x6a58a8), 0.8f);
  Ridge(
      c,
      [](float x) {
        const float hill = 178 - 26 * std::exp(-((x - 82) * (x - 82)) / 2600.0f);
        return hill + 4 * Fbm(x, 3, 12, 3, 0, 907);
      },
      Rgb(0x16143a), Rgb(0x3c3478), 0.7f);
  {
    // Castle silhouette on the hill.
    const Col sil = Rgb(0x100e2c);
    const float d = 12;  // drop below the logo
    c.Rect(52, 138 + d, 112, 172, sil);
    c.Rect(60, 120 + d, 72, 172, sil);
    c.Rect(92, 116 + d, 104, 172, sil);
    c.Rect(76, 104 + d, 88, 172, sil);
    for (float x = 52; x < 112; x += 5) c.Rect(x, 135 + d, x + 3, 138 + d, sil);
    auto spire = [&](float x0, float x1, float base, float tip) {
      for (int y = static_cast<int>(tip); y < base; ++y) {
        const float t = (y - tip) / (base - tip);
        const float half = (x1 - x0) * 0.5f * t + 0.5f;
        c.Rect((x0 + x1) * 0.5f - half, static_cast<float>(y), (x0 + x1) * 0.5f + half, y + 1.0f, sil);
      }
    };
    spire(58, 74, 120 + d, 100 + d);
    spire(90, 106, 116 + d, 96 + d);
    spire(74, 90, 104 + d, 84 + d);
    const Col lamp = Rgb(0xffc860);
    const float windows[][2] = {{65, 126}, {97, 122}, {81, 112}, {81, 124}, {58, 146}, {70, 146}, {100, 146}};
    for (auto& w : windows) {
      c.Rect(w[0], w[1] + d, w[0] + 2, w[1] + d + 3, lamp);
      c.Disc(w[0] + 1, w[1] + d + 1.5f, 4, lamp, 0.12f);
    }
  }
  Ridge(
      c,
      [](float x) {
        // Tree tops: a row of pointed crowns.
        const float k = std::fmod(x + 400, 9.0f);
        const float spike = std::fabs(k - 4.5f) * 1.4f;
        return 196 + spike + 8 * Fbm(x, 7, 40, 3, 0, 909);
      },
      Rgb(0x080a1a), Rgb(0x222050), 0.5f);
  // Low mist between the forest and the hills.
  for (int y = 170; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float n = Fbm(static_cast<float>(x), y * 2.0f, 48, 3, 0, 911);
      c.Blend(x, y, Rgb(0x8070c0), 0.12f * Smooth(0.45f, 0.8f, n) * (1.0f - Smooth(190, 240, static_cast<float>(y))));
    }

  // The logo, two lines.
  const Mask top = RenderTextMask(fontPath, "ZELKA", 50, 3);
  const Mask bottom = RenderTextMask(fontPath, "KALDEN", 50, 3);
  DrawLogoLine(c, top, 160, 6);
  DrawLogoLine(c, bottom, 160, 54);
  Sparkle(c, 160 - top.w * 0.5f + 6, 22, 7, Rgb(0xfff8d0));
  Sparkle(c, 160 + bottom.w * 0.5f - 4, 96, 9, Rgb(0xfff8d0));
  return c.ToSurface(H);
}

zk::Surface MakeEndingScreen() {
  Canvas c(W, H, false);
  // Dawn over a sea of clouds: night blue above, rose and gold at the horizon.
  const float horizon = 176;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float t = y / horizon;
      Col sky;
      if (t < 0.55f)
        sky = Mix(Rgb(0x0c1440), Rgb(0x3a2a6a), t / 0.55f);
      else if (t < 0.85f)
        sky = Mix(Rgb(0x3a2a6a), Rgb(0xb0507a), (t - 0.55f) / 0.3f);
      else
        sky = Mix(Rgb(0xb0507a), Rgb(0xffa860), Clamp01((t - 0.85f) / 0.15f));
      c.Set(x, y, sky);
    }
  Stars(c, 90, 60, 921);
  // The rising sun and its glow.
  const float sx = 160, sy = horizon + 6;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float d = std::hypot((x + 0.5f - sx) * 0.6f, y + 0.5f - sy);
      c.Blend(x, y, Rgb(0xffd890), 0.6f * std::exp(-d / 30.0f));
    }
  c.Disc(sx, sy, 20, Rgb(0xfff0c0));
  // Thin clouds lit from below.
  for (int y = 40; y < horizon; ++y)
    for (int x = 0; x < W; ++x) {
      const float n = Fbm(x * 0.5f, y * 3.0f, 40, 4, 0, 923);
      const float band = Smooth(0.58f, 0.75f, n);
      const float t = y / horizon;
      c.Blend(x, y, Mix(Rgb(0x6a4a8a), Rgb(0xffb890), t * t), band * 0.55f);
    }
  // Sea of clouds below the horizon, brighter towards the sun.
  for (int y = static_cast<int>(horizon); y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float n = Fbm(static_cast<float>(x), y * 2.5f, 34, 4, 0, 925);
      const float toward = std::exp(-std::fabs(x - sx) / 70.0f);
      Col cl = Mix(Rgb(0x5a4a8a), Rgb(0xf0c0a8), 0.35f + 0.5f * n);
      cl = Mix(cl, Rgb(0xffe0b0), toward * 0.5f * Smooth(0.5f, 0.8f, n));
      const float depth = (y - horizon) / (H - horizon);
      c.Set(x, y, Scale(cl, 1.0f - 0.35f * depth));
    }
  // A few birds far away.
  const float birds[][2] = {{70, 150}, {82, 144}, {95, 152}, {236, 120}, {246, 126}};
  for (auto& b : birds) {
    c.Line(b[0] - 3, b[1] - 1.5f, b[0], b[1], 1.0f, Rgb(0x201838));
    c.Line(b[0], b[1], b[0] + 3, b[1] - 1.5f, 1.0f, Rgb(0x201838));
  }
  return c.ToSurface(H);
}

zk::Surface MakeSelectScreen() {
  // Two pages: the bottom screen for the first choice, the top one for the second.
  Canvas c(W, kSelectLength, false);
  for (int page = 0; page < 2; ++page) {
    const int oy = page == 0 ? H : 0;
    const Col deep = page == 0 ? Rgb(0x081430) : Rgb(0x200a26);
    const Col cloud = page == 0 ? Rgb(0x1c3a6a) : Rgb(0x5a1a48);
    const Col rune = page == 0 ? Rgb(0x60d0ff) : Rgb(0xff70c0);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const float n = Fbm(static_cast<float>(x), static_cast<float>(y), 70, 5, 0, 931 + page);
        Col p = Mix(deep, cloud, Smooth(0.35f, 0.85f, n));
        p = Scale(p, 0.8f + 0.3f * (1.0f - y / static_cast<float>(H)));
        c.Set(x, oy + y, p);
      }
    Rng rng(941 + page);
    for (int i = 0; i < 120; ++i)
      c.Blend(rng.Int(0, W - 1), oy + rng.Int(0, H - 1), Mix(rune, Rgb(0xffffff), 0.5f), rng.Range(0.2f, 0.8f));
    // The magic circle the heroine floats over (she is shown near pixel (40, 160)).
    const float cx = 48, cy = oy + 176;
    auto ring = [&](float r, float w, float a) {
      for (int y = static_cast<int>(cy - r - w - 2); y <= cy + r + w + 2; ++y)
        for (int x = static_cast<int>(cx - r - w - 2); x <= cx + r + w + 2; ++x) {
          const float d = std::fabs(std::hypot(x + 0.5f - cx, (y + 0.5f - cy) * 2.0f) - r);
          c.Blend(x, y, rune, a * Clamp01(w - d));
        }
    };
    for (int y = static_cast<int>(cy - 40); y <= cy + 40; ++y)
      for (int x = 0; x < 110; ++x) {
        const float d = std::hypot(x + 0.5f - cx, (y + 0.5f - cy) * 2.0f);
        c.Blend(x, y, rune, 0.22f * std::exp(-d / 28.0f));
      }
    // A column of light rises from the circle, where the heroine shows her sorcery.
    for (int y = 0; y < static_cast<int>(cy - oy); ++y)
      for (int x = 0; x < 104; ++x) {
        const float fall = std::exp(-std::fabs(x + 0.5f - cx) / 11.0f) * Smooth(0, 170, static_cast<float>(y));
        c.Blend(x, oy + y, Mix(rune, Rgb(0xffffff), 0.3f), 0.28f * fall);
      }
    for (int i = 0; i < 40; ++i) {  // motes drifting up the column
      const float x = cx + rng.Range(-16, 16), y = oy + rng.Range(10, cy - oy - 10);
      c.Disc(x, y, rng.Range(0.6f, 1.3f), Mix(rune, Rgb(0xffffff), 0.6f), rng.Range(0.4f, 0.9f));
    }
    ring(42, 1.2f, 0.9f);
    ring(36, 0.8f, 0.7f);
    ring(20, 0.8f, 0.6f);
    for (int k = 0; k < 6; ++k) {  // a six-pointed star inside the circle
      const float a0 = kTau * k / 6.0f, a1 = kTau * (k + 2) / 6.0f;
      c.Line(cx + 36 * std::cos(a0), cy + 18 * std::sin(a0), cx + 36 * std::cos(a1), cy + 18 * std::sin(a1), 1.0f, rune,
             0.7f);
    }
    for (int k = 0; k < 16; ++k) {  // rune marks between the two outer rings
      const float a = kTau * k / 16.0f;
      const float x = cx + 39 * std::cos(a), y = cy + 19.5f * std::sin(a);
      c.Rect(x - 1, y - 0.5f, x + 1, y + 0.5f, Mix(rune, Rgb(0xffffff), 0.4f));
    }
    // The list panel on the right: darker glass with a thin gold frame.
    const float px0 = 110, py0 = 10, px1 = 312, py1 = 216;
    c.ShadowRect(px0 + 4, oy + py0 + 4, px1 + 4, oy + py1 + 4, 0.5f);
    for (int y = static_cast<int>(py0); y < py1; ++y)  // darker glass, a touch lighter at the top
      c.Rect(px0, oy + static_cast<float>(y), px1, oy + y + 1.0f,
             Mix(Mix(deep, rune, 0.12f), Rgb(0x02030a), (y - py0) / (py1 - py0)), 0.7f);
    c.Rect(px0, oy + py0, px1, oy + py0 + 1, Rgb(0xd8b060));
    c.Rect(px0, oy + py1 - 1, px1, oy + py1, Rgb(0x8a6a30));
    c.Rect(px0, oy + py0, px0 + 1, oy + py1, Rgb(0xd8b060));
    c.Rect(px1 - 1, oy + py0, px1, oy + py1, Rgb(0x8a6a30));
    c.Rect(px0 + 4, oy + py0 + 28, px1 - 4, oy + py0 + 29, Mix(Rgb(0xd8b060), rune, 0.3f), 0.7f);
    for (float x : {px0, px1 - 1})
      for (float y : {py0, py1 - 1}) {
        c.Disc(x + 0.5f, oy + y + 0.5f, 3.0f, Rgb(0x6a4a18));
        c.Disc(x + 0.5f, oy + y + 0.5f, 2.2f, Rgb(0xf0d080));
        c.Disc(x, oy + y, 0.8f, Rgb(0xffffff));
      }
    // Small diamonds on the frame's middle points.
    for (float x : {(px0 + px1) * 0.5f}) {
      for (float y : {py0, py1 - 1}) {
        c.Line(x - 4, oy + y + 0.5f, x, oy + y - 2.5f, 1, Rgb(0xf0d080));
        c.Line(x, oy + y - 2.5f, x + 4, oy + y + 0.5f, 1, Rgb(0xf0d080));
        c.Line(x - 4, oy + y + 0.5f, x, oy + y + 3.5f, 1, Rgb(0xf0d080));
        c.Line(x, oy + y + 3.5f, x + 4, oy + y + 0.5f, 1, Rgb(0xf0d080));
      }
    }
  }
  return c.ToSurface(kSelectLength);
}

zk::Surface MakeTestStage() {
  // A plain measuring grid that repeats every screen height, so it loops cleanly at
  // any scroll speed.
  Canvas c(W, H, true);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      Col p = ((x / 40 + y / 40) & 1) ? Rgb(0x2a3038) : Rgb(0x323a44);
      if (x % 10 == 0 || y % 10 == 0) p = Mix(p, Rgb(0x5a6878), 0.35f);
      if (x % 40 == 0 || y % 40 == 0) p = Rgb(0x7890a8);
      if (x % 160 == 0 || y % 120 == 0) p = Rgb(0xa8c0d8);
      c.Set(x, y, p);
    }
  // Ruler ticks down the left edge every 10 rows, longer every 40.
  for (int y = 0; y < H; y += 10) c.Rect(0, static_cast<float>(y), y % 40 == 0 ? 10.0f : 5.0f, y + 1.0f, Rgb(0xf0e080));
  // Coloured markers so the scroll direction is visible.
  c.Disc(80, 60, 6, Rgb(0xe05050));
  c.Disc(240, 180, 6, Rgb(0x50c070));
  c.Disc(240, 60, 6, Rgb(0x5080e0));
  c.Disc(80, 180, 6, Rgb(0xe0c040));
  return c.ToSurface(kTestLength);
}

}  // namespace stagegen
