// The heroine's magic shot (behaviour 1) and laser beam (behaviour 20).
#include <string>

#include "actors/heroine/magic_shot.h"
#include "audio/sound.h"
#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"

namespace zk {

namespace {

bool OutOfBounds(const CharaRecord& c, double top) { return c.Y < top || c.Y > 3040 || c.x < -1920 || c.x > 4480; }

// One axis of the homing steer: brake first when the target lies the other way,
// then accelerate by the steering force.
template <typename V>
void Steer(V& v, double own, double target, double force) {
  if (own > target) {
    if (v >= 0)
      v = static_cast<V>(0.9 * v - 1.0);
    else
      v = static_cast<V>(v - force);
  } else {
    if (v > 0)
      v = static_cast<V>(v + force);
    else
      v = static_cast<V>(0.9 * v + 1.0);
  }
}

int SectorOf(double a) {
  if (a < 0) a += 180;
  if (a > 180) a -= 180;
  if (a <= 15) return 1;
  int k = static_cast<int>(Int(a / 15.0));
  if (k * 15.0 < a) ++k;
  if (k > 12) k = 12;
  return k;
}

void BurstConversion(CharaRecord& c) {
  c.AI = kAiParticleBurst;
  c.AnimeNumber = kSpriteNone;
  c.WK2 = 50.0;
  c.WK3 = 20.0;
  c.WS1 = 0.9f;
  c.WS2 = 7.0f;
}

void LightningStrike(Game& g, int i) {
  const double ox = g.Chara[i].x, oy = g.Chara[i].Y;
  const SpawnParams bolt{.Kind = kKindEffect,
                         .InUse = kTrue,
                         .Life = 30,
                         .Point = 1,
                         .AnimeNumber = kSpriteNone,
                         .AnimeLoop = kTrue,
                         .AI = kAiLightning,
                         .x = ox + 160,
                         .Y = oy};
  int s = FindFreeSlot(g, 1, false, false);
  if (s == -1) s = 1;
  SpawnCharacter(g, s, bolt);
  g.Chara[s].WS2 = static_cast<float>(Int(NextRandom(g) * 101.0) - 50.0);
  g.Chara[s].WS3 = static_cast<float>(Int(NextRandom(g) * 101.0) - 50.0);
  SpawnParams second = bolt;
  second.Life = 20;
  s = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, s, second);
  g.Chara[s].WS2 = static_cast<float>(Int(NextRandom(g) * 101.0) - 50.0);
  g.Chara[s].WS3 = static_cast<float>(Int(NextRandom(g) * 101.0) - 50.0);

  s = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, s,
                 {.Kind = kKindPlayer,
                  .InUse = kTrue,
                  .Life = 1,
                  .Point = 1,
                  .AnimeNumber = kSpriteDamageCloud,
                  .AI = kAiDamageCloud,
                  .x = ox - 160,
                  .Y = oy - 320});
  CharaRecord& cloud = g.Chara[s];
  cloud.WK1 = 24.0;
  cloud.WK3 = 1.0;
  cloud.WS1 = static_cast<float>(NextRandom(g) * 11.0 - 5.0);
  cloud.WS2 = static_cast<float>(NextRandom(g) * 11.0 - 5.0);
  PlaySoundEffect(g, kSoundLightningStrike, "2");
  CharaRecord& c = g.Chara[i];
  c.x += 160;
  c.WK1 = 10.0;
  BurstConversion(c);
}

}  // namespace

void BehaviourMagicShot(Game& g, int i) {
  // WL1 mode (0 straight, 1 about to home, 2 homing), WK1 upward
  // speed (homing: steering force), WK2 sideways speed, WS1 homing vertical speed,
  // WK3 power, WS2 sprite or life of the conversion, WT2 copied from the struck enemy.
  CharaRecord& c = g.Chara[i];
  switch (c.WL1) {
    case 0:
      if (OutOfBounds(c, -1280)) {
        c.InUse = kFalse;
      } else {
        c.Y -= c.WK1;
        c.x += c.WK2;
      }
      break;
    case 1:
      c.AnimeNumber = kSpriteHomingShot;
      c.WL1 = 2;
      c.AnimeCount = 0;
      c.AnimeLoop = kFalse;
      break;
    case 2: {
      int t = -1;
      for (int k = 1; k <= kCharaLast; ++k) {
        const CharaRecord& e = g.Chara.at_unchecked(k);
        if (e.Kind == kKindEnemy && e.ShotHantei) {
          t = k;
          break;
        }
      }
      double a;
      if (t < 0) {
        a = RadToDeg(Atan2Rad(c.WK2, c.WS1));
        c.WS1 -= 3;
        c.WK2 *= 0.95;
      } else {
        const CharaRecord& e = g.Chara[t];
        const double tx = e.CenterX(), ty = e.CenterY();
        const double ownX = c.CenterX(), ownY = c.CenterY();
        a = RadToDeg(Atan2Rad(tx - ownX, ty - ownY));
        Steer(c.WK2, ownX, tx, c.WK1);
        Steer(c.WS1, ownY, ty, c.WK1);
      }
      c.AnimePattern = SectorOf(a);
      if (OutOfBounds(c, -2000)) {
        c.InUse = kFalse;
      } else {
        c.Y += c.WS1;
        c.x += c.WK2;
      }
      break;
    }
    default: break;
  }

  const int t = FindShotTarget(g, i, 1);
  if (t <= 0) return;
  CharaRecord& e = g.Chara[t];
  e.Life -= c.WK3;
  e.HitFlash += 1;
  if (c.AnimeNumber == kSpriteCapturedBullet) {
    // A released captured bullet leaves an item where it strikes.
    c.AI = kAiItem;
    c.Life = 1.0;
    c.WK1 = 0;
    c.WK2 = NextRandom(g) * 10.0 - 30.0;
    c.WK3 = 0;
    c.WS1 = 0.5f;
    c.WS2 = 18.0f;
    c.AnimeNumber = kSpriteItem;
    c.WT2 = e.WT2;
    return;
  }
  // A shot whose target dies passes through and may strike the next one.
  if (!(e.Life > 0)) return;
  if (c.WK3 == 1.0) {
    c.x += 20;
    c.WK1 = Int(NextRandom(g) * 1.5);
    BurstConversion(c);
  } else if (c.WK3 == 10.0) {
    LightningStrike(g, i);
  } else {
    c.AI = kAiProjectile;
    c.WK1 = 0;
    c.WK2 = -30.0;
    c.WK3 = 0;
    c.WS1 = 0.5f;
    c.WS2 = 5.0f;
    c.AnimeNumber = kSpriteItem;
  }
}

namespace {

// Slot of segment k (1..15) as kept in the controller's holder fields.
int SegmentSlot(const CharaRecord& c, int k) {
  switch (k) {
    case 1: return static_cast<int>(c.WK1);
    case 2: return static_cast<int>(c.WK2);
    case 3: return static_cast<int>(c.WK3);
    case 4: return static_cast<int>(c.WS1);
    case 5: return static_cast<int>(c.WS2);
    case 6: return static_cast<int>(c.WS3);
    case 7: return static_cast<int>(Val(c.WT1));
    case 8: return static_cast<int>(Val(c.WT2));
    case 9: return static_cast<int>(Val(c.WT3));
    case 10: return c.WL1;
    case 11: return c.WL2;
    case 12: return c.WL3;
    case 13: return c.WL4;
    case 14: return c.WL5;
    default: return c.WL6;
  }
}

// Holder values come from the slot search, so they are -1 ... 1501; anything else
// (a hand-made character) is sent to the write sink rather than failing.
int SafeSlot(int s) { return (s < kCharaFirst || s > kCharaLast) ? kCharaFirst : s; }

}  // namespace

void BehaviourLaser(Game& g, int i) {
  // Controller (WK1 nonzero): WK1, WK2, WK3, WS1, WS2, WS3, WT1, WT2 and more hold the
  // slots of its fifteen segments. A segment has WK1 = 0 and is moved by it.
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == 0) return;  // a segment: the controller moves it
  int seg[16];
  for (int k = 1; k <= 15; ++k) seg[k] = SafeSlot(SegmentSlot(c, k));
  CharaRecord& p = g.Chara[0];
  if (p.WS2 == 0 || !p.InUse) {
    for (int k = 1; k <= 15; ++k) g.Chara[seg[k]].InUse = kFalse;
    c.InUse = kFalse;
    return;
  }
  c.x = p.x;
  c.Y = p.Y - 160;
  for (int k = 1; k <= 15; ++k) {
    CharaRecord& s = g.Chara[seg[k]];
    s.x = p.x;
    s.Y = p.Y - 160.0 * (k + 1);
    s.AnimePattern = c.AnimePattern;
    s.AnimeNumber = kSpriteLaserSegment;
  }

  // The lowest shootable character standing in the beam's column.
  const double bx = p.x + 80;
  int t = -1;
  double bottom = 0;
  for (int k = 1; k <= kCharaLast; ++k) {
    const CharaRecord& e = g.Chara.at_unchecked(k);
    if (!e.InUse || !e.ShotHantei) continue;
    if (bx < e.x || bx > e.x + e.Width || !(p.Y > e.Y) || !(e.Life >= 0)) continue;
    const double b = e.Y + e.Height;
    if (t < 0 || b > bottom) {
      t = k;
      bottom = b;
    }
  }

  double ty = 150;
  if (t > 0) {
    CharaRecord& e = g.Chara[t];
    e.HitFlash += 1;
    e.Life -= 2;
    const double n = Int((p.Y - (e.Y + e.Height)) / 160.0);
    for (int k = 2; k <= 15; ++k)
      if (n < k - 1) g.Chara[seg[k]].AnimeNumber = kSpriteNone;
    const int tip = (n >= 1 && n <= 14) ? seg[static_cast<int>(n) + 1] : seg[1];
    g.Chara[tip].AnimeNumber = kSpriteLaserTip;
    g.Chara[tip].Y -= NextRandom(g) * 50.0;
    const int s = FindFreeSlot(g, 1, false, false);
    const float r1 = NextRandom(g);
    const float r2 = NextRandom(g);
    ty = (160.0 * n + 440.0 > 0) ? p.Y - 160.0 * n - 280.0 : p.Y;
    SpawnCharacter(g, s,
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 1,
                    .Point = 1,
                    .AnimeNumber = kSpriteLaserSpark,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .AI = kAiParticle,
                    .x = p.x + r1 * 80.0,
                    .Y = ty,
                    .WK1 = 0,
                    .WK2 = r2 * 10.0 - 40.0,
                    .WK3 = 10});
  }

  if (NextRandom(g) < 0.05) {
    const int s = FindFreeSlot(g, 1, true, false);
    const float r1 = NextRandom(g);
    const float r2 = NextRandom(g);
    SpawnCharacter(g, s,
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 8,
                    .Point = 1,
                    .AnimeNumber = kSpriteNone,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .AI = kAiLightningTrail,
                    .x = p.x + 80,
                    .Y = ty,
                    .WK1 = r1 * 160.0 + p.x,
                    .WK2 = p.Y + 80.0 - r2 * 1600.0,
                    .WK3 = 0});
  }
}

}  // namespace zk
