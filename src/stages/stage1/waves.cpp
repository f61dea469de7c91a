// Stage-one enemies and wave generators: tile rows, plane formations, diver waves, skulls, nuts, rising planes.
//
// Generators sit out of sight and release their enemies over time; the enemies lean
// on the aimed turret (13), the ring turret (18), the upward diver (17) and the
// projectile mover (9) for their bullets and part of their flight.
#include "stages/stage1/waves.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/difficulty.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"

namespace zk {

namespace {

// An aimed turret riding on its parent: muzzle offset from the parent's centre and
// the firing pattern (shots per burst, frames between shots, speed step per shot,
// bullet sprite, speed, spread, frames between bursts). Every burst but the first
// waits for wait frames; the first starts at once.
struct TurretPlan {
  double mx = 0, my = 0;
  double shots = 0, gap = 0;
  float step = 0, sprite = 0;
  std::string speed, spread;
  int32_t wait = 0;
  int32_t locked = 0;  // 1: every shot of a burst aims where the heroine was at its first
};

void SpawnTurret(Game& g, int parent, const TurretPlan& t) {
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 1,
                  .AnimeNumber = kSpriteNone,
                  .AnimeLoop = kFalse,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .ShotHantei = kFalse,
                  .AI = kAiAimedTurret,
                  .x = t.mx,
                  .Y = t.my,
                  .WK1 = static_cast<double>(parent),
                  .WK2 = t.shots,
                  .WK3 = t.gap,
                  .WS1 = t.step,
                  .WS2 = t.sprite,
                  .WT1 = t.speed,
                  .WT2 = t.spread,
                  .WL1 = t.wait,
                  .WL4 = 1,
                  .WL5 = t.locked});
}

// A diver that falls in from above the screen, brakes from the top edge on and leaves
// upward (behaviour 17). Returns its slot.
int SpawnDiver(Game& g, int32_t sprite, int32_t life, double x, double fallSpeed) {
  const int s = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, s,
                 {.Kind = kKindEnemy,
                  .InUse = kTrue,
                  .Life = life,
                  .AnimeNumber = sprite,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .ShotHantei = kTrue,
                  .AI = kAiDiverUpward,
                  .x = x,
                  .Y = -320,
                  .WK2 = fallSpeed,
                  .WK3 = 0.1,
                  .WS1 = 0});
  return s;
}

// The small divers' single gun, tuned by the generator's g: higher values fire
// faster and accelerate less.
TurretPlan TunedDiverGun(double tune, double shots, const char* speed, int32_t wait) {
  return {.shots = shots,
          .gap = 15 - tune / 5000,
          .step = CSng(1 - tune / 100000),
          .sprite = 15,
          .speed = speed,
          .wait = wait};
}

constexpr int kTileRowSlots = 5;
constexpr int kBossRow = 50;  // the row count at which the boss is summoned instead

void ReleaseTileRow(Game& g) {
  const int first = FindFreeSlot(g, 1000, true, false);
  // A row needs five slots in a run; without them the row is left out.
  if (first < 0 || first + kTileRowSlots - 1 > kSearchTop) return;
  static constexpr int32_t kSprites[kTileRowSlots] = {39, 40, 40, 40, 41};
  for (int k = 0; k < kTileRowSlots; ++k) {
    const int s = first + k;
    if (k >= 1 && g.Chara[s].InUse) {
      // The occupant steps aside and carries on in another slot.
      const CharaRecord moved = g.Chara[s];
      const int to = FindFreeSlot(g, 1, false, false);
      g.Chara[to] = moved;
      g.Chara.NoteInUse(to);
    }
    SpawnCharacter(g, s,
                   {.Kind = kKindBg,
                    .InUse = kTrue,
                    .Life = 1,
                    .AnimeNumber = kSprites[k],
                    .AnimeLoop = kFalse,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = kFalse,
                    .AI = kAiProjectile,
                    .x = 640.0 * k,
                    .Y = -1280,
                    .WK2 = 45});
  }
}

}  // namespace

// WK1 frame counter 0-15; WK2 rows released; WS1 boss-summoned flag.
void BehaviourTileRowGenerator(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  // The stage picture slows almost to a stop while the rows take over the scenery.
  if (g.BackgroundScrollSpeed > 0.1 && c.WK2 < kBossRow) g.BackgroundScrollSpeed = CSng(g.BackgroundScrollSpeed * 0.8);
  c.WK1 += 1;
  if (c.WK1 <= 15) return;
  c.WK1 = 0;
  c.WK2 += 1;
  if (c.WK2 < kBossRow) {
    ReleaseTileRow(g);
    return;
  }
  if (c.WS1 != 0) return;
  c.WS1 = 1;
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                 {.Kind = kKindPlayer,
                  .InUse = kTrue,
                  .Life = 1,
                  .AnimeNumber = kSpriteNone,
                  .AnimeLoop = kFalse,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .ShotHantei = kFalse,
                  .AI = kAiBossDuel,
                  .x = -5000,
                  .Y = -5000,
                  .WK1 = 100});
}

// WK1 planes still to release; WK2 countdown to the next plane; WK3 x of the planes
// (above 1600 they enter from the right).
void BehaviourPlaneFormation(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (c.WK2 <= 0) {
    c.WK1 -= 1;
    c.WK2 = 10;
    SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                   {.Kind = kKindEnemy,
                    .InUse = kTrue,
                    .Life = 15,
                    .AnimeNumber = kSpritePlane,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = kTrue,
                    .AI = kAiRedPlane,
                    .x = c.WK3,
                    .Y = 800.0 * NextRandom(g) + 800});
  }
  c.WK2 -= 1;
  if (c.WK1 == 0) c.InUse = kFalse;
}

// WK1 state (0 set-up, 1 braking, 2 hovering round the heroine); WK2, WK3 velocity.
void BehaviourRedPlane(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  const CharaRecord& p = g.Chara[0];
  if (c.WK1 == 0) {
    c.WK1 = 1;
    c.x = c.x > 1600 ? 3200 : -c.Width;  // in from the nearer side edge
    c.WK2 = c.x > 0 ? -30 : 30;
    c.WK3 = -10;
    SpawnTurret(g, i, {.shots = 5, .gap = 0, .step = 1.0f, .sprite = 16, .speed = "10", .wait = 20000});
  } else if (c.WK1 == 1) {
    c.WK2 *= 0.97;
    c.WK3 *= 0.97;
    if (std::fabs(c.WK3) + std::fabs(c.WK2) < 10) c.WK1 = 2;
  } else if (c.WK1 == 2) {
    const double d = std::fabs(p.Y - c.Y) + std::fabs(p.x - c.x);
    if (d > 800) {
      // Far away: drawn toward her.
      c.WK2 += p.x >= c.x ? 0.1 : -0.1;
      c.WK3 += p.Y >= c.Y ? 0.1 : -0.1;
    } else {
      // Too close: pushed away.
      c.WK2 += p.x > c.x ? -0.15 : 0.15;
      c.WK3 += p.Y > c.Y ? -0.15 : 0.15;
    }
    if (c.Y > 2400 || c.Y < -c.Height) c.InUse = kFalse;
  }
  c.x += c.WK2;
  c.Y += c.WK3;
}

// WK1 frame counter. Eight divers with two guns each: four near the right edge, a
// pause, four near the left edge.
void BehaviourGunnerDiverWave(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  c.WK1 += 1;
  if (CLng(c.WK1) % 10 == 0 && !(40 < c.WK1 && c.WK1 <= 200)) {
    const double side = c.WK1 > 180 ? 0 : 2380;
    const double x = side + Int(500.0 * NextRandom(g));
    const double speed = 10.0 * NextRandom(g) + 10;
    const int d = SpawnDiver(g, 30, 10, x, speed);
    const double factor = g.BulletSpeedFactor;
    TurretPlan gun{.shots = factor / 10000,
                   .gap = 2,
                   .step = 0.2f,
                   .sprite = 14,
                   .speed = FormatNumber(factor / 7000 + 5),
                   .wait = 200};
    gun.mx = -80;
    gun.my = 80;
    SpawnTurret(g, d, gun);
    gun.mx = 80;
    SpawnTurret(g, d, gun);
  }
  if (c.WK1 >= 240) c.InUse = kFalse;
}

// WK1 frame counter; WK2 sweep counter (the last sweep is the one that ends with 3);
// WS1 firing tune of the divers' guns.
void BehaviourDiverSweep(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (CLng(c.WK1) % 10 == 0) {
    if (16 * c.WK1 < 3200) {
      const int d = SpawnDiver(g, 2, 2, 16 * c.WK1, 10.0 * NextRandom(g) + 10);
      SpawnTurret(g, d, TunedDiverGun(c.WS1, 1, "10", 10000));
    }
    if (16 * c.WK1 >= 10000) {
      if (c.WK2 == 3) c.InUse = kFalse;
      c.WK2 += 1;
      c.WK1 = 0;
    }
  }
  c.WK1 += 1;
}

// WK1 x of the skulls; WK2 skull sprite; WK3 stage row at which it stops; WS2 slot of
// the current skull; WS3 delay counter. One skull at a time, the next 40 frames after
// the previous one is gone.
void BehaviourSkullGenerator(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  c.Life = 65535;
  c.x = -5120;
  c.Y = -5120;
  if (c.WS2 == 0 || g.Chara[CLng(c.WS2)].Kind == kKindDead) {
    c.WS3 = 1;
    c.WS2 = CSng(FindFreeSlot(g, 1, false, false));  // stands in until the next skull exists
  }
  if (c.WS3 > 0) c.WS3 += 1;
  if (c.WS3 > 40) {
    const int32_t sprite = CInt(c.WK2);
    const bool gunner = sprite == kSpriteAimedGunSkull;
    const int s = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, s,
                   {.Kind = kKindEnemy,
                    .InUse = kTrue,
                    .Life = gunner ? 90 : 150,
                    .AnimeNumber = sprite,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = kTrue,
                    .AI = kAiSkull,
                    .x = c.WK1,
                    .Y = -640,
                    .WK1 = 20,
                    .WK2 = 2,
                    .WK3 = gunner ? 5.0 : 20.0,
                    .WS1 = gunner ? 20.0f : 6.0f});
    c.WS2 = CSng(s);
    c.WS3 = 0;
  }
  if (CSng(c.WK3) >= g.StagePosition) c.InUse = kFalse;
}

// WK1 fall speed; WK2 lowest fall speed, 999 once armed; WK3, WS1 gun tuning (sprite
// 32: shots per burst and bullet speed; others: ring turn and volley gap, halved, or
// thirded on HARD).
void BehaviourSkull(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  c.Y += c.WK1;
  if (c.WK1 > c.WK2) {
    c.WK1 *= 0.98;
  } else if (c.WK2 != 999) {
    c.WK2 = 999;
    if (c.AnimeNumber == kSpriteAimedGunSkull) {
      SpawnTurret(
          g, i,
          {.shots = c.WK3, .gap = 5, .step = 5.0f, .sprite = 16, .speed = std::to_string(CLng(c.WS1)), .wait = 30});
    } else {
      const double d = IsHard(g) ? 3 : 2;
      const double turn = CInt(c.WS1 / d);
      SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                     {.Kind = kKindEffect,
                      .InUse = kTrue,
                      .Life = 120,
                      .AnimeNumber = kSpriteNone,
                      .AnimeLoop = kTrue,
                      .AnimePattern = 4,
                      .AnimeCount = 1,
                      .ShotHantei = kTrue,
                      .AI = kAiFiveWayTurret,
                      .x = 0,
                      .Y = 0,
                      .WK1 = static_cast<double>(i),
                      .WK2 = turn,
                      .WK3 = turn,
                      .WS1 = static_cast<float>(CInt(c.WK3 / d)),
                      .WS2 = 0,
                      .WL1 = 5});
    }
  }
  // Late in the stage skulls speed up and leave.
  if (g.StagePosition < 760) c.WK1 += 0.3;
  if (c.Y > 2400) c.InUse = kFalse;
}

// WK1 state (0 set-up, 1 braking, 2 arming, 3 sinking); WK2 horizontal speed; WL6 1 =
// never arms.
void BehaviourNut(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == 0) {
    c.AnimeLoop = kTrue;
    c.WK1 = 1;
    c.x = c.x >= 3200 ? 3200 : -640;
    c.WK2 = c.x < 3200 ? 50 : -50;
  } else if (c.WK1 == 1) {
    if (std::fabs(c.WK2) < 1) {
      c.WK1 = 2;
      c.WK2 = 0;
    }
    c.WK2 *= 0.95;
  } else if (c.WK1 == 2) {
    c.WK1 = 3;
    if (c.WL6 == 0) {
      // Two streams of 30, each burst locked on where the heroine was.
      TurretPlan gun{
          .shots = 30, .gap = 1, .step = 1.0f, .sprite = 109, .speed = "15", .spread = "200", .wait = 200, .locked = 1};
      gun.mx = 200;
      gun.my = 100;
      SpawnTurret(g, i, gun);
      gun.mx = -200;
      SpawnTurret(g, i, gun);
    }
  }
  c.Y += 4.5;
  c.x += c.WK2;
  if (c.Y > 2400) c.InUse = kFalse;
}

// WK1 set-up flag; WK2 drift of the entry row per frame; WK3 slot of the current nut;
// WS1 entry row of the next nut; WS2 nuts to release; WS3 nuts released; WL1 frame
// counter; WL2 last-nut flag; Life frames left. The side comes from its own x.
void BehaviourNutChain(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == 0) {
    c.WK1 = 1;
    c.WS1 = CSng(c.Y);
    c.Y = -5120;
    c.x = c.x < 3200 ? -5120 : 8320;
    if (IsHard(g)) c.WS2 = 9999;
    c.WL1 = 0;
    c.WL2 = 0;
  }
  c.WL1 += 1;
  c.WS1 = CSng(c.WS1 + c.WK2);
  c.Life -= 1;
  if (c.Life <= 0 || c.WS2 <= c.WS3) {
    if (c.WL1 > 79) {
      c.InUse = kFalse;  // the rest of this update still runs
    } else {
      // Ended early: one more nut, marked as the last.
      c.WL1 = 80;
      c.WS3 -= 1;
      c.WL2 = 1;
    }
  }
  if (c.WK3 != 0 && g.Chara[CLng(c.WK3)].InUse) return;  // one nut at a time
  const int s = FindFreeSlot(g, 1, false, false);
  c.WK3 = s;
  SpawnCharacter(g, s,
                 {.Kind = kKindEnemy,
                  .InUse = kTrue,
                  .Life = 80,
                  .AnimeNumber = kSpriteNut,
                  .AnimeLoop = kFalse,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .ShotHantei = kTrue,
                  .AI = kAiNut,
                  .Y = static_cast<double>(CLng(c.WS1)),
                  .WK1 = 0});
  CharaRecord& nut = g.Chara[s];
  nut.x = c.x < 3200 ? -640 : 3820;
  if (c.WL2 == 1) {
    // The last nut has no guns and leaves an extra life behind.
    nut.WL6 = 1;
    nut.NextAI = kAiLifeItemDrop;
  }
  c.WS3 += 1;
}

// WK1 state; WK2, WK3 velocity. Crosses the screen in a straight line and never ends.
void BehaviourStraightFlyer(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == 0) {
    c.AnimeLoop = kTrue;
    c.WK1 = 1;
    c.Y = c.Y > 1400 ? 2400 : -c.Height;
    c.WK2 = c.x > 0 ? -30 : 30;
    c.WK3 = -10;
  } else if (c.WK1 == 1) {
    c.WK1 = 2;
  } else if (c.WK1 == 2) {
    c.WK1 = 3;
  }
  c.x += c.WK2;
  c.Y += c.WK3;
}

// Life number of divers; WK2 seed of their place and speed; WS1 firing tune. All in
// one update: the seed is set afresh for every draw, so the divers of one burst share
// one x and one speed.
void BehaviourDiverBurst(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  const int32_t count = CLng(c.Life);
  for (int32_t k = 1; k <= count; ++k) {
    int32_t state = CInt(c.WK2);
    const float p = ppRnd(state);
    state = CInt(c.WK2);
    (void)ppRnd(state);  // the second draw repeats the first
    const int d = SpawnDiver(g, 2, 2, Int(3200.0 * p), 20.0 * p);
    SpawnTurret(g, d, TunedDiverGun(c.WS1, c.WS1 / 10000, "5", 100));
  }
  c.Life = -1;
  c.InUse = kFalse;
}

// WK1 state (0 from the bottom edge, 1 climbing, 2 arming, 3 falling back); WK2, WK3
// velocity.
void BehaviourRisingPlane(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  const CharaRecord& p = g.Chara[0];
  if (c.WK1 == 0) {
    c.AnimeLoop = kTrue;
    c.WK1 = 1;
    c.WK3 = -60;
    c.WK2 = p.x > c.x ? 5 : -5;
    c.Y = 2400;
  } else if (c.WK1 == 1) {
    if (c.WK3 > 0) c.WK1 = 2;
    c.WK3 += 0.8;
  } else if (c.WK1 == 2) {
    c.WK1 = 3;
    SpawnTurret(g, i, {.shots = 3, .gap = 0, .step = 1.0f, .sprite = 16, .speed = "15", .wait = 200});
  } else if (c.WK1 == 3) {
    c.WK3 += 0.1;
    c.WK2 += p.x < c.x ? 0.05 : -0.05;  // drifts away from her side
    if (c.Y > 3000) {
      // Until late in the stage it climbs again from the bottom edge.
      if (g.StagePosition < 760) c.InUse = kFalse;
      c.WK1 = 0;
    }
  }
  c.x += c.WK2;
  c.Y += c.WK3;
}

// WK2 frame counter: three planes (counts 260, 280, 300) every 301 frames.
void BehaviourRisingPlaneGenerator(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  c.WK2 += 1;
  if (c.WK2 >= 260) {
    if (CLng(c.WK2) % 20 == 0) {
      SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                     {.Kind = kKindEnemy,
                      .InUse = kTrue,
                      .Life = 11,
                      .AnimeNumber = kSpritePlane,
                      .AnimeLoop = kFalse,
                      .AnimePattern = 1,
                      .AnimeCount = 1,
                      .ShotHantei = kTrue,
                      .AI = kAiRisingPlane,
                      .x = 3200.0 * NextRandom(g),
                      .Y = 2400});
    }
    if (c.WK2 > 300) c.WK2 = 0;
  }
  if (g.StagePosition < 160) c.InUse = kFalse;
}

}  // namespace zk
