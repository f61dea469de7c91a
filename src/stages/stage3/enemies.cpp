// Stage-three enemies: carriers with turrets (89, 90) launched in waves (91), arc
// fairies (92), big fairies (93) kept on screen by a spawner (94), and the extra-life
// drop (95) that later big fairies leave behind.
#include "stages/stage3/enemies.h"

#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/difficulty.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"

namespace zk {

namespace {

// Carrier states.
constexpr double kCarrierSetUp = 0;
constexpr double kCarrierRising = 1;
constexpr double kCarrierDeploy = 2;
constexpr double kCarrierCarrying = 3;

// Turret states.
constexpr double kTurretSetUp = 0;
constexpr double kTurretAim = 1;
constexpr double kTurretBurst = 2;

// Wave, fairy and spawner states.
constexpr double kStart = 0;
constexpr double kRunning = 1;
constexpr double kFinishing = 2;

constexpr int32_t kBottomEdge = 2400;
constexpr double kMiddleX = 1600;

// The launch columns of a carrier wave after the first carrier: 0 stands for a pair
// at both sides.
constexpr const char* kCarrierColumns = "0,1280,0,1280";
constexpr int kCarrierLaunches = 4;
constexpr double kCarrierInterval = 320;  // frames between launches, counted past this
constexpr double kFirstLaunchDelay = -150;

int SlotOf(float link) { return static_cast<int>(link); }

// Entry k (from 0) of a comma-separated list, as a number.
double ListEntry(const std::string& list, int k) {
  size_t start = 0;
  for (int n = 0; n < k; ++n) {
    const size_t comma = list.find(',', start);
    if (comma == std::string::npos) return 0;
    start = comma + 1;
  }
  const size_t end = list.find(',', start);
  return Val(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

void SpawnCarrier(Game& g, double x) {
  int32_t slot = 0;
  SpawnSimple(g, kKindEnemy, kAiRisingCarrier, x, 0, kSpriteNone, 0, 0, false, slot);
}

// A turret of carrier c at slot s: it fires from (x, Y), moved along by its carrier.
void SpawnTurret(Game& g, int carrier, int32_t slot, double x, double y) {
  SpawnSimple(g, kKindPlayer, kAiCarrierTurret, x, y, kSpriteNone, 0, 0, false, slot);
  g.Chara[slot].WL6 = carrier;
}

void CarrierRising(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  c.WK2 += 0.1;
  if (c.WK2 > 2) {
    c.WK1 = kCarrierDeploy;
    c.WK2 = 2;
  }
  // The frame just before it stops: a flash as its engines turn over.
  if (c.WK2 >= -2 && c.WK2 < -1.9) {
    int32_t slot = 0;
    SpawnSimple(g, kKindPlayer, kAiExplosionFlash, c.x + 320, c.Y + 160, kSpriteNone, 40, 0, false, slot);
    CharaRecord& f = g.Chara[slot];
    f.WK1 = 100;
    f.WK2 = 1;
    f.WS2 = 10;
  }
}

}  // namespace

void BehaviourRisingCarrier(Game& g, int i) {
  // WK1 state, WK2 vertical speed, WK3 horizontal speed, WS1/WS2 slots of its turrets
  CharaRecord& c = g.Chara[i];
  c.Y += c.WK2;
  c.x += c.WK3;
  c.WK3 *= 0.995;
  if (c.Y > kBottomEdge && c.WK1 == kCarrierCarrying) {
    // Sunk below the bottom edge: gone, turrets and all.
    c.InUse = kFalse;
    g.Chara[SlotOf(c.WS1)].InUse = kFalse;
    g.Chara[SlotOf(c.WS2)].InUse = kFalse;
  }
  if (c.WK1 == kCarrierSetUp) {
    SetLife(g, i, 250);
    c.ShotHantei = kTrue;
    c.Kind = kKindEnemy;
    SetAnime(g, i, kSpriteCarrier);
    c.WK1 = kCarrierRising;
    c.WK2 = -20;
    c.WK3 = kMiddleX - c.Width / 2.0 > c.x ? 5 : -5;  // towards the middle
    if (c.x == 1280) c.WK3 = 0;
    c.Y = kBottomEdge;
  } else if (c.WK1 == kCarrierRising) {
    CarrierRising(g, i);
  } else if (c.WK1 == kCarrierDeploy) {
    c.WS1 = static_cast<float>(FindFreeSlot(g, 1, false, false));
    SpawnTurret(g, i, SlotOf(c.WS1), c.x + 160, c.Y + 160);
    c.WS2 = static_cast<float>(FindFreeSlot(g, 1, false, false));
    SpawnTurret(g, i, SlotOf(c.WS2), c.x + 480, c.Y + 160);
    // The second turret starts on the other side of the aim alternation.
    g.Chara[SlotOf(c.WS2)].WS2 = 1;
    c.WK1 = kCarrierCarrying;
  } else if (c.WK1 == kCarrierCarrying) {
    CharaRecord& left = g.Chara[SlotOf(c.WS1)];
    left.x = c.x + 160;
    left.Y = c.Y + 160;
    CharaRecord& right = g.Chara[SlotOf(c.WS2)];
    right.x = c.x + 480;
    right.Y = c.Y + 160;
  }
}

void BehaviourCarrierTurret(Game& g, int i) {
  // WK1 state, WK2 aim angle, WK3 shots fired in the burst, WS1 frame counter,
  // WS2 aim-offset toggle, WL6 slot of its carrier
  CharaRecord& c = g.Chara[i];
  const CharaRecord& carrier = g.Chara[c.WL6];
  if (carrier.Life <= 0 || !carrier.InUse || carrier.Kind != kKindEnemy) c.InUse = kFalse;
  if (c.WK1 == kTurretSetUp) {
    c.WK1 = kTurretAim;
  } else if (c.WK1 == kTurretAim) {
    c.WK1 = kTurretBurst;
    c.WK2 = AngleToPlayer(g, c.x, c.Y);
    // Every other burst is aimed 20 degrees to a random side of the heroine.
    if (c.WS2 == 0) c.WK2 += NextRandom(g) > 0.5 ? 20 : -20;
    c.WK3 = 0;
    c.WS2 = c.WS2 == 0 ? 1.0f : 0.0f;
  } else if (c.WK1 == kTurretBurst) {
    c.WS1 += 1;
    if (c.WS1 == 3) {
      c.WS1 = 0;
      FireBullet(g, c.WK3 * 5 + 30, kSpriteNeedle, CLng(c.x), CLng(c.Y), c.WK2);
      c.WK3 += 1;
      if (IsHard(g) ? c.WK3 > 5 : c.WK3 > 9) c.WK1 = kTurretAim;
    }
  }
}

void BehaviourCarrierWave(Game& g, int i) {
  // WK1 state, WK2 frame counter, WK3 next entry of WT1, WT1 launch columns
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == kStart) {
    c.WK1 = kRunning;
    c.WT1 = kCarrierColumns;
    c.WK2 = kFirstLaunchDelay;
    SpawnCarrier(g, 1280);
  } else if (c.WK1 == kRunning) {
    c.WK2 += 1;
    if (c.WK2 > kCarrierInterval) {
      c.WK2 = 0;
      const double x = ListEntry(c.WT1, static_cast<int>(c.WK3));
      SpawnCarrier(g, x);
      if (x == 0) SpawnCarrier(g, 2560);
      c.WK3 += 1;
    }
    if (c.WK3 == kCarrierLaunches) c.WK1 = kFinishing;
  } else if (c.WK1 == kFinishing) {
    c.WK2 += 1;
    if (c.WK2 > 500) c.InUse = kFalse;
  }
}

namespace {

// A fairy's first frame: its picture, its life and open to shots. The life is set
// before the kind changes, so its points follow the kind it was spawned with.
void ArmFairy(Game& g, int i, SpriteId sprite, int32_t life) {
  SetAnime(g, i, sprite);
  SetLife(g, i, life);
  CharaRecord& c = g.Chara[i];
  c.ShotHantei = kTrue;
  c.Kind = kKindEnemy;
}

}  // namespace

void BehaviourArcFairy(Game& g, int i) {
  // WK1 state, WK2 horizontal speed, WK3 vertical speed, WS2 shot counter
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == kStart) {
    c.WK1 = kRunning;
    ArmFairy(g, i, kSpriteShooter, 5);
    c.x = NextRandom(g) * (3200.0 - c.Width);
    c.Y = -c.Height;
    c.WK2 = (kMiddleX - c.Width - c.x) / 100;
    c.WK3 = 30;
  } else if (c.WK1 == kRunning) {
    c.x += c.WK2;
    c.Y += c.WK3;
    c.WK3 -= 0.4;
    if (c.Y < -c.Height) c.InUse = kFalse;
    c.WS2 += 1;
    if (c.WS2 == 7) {
      c.WS2 = 0;
      // Two shots at the heroine, starting out from the fairy's rim towards her.
      const int32_t a = AngleToPlayer(g, c.x + 80, c.Y + 80);
      auto fireFrom = [&](double distance, double speed, SpriteId sprite) {
        int32_t tx = -5120, ty = -5120;
        FireAimed(g, speed, sprite, CLng(c.x) + 80 + PolarX(0, a, distance), CLng(c.Y) + 80 - PolarY(0, a, distance), 0,
                  tx, ty);
      };
      fireFrom(120, 30, kSpriteNeedle);
      if (IsHard(g))
        fireFrom(120, 27, kSpriteAimedBullet);
      else
        fireFrom(80, 30, kSpriteSmallBlueBullet);
    }
  }
}

namespace {

struct FanShot {
  float counter;
  int32_t dx, dy;
  bool spread;  // true: anywhere in the lower half; false: 80-100 degrees
};
// The fan: six muzzles along the fairy's skirt, one every second frame.
constexpr FanShot kFan[] = {
    {20, 590, 460, true},  {40, 650, 490, false},  {60, 720, 530, false},
    {80, 1010, 460, true}, {100, 950, 490, false}, {120, 880, 530, false},
};

void BigFairyFan(Game& g, CharaRecord& c) {
  c.WS1 += 10;
  for (const FanShot& f : kFan) {
    if (c.WS1 != f.counter) continue;
    const double angle = f.spread ? 180.0 * NextRandom(g) : 80.0 + 20.0 * NextRandom(g);
    FireBullet(g, 10, kSpriteSmallRedBullet, CLng(c.x) + f.dx, CLng(c.Y) + f.dy, angle);
    if (f.counter == 120) c.WS1 = 0;
    break;
  }
}

// Two crosses turning in opposite senses, from the tips of the wings.
void BigFairyCrosses(Game& g, CharaRecord& c) {
  c.WS2 += 1;
  if (!(c.WS2 > 6)) return;
  c.WS2 = 0;
  c.WS3 += 4;
  if (c.WS3 > 360) c.WS3 -= 360;
  const int32_t x = CLng(c.x), y = CLng(c.Y);
  const double a = c.WS3, b = 360.0 - c.WS3;
  for (double turn : {0.0, -180.0, -90.0, -270.0}) FireBullet(g, 30, kSpriteAimedBullet, x + 1200, y + 160, a + turn);
  for (double turn : {0.0, -180.0, -90.0, -270.0}) FireBullet(g, 30, kSpriteAimedBullet, x + 400, y + 160, b + turn);
}

}  // namespace

void BehaviourBigFairy(Game& g, int i) {
  // WK1 state, WK2 horizontal speed, WK3 vertical speed, WS1 fan counter,
  // WS2 cross counter, WS3 cross angle
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == kStart) {
    c.WK1 = kRunning;
    ArmFairy(g, i, kSpriteBigFairy, 600);
    if (g.Chara[0].x + 80 > kMiddleX) {
      c.x = 3200;
      c.WK2 = -20;
    } else {
      c.x = -c.Width;
      c.WK2 = 20;
    }
    c.Y = 1200;
    c.WK3 = -30;
  } else if (c.WK1 == kRunning) {
    if (c.Y < -c.Height / 0.7) c.InUse = kFalse;
    c.x += c.WK2;
    c.Y += c.WK3;
    if (c.WK2 > 2 || c.WK2 < -2) c.WK2 *= 0.99;
    if (c.WK3 < -1) c.WK3 *= 0.96;
    BigFairyFan(g, c);
    BigFairyCrosses(g, c);
  }
}

void BehaviourBigFairySpawner(Game& g, int i) {
  // WK1 state, WK2 big fairies spawned, WL6 slot of the current one, Life frames left
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == kStart) {
    c.Life = 650;
    c.Kind = kKindPlayer;
    c.ShotHantei = kFalse;
    c.x = -5000;
    c.Y = -5000;
    c.WK1 = kRunning;
    c.WK2 = 0;
  } else if (c.WK1 == kRunning) {
    c.WK2 += 1;
    c.WL6 = FindFreeSlot(g, 1, false, false);
    int32_t slot = c.WL6;
    SpawnSimple(g, kKindEnemy, kAiBigFairy, 0, 0, kSpriteNone, 0, 0, false, slot);
    // From the third one on, a big fairy leaves an extra life behind.
    if (c.WK2 >= 3) g.Chara[c.WL6].NextAI = kAiLifeItemDrop;
    c.WK1 = kFinishing;
  } else if (c.WK1 == kFinishing) {
    // Waits until the current one is destroyed (smoke) or has flown off.
    const CharaRecord& fairy = g.Chara[c.WL6];
    if (!fairy.InUse || fairy.Kind != kKindEnemy) c.WK1 = kRunning;
  }
  c.Life -= 1;
  if (c.Life <= 0) c.InUse = kFalse;
}

void BehaviourLifeItemDrop(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  const int slot = FindFreeSlot(g, 1, false, false);
  const float r = NextRandom(g);
  // WT2 "BOSS": the pickup does not count towards the item rate.
  SpawnCharacter(g, slot,
                 {.Kind = kKindPlayer,
                  .InUse = kTrue,
                  .Life = 0,
                  .Point = 0,
                  .AnimeNumber = kSpriteExtraLifeItem,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 0,
                  .AnimeCount = 0,
                  .ShotHantei = kFalse,
                  .AI = kAiItem,
                  .NextAI = 0,
                  .x = c.x + c.Width / 2.0,
                  .Y = c.Y + c.Height / 2.0,
                  .WK1 = 0,
                  .WK2 = 5.0 * r - 30.0,
                  .WK3 = 0,
                  .WS1 = 1.0f,
                  .WS2 = 10.0f,
                  .WS3 = 0,
                  .WT2 = "BOSS"});
  // The ordinary kill sequence follows on the next update.
  c.Life = -1;
}

}  // namespace zk
