// Stage two: high above a mountain range. The flight starts over a sea of clouds,
// breaks through over snowy peaks and green valleys with lakes, and ends over the
// cloud sea again, where a floating island with a shrine waits for the boss fight.
#include <algorithm>
#include <cmath>
#include <vector>

#include "paint.h"
#include "stages.h"

namespace stagegen {

namespace {

constexpr int W = kStageWidth;
constexpr int P = kStage2Length - kScreenHeight;

float Bump(float y, float centre, float half, float fade) {
  float d = std::fabs(y - centre);
  d = std::min(d, P - d);  // the stage loops
  return 1.0f - Smooth(half, half + fade, d);
}

// Cloud cover along the flight: thick at both ends, broken in the middle.
float Cover(float y) {
  float c = 0.32f;
  c = std::max(c, 0.74f * Bump(y, 0, 700, 500));     // the cloud sea at the end (and the start)
  c = std::max(c, 0.55f * Bump(y, 2300, 150, 300));  // a band of cloud across the valleys
  return c;
}

float Elevation(float x, float y) {
  // Warping the sample position breaks the ridges' closed loops into ranges.
  const float wx = x + 90 * (Fbm(x, y, 190, 2, P, 205) - 0.5f);
  const float wy = y + 90 * (Fbm(x, y, 190, 2, P, 207) - 0.5f);
  const float ridge = Ridged(wx, wy, 170, 4, P, 201);
  const float base = Fbm(x, y, 260, 3, P, 203);
  const float detail = Ridged(wx, wy, 26, 2, P, 209);  // rocky texture on the slopes
  return Clamp01(ridge * 0.8f + base * 0.5f + detail * 0.07f - 0.25f);
}

float CloudDensity(float x, float y) {
  return Fbm(x, y, 110, 4, P, 211) * 0.75f + Billow(x, y, 52, 3, P, 213) * 0.4f - 0.08f;
}

}  // namespace

zk::Surface MakeSkyStage() {
  Canvas c(W, P, true);
  // Height field with a one-pixel margin on each side for the slopes.
  std::vector<float> elev(static_cast<size_t>(W + 2) * P);
  for (int y = 0; y < P; ++y)
    for (int x = -1; x <= W; ++x)
      elev[static_cast<size_t>(y) * (W + 2) + x + 1] = Elevation(static_cast<float>(x), static_cast<float>(y));
  auto E = [&](int x, int y) {
    x = std::clamp(x, -1, W);
    y = ((y % P) + P) % P;
    return elev[static_cast<size_t>(y) * (W + 2) + x + 1];
  };
  std::vector<float> cloud(static_cast<size_t>(W) * P);
  for (int y = 0; y < P; ++y) {
    const float cov = Cover(static_cast<float>(y));
    for (int x = 0; x < W; ++x) {
      const float d = CloudDensity(static_cast<float>(x), static_cast<float>(y)) + (cov - 0.5f) * 0.9f;
      cloud[static_cast<size_t>(y) * W + x] = d;
    }
  }
  auto C = [&](int x, int y) {
    x = std::clamp(x, 0, W - 1);
    y = ((y % P) + P) % P;
    return cloud[static_cast<size_t>(y) * W + x];
  };

  // Floating islands: a large one with a shrine over the cloud sea near the end of
  // the flight, one with ruins soon after the start and a small grove in between.
  struct Island {
    float x, y, r;
    int kind;  // 0 shrine, 1 ruins, 2 grove
  };
  const Island islands[] = {{214, 560, 46, 0}, {96, 3400, 30, 1}, {236, 2270, 22, 2}};
  // Signed distance to the nearest island's lumpy outline.
  auto inIsland = [&](float x, float y) {
    float best = 1e9f;
    for (const Island& is : islands) {
      if (std::fabs(x - is.x) > is.r * 1.4f + 4 || std::fabs(y - is.y) > is.r * 1.4f + 4) continue;
      const float a = std::atan2(y - is.y, x - is.x);
      const float r = is.r * (1.0f + 0.12f * std::sin(a * 3 + 0.5f + is.kind) + 0.07f * std::sin(a * 7));
      best = std::min(best, std::hypot(x - is.x, y - is.y) - r);
    }
    return best;
  };
  const float rocks[][3] = {{92, 470, 11}, {70, 640, 7}, {150, 700, 9}, {268, 380, 8}};

  // The land far below: forest in the valleys, rock above, snow on the peaks, lakes
  // in the deepest hollows, all hazy with distance.
  const Col forest = Rgb(0x2e5a34), meadow = Rgb(0x5a7e3c), rock = Rgb(0x7a6e64), rockDark = Rgb(0x4e4a4e);
  const Col snow = Rgb(0xf4f8ff), lake = Rgb(0x2a5a8a), haze = Rgb(0x9ab8e0);
  for (int y = 0; y < P; ++y)
    for (int x = 0; x < W; ++x) {
      const float e = E(x, y);
      const float dzdx = (E(x + 1, y) - E(x - 1, y)) * 0.5f * 75.0f;
      const float dzdy = (E(x, y + 1) - E(x, y - 1)) * 0.5f * 75.0f;
      const float lit = HillShade(dzdx, dzdy);
      const float n = Hash(x, y, 221) * 0.08f - 0.04f;
      Col g = Mix(forest, meadow, Smooth(0.2f, 0.35f, e + n) * 0.6f);
      // Woods: dotted crowns on the lower slopes.
      const float woods = 1.0f - Smooth(0.25f, 0.4f, e);
      if (Hash(x / 2, y / 2, 227) > 0.55f) g = Mix(g, Scale(forest, 0.6f), 0.6f * woods);
      g = Mix(g, rock, Smooth(0.38f, 0.52f, e + n));
      g = Mix(g, rockDark, Smooth(0.52f, 0.62f, e + n) * 0.5f);
      const float snowLine = 0.56f + 0.05f * Fbm(static_cast<float>(x), static_cast<float>(y), 16, 2, P, 223);
      g = Mix(g, snow, Smooth(snowLine, snowLine + 0.06f, e + n * 0.5f));
      g = Scale(g, 0.3f + 0.95f * std::max(0.0f, lit));
      if (e < 0.13f) {
        const float depth = Smooth(0.13f, 0.04f, e);
        g = Mix(Rgb(0x4a8aa0), lake, depth);
        if (Hash(x, y, 225) > 0.985f) g = Mix(g, Rgb(0xffffff), 0.5f);  // glints
      }
      // Cloud shadows fall towards the lower right of each cloud.
      const float shadow = Smooth(0.48f, 0.6f, C(x - 14, y - 18));
      g = Mix(g, Scale(g, 0.55f), shadow);
      // Under the cloud sea the land is further away and hazier; the island shades it too.
      const float islandShadow = Clamp01(1.0f - inIsland(x - 22.0f, y - 28.0f) / 6.0f);
      g = Mix(g, Scale(g, 0.45f), 0.85f * islandShadow);
      g = Mix(g, haze, 0.12f + 0.4f * Cover(static_cast<float>(y)));
      c.Set(x, y, g);
    }

  // Clouds: soft white tops lit from the upper left, blue-grey in their own shade.
  for (int y = 0; y < P; ++y)
    for (int x = 0; x < W; ++x) {
      const float d = C(x, y);
      const float a = Smooth(0.47f, 0.6f, d);
      if (a <= 0) continue;
      // Denser is higher: the density is shaded like a height field, so the puffs
      // are lit on their upper left and fall into blue-grey shade on the other side.
      const float gx = (C(x + 3, y) - C(x - 3, y)) / 6.0f * 45.0f, gy = (C(x, y + 3) - C(x, y - 3)) / 6.0f * 45.0f;
      const float lit = HillShade(gx, gy);
      const float body = Smooth(0.5f, 0.9f, d);
      Col cl = Mix(Rgb(0x8090bc), Rgb(0xf2f5fb), Clamp01(0.15f + 0.95f * lit));
      cl = Mix(cl, Scale(cl, 1.04f), body);
      // The island's shadow falls on the cloud below it.
      const float sh = Clamp01(1.0f - inIsland(x - 22, y - 28) / 6.0f);
      float rockShadow = 0;
      for (auto& r : rocks)
        rockShadow = std::max(rockShadow, Clamp01(1.0f - (std::hypot(x - 14 - r[0], y - 18 - r[1]) - r[2]) / 2.0f));
      cl = Mix(cl, Rgb(0x7a88b0), 0.6f * std::max(sh, rockShadow));
      c.Blend(x, y, cl, a);
    }

  // The islands: grassy tops, rocky rims in shadow on their lower right.
  for (const Island& is : islands)
    for (int y = static_cast<int>(is.y - is.r * 1.3f); y < is.y + is.r * 1.3f; ++y)
      for (int x = static_cast<int>(is.x - is.r * 1.3f); x < is.x + is.r * 1.3f; ++x) {
        const float d = inIsland(x + 0.5f, y + 0.5f);
        const float cov = Clamp01(0.5f - d);
        if (cov <= 0) continue;
        const float rim = Smooth(-7.0f, -1.0f, d);
        const float side = Clamp01(((x - is.x) + (y - is.y)) / (is.r * 1.2f));
        Col g = Mix(Rgb(0x5e9a42), Rgb(0x82b452), Fbm(static_cast<float>(x), static_cast<float>(y), 10, 3, 0, 231));
        Col edge = Mix(Rgb(0xa08c6c), Rgb(0x5a4a3e), side);
        g = Mix(g, edge, rim * (0.4f + 0.6f * side));
        c.Blend(x, y, g, cov);
      }
  for (auto& r : rocks) {
    c.Dome(r[0], r[1], r[2], Rgb(0x8a7a64), 0.2f, static_cast<uint32_t>(r[2]));
    c.Disc(r[0] - r[2] * 0.2f, r[1] - r[2] * 0.25f, r[2] * 0.55f, Rgb(0x6a9a48), 0.9f);
  }
  Rng rng(233);
  for (const Island& is : islands) {
    const float ix = is.x, iy = is.y, ir = is.r;
    if (is.kind == 0) {
      // Shrine: a white stone platform, a ring of pillars and a blue roof, with
      // steps down to a pond that spills over the edge.
      c.ShadowRect(ix - 14 + 4, iy - 20 + 4, ix + 14 + 4, iy + 8 + 4, 0.5f);
      c.Rect(ix - 14, iy - 20, ix + 14, iy + 8, Rgb(0xe4e0d4));
      c.Rect(ix - 14, iy + 7, ix + 14, iy + 8, Rgb(0xa8a49a));
      c.Rect(ix + 13, iy - 20, ix + 14, iy + 8, Rgb(0xa8a49a));
      for (int k = 0; k < 8; ++k) {
        const float a = kTau * k / 8.0f;
        c.Disc(ix + 10 * std::cos(a), iy - 6 + 10 * std::sin(a), 1.6f, Rgb(0xffffff));
      }
      c.ShadowEllipse(ix + 3, iy - 3, 8, 8, 0.4f);
      c.Dome(ix, iy - 6, 7, Rgb(0x4a78c8), 0, 7);
      c.Rect(ix - 1.5f, iy + 8, ix + 1.5f, iy + 30, Rgb(0xcfc8b4));
      c.Ellipse(ix - 18, iy + 26, 9, 6, Rgb(0x3a7ab0));
      c.Ellipse(ix - 20, iy + 24, 4, 2, Rgb(0x8ac0e8), 0.6f);
      for (int y = static_cast<int>(iy + 26); y < iy + 60; ++y) {
        const float t = (y - iy - 26) / 34.0f;
        c.Rect(ix - 28 - 4 * t, static_cast<float>(y), ix - 24 - 2 * t, y + 1.0f, Rgb(0xe8f4ff), 0.8f * (1 - t));
      }
    } else if (is.kind == 1) {
      // Ruins: a paved circle with a broken ring of pillars and a fallen one.
      c.Disc(ix, iy, 13, Rgb(0xc8c2b2));
      c.Disc(ix, iy, 11, Rgb(0xd8d2c2));
      for (int k = 0; k < 10; ++k) {
        if (k == 3 || k == 7) continue;
        const float a = kTau * k / 10.0f;
        const float px = ix + 11 * std::cos(a), py = iy + 11 * std::sin(a);
        c.ShadowEllipse(px + 3, py + 3, 2, 2, 0.5f);
        c.Disc(px, py, 1.8f, Rgb(0xf4f0e6));
      }
      c.Line(ix + 16, iy + 4, ix + 24, iy + 10, 3.2f, Rgb(0xe8e2d4));
      c.Line(ix + 17, iy + 6, ix + 25, iy + 12, 1.0f, Rgb(0x9a9488));
    }
    // Trees, leaving the middle of the shrine and ruins islands clear.
    const int count = static_cast<int>(ir * 0.5f);
    for (int k = 0; k < count; ++k) {
      const float a = rng.Range(0, kTau),
                  r = rng.Range(is.kind == 2 ? 0.0f : (is.kind == 1 ? ir * 0.62f : ir * 0.45f), ir - 6);
      const float x = ix + r * std::cos(a), y = iy + r * std::sin(a);
      if (is.kind == 0 && std::fabs(x - ix) < 18 && y > iy - 24 && y < iy + 34) continue;
      const float tr = rng.Range(3, 5);
      c.ShadowEllipse(x + 3, y + 3, tr, tr, 0.45f);
      c.Dome(x, y, tr, Rgb(0x3a7a34), 0.15f, static_cast<uint32_t>(k + 100 * is.kind));
    }
  }
  return c.ToSurface(kStage2Length);
}

}  // namespace stagegen
