// Every enemy bullet is born here: difficulty speed, direction-drawn sprites,
// harmless bullets while the heroine is protected, and the firing sound.
#include "engine/emitters.h"

#include <cmath>

#include "audio/sound.h"
#include "core/game.h"
#include "core/numbers.h"
#include "core/trig.h"
#include "engine/chara.h"
#include "engine/heroine_fields.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"

namespace zk {

namespace {

constexpr double kDegreesPerRadian = 57.29578;  // the emitters' own rounding of 180/pi

bool IsDirectionSprite(int32_t sprite) {
  return sprite == kSpriteDirectedBullet || sprite == kSpriteHomingShot || sprite == kSpriteNeedle ||
         sprite == kSpriteReversedNeedle;
}

// Spawns the bullet body at a centre; returns its slot or -1 when the table is full.
int SpawnBullet(Game& g, int32_t sprite, int32_t cx, int32_t cy) {
  const SpriteRow& row = g.Sprite[sprite];
  const int32_t hw = CLng(row.SizeW * 10 / 2.0);
  const int32_t hh = CLng(row.SizeH * 10 / 2.0);
  const int slot = FindFreeSlot(g, 1, false, false);
  if (slot == -1) return -1;
  SpawnCharacter(g, slot,
                 {.Kind = kKindBullet,
                  .InUse = kTrue,
                  .Life = 1,
                  .Point = 1,
                  .AnimeNumber = sprite,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .ShotHantei = kFalse,
                  .AI = kAiProjectile,
                  .NextAI = 0,
                  .x = static_cast<double>(cx) - hw,
                  .Y = static_cast<double>(cy) - hh});
  return slot;
}

// Direction picture, protection, speed and sound of a bullet whose WK1/WK2 hold
// its unit direction.
void FinishBullet(Game& g, int slot, int32_t sprite, double s) {
  CharaRecord& c = g.Chara[slot];
  if (IsDirectionSprite(sprite)) {
    c.AnimeCount = 0;
    c.AnimeLoop = kFalse;
    // The heading comes back from the 57.29578 conversion a few millionths of a
    // degree off, which would put headings on a multiple of 15 degrees (straight
    // up, down, left, diagonals) on either side of a boundary, and give opposite
    // headings different pictures. Ten-thousandths of a degree are kept.
    double a = RoundHalfEven(RadToDeg(Atan2Rad(c.WK1, c.WK2)) * 10000.0) / 10000.0;
    if (a < 0) a += 180;
    if (a > 180) a -= 180;  // opposite headings look the same
    int pattern = 1;
    for (int k = 2; k <= 12; ++k)
      if (a > 15.0 * (k - 1) && a <= 15.0 * k) pattern = k;
    c.AnimePattern = pattern;
  }
  if (ProtectionFrames(Heroine(g)) > 0) {
    c.PlayerHantei = kFalse;
    c.AnimeNumber = kSpriteHarmlessBullet;
    c.AnimeLoop = kTrue;
  }
  c.WK1 *= s;
  c.WK2 *= s;
  c.WK3 = 0;
  c.WS1 = 0;
  c.WT1 = FormatNumber(s);
  PlaySoundEffect(g, kSoundEnemyBullet, "5");
}

}  // namespace

void FireBullet(Game& g, double speed, SpriteId sprite, int32_t cx, int32_t cy, double angle) {
  const double s = g.BulletSpeedFactor * speed / 10000.0;
  const int slot = SpawnBullet(g, sprite, cx, cy);
  if (slot == -1) return;
  CharaRecord& c = g.Chara[slot];
  c.WK1 = Cos(angle / kDegreesPerRadian);
  c.WK2 = Sin(angle / kDegreesPerRadian);
  FinishBullet(g, slot, sprite, s);
}

void FireAimed(Game& g, double speed, SpriteId sprite, int32_t cx, int32_t cy, double spread, int32_t& tx,
               int32_t& ty) {
  const double s = g.BulletSpeedFactor * speed / 10000.0;
  if (tx == -5120 && ty == -5120) {
    tx = CLng(g.Chara[0].x);
    ty = CLng(g.Chara[0].Y);
  }
  if (spread != 0) {
    // The speed is scaled once more inside FireBullet (HARD bullets fly 2.25 times as fast).
    const int32_t a = AngleBetween(cx, cy, tx, ty);
    const float r = NextRandom(g);
    FireBullet(g, s, sprite, cx, cy, (r - 0.5) * (spread / 20.0) + a);
    return;
  }
  const int slot = SpawnBullet(g, sprite, cx, cy);
  if (slot == -1) return;
  (void)NextRandom(g);  // drawn and unused: zero spread keeps the direction
  (void)NextRandom(g);
  const CharaRecord& p = g.Chara[0];
  CharaRecord& c = g.Chara[slot];
  DirectionToward(tx + p.Width / 2.0, ty + p.Height / 2.0, cx, cy, c.WK1, c.WK2);
  FinishBullet(g, slot, sprite, s);
}

void FireAtPlayer(Game& g, double speed, SpriteId sprite, double x, double y, double angleOffset, int32_t& sx,
                  int32_t& sy) {
  if (sx == -512) sx = CLng(x);
  if (sy == -512) sy = CLng(y);
  const int32_t a = AngleToPlayer(g, x, y);
  FireBullet(g, speed, sprite, sx, sy, a + angleOffset);
}

void SpawnSimple(Game& g, int32_t kind, BehaviourId ai, double x, double y, SpriteId sprite, int32_t life,
                 int32_t point, bool shotHantei, int32_t& slot) {
  if (slot == 0) slot = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, slot,
                 {.Kind = kind,
                  .InUse = kTrue,
                  .Life = life,
                  .Point = point,
                  .AnimeNumber = sprite,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 0,
                  .ShotHantei = ToVBool(shotHantei),
                  .AI = ai,
                  .NextAI = 0,
                  .x = x,
                  .Y = y});
}

}  // namespace zk
