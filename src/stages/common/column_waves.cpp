// Column-list wave generators and the enemies they release.
//
// Placing them in a stage script
// ------------------------------
// A generator takes nothing from its script line: place it with the short form at
// (-5000, -5000), any kind word (its first update makes it an invisible kind-8
// character at (-100, -100)), for example
//     simple,3600,player,71,-5000,-5000
// Its first update sets it up; the first release comes on its second update, then
// one release every wait + 1 frames, eight releases in all, after which it removes
// itself. At the usual scroll of half a row per frame:
//
//   71  every 31 frames, one burst diver 72 at Y -320, at x
//       2100 1700 1300 900 500 2780 100 1440; last release on update 219 (~110 rows)
//   73  every 121 frames, one spiral gunship 74 at Y -640 and one aimed shooter 75
//       at Y -160; gunships at x 1280 2030 690 2780 100 1280 2030 690, each shooter
//       at the x its gunship had one release before (the first at 100); last
//       release on update 849 (~425 rows)
//   76  every 121 frames, one aimed shooter 75 at Y -160, at x
//       20 220 2800 3000 20 220 2800 3000; last release on update 849 (~425 rows)
//
// The divers are on screen about 100 frames each (down and back up); the gunships
// descend for 35 frames and then sink two units a frame, about 1100 frames to the
// bottom, firing all the way; the shooters sink one unit a frame (about 2500
// frames) unless shot. Two waves of the same number may overlap; they then release
// in the same columns a few frames apart. Gunship waves are the heavy ones: eight
// gunships with their spirals fill most of the character table on HARD (about 1250
// characters live), so keep a second gunship wave clear of the first.
#include "stages/common/column_waves.h"

#include <string>
#include <string_view>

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

constexpr const char* kDiverColumns = "2500,2100,1700,1300,900,500,2780,100,1440";
constexpr const char* kGunshipColumns = "2780,100,1280,2030,690";
constexpr const char* kShooterColumns = "20,220,2800,3000";

constexpr int kDiverWait = 30;
constexpr int kGunshipWait = 120;
constexpr int kShooterWait = 120;

// Entry number `index` (counted from 0) of a comma-separated list, as a number.
double ColumnAt(std::string_view list, int index) {
  int k = 0;
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    if (k == index) return Val(list.substr(start, comma == std::string_view::npos ? list.npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
    ++k;
  }
  throw GameError("Subscript out of range");
}

void SpawnWaveEnemy(Game& g, int32_t ai, int32_t life, int32_t sprite, double x, double y) {
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                 {.Kind = kKindEnemy,
                  .InUse = kTrue,
                  .Life = life,
                  .AnimeNumber = sprite,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 0,
                  .AnimeCount = 0,
                  .ShotHantei = kTrue,
                  .AI = ai,
                  .x = x,
                  .Y = y});
}

// The common part of the three generators. Returns n (the releases still to come
// after this one) when a release is due this frame, -1 otherwise.
// WK1 set-up flag, WK2 frames to the next release, Life releases left, WT1 columns.
int NextRelease(Game& g, int i, const char* columns) {
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == 0) {
    c.WK1 = 1;
    c.WK2 = 0;
    c.ShotHantei = kFalse;
    c.PlayerHantei = kFalse;
    c.x = -100;
    c.Y = -100;
    c.Width = 0;
    c.Height = 0;
    c.AnimeNumber = kSpriteNone;
    c.Kind = kKindPlayer;
    c.Life = 8;
    c.WT1 = columns;
    return -1;
  }
  if (c.WK1 != 1) return -1;
  if (c.WK2 != 0) {
    c.WK2 -= 1;
    return -1;
  }
  c.Life -= 1;
  if (c.Life <= 0) {
    c.Life = 0;
    c.InUse = kFalse;  // the last release still happens below
  }
  return CLng(c.Life);
}

}  // namespace

void BehaviourDiverColumnWave(Game& g, int i) {
  // WK1 set-up flag, WK2 wait counter, Life releases left, WT1 column list
  const int n = NextRelease(g, i, kDiverColumns);
  if (n < 0) return;
  CharaRecord& c = g.Chara[i];
  SpawnWaveEnemy(g, kAiBurstDiver, 11, kSpriteFairy, ColumnAt(c.WT1, 8 - n % 9), -320);
  c.WK2 = kDiverWait;
}

void BehaviourGunshipColumnWave(Game& g, int i) {
  // WK1 set-up flag, WK2 wait counter, Life releases left, WT1 column list
  const int n = NextRelease(g, i, kGunshipColumns);
  if (n < 0) return;
  CharaRecord& c = g.Chara[i];
  // The shooter trails its gunship by one column of the list.
  SpawnWaveEnemy(g, kAiSpiralGunship, 50, kSpriteGunship, ColumnAt(c.WT1, 4 - n % 5), -640);
  SpawnWaveEnemy(g, kAiAimedShooter, 5, kSpriteShooter, ColumnAt(c.WT1, 4 - (n + 1) % 5), -160);
  c.WK2 = kGunshipWait;
}

void BehaviourShooterColumnWave(Game& g, int i) {
  // WK1 set-up flag, WK2 wait counter, Life releases left, WT1 column list
  const int n = NextRelease(g, i, kShooterColumns);
  if (n < 0) return;
  CharaRecord& c = g.Chara[i];
  SpawnWaveEnemy(g, kAiAimedShooter, 5, kSpriteShooter, ColumnAt(c.WT1, 3 - n % 4), -160);
  c.WK2 = kShooterWait;
}

void BehaviourBurstDiver(Game& g, int i) {
  // WK1 state (0 set-up and volley, 1 falling and braking, 2 climbing out),
  // WK2 vertical speed, WK3 horizontal drift
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == 0) {
    c.WK1 = 1;
    c.WK2 = 30;
    c.WK3 = c.x < 1440 ? 4 : (c.x == 1440 ? 0 : -4);  // drift toward the middle
    const int32_t a = AngleToPlayer(g, CLng(c.x + 160), CLng(c.Y + 160));
    // Ten parallel bullets from random points of the diver's square.
    for (int k = 0; k < 10; ++k) {
      const float r1 = NextRandom(g);
      const float r2 = NextRandom(g);
      const float r3 = NextRandom(g);
      FireBullet(g, 25 + 15.0 * r1, kSpriteSmallBlueBullet, CLng(c.x + 320.0 * r2), CLng(c.Y + 320.0 * r3), a);
    }
  } else if (c.WK1 == 1) {
    c.x += c.WK3;
    c.Y += c.WK2;
    c.WK2 -= 0.5;
    if (c.WK2 < 0) c.WK1 = 2;
  } else if (c.WK1 == 2) {
    c.x += c.WK3;
    c.Y += c.WK2;
    c.WK2 -= 1;
    if (c.Y < -320) c.InUse = kFalse;
  }
}

void BehaviourSpiralGunship(Game& g, int i) {
  // WK1 state (0 set-up, 1 descent, 2 firing), WK2/WS1 angles of the left and right
  // spirals, WK3/WS2 their jump counters, WS3 descent speed, then the firing toggle
  CharaRecord& c = g.Chara[i];
  const bool hard = IsHard(g);
  if (c.WK1 == 0) {
    c.WK1 = 1;
    c.WS3 = 40;
    c.WK2 = CLng(c.x) % 360;
    c.WS1 = static_cast<float>((CLng(c.WK2) + 135) % 360);
  } else if (c.WK1 == 1) {
    c.Y += c.WS3;
    c.WS3 -= 1;
    if (c.WS3 <= 5) c.WK1 = 2;
  } else if (c.WK1 == 2) {
    c.Y += 2;
    if (c.Y > 2400) c.InUse = kFalse;
    const int jumpAfter = hard ? 40 : 30;
    const double jump = hard ? 40 : 60;
    c.WK3 += 2;
    c.WK2 += 1.5;
    if (c.WK3 > jumpAfter) {
      c.WK2 += jump;
      c.WK3 = 0;
    }
    if (c.WK2 > 360) c.WK2 -= 360;
    c.WS3 = static_cast<float>((CLng(c.WS3) + 1) % 2);
    const bool fire = c.WS3 == 0;
    const int32_t gunY = CLng(c.Y + 100);
    if (fire) {
      FireBullet(g, 15, kSpriteAimedBullet, CLng(c.x + 100), gunY, c.WK2);
      if (hard) FireBullet(g, 20, kSpriteAimedBullet, CLng(c.x + 100), gunY, c.WK2);
    }
    c.WS2 += 2;
    c.WS1 = static_cast<float>(c.WS1 + 1.5);
    if (c.WS2 > jumpAfter) {
      c.WS1 = static_cast<float>(c.WS1 + jump);
      c.WS2 = 0;
    }
    if (c.WS1 > 360) c.WS1 -= 360;
    if (fire) {
      FireBullet(g, 15, kSpriteAimedBullet, CLng(c.x + 540), gunY, c.WS1);
      if (hard) FireBullet(g, 20, kSpriteAimedBullet, CLng(c.x + 540), gunY, c.WS1);
    }
  }
}

void BehaviourAimedShooter(Game& g, int i) {
  // WK1 state (0 set-up, 1 streaming), WK2 firing angle, WK3 stream counter
  // (fires while above 20, re-aims at 0), WS1 frames to the next step
  CharaRecord& c = g.Chara[i];
  c.Y += 1;
  if (c.Y > 2400) c.InUse = kFalse;
  if (c.WK1 == 0) {
    c.WK1 = 1;
    c.WK2 = AngleToPlayer(g, CLng(c.x + 80), CLng(c.Y + 80));
  } else if (c.WK1 == 1) {
    c.WS1 -= 1;
    if (c.WS1 > 0) return;
    c.WS1 = 7;
    c.WK3 -= 1;
    if (c.WK3 > 20) {
      FireBullet(g, 15, kSpriteNeedle, CLng(c.x + 80), CLng(c.Y + 80), c.WK2);
    } else if (c.WK3 <= 0) {
      c.WK3 = 40;
      c.WK2 = AngleToPlayer(g, CLng(c.x + 80), CLng(c.Y + 80));
    }
  }
}

}  // namespace zk
