// Aftermath of kills and hits: debris bursts (3), particles (4), lightning bolts
// (5), the damage cloud (6), smoke (7) and flash lines (8).
#include <cmath>
#include <cstdlib>
#include <string>

#include "actors/effects.h"
#include "actors/trail.h"
#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "gfx/lines.h"

namespace zk {

namespace {

// Line effects draw only on shown frames and not at all with real-time effects off;
// their logic and random draws run regardless.
bool DrawsEffects(const Game& g) { return !g.NoRealtimeEffects && g.IsShownFrame(); }

}  // namespace

void BehaviourParticle(Game& g, int i) {
  // WK1, WK2 velocity, WK3 frames left to move, WS1 velocity damping, WS2 1 = leaves
  // a smoke trail, WS3 gravity.
  CharaRecord& c = g.Chara[i];
  if (c.WS1 == 0) c.WS1 = 1.0f;
  if (c.WK3 >= 0) {
    c.WK3 -= 1;
    c.x += c.WK1;
    c.Y += c.WK2;
  } else {
    c.InUse = kFalse;
  }
  c.WK1 *= c.WS1;
  c.WK2 = c.WS1 * c.WK2 + c.WS3;
  if (c.WS2 == 1.0f) {
    const int s = FindFreeSlot(g, 1, false, false);
    const float r1 = NextRandom(g);
    const float r2 = NextRandom(g);
    SpawnCharacter(g, s,
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 1,
                    .Point = 1,
                    .AnimeNumber = kSpriteTrailSpark,
                    .AnimeLoop = kFalse,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .AI = kAiParticle,
                    .x = c.x,
                    .Y = c.Y,
                    .WK1 = r1 * 10.0 - 5.0,
                    .WK2 = r2 * 5.0 + 50.0,
                    .WK3 = 23});
  }
}

void BehaviourParticleBurst(Game& g, int i) {
  // WK1 frames left to emit (halved while above 30, doubling WT1), WK2 spread of the
  // particles' speed, WK3 particles' move frames, WS1 + WS2 sprite row, WS3 damping,
  // WT1 particles per frame, WT2 "1" = sparks may leave trails.
  CharaRecord& c = g.Chara[i];
  if (c.WT1.empty()) c.WT1 = "1";
  while (c.WK1 > 30) {
    c.WK1 /= 2;
    c.WT1 = FormatNumber(Val(c.WT1) * 2.0);
  }
  if (c.WS3 == 0) c.WS3 = 1.0f;
  if (!(c.WK1 > 0)) {
    c.InUse = kFalse;
    return;
  }
  c.WK1 -= 1;
  const int32_t n = CLng(Val(c.WT1));
  for (int32_t k = 0; k < n; ++k) {
    const int s = FindFreeSlot(g, 1, false, false);
    if (s < 1) {
      c.InUse = kFalse;
      continue;
    }
    const float r1 = NextRandom(g);
    const float r2 = NextRandom(g);
    SpawnCharacter(g, s,
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 1,
                    .Point = 1,
                    .AnimeNumber = CLng(Int(r1 + c.WS1) + c.WS2),
                    .AnimeLoop = kTrue,
                    .AnimePattern = static_cast<int32_t>(Int(r2 * 5.0)),
                    .AnimeCount = 1,
                    .ShotHantei = kFalse,
                    .AI = kAiParticle,
                    .x = c.x,
                    .Y = c.Y,
                    .WS1 = c.WS3,
                    .WS2 = 0,
                    .WS3 = 0});
    CharaRecord& p = g.Chara[s];
    const float r3 = NextRandom(g);
    const float r4 = NextRandom(g);
    p.WK1 = Int(r3 * c.WK2) - c.WK2 / 2.0;
    p.WK2 = Int(r4 * c.WK2) - c.WK2 / 2.0;
    p.WK3 = c.WK3;
    const float r5 = NextRandom(g);
    if (c.WT2 == "1" && r5 > 0.995) {
      // A rare firework: an invisible particle that trails sparks.
      p.WS2 = 1.0f;
      p.AnimeNumber = kSpriteNone;
      do { p.WK1 = NextRandom(g) * 100.0 - 50.0; } while (std::fabs(p.WK1) < 25);
      p.WK2 = NextRandom(g) * 100.0 - 90.0;
      p.WS1 = 0.99f;
      p.WS3 = 3.0f;
    }
  }
}

void BehaviourLightning(Game& g, int i) {
  // WK1, WK2 start and WK3, WS1 end of the current bolt segment, WS2, WS3 drift of
  // the bolt's direction.
  CharaRecord& c = g.Chara[i];
  if (!(c.Life > 1)) {
    c.InUse = kFalse;
    return;
  }
  c.WS2 += static_cast<float>(Int(NextRandom(g) * 11.0 - 5.0));
  c.WS3 += static_cast<float>(Int(NextRandom(g) * 11.0 - 5.0));
  c.WK1 = Int(NextRandom(g) * 101.0) + c.x - 50;
  c.WK2 = Int(NextRandom(g) * 101.0) + c.Y - 50;
  c.WK3 = Int(NextRandom(g) * 101.0) + c.x - 50;
  c.WS1 = static_cast<float>(Int(NextRandom(g) * 101.0) + c.Y - 50);
  const bool draw = DrawsEffects(g);
  const double s = g.DisplayScale;
  for (int k = 0; k < 10; ++k) {
    c.WK3 = c.WK1;
    c.WS1 = static_cast<float>(c.WK2);
    c.WK1 = Int(NextRandom(g) * 51.0) + c.WK3 - 25 + c.WS2;
    c.WK2 = Int(NextRandom(g) * 51.0) + c.WS1 - 25 + c.WS3;
    if (draw) {
      const double x1 = c.WK1 / 10 * s, y1 = c.WK2 / 10 * s, x2 = c.WK3 / 10 * s, y2 = c.WS1 / 10 * s;
      DrawStroke(g, x1, y1, x2, y2, 0xFF0000, 3 * s, s, s);
    }
  }
  c.Life -= 1;
}

void BehaviourDamageCloud(Game& g, int i) {
  // WK1 frames left, WK3 damage per frame to enemies it touches, WS1, WS2 velocity.
  CharaRecord& c = g.Chara[i];
  if (c.WK1 >= 0)
    c.WK1 -= 1;
  else
    c.InUse = kFalse;
  if (c.WK1 > 12) {
    int k = 0;
    for (;;) {
      k = FindShotTarget(g, i, k + 1);
      if (k == -1) break;
      if (k > 0) {
        CharaRecord& e = g.Chara[k];
        e.HitFlash += 1;
        e.Life -= c.WK3;
        if (g.Chara[0].Point > 2000) g.Chara[0].Point = 2000;
      }
    }
  }
  c.x += c.WS1;
  c.Y += c.WS2;
}

void BehaviourSmoke(Game& g, int i) {
  // WK1 puffs left, WK2 spread of the puffs' speed.
  CharaRecord& c = g.Chara[i];
  if (!(c.WK1 > 0)) {
    c.InUse = kFalse;
    return;
  }
  c.WK1 -= 1;
  const int s = FindFreeSlot(g, 1, false, false);
  const float r = NextRandom(g);
  SpawnCharacter(g, s,
                 {.Kind = kKindPlayer,
                  .InUse = kTrue,
                  .Life = 1,
                  .Point = 1,
                  .AnimeNumber = CLng(Int(r * 4.0) + 9),
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .AI = kAiParticle,
                  .x = c.x - 160,
                  .Y = c.Y - 160});
  CharaRecord& p = g.Chara[s];
  const float r1 = NextRandom(g);
  const float r2 = NextRandom(g);
  p.WK1 = Int(2.0 * c.WK2 * r1) - c.WK2;
  p.WK2 = Int(2.0 * c.WK2 * r2) - c.WK2;
  p.WK3 = 37;
}

void BehaviourFlashLines(Game& g, int i) {
  // WK1, WK2 previous and WK3, WS1 current head of the line, WS2, WS3 head velocity,
  // WT1 the trail of past heads.
  CharaRecord& c = g.Chara[i];
  if (c.Point == 1) {
    c.Point = 0;
    c.WK3 = c.WK1;
    c.WS1 = static_cast<float>(c.WK2);
    c.WT1 = NewTrail(c.WK1, c.WK2);
  }
  if (c.Life > 1 && c.WK1 >= 0 && c.WK1 <= 3200 && c.WK2 >= 0 && c.WK2 <= 2800) {
    if (NextRandom(g) > 0.8) {
      const int s = FindFreeSlot(g, 1, false, false);
      if (s > 0) {
        SpawnCharacter(g, s,
                       {.Kind = kKindEffect,
                        .InUse = kTrue,
                        .Life = 3,
                        .Point = 1,
                        .AnimeNumber = kSpriteNone,
                        .AnimeLoop = kTrue,
                        .AI = kAiFlashLines,
                        .x = c.x,
                        .Y = c.Y});
        CharaRecord& b = g.Chara[s];
        b.WK1 = c.WK3;
        b.WK2 = c.WS1;
        if (std::fabs(c.WS3) >= std::fabs(c.WS2)) {
          b.WS2 = -c.WS2 / 2;
          b.WS3 = c.WS3 / 2;
        } else {
          b.WS2 = c.WS2 / 2;
          b.WS3 = -c.WS3 / 2;
        }
      }
    }
    c.WS2 += static_cast<float>(Int(NextRandom(g) * 100.0 - 50.0));
    c.WS3 += static_cast<float>(Int(NextRandom(g) * 100.0 - 50.0));
    c.WK1 = c.WK3;
    c.WK2 = c.WS1;
    c.WK3 += c.WS2;
    c.WS1 += c.WS3;
    // Pull back toward the origin so the lines stay near the kill.
    if (c.WK3 > c.x)
      c.WS2 -= 30;
    else
      c.WS2 += 30;
    if (c.Y >= c.WS1)
      c.WS3 += 30;
    else
      c.WS3 -= 30;
    c.Life -= 1;
  } else {
    c.WK3 = 0;
    c.WS1 = 0;
  }
  PushTrail(c.WT1, c.WK3, c.WS1);
  if (DrawsEffects(g)) {
    const double s = g.DisplayScale;
    ForEachTrailSegment(c.WT1, [&](int k, int L, int x1, int y1, int x2, int y2) {
      const double X1 = x1 * s, Y1 = y1 * s, X2 = x2 * s, Y2 = y2 * s;
      if (k < 0.5 * L) return;
      if (k < 0.55 * L)
        DrawStroke(g, X1, Y1, X2, Y2, 255, 3 * s, 2 * s, s);
      else if (k < 0.75 * L)
        DrawStroke(g, X1, Y1, X2, Y2, 255, 3 * s, s, s);
      else if (k < 0.8 * L)
        DrawStroke(g, X1, Y1, X2, Y2, 255, 2 * s, 0, s);
      else
        DrawStroke(g, X1, Y1, X2, Y2, 255, s, 0, s);
    });
  }
  if (TrailIsEmpty(c.WT1)) {
    c.WT1.clear();
    c.InUse = kFalse;
  }
}

}  // namespace zk
