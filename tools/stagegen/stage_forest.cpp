// Stage one: a wooded river valley with meadows, two villages, farmland and, near
// the end of the flight, a walled castle. The flight goes up the picture, so the
// castle sits near the top where the boss waits.
#include <algorithm>
#include <cmath>
#include <vector>

#include "paint.h"
#include "stages.h"

namespace stagegen {

namespace {

constexpr int W = kStageWidth;
constexpr int P = kStage1Length - kScreenHeight;  // the picture repeats with this period

// Castle walls (canvas coordinates).
constexpr float kCastleX0 = 58, kCastleX1 = 262, kCastleY0 = 410, kCastleY1 = 690;

float Bump(float y, float centre, float half, float fade) {
  const float d = std::fabs(y - centre);
  return 1.0f - Smooth(half, half + fade, d);
}

// How strongly the castle grounds shape the land at row y.
float CastleWeight(float y) { return Smooth(180, 360, y) * (1.0f - Smooth(760, 960, y)); }

struct Row {
  float river, riverHalf, riverSlope, road, roadHalf, roadSlope;
};

Row MakeRow(float y) {
  auto riverAt = [](float yy) {
    const float t = yy / P;
    float c = 160 + 70 * std::sin(kTau * 2 * t + 0.7f) + 28 * std::sin(kTau * 5 * t + 2.1f) +
              10 * std::sin(kTau * 11 * t + 0.4f);
    c += 22 * Bump(yy, 2250, 60, 110) * std::sin(yy * 0.02f);
    return Lerp(c, 296, CastleWeight(yy));
  };
  auto roadAt = [&](float yy) {
    const float c = riverAt(yy);
    // The road keeps to the roomier bank and crosses where the river swings past
    // the middle of the valley.
    const float side = std::tanh((160 - c) / 24.0f);
    float r = c + (78 + 40 * Bump(yy, 2250, 80, 120)) * side;
    return std::clamp(Lerp(r, 160, CastleWeight(yy)), 8.0f, 312.0f);
  };
  Row row;
  row.river = riverAt(y);
  row.riverSlope = (riverAt(y + 1) - riverAt(y - 1)) * 0.5f;
  const float lake = Bump(y, 2250, 60, 110);
  // The lake's shore wobbles and bulges more to the east than to the west.
  const float shore = 1.0f + 0.25f * std::sin(y * 0.045f) + 0.15f * std::sin(y * 0.11f + 1.0f);
  row.riverHalf = Lerp(11 + 3 * std::sin(kTau * 3 * y / P + 1), 9, CastleWeight(y)) + 44 * lake * shore;
  row.road = roadAt(y);
  row.roadSlope = (roadAt(y + 1) - roadAt(y - 1)) * 0.5f;
  row.roadHalf = 3.5f + 2.0f * CastleWeight(y);
  return row;
}

struct Village {
  float x, y, r;
};

enum Use : uint8_t { kFree = 0, kWater = 1, kRoad = 2, kBuilt = 3, kField = 4 };

void DrawHouse(Canvas& c, std::vector<uint8_t>& use, float x, float y, float w, float h, Col roof) {
  c.ShadowRect(x + 3, y + 3, x + w + 3, y + h + 3, 0.55f);
  c.Roof(x, y, x + w, y + h, roof);
  for (int yy = static_cast<int>(y) - 2; yy < y + h + 2; ++yy)
    for (int xx = static_cast<int>(x) - 2; xx < x + w + 2; ++xx)
      if (xx >= 0 && xx < W) use[static_cast<size_t>(((yy % P) + P) % P) * W + xx] = kBuilt;
}

void DrawTower(Canvas& c, float x, float y, float r, Col roof) {
  c.ShadowEllipse(x + 7, y + 7, r + 1, r + 1, 0.6f);
  c.Disc(x, y, r + 2, Rgb(0x6f6a60));
  c.Dome(x, y, r, roof, 0.0f, 3);
  c.Disc(x - r * 0.2f, y - r * 0.2f, 1.2f, Rgb(0xe8d890));  // the finial catches the light
}

void DrawCastle(Canvas& c, std::vector<uint8_t>& use) {
  const Col stone = Rgb(0xb4ab98), stoneDark = Rgb(0x7e776a), yard = Rgb(0x9c927e);
  const float t = 10;  // wall thickness
  // Ground shadow of the whole enclosure, then the yard.
  c.ShadowRect(kCastleX0 + 6, kCastleY0 + 6, kCastleX1 + 7, kCastleY1 + 8, 0.5f);
  for (int y = static_cast<int>(kCastleY0); y < kCastleY1; ++y)
    for (int x = static_cast<int>(kCastleX0); x < kCastleX1; ++x) {
      const int bx = x / 4, by = y / 3 + ((x / 4) & 1);
      const float n = Hash(bx, by, 77) * 0.16f - 0.08f;
      Col p = Scale(yard, 1.0f + n);
      if (x % 4 == 0 || (y + 2 * ((x / 4) & 1)) % 3 == 0) p = Scale(p, 0.9f);
      c.Set(x, y, p);
      use[static_cast<size_t>(y) * W + x] = kBuilt;
    }
  // The road through the yard, paved lighter.
  for (int y = static_cast<int>(kCastleY0); y < kCastleY1; ++y)
    for (int x = 150; x < 170; ++x) c.Blend(x, y, Rgb(0xc4b89c), 0.55f);
  // Buildings inside: the keep and a few halls, casting shadows into the yard.
  struct B {
    float x0, y0, x1, y1;
    int roof;
  };
  const B halls[] = {{72, 428, 118, 452, 0x8a4a32},  {202, 428, 248, 452, 0x8a4a32}, {72, 600, 96, 672, 0x7a5a3a},
                     {224, 600, 248, 672, 0x7a5a3a}, {72, 470, 98, 560, 0x566078},   {222, 470, 248, 560, 0x566078}};
  for (const B& b : halls) {
    c.ShadowRect(b.x0 + 4, b.y0 + 4, b.x1 + 5, b.y1 + 5, 0.55f);
    c.Roof(b.x0, b.y0, b.x1, b.y1, Rgb(b.roof));
  }
  // Keep: a square hall with a round tower in its middle.
  c.ShadowRect(122, 468, 206, 566, 0.6f);
  c.Rect(116, 462, 204, 558, stoneDark);
  c.Rect(118, 464, 202, 556, stone);
  c.Roof(124, 470, 196, 550, Rgb(0x4c5a80));
  DrawTower(c, 160, 510, 17, Rgb(0x3c4e8a));
  // Gardens either side of the road through the yard: hedged beds with flowers
  // and a few trees.
  const float beds[][4] = {{110, 584, 146, 644}, {174, 584, 210, 644}, {110, 462 - 30, 146, 452}, {174, 432, 210, 452}};
  Rng rng(91);
  for (auto& b : beds) {
    c.Rect(b[0], b[1], b[2], b[3], Rgb(0x3e6a2c));
    c.Rect(b[0] + 2, b[1] + 2, b[2] - 2, b[3] - 2, Rgb(0x5e8e3a));
    for (int k = 0; k < 30; ++k)
      c.Set(static_cast<int>(rng.Range(b[0] + 3, b[2] - 3)), static_cast<int>(rng.Range(b[1] + 3, b[3] - 3)),
            k % 3 == 0 ? Rgb(0xf0e0f0) : (k % 3 == 1 ? Rgb(0xe05060) : Rgb(0xf0c040)));
  }
  const float yardTrees[][2] = {{118, 596}, {138, 632}, {202, 596}, {182, 632}, {120, 442}, {200, 442}};
  for (auto& t : yardTrees) {
    c.ShadowEllipse(t[0] + 4, t[1] + 4, 6, 6, 0.5f);
    c.Dome(t[0], t[1], 5.5f, Rgb(0x4e8c32), 0.12f, static_cast<uint32_t>(t[0] + t[1]));
  }
  // A fountain in the yard.
  c.ShadowEllipse(188, 620, 8, 8, 0.4f);
  c.Disc(184, 616, 7, Rgb(0xc8c0b0));
  c.Disc(184, 616, 5.5f, Rgb(0x3a7aa8));
  c.Disc(183, 615, 1.5f, Rgb(0xe8f4ff));
  // Market stalls with striped awnings along the road inside the gate.
  for (int k = 0; k < 4; ++k) {
    const float y = 656 + (k % 2) * 12, x = k < 2 ? 132 : 172;
    c.ShadowRect(x + 2, y + 2, x + 12, y + 9, 0.5f);
    for (int s = 0; s < 5; ++s)
      c.Rect(x + s * 2.0f, y, x + s * 2.0f + 2, y + 7, s % 2 ? Rgb(0xf0ece0) : Rgb(k % 2 ? 0x3a6ac0 : 0xc03a3a));
  }
  // Curtain walls with battlements on the outer edge.
  auto wall = [&](float x0, float y0, float x1, float y1) {
    c.ShadowRect(x0 + 4, y0 + 4, x1 + 5, y1 + 5, 0.35f);
    c.Rect(x0, y0, x1, y1, stone);
    // Lit upper-left edges, dark lower-right edges.
    c.Rect(x0, y0, x1, y0 + 1, Rgb(0xe0d8c4));
    c.Rect(x0, y0, x0 + 1, y1, Rgb(0xe0d8c4));
    c.Rect(x0, y1 - 1, x1, y1, stoneDark);
    c.Rect(x1 - 1, y0, x1, y1, stoneDark);
    // The walkway between the battlements.
    const bool across = (x1 - x0) > (y1 - y0);
    if (across) {
      c.Rect(x0 + 2, y0 + 4, x1 - 2, y1 - 4, Rgb(0x968d7c));
      for (float x = x0 + 1; x < x1 - 2; x += 4) {
        c.Rect(x, y0 + 1, x + 2, y0 + 3, Rgb(0xcfc6b0));
        c.Rect(x, y1 - 3, x + 2, y1 - 1, Rgb(0x8a8272));
      }
    } else {
      c.Rect(x0 + 4, y0 + 2, x1 - 4, y1 - 2, Rgb(0x968d7c));
      for (float y = y0 + 1; y < y1 - 2; y += 4) {
        c.Rect(x0 + 1, y, x0 + 3, y + 2, Rgb(0xcfc6b0));
        c.Rect(x1 - 3, y, x1 - 1, y + 2, Rgb(0x8a8272));
      }
    }
  };
  wall(kCastleX0, kCastleY0, 150, kCastleY0 + t);
  wall(170, kCastleY0, kCastleX1, kCastleY0 + t);
  wall(kCastleX0, kCastleY1 - t, 144, kCastleY1);
  wall(176, kCastleY1 - t, kCastleX1, kCastleY1);
  wall(kCastleX0, kCastleY0, kCastleX0 + t, kCastleY1);
  wall(kCastleX1 - t, kCastleY0, kCastleX1, kCastleY1);
  // The gate: a dark archway between two towers.
  c.Rect(144, kCastleY1 - t, 176, kCastleY1, Rgb(0x5a4028));
  for (float x = 146; x < 175; x += 3) c.Rect(x, kCastleY1 - t, x + 1, kCastleY1, Rgb(0x3a2816));
  c.Rect(150, kCastleY0, 170, kCastleY0 + t, Rgb(0x5a4028));
  for (float x = 152; x < 169; x += 3) c.Rect(x, kCastleY0, x + 1, kCastleY0 + t, Rgb(0x3a2816));
  const Col roof = Rgb(0x34468a);
  DrawTower(c, 146, kCastleY0 + 4, 8, roof);
  DrawTower(c, 174, kCastleY0 + 4, 8, roof);
  DrawTower(c, 140, kCastleY1 - 4, 10, roof);
  DrawTower(c, 180, kCastleY1 - 4, 10, roof);
  DrawTower(c, kCastleX0 + 4, kCastleY0 + 4, 15, roof);
  DrawTower(c, kCastleX1 - 4, kCastleY0 + 4, 15, roof);
  DrawTower(c, kCastleX0 + 4, kCastleY1 - 4, 15, roof);
  DrawTower(c, kCastleX1 - 4, kCastleY1 - 4, 15, roof);
  DrawTower(c, kCastleX0 + 4, (kCastleY0 + kCastleY1) * 0.5f, 10, roof);
  DrawTower(c, kCastleX1 - 4, (kCastleY0 + kCastleY1) * 0.5f, 10, roof);
  // Banners on the gate towers.
  c.Rect(128, kCastleY1 + 6, 131, kCastleY1 + 14, Rgb(0xc02828));
  c.Rect(189, kCastleY1 + 6, 192, kCastleY1 + 14, Rgb(0xc02828));
}

}  // namespace

zk::Surface MakeForestStage() {
  Canvas c(W, P, true);
  std::vector<Row> rows(P);
  for (int y = 0; y < P; ++y) rows[y] = MakeRow(static_cast<float>(y));
  std::vector<uint8_t> use(static_cast<size_t>(W) * P, kFree);

  const Village villages[] = {{rows[2960].road + 40, 2960, 95}, {rows[1650].road - 40, 1650, 85}};
  auto villageWeight = [&](float x, float y) {
    float w = 0;
    for (const Village& v : villages) {
      float dy = y - v.y;
      if (dy > P / 2) dy -= P;
      if (dy < -P / 2) dy += P;
      const float d = std::sqrt((x - v.x) * (x - v.x) + dy * dy);
      w = std::max(w, 1.0f - Smooth(v.r * 0.6f, v.r, d));
    }
    return w;
  };

  // Forest density: below about 0.45 the land is open meadow.
  std::vector<float> density(static_cast<size_t>(W) * P);
  for (int y = 0; y < P; ++y) {
    const float cw = CastleWeight(static_cast<float>(y));
    for (int x = 0; x < W; ++x) {
      float d = 0.5f + (Fbm(static_cast<float>(x), static_cast<float>(y), 96, 4, P, 11) - 0.5f) * 2.0f + 0.02f;
      d -= 0.45f * villageWeight(static_cast<float>(x), static_cast<float>(y));
      d -= 0.6f * cw;
      density[static_cast<size_t>(y) * W + x] = d;
    }
  }

  // Ground: meadow greens under open sky, dark leaf litter under the canopy.
  const Col grassA = Rgb(0x5f9a3a), grassB = Rgb(0x86b24c), grassDark = Rgb(0x477f30);
  const Col forestFloor = Rgb(0x2e4c24);
  for (int y = 0; y < P; ++y)
    for (int x = 0; x < W; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float n = Fbm(fx, fy, 40, 3, P, 21);
      const float patch = Fbm(fx, fy, 14, 2, P, 23);
      Col g = Mix(grassA, grassB, Smooth(0.3f, 0.75f, n));
      g = Mix(g, grassDark, Smooth(0.55f, 0.75f, patch) * 0.6f);
      g = Scale(g, 0.94f + 0.12f * Hash(x, y, 5));
      const float d = density[static_cast<size_t>(y) * W + x];
      g = Mix(g, forestFloor, Smooth(0.42f, 0.58f, d));
      c.Set(x, y, g);
    }

  // Farm fields around the castle's approach and the villages: striped parcels.
  {
    Rng rng(31);
    const Col crops[] = {Rgb(0xcdb45e), Rgb(0x9cb44a), Rgb(0x8c6a46), Rgb(0xb8c068), Rgb(0x74a040)};
    auto fieldZone = [&](float x, float y) {
      const float approach = Smooth(680, 760, y) * (1.0f - Smooth(1000, 1080, y));
      return std::max(approach, villageWeight(x, y) * 0.9f);
    };
    for (int py = 0; py < P; py += 26) {
      for (int px = 4; px < W; px += 38) {
        const float w = rng.Range(24, 36), h = rng.Range(16, 24);
        const float x0 = px + rng.Range(0, 4), y0 = py + rng.Range(0, 3);
        if (fieldZone(x0 + w / 2, y0 + h / 2) < 0.5f) continue;
        const Col crop = crops[rng.Int(0, 4)];
        const bool across = rng.U() < 0.5f;
        for (int y = static_cast<int>(y0); y < y0 + h; ++y)
          for (int x = static_cast<int>(x0); x < x0 + w && x < W; ++x) {
            const Row& r = rows[((y % P) + P) % P];
            if (std::fabs(x - r.river) < r.riverHalf + 8 || std::fabs(x - r.road) < r.roadHalf + 3) continue;
            const int stripe = across ? y : x;
            Col p = Scale(crop, (stripe % 3 == 0) ? 0.84f : 1.0f);
            p = Scale(p, 0.96f + 0.08f * Hash(x, y, 9));
            const bool edge = x == static_cast<int>(x0) || y == static_cast<int>(y0);
            if (edge) p = Rgb(0x5a7a34);  // hedge between parcels
            c.Set(x, y, p);
            use[static_cast<size_t>(((y % P) + P) % P) * W + x] = kField;
          }
      }
    }
  }

  // River: deep blue in the middle, shallow green-blue at the edges, sandy banks.
  for (int y = 0; y < P; ++y) {
    const Row& r = rows[y];
    const float norm = 1.0f / std::sqrt(1.0f + r.riverSlope * r.riverSlope);
    for (int x = 0; x < W; ++x) {
      const float d = std::fabs(x + 0.5f - r.river) * norm;
      if (d > r.riverHalf + 4) continue;
      const size_t i = static_cast<size_t>(y) * W + x;
      if (d > r.riverHalf) {
        const float t = (d - r.riverHalf) / 4.0f;
        c.Blend(x, y, Rgb(0xb4a06c), 0.9f * (1 - t * t));
        continue;
      }
      use[i] = kWater;
      const float depth = Smooth(0.0f, 0.9f, 1.0f - d / r.riverHalf);
      Col w = Mix(Rgb(0x4aa0a8), Rgb(0x1c4f86), depth);
      // Ripples stretched along the flow.
      // Ripples run along the flow in the river and across the wind on the lake.
      const float lakeness = Smooth(14, 30, r.riverHalf);
      const float rip = Lerp(ValueNoise(x * 4.5f, static_cast<float>(y), 13, P, 41),
                             ValueNoise(static_cast<float>(x), y * 4.0f, 12, 4 * P, 45), lakeness);
      const float rip2 = ValueNoise(x * 2.0f, static_cast<float>(y), 10, P, 43);
      if (rip > 0.78f) w = Mix(w, Rgb(0xc8eef0), (rip - 0.78f) * 3.0f);
      w = Scale(w, 0.95f + 0.1f * rip2);
      if (d > r.riverHalf - 1.5f) w = Mix(w, Rgb(0x2c5a50), 0.5f);  // wet edge
      c.Set(x, y, w);
    }
  }

  // Road, with plank bridges where it crosses the water.
  for (int y = 0; y < P; ++y) {
    const Row& r = rows[y];
    const float norm = 1.0f / std::sqrt(1.0f + r.roadSlope * r.roadSlope);
    for (int x = 0; x < W; ++x) {
      const float d = std::fabs(x + 0.5f - r.road) * norm;
      if (d > r.roadHalf + 1.5f) continue;
      const size_t i = static_cast<size_t>(y) * W + x;
      if (use[i] == kWater) {
        if (d > r.roadHalf + 1.0f) continue;
        Col plank = Scale(Rgb(0x8a6238), 0.9f + 0.2f * Hash(0, y / 2, 51));
        if (y % 2 == 0) plank = Scale(plank, 0.75f);
        if (d > r.roadHalf - 0.5f) plank = Rgb(0x4a3018);  // railing
        c.Set(x, y, plank);
        // The bridge's shadow on the water to the lower right.
        for (int k = 1; k <= 3; ++k)
          if (std::fabs(x + k + 0.5f - r.road) * norm > r.roadHalf + 1.0f) c.Shade(x + k, y + 2, 0.12f);
        continue;
      }
      use[i] = kRoad;
      Col dirt = Mix(Rgb(0xb39566), Rgb(0x9c7c52), ValueNoise(static_cast<float>(x), static_cast<float>(y), 4, P, 53));
      if (std::fabs(d - r.roadHalf * 0.5f) < 0.6f) dirt = Scale(dirt, 0.88f);  // wheel ruts
      const float edge = Smooth(r.roadHalf - 0.5f, r.roadHalf + 1.5f, d);
      c.Blend(x, y, dirt, 1.0f - edge);
    }
  }

  // Villages: houses along the road, each with its garden shadow.
  {
    Rng rng(61);
    const Col roofs[] = {Rgb(0xa04a2e), Rgb(0x8e3c2a), Rgb(0x6a5a50), Rgb(0xb86a3a)};
    for (const Village& v : villages) {
      for (int k = 0; k < 26; ++k) {
        const float y = v.y + rng.Range(-v.r * 0.8f, v.r * 0.8f);
        const int ry = ((static_cast<int>(y) % P) + P) % P;
        const Row& r = rows[ry];
        const float side = rng.U() < 0.5f ? -1.0f : 1.0f;
        const float w = rng.Range(11, 19), h = rng.Range(8, 13);
        const float x = r.road + side * rng.Range(r.roadHalf + 4, 48) - (side < 0 ? w : 0);
        if (x < 2 || x + w > W - 2) continue;
        bool clear = true;
        for (int yy = static_cast<int>(y) - 2; yy < y + h + 4 && clear; ++yy)
          for (int xx = static_cast<int>(x) - 2; xx < x + w + 4 && clear; ++xx) {
            if (xx < 0 || xx >= W) continue;
            const uint8_t u = use[static_cast<size_t>(((yy % P) + P) % P) * W + xx];
            if (u == kWater || u == kRoad || u == kBuilt) clear = false;
          }
        if (!clear) continue;
        DrawHouse(c, use, x, y, w, h, roofs[rng.Int(0, 3)]);
      }
    }
  }

  // The castle near the end of the stage.
  DrawCastle(c, use);

  // Trees: a jittered grid thinned by the forest density. Shadows first, so no
  // shadow falls across a crown.
  struct Tree {
    float x, y, r;
    int kind;
  };
  std::vector<Tree> trees;
  {
    Rng rng(71);
    for (int gy = 0; gy < P; gy += 6)
      for (int gx = 0; gx < W + 6; gx += 6) {
        const float x = gx + rng.Range(0, 6), y = gy + rng.Range(0, 6);
        const float u = rng.U(), s = rng.U(), k = rng.U();
        const int ix = std::clamp(static_cast<int>(x), 0, W - 1), iy = static_cast<int>(y) % P;
        const float d = density[static_cast<size_t>(iy) * W + ix];
        float p = Smooth(0.4f, 0.6f, d);
        // Lone trees and copses dot the meadows too.
        if (p < 0.05f && Hash(gx / 6, gy / 6, 73) < 0.04f) p = 0.8f;
        if (u >= p) continue;
        const float r = 3.2f + s * 3.0f + 1.2f * Smooth(0.6f, 0.8f, d);
        bool ok = true;
        const float probe = r * 0.6f;
        const float pts[5][2] = {{0, 0}, {probe, 0}, {-probe, 0}, {0, probe}, {0, -probe}};
        for (auto& q : pts) {
          const int qx = static_cast<int>(x + q[0]), qy = static_cast<int>(y + q[1]);
          if (qx < 0 || qx >= W) continue;
          if (use[static_cast<size_t>(((qy % P) + P) % P) * W + qx] != kFree) ok = false;
        }
        if (!ok) continue;
        int kind = 0;  // broadleaf
        if (k < 0.3f + 0.3f * Smooth(0.6f, 0.8f, d))
          kind = 1;  // fir in the deep wood
        else if (k > 0.985f)
          kind = 2;  // early autumn colour
        trees.push_back({x, y, r, kind});
      }
  }
  for (const Tree& t : trees) c.ShadowEllipse(t.x + t.r * 0.6f + 1.5f, t.y + t.r * 0.6f + 1.5f, t.r * 1.05f, t.r, 0.5f);
  uint32_t seed = 1;
  for (const Tree& t : trees) {
    const Col base = t.kind == 1 ? Rgb(0x2f6a3a) : (t.kind == 2 ? Rgb(0x8f8a34) : Rgb(0x4e8c32));
    c.Dome(t.x, t.y, t.r, base, t.kind == 1 ? 0.25f : 0.12f, seed++);
  }

  // Flowers and stones in the open meadows.
  {
    Rng rng(81);
    const Col petals[] = {Rgb(0xf4f0e0), Rgb(0xf0d040), Rgb(0xe080a0), Rgb(0xb0a0f0)};
    for (int n = 0; n < 5200; ++n) {
      const int x = rng.Int(0, W - 1), y = rng.Int(0, P - 1);
      const size_t i = static_cast<size_t>(y) * W + x;
      if (use[i] != kFree || density[i] > 0.38f) continue;
      c.Set(x, y, petals[rng.Int(0, 3)]);
    }
    for (int n = 0; n < 140; ++n) {
      const float x = rng.Range(4, W - 4), y = rng.Range(0, P);
      const size_t i = static_cast<size_t>(static_cast<int>(y)) * W + static_cast<int>(x);
      if (use[i] != kFree || density[i] > 0.42f) continue;
      const float r = rng.Range(1.5f, 3.5f);
      c.ShadowEllipse(x + 2, y + 2, r, r * 0.8f, 0.45f);
      c.Dome(x, y, r, Rgb(0x9a968c), 0.2f, static_cast<uint32_t>(n));
    }
  }

  return c.ToSurface(kStage1Length);
}

}  // namespace stagegen
