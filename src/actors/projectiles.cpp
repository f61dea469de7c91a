// Behaviour 9 moves everything that simply flies; 13, 18 and 19 are invisible
// turrets riding on a parent character and firing from its centre.
#include <cmath>

#include "actors/projectiles.h"
#include "core/game.h"
#include "core/numbers.h"
#include "engine/difficulty.h"
#include "engine/emitters.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"

namespace zk {

void BehaviourProjectile(Game& g, int i) {
  // WK1, WK2 velocity, WK3, WS1 acceleration, WS2 speed at which it stops
  // accelerating, WT1 size class, WT2 "0" once the difficulty calming is applied,
  // WL1 flight mode.
  CharaRecord& c = g.Chara[i];
  if (c.WT2.empty()) {
    c.WT2.assign(1, '0');  // (assigning a one-letter literal trips a false GCC 12 warning)
    // EASY thins enemy fire out at birth and calms the fastest bullets.
    if (c.Kind == kKindBullet && IsEasy(g)) {
      const float r = NextRandom(g);
      if (r < 0.75f) c.InUse = kFalse;
      const double speed = Hypot(c.WK1, c.WK2);
      if (speed > 10) {
        double ux = 0, uy = 0;
        UnitVector(0, 0, c.WK1, c.WK2, ux, uy);
        const double calmed = 10 + (speed - 10) / 2;
        c.WK1 = ux * calmed;
        c.WK2 = uy * calmed;
      }
    }
  }
  // Gone only when moving away from the screen and wholly outside on that side.
  const double vx = c.WK1, vy = c.WK2;
  const bool gone =
      (vy < 0 && c.Y < -c.Height) || (vy > 0 && c.Y > 2400) || (vx < 0 && c.x < -c.Width) || (vx > 0 && c.x > 3200);
  if (gone) {
    // Items and sparks (sprites from 56) thrown out through the top fall back in.
    if (c.Y > 0 || c.AnimeNumber < kSpriteItem || c.AnimeNumber == kSpriteOrbBullet ||
        c.AnimeNumber == kSpriteReversedNeedle)
      c.InUse = kFalse;
  }
  if (std::fabs(c.WK1) + std::fabs(c.WK2) < 0.2) {
    c.WK1 += 0.1;
    c.WK2 += 0.1;
  }
  c.x += c.WK1;
  c.Y += c.WK2;
  c.WK1 += c.WK3;
  c.WK2 += c.WS1;
  if (c.WK3 != 0 && CSng(std::fabs(c.WK2) + std::fabs(c.WK1)) >= c.WS2) {
    c.WK3 = 0;
    c.WS1 = 0;
  }
}

namespace {

// Muzzle position: the parent's centre plus the turret's own x, Y as an offset.
void Muzzle(const CharaRecord& parent, const CharaRecord& t, int32_t& cx, int32_t& cy) {
  cx = CLng(parent.Width / 2.0 + parent.x + t.x);
  cy = CLng(parent.Height / 2.0 + parent.Y + t.Y);
}

bool ParentGone(const CharaRecord& parent) { return !parent.InUse || !parent.ShotHantei; }

void RingTurret(Game& g, int i, int spokes) {
  // WK1 parent slot, WK2, WK3 turn per volley of the two rings, WS1 frames between
  // volleys, WS2 volley timer, WL1 bullet speed, WL2, WL3 the rings' angles.
  CharaRecord& t = g.Chara[i];
  const int step = 360 / spokes;
  t.WS2 -= 1;
  if (t.WS2 <= 0) {
    t.WS2 = t.WS1;
    const CharaRecord& parent = g.Chara[CLng(t.WK1)];
    int32_t cx = 0, cy = 0;
    Muzzle(parent, t, cx, cy);
    for (int k = 0; k < spokes; ++k) FireBullet(g, t.WL1, kSpriteNeedle, cx, cy, static_cast<double>(t.WL2) + k * step);
    for (int k = 0; k < spokes; ++k)
      FireBullet(g, t.WL1, kSpriteNeedle, cx, cy, -static_cast<double>(t.WL3) - k * step);
    t.WL2 = CLng(t.WL2 + t.WK2);
    if (t.WL2 > 360) t.WL2 = 1;
    t.WL3 = CLng(t.WL3 + t.WK3);
    if (t.WL3 > 360) t.WL3 = 1;
  }
  t.Life -= 1;
  if (t.Life <= 0) {
    t.InUse = kFalse;
  } else if (ParentGone(g.Chara[CLng(t.WK1)])) {
    t.InUse = kFalse;
  }
}

}  // namespace

void BehaviourAimedTurret(Game& g, int i) {
  // WK1 parent slot, WK2 shots per burst, WK3 frames between shots, WS1 speed gain
  // per shot, WS2 bullet sprite, WS3 shot timer, WL1 pause between bursts, WL2 pause
  // counter, WL3 shots fired in this burst, WL4 1 = firing, WL5, WL6 aim point (WL5
  // nonzero = aim kept for the burst), WT1 bullet speed, WT2 spread.
  CharaRecord& t = g.Chara[i];
  if (t.NextAI != 1) {
    t.NextAI = 1;
    t.PlayerHantei = kFalse;
    t.ShotHantei = kFalse;
    if (IsHard(g)) {
      t.WT2 = FormatNumber(Val(t.WT2) + 500);
      t.WK2 *= 2;
      t.WK3 /= 2;
      t.WS1 /= 2;
    }
  }
  const CharaRecord& parent = g.Chara[CLng(t.WK1)];
  // A turret whose parent is gone still fires the shot due this frame.
  if (ParentGone(parent)) t.InUse = kFalse;
  if (t.WL4 == 1) {
    t.WS3 += 1;
    if (CSng(t.WK3) > t.WS3) return;
    int32_t cx = 0, cy = 0;
    Muzzle(parent, t, cx, cy);
    const double speed = Val(t.WT1) + t.WS1 * static_cast<double>(t.WL3);
    const SpriteId sprite = SpriteNumber(CInt(t.WS2));
    const double spread = Val(t.WT2);
    const CharaRecord& p = g.Chara[0];
    if (t.WL5 != 0) {
      // Locked burst: every shot aims where the heroine was at the first one.
      if (t.WL3 == 0) {
        t.WL5 = CLng(p.x);
        t.WL6 = CLng(p.Y);
      }
      FireAimed(g, speed, sprite, cx, cy, spread, t.WL5, t.WL6);
    } else {
      t.WL6 = CLng(p.x);
      int32_t tx = CLng(p.x), ty = CLng(p.Y);
      FireAimed(g, speed, sprite, cx, cy, spread, tx, ty);
    }
    t.WS3 = 0;
    t.WL3 += 1;
    if (t.WL3 >= t.WK2) {
      t.WL4 = 0;
      t.WL3 = 0;
    }
  } else {
    t.WL2 += 1;
    if (t.WL2 >= t.WL1) {
      t.WL4 = 1;
      t.WL2 = 0;
    }
  }
}

void BehaviourFiveWayTurret(Game& g, int i) { RingTurret(g, i, 5); }
void BehaviourEightWayTurret(Game& g, int i) { RingTurret(g, i, 8); }

}  // namespace zk
