// The stage-three boss's five attacks and the characters they send out: the twin-gun
// pod (97), the ring cannon (98), fireball volleys (99, 100), the closing circle with
// its 500-bullet burst (101, 102), and the counter-rotating emitter spirals (105, 103)
// with their accelerating needles (104). Each attack controller keeps the boss's
// slot in its WL6.
#include <cmath>

#include "bosses/boss_fields.h"
#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/difficulty.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "stages/stage3/boss.h"

namespace zk {

namespace {

// Positions reach the emitters as whole units, halves to even.
void Fire(Game& g, double speed, SpriteId sprite, double x, double y, double angle) {
  FireBullet(g, speed, sprite, CLng(x), CLng(y), angle);
}

// A controller that scores nothing when destroyed.
void ArmTarget(Game& g, int i, SpriteId sprite, int32_t life) {
  SetAnime(g, i, sprite);
  SetLife(g, i, life);
  CharaRecord& c = g.Chara[i];
  c.Kind = kKindEnemy;
  c.Point = 0;
  c.Rate = 0;
  c.RateBase = 0;
  c.ShotHantei = kTrue;
  c.Y = -c.Height;
  c.WK1 = 1;
}

// The pod and the cannon hang under the boss: they drop in from above and settle at
// its height (WK2 vertical velocity, WK3 vertical acceleration).
void FollowBoss(Game& g, int i, double offsetX) {
  CharaRecord& c = g.Chara[i];
  const CharaRecord& boss = g.Chara[c.WL6];
  c.x = boss.x - offsetX;
  c.Y += c.WK2;
  c.WK2 += c.WK3;
  if (std::abs(c.Y - boss.Y) < 1) {
    c.Y = boss.Y;
    c.WK2 = BossVelocityY(boss);
    c.WK3 = 0;
  } else if (c.Y < boss.Y) {
    c.WK3 = 0.5;
    if (c.WK2 < 0) c.WK2 *= 0.9;
  } else {
    c.WK3 = -0.5;
    if (c.WK2 > 0) c.WK2 *= 0.9;
  }
}

// The heroine is level with the pod or above its lower part: bursts of six pairs,
// one from each gun, all at one angle and ever faster.
void PodBursts(Game& g, CharaRecord& c) {
  c.WS2 = static_cast<float>(c.WS2 + 1.0);
  if (static_cast<int32_t>(c.WS2) % 3 != 0) return;
  Fire(g, c.WS2 + 20.0, kSpriteAimedBullet, c.x, c.Y, c.WS3);
  Fire(g, c.WS2 + 20.0, kSpriteAimedBullet, c.x + 640, c.Y, c.WS3);
  if (c.WS2 <= 15) return;
  c.WS2 = 0;
  // Re-aim from the middle, the right gun or the left gun.
  if (NextRandom(g) <= 0.3333)
    c.WS3 = static_cast<float>(AngleToPlayer(g, c.x + 320, c.Y + 160));
  else if (NextRandom(g) <= 0.5)
    c.WS3 = static_cast<float>(AngleToPlayer(g, c.x + 640, c.Y));
  else
    c.WS3 = static_cast<float>(AngleToPlayer(g, c.x, c.Y));
}

// The heroine is well below: a downward V of needles that opens from 0.1 to 20.1
// degrees either side in six steps and starts again.
void PodFan(Game& g, CharaRecord& c) {
  c.WS2 = 0;
  c.WS3 = static_cast<float>(c.WS3 + 1.0);
  if (IntL(c.WS3) % 4 != 0) return;
  const double spread = c.WS3 - 3.9;
  Fire(g, 30, kSpriteReversedNeedle, c.x + 320, c.Y + 320, 90 + spread);
  Fire(g, 30, kSpriteReversedNeedle, c.x + 320, c.Y + 320, 90 - spread);
  if (c.WS3 > 20) c.WS3 = 0;
}

void CannonRing(Game& g, const CharaRecord& c) {
  for (int k = 1; k <= 25; ++k) Fire(g, 15, kSpriteOrbBullet, c.x + 480, c.Y, 14.4 * k);
}

void CannonFan(Game& g, const CharaRecord& c) {
  for (int k = 1; k <= 5; ++k) {
    int32_t sx = -512, sy = -512;
    FireAtPlayer(g, 20, kSpriteAimedBullet, c.x + 480, c.Y, 9.0 * (k - 3), sx, sy);
  }
}

// The boss is pushed towards the middle; the push turns round once it is past it.
void SwingBoss(CharaRecord& c, CharaRecord& boss, double strength) {
  BossVelocityX(boss) += c.WS3 * strength;
  if ((c.x > 1120 && c.WS3 > 0) || (c.x <= 1120 && c.WS3 < 0)) c.WS3 = -c.WS3;
}

// A straight-down shower from under the cannon: a flash, one fast lead bullet and
// twenty from a 160 x 160 square at random speeds.
void CannonShower(Game& g, const CharaRecord& c, const CharaRecord& boss, double column) {
  const double y = c.Y + 370;
  int32_t flash = 0;
  SpawnSimple(g, kKindPlayer, kAiExplosionFlash, column, y, kSpriteNone, 40, 0, false, flash);
  CharaRecord& f = g.Chara[flash];
  f.WK1 = 100;
  f.WK2 = 0.5;
  f.WK3 = BossVelocityX(boss) / 10.0;
  f.WS1 = 1;
  f.WS2 = 10;
  Fire(g, 65, kSpriteShowerLeadBullet, column, y, 90);
  for (int k = 0; k < 20; ++k) {
    const double speed = 30.0 * NextRandom(g) + 20.0;
    const double sx = column - 80 + 160.0 * NextRandom(g);
    const double sy = y - 80 + 160.0 * NextRandom(g);
    Fire(g, speed, kSpriteSmallBlueBullet, sx, sy, 90);
  }
}

}  // namespace

// WK1 state (0 set-up, 1 firing), WK2 vertical velocity, WK3 vertical acceleration,
// WS2 burst counter, WS3 aim angle or fan counter, WL6 boss.
void BehaviourTwinGunPod(Game& g, int i) {
  FollowBoss(g, i, 160);
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == 0) {
    ArmTarget(g, i, kSpriteTwinGunPod, 700);
    c.WS3 = static_cast<float>(AngleToPlayer(g, c.x + 320, c.Y + 160));
    return;
  }
  if (c.Y + 640 > g.Chara[0].Y)
    PodBursts(g, c);
  else
    PodFan(g, c);
}

// WK1 state (0 set-up, 1 opening, 2 swinging, 3 moving aside, 4 sweeping back),
// WK2 vertical velocity, WK3 vertical acceleration, WS2 frame counter, WS3 sideways
// push given to the boss, WL6 boss.
void BehaviourRingCannon(Game& g, int i) {
  FollowBoss(g, i, 320);
  CharaRecord& c = g.Chara[i];
  CharaRecord& boss = g.Chara[c.WL6];
  switch (static_cast<int>(c.WK1)) {
    case 0:
      ArmTarget(g, i, kSpriteRingCannon, 3000);
      c.WS3 = 0.1f;
      BossVelocityX(boss) = 7;  // off to the right
      break;
    case 1:
      if (c.WS2 > 120) c.WK1 = 2;
      c.WS2 = static_cast<float>(c.WS2 + 1.0);
      break;
    case 2: {
      if (c.WS2 > 600) c.WK1 = 3, c.WS2 = 0;
      c.WS2 = static_cast<float>(c.WS2 + 1.0);
      const int32_t n = static_cast<int32_t>(c.WS2);
      if (n % 35 == 0) CannonRing(g, c);
      if (n % 32 == 0) CannonFan(g, c);
      SwingBoss(c, boss, 1.0);
      break;
    }
    case 3:
      // Glide to the right edge and down to mid-height.
      BossVelocityX(boss) = (2880 - c.x) * 0.03;
      BossVelocityY(boss) = static_cast<float>((1200 - c.Y) * 0.02);
      if (std::abs(static_cast<double>(BossVelocityY(boss))) < 0.1 && std::abs(BossVelocityX(boss)) < 0.1) c.WK1 = 4;
      break;
    case 4: {
      // Swing back left and rise, showering from under the cannon.
      SwingBoss(c, boss, 1.4);
      BossVelocityY(boss) = static_cast<float>(BossVelocityY(boss) - 0.003);
      if (c.Y < 540) {
        c.WK1 = 2;
        BossVelocityY(boss) = 0;
        c.WS2 = 0;
      }
      c.WS2 = static_cast<float>(c.WS2 + 1.0);
      const int32_t n = static_cast<int32_t>(c.WS2);
      if (n % 40 == 0) {
        const double column = n == 40 ? c.x + 760 : c.x + 200;
        if (n == 80) c.WS2 = 0;
        CannonShower(g, c, boss, column);
      }
      break;
    }
    default: break;
  }
}

// WK1 state (0, 1 volley, 2 pause), WK2 frame counter, WK3 pause length.
void BehaviourFireballVolley(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  switch (static_cast<int>(c.WK1)) {
    case 0:
      c.WK3 = 120;
      c.WK1 = 1;
      break;
    case 1: {
      // Six fireballs start on a circle of radius 3200 about the heroine, turned
      // 200 degrees from the points on a circle of radius 320 they slide in to.
      const double px = g.Chara[0].x, py = g.Chara[0].Y;
      for (int k = 30; k <= 330; k += 60) {
        int32_t s = 0;
        SpawnSimple(g, kKindPlayer, kAiConvergingFireball, PolarX(px - 80, k + 200, 3200), PolarY(py, k + 200, 3200),
                    kSpriteFireball, 0, 0, false, s);
        g.Chara[s].WK1 = PolarX(px - 80, k, 320);
        g.Chara[s].WK2 = PolarY(py, k, 320);
      }
      c.WK1 = 2;
      break;
    }
    case 2:
      c.WK2 += 1;
      if (c.WK2 > c.WK3 + 15) {
        c.WK1 = 1;
        c.WK2 = 0;
        c.WK3 *= 0.8;
      }
      break;
    default: break;
  }
}

// WK3 state (0, 1 closing in, 2 burst), WK1 / WK2 target point, Life frames left.
void BehaviourConvergingFireball(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  switch (static_cast<int>(c.WK3)) {
    case 0:
      c.WK3 = 1;
      SetAnime(g, i, kSpriteFireball);
      c.Life = 120;
      break;
    case 1:
      c.x -= (c.x - c.WK1) * 0.04;
      c.Y -= (c.Y - c.WK2) * 0.04;
      if (c.Life <= 1) c.WK3 = 2;
      break;
    case 2:
      // Burst into a spray straight up the screen.
      c.InUse = kFalse;
      for (int k = 0; k < 20; ++k) {
        const double speed = 150.0 * NextRandom(g) + 1.0;
        const SpriteId sprite = SpriteNumber(kSpriteSmallRedBullet + IntL(3.0 * NextRandom(g)));
        const double sx = c.x + 320.0 * NextRandom(g);
        const double sy = c.Y + 320.0 * NextRandom(g);
        Fire(g, speed, sprite, sx, sy, 270);
      }
      break;
    default: break;
  }
  c.Life -= 1;
}

// WK1 state (0, 1 circle, 2 pause, 3 burst, 4 pause), WK2 frame counter, WL6 boss.
void BehaviourClosingCircle(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  switch (static_cast<int>(c.WK1)) {
    case 0: c.WK1 = 1; break;
    case 1: {
      int32_t s = 0;
      SpawnSimple(g, kKindPlayer, kAiConvergingBullet, 0, 0, kSpriteNone, 0, 0, false, s);
      c.WK2 += 1;
      if (c.WK2 > 240) c.WK2 = 0, c.WK1 = 2;
      break;
    }
    case 2:
      c.WK2 += 1;
      if (c.WK2 > 120) c.WK2 = 0, c.WK1 = 3;
      break;
    case 3: {
      // 500 bullets at once from the boss's top centre, in every direction.
      const CharaRecord& boss = g.Chara[c.WL6];
      const double bx = boss.x + boss.Width / 2.0, by = boss.Y;
      for (int k = 0; k < 500; ++k) {
        const double speed = Int(360.0 * NextRandom(g) / 6.0) + 1.0;
        const SpriteId sprite = SpriteNumber(kSpriteSmallRedBullet + IntL(2.0 * NextRandom(g)));
        const double angle = 360.0 * NextRandom(g);
        Fire(g, speed, sprite, bx, by, angle);
      }
      c.WK1 = 4;
      break;
    }
    case 4:
      c.WK2 += 1;
      if (c.WK2 > 120) c.WK2 = 0, c.WK1 = 1;
      break;
    default: break;
  }
}

// WK3 state (0, 1 closing in, 2 gone), WK1 / WK2 centre point, Life frames left.
void BehaviourConvergingBullet(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  switch (static_cast<int>(c.WK3)) {
    case 0: {
      // Appears on a circle of radius 2500 about (1600, 600), mostly off screen.
      c.WK3 = 1;
      SetAnime(g, i, SpriteNumber(kSpriteSmallRedBullet + IntL(2.0 * NextRandom(g))));
      c.Kind = kKindBullet;
      c.Life = 150;
      c.PlayerHantei = kTrue;
      c.WT1 = "15";
      c.WK1 = 1600 - c.Width / 2.0;
      c.WK2 = 600 - c.Height / 2.0;
      const double a = 2.0 * Int(180.0 * NextRandom(g));
      c.x = PolarX(c.WK1, a, 2500);
      c.Y = PolarY(c.WK2, a, 2500);
      break;
    }
    case 1:
      // Faster vertically than horizontally.
      c.x -= (c.x - c.WK1) * 0.02;
      c.Y -= (c.Y - c.WK2) * 0.03;
      if (c.Life <= 1) c.WK3 = 2;
      break;
    case 2: c.InUse = kFalse; break;
    default: break;
  }
  c.Life -= 1;
}

// WK1 state, WK2 / WK3 velocity, WS1 firing direction, WS2 frame counter, WT1 "R"
// for the emitters of the reversed spiral.
void BehaviourDriftingEmitter(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  c.x += c.WK2;
  c.Y += c.WK3;
  if (c.WK1 == 0) {
    c.WK1 = 1;
    SetAnime(g, i, kSpriteDriftingEmitter);
    if (c.WK2 == 0 && c.WK3 == 0) {
      // Spawned without a velocity: out from the middle in a random direction.
      c.x = 1600;
      c.Y = 1200;
      const double a = 360.0 * NextRandom(g);
      c.WK2 = PolarX(0, a, 30);
      c.WK3 = PolarY(0, a, 30);
    }
    // AngleBetween has 90 degrees down and PolarX/PolarY 90 up, so needles of "R"
    // emitters fly along the emitter's motion mirrored vertically, the others
    // mirrored horizontally.
    const bool reversed = c.WT1 == "R";
    c.WS1 = static_cast<float>(AngleBetween(0, 0, c.WK2, c.WK3) + (reversed ? 0 : 180));
    c.WS2 = 100;  // the first needle comes on the next frame
    return;
  }
  if (c.x < -c.Width || c.x > 3200 || c.Y < -c.Height || c.Y > 2400) c.InUse = kFalse;
  c.WS2 = static_cast<float>(c.WS2 + 1.0);
  if (c.WS2 > 12) {
    c.WS2 = 0;
    int32_t s = 0;
    SpawnSimple(g, kKindBullet, kAiAcceleratingNeedle, c.x + 80, c.Y + 80, kSpriteNeedle, 0, 0, false, s);
    CharaRecord& n = g.Chara[s];
    n.WK2 = PolarX(0, c.WS1, 15);
    n.WK3 = PolarY(0, c.WS1, 15);
    n.WT1 = "30";
    if (c.WT1 == "R") n.AnimeNumber = kSpriteReversedNeedle;
  }
}

// WK1 state, WK2 / WK3 velocity (growing 3 % a frame, half of it applied).
void BehaviourAcceleratingNeedle(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  c.x += c.WK2 / 2;
  c.Y += c.WK3 / 2;
  c.WK2 *= 1.03;
  c.WK3 *= 1.03;
  if (c.WK1 == 0) {
    c.WK1 = 1;
    SetAnime(g, i, SpriteNumber(c.AnimeNumber));
    c.AnimeCount = 0;
    c.AnimeLoop = kFalse;
    // One picture per 15 degrees of direction; opposite directions share one. The
    // angle keeps ten-thousandths of a degree, so that exactly left is 180 (the
    // conversion would otherwise come out a hair above it).
    double a = RoundHalfEven(RadToDeg(Atan2Rad(c.WK2, c.WK3)) * 10000.0) / 10000.0;
    if (a < 0) a += 180;
    if (a > 180) a -= 180;
    int pattern = 12;
    for (int k = 1; k <= 12; ++k) {
      if (15.0 * (k - 1) <= a && a <= 15.0 * k) {
        pattern = k;
        break;
      }
    }
    c.AnimePattern = pattern;
    return;
  }
  if (c.x > 3200 || c.x < -c.Width || c.Y > 2400 || c.Y < -c.Height) c.InUse = kFalse;
}

// WK1 state, WS2 frame counter, WL1 / WL2 the two spiral directions in degrees,
// WL6 boss. Every eleventh frame one emitter goes out along each spiral (two each
// on HARD); the spirals turn against each other.
void BehaviourEmitterSpiral(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  const CharaRecord& boss = g.Chara[c.WL6];
  c.x = boss.x;
  c.Y = boss.Y;
  if (c.WK1 == 0) {
    c.WK1 = 1;
    if (c.WL6 == 0) c.x = 1600, c.Y = 600;  // no boss: from the middle
  } else {
    c.WS2 = static_cast<float>(c.WS2 + 1.0);
    if (c.WS2 > 10) {
      c.WS2 = 0;
      auto emit = [&](int32_t angle, bool reversed) {
        int32_t s = 0;
        SpawnSimple(g, kKindPlayer, kAiDriftingEmitter, c.x, c.Y, kSpriteNone, 0, 0, false, s);
        CharaRecord& e = g.Chara[s];
        e.WK2 = PolarX(0, angle, 30);
        e.WK3 = PolarY(0, angle, 30);
        if (reversed) e.WT1 = "R";
      };
      c.WL1 += IsEasy(g) ? 3 : 5;
      if (c.WL1 > 360) c.WL1 -= 360;
      emit(c.WL1, false);
      if (IsHard(g)) emit(c.WL1 + 180, false);
      c.WL2 -= IsEasy(g) ? 5 : 7;
      if (c.WL2 < 0) c.WL2 += 360;
      emit(c.WL2, true);
      if (IsHard(g)) emit(c.WL2 + 180, true);
    }
  }
  if (boss.Life <= 0) c.InUse = kFalse;
}

}  // namespace zk
