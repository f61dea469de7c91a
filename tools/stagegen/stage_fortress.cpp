// Stage three: a volcanic waste. Black basalt and ash, rivers and lakes of lava
// that light the rock around them, smoking craters and a road of dark flagstones
// lined with braziers, leading to a fortress ringed by a lava moat near the end.
#include <algorithm>
#include <cmath>
#include <vector>

#include "paint.h"
#include "stages.h"

namespace stagegen {

namespace {

constexpr int W = kStageWidth;
constexpr int P = kStage3Length - kScreenHeight;

// Fortress (canvas coordinates): centre and outer radius of the walls.
constexpr float kFortX = 160, kFortY = 560, kFortR = 118;

float Bump(float y, float centre, float half, float fade) {
  float d = std::fabs(y - centre);
  d = std::min(d, P - d);
  return 1.0f - Smooth(half, half + fade, d);
}

float FortWeight(float y) { return Bump(y, kFortY, 260, 160); }

struct LavaRow {
  float x, half, slope;
};

float LavaX(float y) {
  const float t = y / P;
  const float x =
      160 + 85 * std::sin(kTau * 2 * t + 1.3f) + 30 * std::sin(kTau * 7 * t + 0.2f) + 8 * std::sin(kTau * 17 * t);
  // Near the fortress the lava swings west and feeds the moat.
  return Lerp(x, 34, FortWeight(y));
}

LavaRow MakeLavaRow(float y) {
  LavaRow r;
  r.x = LavaX(y);
  r.slope = (LavaX(y + 1) - LavaX(y - 1)) * 0.5f;
  r.half = 5 + 2 * std::sin(kTau * 5 * y / P) + 34 * Bump(y, 2650, 40, 90) * (1 + 0.2f * std::sin(y * 0.07f));
  return r;
}

// Molten rock: white-yellow where hottest, orange, then red under dark crust.
Col LavaColour(float heat, float crust) {
  Col c = heat > 0.6f ? Mix(Rgb(0xff8a1a), Rgb(0xfff0a0), (heat - 0.6f) / 0.4f)
                      : Mix(Rgb(0xb0200c), Rgb(0xff8a1a), heat / 0.6f);
  return Mix(c, Rgb(0x2a1410), crust);
}

float Crust(int x, int y) {
  const float n = Fbm(static_cast<float>(x), static_cast<float>(y), 9, 3, P, 311);
  return Smooth(0.52f, 0.6f, n);
}

struct Crater {
  float x, y, r;
};

}  // namespace

zk::Surface MakeFortressStage() {
  Canvas c(W, P, true);
  std::vector<LavaRow> lava(P);
  for (int y = 0; y < P; ++y) lava[y] = MakeLavaRow(static_cast<float>(y));

  auto roadX = [](float y) {
    const float t = y / P;
    const float x = 160 - 60 * std::sin(kTau * 2 * t + 1.3f) + 20 * std::sin(kTau * 5 * t + 2.0f);
    return Lerp(x, kFortX, 1.0f - Smooth(kFortY + 250, kFortY + 650, y));
  };
  const float roadFrom = kFortY + kFortR - 10, roadTo = kFortY + 1400;
  // Craters, kept clear of the lava river, the road and the fortress.
  std::vector<Crater> craters;
  {
    Rng rng(321);
    for (int k = 0; k < 60 && craters.size() < 16; ++k) {
      const float y = rng.Range(0, P), r = rng.Range(11, 24);
      const float x = rng.Range(r + 4, W - r - 4);
      const LavaRow& l = lava[static_cast<int>(y) % P];
      if (std::fabs(x - l.x) < l.half + r + 16) continue;
      if (FortWeight(y) > 0.05f) continue;
      if (y > roadFrom - 30 && y < roadTo + 30 && std::fabs(x - roadX(y)) < r * 1.5f + 14) continue;
      bool apart = true;
      for (const Crater& o : craters) {
        float dy = std::fabs(o.y - y);
        dy = std::min(dy, P - dy);
        if (std::hypot(o.x - x, dy) < o.r + r + 30) apart = false;
      }
      if (apart) craters.push_back({x, y, r});
    }
  }
  auto craterDist = [&](float x, float y, const Crater& k) {
    float dy = y - k.y;
    if (dy > P / 2) dy -= P;
    if (dy < -P / 2) dy += P;
    return std::hypot(x - k.x, dy);
  };

  // Ground: basalt and ash, hill-shaded, warmed by nearby lava.
  std::vector<float> elev(static_cast<size_t>(W + 2) * P);
  for (int y = 0; y < P; ++y)
    for (int x = -1; x <= W; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float wx = fx + 60 * (Fbm(fx, fy, 150, 2, P, 301) - 0.5f);
      float e = Ridged(wx, fy, 120, 4, P, 303) * 0.7f + Fbm(fx, fy, 200, 3, P, 305) * 0.4f;
      // The lava runs in a trough.
      const LavaRow& l = lava[y];
      const float dl = std::fabs(fx - l.x) - l.half;
      e -= 0.25f * (1.0f - Smooth(0, 30, dl));
      elev[static_cast<size_t>(y) * (W + 2) + x + 1] = e;
    }
  auto E = [&](int x, int y) {
    x = std::clamp(x, -1, W);
    y = ((y % P) + P) % P;
    return elev[static_cast<size_t>(y) * (W + 2) + x + 1];
  };
  const Col basalt = Rgb(0x34302e), ash = Rgb(0x5e5650), rust = Rgb(0x5a3428), glow = Rgb(0xff6a1a);
  for (int y = 0; y < P; ++y) {
    const LavaRow& l = lava[y];
    const float norm = 1.0f / std::sqrt(1.0f + l.slope * l.slope);
    for (int x = 0; x < W; ++x) {
      const float lit =
          HillShade((E(x + 1, y) - E(x - 1, y)) * 0.5f * 70.0f, (E(x, y + 1) - E(x, y - 1)) * 0.5f * 70.0f);
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      // Fields of black glassy flow rock between grey ash plains.
      const float flow = Smooth(0.42f, 0.58f, Fbm(fx, fy, 170, 3, P, 319));
      Col g = Mix(basalt, ash, Smooth(0.45f, 0.7f, Fbm(fx, fy, 60, 3, P, 307)));
      g = Mix(g, Rgb(0x1e1c22), flow * 0.75f);
      g = Mix(g, rust, Smooth(0.55f, 0.75f, Fbm(fx, fy, 90, 2, P, 309)) * 0.6f);
      g = Scale(g, 0.45f + 0.85f * std::max(0.0f, lit));
      g = Scale(g, 0.9f + 0.2f * Hash(x, y, 313));
      // Glowing cracks in the rock.
      const float crack = Ridged(fx + 25 * (Fbm(fx, fy, 40, 2, P, 321) - 0.5f), fy, 48, 1, P, 315);
      const float crackZone = Smooth(0.45f, 0.65f, Fbm(fx, fy, 160, 2, P, 317));
      if (crack > 0.955f)
        g = Mix(g, Mix(Rgb(0xa0200a), Rgb(0xff9a30), (crack - 0.955f) * 22.0f),
                0.8f * crackZone * Smooth(0.955f, 0.985f, crack));
      // Light from the lava river on the rock around it.
      const float dl = std::fabs(x + 0.5f - l.x) * norm - l.half;
      float heat = std::exp(-std::max(dl, 0.0f) / 9.0f) * 0.55f;
      for (const Crater& k : craters) {
        const float d = craterDist(fx, fy, k) - k.r * 0.45f;
        if (d < 40) heat = std::max(heat, std::exp(-std::max(d, 0.0f) / 8.0f) * 0.45f);
      }
      g = Add(Scale(g, 1.0f - heat * 0.3f), Scale(glow, heat * 0.45f));
      c.Set(x, y, g);
    }
  }

  // The lava river, with dark crust plates drifting on it.
  for (int y = 0; y < P; ++y) {
    const LavaRow& l = lava[y];
    const float norm = 1.0f / std::sqrt(1.0f + l.slope * l.slope);
    for (int x = 0; x < W; ++x) {
      const float d = std::fabs(x + 0.5f - l.x) * norm;
      if (d > l.half + 2) continue;
      // Wide stretches stay below white heat so bullets still show against them.
      const float heat = std::min(1.0f - Smooth(0, l.half, d) * 0.8f, 0.78f + 2.0f / l.half);
      const float crust = Crust(x, y) * Smooth(0.2f, 0.9f, d / l.half) * 0.85f;
      Col col = LavaColour(heat, crust);
      if (d > l.half) col = Mix(col, Rgb(0x1a1210), (d - l.half) / 2.0f);  // cooled black rim
      c.Set(x, y, col);
    }
  }

  // Craters: a raised rim lit on its upper left, a dark throat and a lava pool.
  for (const Crater& k : craters) {
    const int x0 = static_cast<int>(k.x - k.r * 1.6f), x1 = static_cast<int>(k.x + k.r * 1.6f);
    const int y0 = static_cast<int>(k.y - k.r * 1.6f), y1 = static_cast<int>(k.y + k.r * 1.6f);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float px = x + 0.5f - k.x, py = y + 0.5f - k.y;
        const float q = std::hypot(px, py) / k.r;
        if (q > 1.5f) continue;
        const float facing = (-px - py) / (std::hypot(px, py) + 1e-3f);  // towards the light
        Col* p = c.At(x, y);
        if (!p) continue;
        if (q > 1.0f) {  // outer slope of the rim
          const float t = (q - 1.0f) / 0.5f;
          *p = Mix(*p, Scale(*p, 0.8f + 0.35f * facing), 1 - t);
        } else if (q > 0.8f) {  // rim crest
          *p = Mix(Rgb(0x241e1c), Rgb(0x6a5a50), 0.5f + 0.5f * facing);
        } else if (q > 0.45f) {  // inner wall, lit from the pool below
          const float t = (q - 0.45f) / 0.35f;
          *p = Mix(Rgb(0x8a3414), Scale(Rgb(0x2e2220), 1.0f - 0.5f * facing), t);
        } else {
          *p = LavaColour(1.0f - q * 1.2f, Crust(x, y) * 0.6f * Smooth(0.2f, 0.45f, q));
        }
      }
  }

  // The road of dark flagstones with braziers, from the start up to the fortress gate.
  for (int y = static_cast<int>(roadFrom); y < roadTo; ++y) {
    const float rx = roadX(static_cast<float>(y));
    const float slope = (roadX(y + 1.0f) - roadX(y - 1.0f)) * 0.5f;
    const float norm = 1.0f / std::sqrt(1.0f + slope * slope);
    const float fade = 1.0f - Smooth(roadTo - 300, roadTo, static_cast<float>(y));  // the road crumbles away
    for (int x = static_cast<int>(rx) - 12; x <= rx + 12; ++x) {
      const float d = std::fabs(x + 0.5f - rx) * norm;
      if (d > 8) continue;
      Col stone = Mix(Rgb(0x3e3840), Rgb(0x5e5664), Hash(x / 4, y / 3 + (x / 4) % 2, 331));
      if (x % 4 == 0 || (y + 2 * ((x / 4) & 1)) % 3 == 0) stone = Scale(stone, 0.7f);
      if (d > 6.5f) stone = Rgb(0x201c20);
      const LavaRow& l = lava[y % P];
      const float overLava = std::fabs(x + 0.5f - l.x) - l.half;
      if (overLava < 4) {  // a solid bridge with parapets over the lava
        if (d > 6.5f) stone = Rgb(0x6a6068);
        c.Set(x, y, stone);
        if (d > 6.5f && x > rx) c.Shade(x + 2, y + 2, 0.6f, Rgb(0x000000));
        continue;
      }
      const float broken = Hash(x / 3, y / 3, 333) < 0.25f + 0.7f * (1 - fade) ? 1.0f : 0.0f;
      c.Blend(x, y, stone, (1.0f - Smooth(7, 8, d)) * (1.0f - broken * 0.8f));
    }
  }
  for (float y = roadFrom + 40; y < roadTo - 200; y += 46) {
    const float rx = roadX(y);
    for (float side : {-1.0f, 1.0f}) {
      const float bx = rx + side * 12, by = y;
      const LavaRow& l = lava[static_cast<int>(by) % P];
      if (std::fabs(bx - l.x) < l.half + 6) continue;  // no brazier on the bridge
      for (int gy = -14; gy <= 14; ++gy)
        for (int gx = -14; gx <= 14; ++gx) {
          const float d = std::hypot(static_cast<float>(gx), static_cast<float>(gy));
          if (Col* p = c.At(static_cast<int>(bx) + gx, static_cast<int>(by) + gy))
            *p = Add(*p, Scale(Rgb(0xff7a20), 0.6f * std::exp(-d / 6.0f)));
        }
      c.ShadowEllipse(bx + 2, by + 2, 3, 3, 0.5f);
      c.Disc(bx, by, 2.6f, Rgb(0x2a2626));
      c.Disc(bx, by, 1.6f, Rgb(0xffd070));
    }
  }

  // The fortress: a lava moat, an eight-sided curtain wall with bastions, a dark
  // keep with a dome and red-lit windows.
  {
    const float moatIn = kFortR + 6, moatOut = kFortR + 20;
    for (int y = static_cast<int>(kFortY - moatOut / 0.9f - 3); y <= kFortY + moatOut / 0.9f + 3; ++y)
      for (int x = 0; x < W; ++x) {
        const float d = std::hypot(x + 0.5f - kFortX, (y + 0.5f - kFortY) * 0.9f);
        if (d < moatIn - 2 || d > moatOut + 2) continue;
        if (std::fabs(x + 0.5f - kFortX) < 9 && y > kFortY) {  // the bridge
          Col b = Mix(Rgb(0x3a343c), Rgb(0x56505a), Hash(x / 3, y / 2, 341));
          if (std::fabs(x + 0.5f - kFortX) > 7.5f) b = Rgb(0x1a1618);
          c.Set(x, y, b);
          continue;
        }
        if (d < moatIn || d > moatOut) {
          c.Set(x, y, Rgb(0x1a1210));
          continue;
        }
        const float mid = 1.0f - std::fabs(d - (moatIn + moatOut) * 0.5f) / ((moatOut - moatIn) * 0.5f);
        c.Set(x, y, LavaColour(0.3f + 0.6f * mid, Crust(x, y) * 0.8f * (1 - mid)));
      }
    // The lava channel that feeds the moat from the west.
    for (int y = static_cast<int>(kFortY - 6); y < kFortY + 6; ++y)
      for (int x = 20; x < kFortX - moatOut + 2; ++x) {
        const float d = std::fabs(y + 0.5f - kFortY);
        c.Set(x, y, d > 4.5f ? Rgb(0x1a1210) : LavaColour(0.8f - d * 0.1f, Crust(x, y) * 0.5f));
      }

    auto inOct = [&](float x, float y, float r) {
      const float dx = std::fabs(x - kFortX), dy = std::fabs(y - kFortY);
      return std::max(std::max(dx, dy), (dx + dy) * 0.7071f) <= r;
    };
    const float wallOut = kFortR - 6, wallIn = kFortR - 20;
    // Ground inside: dark flagstones.
    for (int y = static_cast<int>(kFortY - wallOut); y <= kFortY + wallOut; ++y)
      for (int x = static_cast<int>(kFortX - wallOut); x <= kFortX + wallOut; ++x) {
        if (!inOct(x + 0.5f, y + 0.5f, wallOut)) continue;
        Col f = Mix(Rgb(0x2a2630), Rgb(0x3a3440), Hash(x / 5, y / 5, 351));
        if (x % 5 == 0 || y % 5 == 0) f = Scale(f, 0.75f);
        c.Set(x, y, f);
      }
    // Wall shadow, then the wall top with battlements.
    for (int y = static_cast<int>(kFortY - wallOut - 2); y <= kFortY + wallOut + 10; ++y)
      for (int x = static_cast<int>(kFortX - wallOut - 2); x <= kFortX + wallOut + 10; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        const bool wall = inOct(px, py, wallOut) && !inOct(px, py, wallIn);
        const bool shadow = inOct(px - 6, py - 6, wallOut) && !inOct(px, py, wallOut);
        if (shadow) c.Shade(x, y, 0.6f, Rgb(0x000000));
        if (!wall) continue;
        const bool outerEdge = !inOct(px, py, wallOut - 2), innerEdge = inOct(px, py, wallIn + 2);
        Col w = Rgb(0x4a4452);
        if (outerEdge) w = ((x + y) / 3) % 2 ? Rgb(0x6a6274) : Rgb(0x2e2a34);
        if (innerEdge) w = Rgb(0x3a3440);
        c.Set(x, y, w);
      }
    // Bastions at the corners of the octagon, each with a red beacon.
    for (int k = 0; k < 8; ++k) {
      const float a = kTau * (k + 0.5f) / 8.0f;
      const float bx = kFortX + (wallOut - 6) * std::cos(a) / std::cos(kTau / 16),
                  by = kFortY + (wallOut - 6) * std::sin(a) / std::cos(kTau / 16);
      c.ShadowEllipse(bx + 6, by + 6, 11, 11, 0.6f);
      c.Dome(bx, by, 11, Rgb(0x4e4858), 0.0f, static_cast<uint32_t>(k));
      c.Disc(bx, by, 5, Rgb(0x221e26));
      c.Disc(bx, by, 2.5f, Rgb(0xff3a20));
      c.Disc(bx, by, 7, Rgb(0xff3a20), 0.15f);
    }
    // Gate on the south side.
    c.Rect(kFortX - 8, kFortY + wallIn - 2, kFortX + 8, kFortY + wallOut + 1, Rgb(0x1a0e0c));
    for (float x = kFortX - 7; x < kFortX + 7; x += 3)
      c.Rect(x, kFortY + wallIn, x + 1, kFortY + wallOut, Rgb(0x5a2a1a));
    // Inner buildings: halls along the walls, then the keep.
    const float halls[][4] = {
        {-80, -50, -52, 40}, {52, -50, 80, 40}, {-40, -88, 40, -66}, {-70, 58, -30, 80}, {30, 58, 70, 80}};
    for (auto& h : halls) {
      const float x0 = kFortX + h[0], y0 = kFortY + h[1], x1 = kFortX + h[2], y1 = kFortY + h[3];
      c.ShadowRect(x0 + 5, y0 + 5, x1 + 5, y1 + 5, 0.6f);
      c.Roof(x0, y0, x1, y1, Rgb(0x3e3448));
      // Windows glowing along the ridge ends.
      for (float t = 0.2f; t < 0.9f; t += 0.3f) {
        const bool across = (x1 - x0) >= (y1 - y0);
        const float wx = across ? Lerp(x0, x1, t) : x1 - 2, wy = across ? y1 - 2 : Lerp(y0, y1, t);
        c.Rect(wx - 1, wy - 1, wx + 1, wy + 1, Rgb(0xff5a20));
      }
    }
    // The keep: a square base, a dark dome and a ring of red runes.
    c.ShadowRect(kFortX - 36 + 8, kFortY - 36 + 8, kFortX + 36 + 8, kFortY + 36 + 8, 0.65f);
    c.Rect(kFortX - 36, kFortY - 36, kFortX + 36, kFortY + 36, Rgb(0x2a2632));
    c.Rect(kFortX - 34, kFortY - 34, kFortX + 34, kFortY + 34, Rgb(0x403a4a));
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        c.ShadowEllipse(kFortX + sx * 34 + 5, kFortY + sy * 34 + 5, 9, 9, 0.6f);
        c.Dome(kFortX + sx * 34, kFortY + sy * 34, 9, Rgb(0x58506a), 0.0f, 9);
        c.Disc(kFortX + sx * 34 - 2, kFortY + sy * 34 - 2, 1.2f, Rgb(0xffb070));
      }
    c.ShadowEllipse(kFortX + 8, kFortY + 8, 27, 27, 0.6f);
    c.Dome(kFortX, kFortY, 27, Rgb(0x5a3a6a), 0.0f, 11);
    for (int k = 0; k < 24; ++k) {
      const float a = kTau * k / 24.0f;
      c.Rect(kFortX + 30 * std::cos(a) - 1, kFortY + 30 * std::sin(a) - 1, kFortX + 30 * std::cos(a) + 1,
             kFortY + 30 * std::sin(a) + 1, Rgb(0xff4a2a));
    }
    c.Disc(kFortX - 7, kFortY - 8, 4, Rgb(0xd0a0ff), 0.35f);  // a gleam on the dome
  }

  // Ruined outposts along the way: square walls broken open in places, with a fire
  // still burning inside.
  {
    Rng rng(371);
    const float wantY[] = {1150, 1750, 2450, 2950, 3350};
    for (float wy : wantY) {
      for (int tries = 0; tries < 30; ++tries) {
        const float s = rng.Range(30, 40);
        const float x0 = rng.Range(8, W - 8 - s), y0 = wy + rng.Range(-60, 60);
        bool clear = true;
        for (float y = y0 - 10; y < y0 + s + 10 && clear; y += 4) {
          const LavaRow& l = lava[(static_cast<int>(y) % P + P) % P];
          if (l.x + l.half + 12 > x0 && l.x - l.half - 12 < x0 + s) clear = false;
          if (y > roadFrom && y < roadTo && std::fabs(roadX(y) - (x0 + s / 2)) < s / 2 + 20) clear = false;
        }
        for (const Crater& k : craters)
          if (craterDist(x0 + s / 2, y0 + s / 2, k) < k.r * 1.6f + s * 0.75f) clear = false;
        if (!clear) continue;
        const float x1 = x0 + s, y1 = y0 + s, t = 4;
        for (int y = static_cast<int>(y0); y < y1; ++y)
          for (int x = static_cast<int>(x0); x < x1; ++x) {
            Col f = Mix(Rgb(0x2e2a2e), Rgb(0x423c42), Hash(x / 4, y / 4, 373));
            if (x % 4 == 0 || y % 4 == 0) f = Scale(f, 0.8f);
            c.Blend(x, y, f, 0.85f);
          }
        // Four walls in short blocks; some blocks have fallen into rubble.
        for (float x = x0; x < x1 - 0.5f; x += 6) {
          for (float yy : {y0, y1 - t}) {
            const float bx1 = std::min(x + 6, x1);
            if (rng.U() < 0.28f) {
              c.Disc((x + bx1) / 2 + rng.Range(-2, 2), yy + t / 2 + rng.Range(-3, 3), 1.5f, Rgb(0x4a424a));
              continue;
            }
            c.ShadowRect(x + 3, yy + 3, bx1 + 3, yy + t + 3, 0.6f);
            c.Rect(x, yy, bx1, yy + t, Rgb(0x4e4656));
            c.Rect(x, yy, bx1, yy + 1, Rgb(0x6e6478));
          }
        }
        for (float y = y0 + t; y < y1 - t - 0.5f; y += 6) {
          for (float xx : {x0, x1 - t}) {
            const float by1 = std::min(y + 6, y1 - t);
            if (rng.U() < 0.28f) {
              c.Disc(xx + t / 2 + rng.Range(-3, 3), (y + by1) / 2 + rng.Range(-2, 2), 1.5f, Rgb(0x4a424a));
              continue;
            }
            c.ShadowRect(xx + 3, y + 3, xx + t + 3, by1 + 3, 0.6f);
            c.Rect(xx, y, xx + t, by1, Rgb(0x4e4656));
            c.Rect(xx, y, xx + 1, by1, Rgb(0x6e6478));
          }
        }
        const float fx = (x0 + x1) / 2, fy = (y0 + y1) / 2;
        for (int gy = -16; gy <= 16; ++gy)
          for (int gx = -16; gx <= 16; ++gx)
            if (Col* p = c.At(static_cast<int>(fx) + gx, static_cast<int>(fy) + gy))
              *p = Add(*p, Scale(Rgb(0xff7020), 0.5f * std::exp(-std::hypot(gx, gy) / 6.0f)));
        c.Disc(fx, fy, 3, Rgb(0x2a2020));
        c.Disc(fx, fy, 2, Rgb(0xffc060));
        break;
      }
    }
  }

  // Black obelisks scattered over the waste, with long shadows.
  {
    Rng rng(361);
    for (int k = 0; k < 40; ++k) {
      const float x = rng.Range(10, W - 10), y = rng.Range(0, P);
      const LavaRow& l = lava[static_cast<int>(y) % P];
      if (std::fabs(x - l.x) < l.half + 14 || FortWeight(y) > 0.3f) continue;
      if (std::fabs(x - roadX(y)) < 18 && y > roadFrom && y < roadTo) continue;
      bool clear = true;
      for (const Crater& cr : craters)
        if (craterDist(x, y, cr) < cr.r * 1.6f + 8) clear = false;
      if (!clear) continue;
      const float s = rng.Range(3, 5);
      c.Line(x + 1, y + 1, x + 1 + s * 3, y + 1 + s * 3, s * 1.1f, Rgb(0x000000), 0.45f);
      c.Rect(x - s * 0.5f, y - s * 0.5f, x + s * 0.5f, y + s * 0.5f, Rgb(0x17141c));
      c.Rect(x - s * 0.5f, y - s * 0.5f, x, y, Rgb(0x4a4258));
      c.Disc(x, y, 0.9f, Rgb(0xff6a3a));
    }
  }

  return c.ToSurface(kStage3Length);
}

}  // namespace stagegen
