// Small enemies of the first set: fairies and their wave controller, the divers,
// the drifting carrier and the scenery spawner.
#include <cmath>

#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "stages/stage1/enemies.h"

namespace zk {

namespace {

// One diver hands itself to the projectile mover once its braking has turned it round.
bool DiveAndBrake(CharaRecord& c) {
  c.Y += c.WK2;
  if (CSng(c.Y) >= CSng(c.WS1 * 10.0)) c.WK2 -= c.WK3;
  return c.WK2 < 0;
}

// One fairy of a wave: the row of the formation table it comes from.
struct FairyStart {
  double x, y, vx, vy, ax;
  float ay;
};

void SpawnFairy(Game& g, const FairyStart& f) {
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                 {.Kind = kKindEnemy,
                  .InUse = kTrue,
                  .Life = 10,
                  .Point = 10,
                  .AnimeNumber = kSpriteFairy,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 0,
                  .AnimeCount = 0,
                  .ShotHantei = kTrue,
                  .AI = kAiFairy,
                  .NextAI = 0,
                  .x = f.x,
                  .Y = f.y,
                  .WK1 = f.vx,
                  .WK2 = f.vy,
                  .WK3 = f.ax,
                  .WS1 = f.ay});
}

// The formations of one wave cycle, by the count at which they appear. Rows of one
// count leave in the order listed.
void ReleaseFairies(Game& g, int count) {
  static constexpr FairyStart kFromRightTop[] = {
      {2400, -320, -10, 20, 0.13, -0.13f}, {2400, -320, 10, 25, -0.15, -0.14f}, {2400, -320, 0, 30, 0, -0.15f}};
  static constexpr FairyStart kFromLeftTop[] = {
      {480, -320, -10, 20, 0.15, -0.13f}, {480, -320, 10, 25, -0.13, -0.14f}, {480, -320, 0, 30, 0, -0.15f}};
  static constexpr FairyStart kPair[] = {{480, -320, 0, 20, 0, -0.15f}, {2400, -320, 0, 20, 0, -0.15f}};
  static constexpr FairyStart kFromBelow[] = {{480, 2400, 10, -20, -0.15, 0.1f},
                                              {2400, 2400, -10, -20, 0.15, 0.1f},
                                              {480, 2400, -7, -10, 0.15, 0.1f},
                                              {2400, 2400, 7, -10, -0.15, 0.1f}};
  static constexpr FairyStart kLeftColumn[] = {
      {480, -320, 0, 30, 0, 0.1f}, {480, -320, 0, 20, 0, 0.2f}, {480, -320, 0, 10, 0, 0.3f}};
  static constexpr FairyStart kRightColumn[] = {
      {2400, -320, 0, 30, 0, 0.1f}, {2400, -320, 0, 20, 0, 0.2f}, {2400, -320, 0, 10, 0, 0.3f}};
  auto all = [&g](const auto& rows) {
    for (const FairyStart& f : rows) SpawnFairy(g, f);
  };
  switch (count) {
    case 100: all(kFromRightTop); break;
    case 200: all(kFromLeftTop); break;
    case 400:
    case 630: all(kPair); break;
    case 600: all(kFromBelow); break;
    case 800: all(kLeftColumn); break;
    case 1000: all(kRightColumn); break;
    default: break;
  }
}

}  // namespace

// WK1, WK2 velocity; WS1 (single) countdown to the next turret; WT1 bullet sprite of
// the turrets, as text.
void BehaviourCarrier(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  const CharaRecord& p = g.Chara[0];
  c.WK1 += (p.x + 80 >= c.CenterX()) ? 0.1 : -0.1;
  c.WK2 += (p.Y + 80 >= c.CenterY()) ? 0.1 : -0.1;
  if (c.x < 0 || c.x > 3200) c.WK1 = -c.WK1;
  if (c.Y > 2400) c.InUse = kFalse;
  if (c.Y < 0) {
    c.WK2 = -c.WK2;
    c.Y = 0;
  }
  c.x += c.WK1;
  c.Y += c.WK2;
  c.WK1 = NextRandom(g) * 0.01 + c.WK1 * 0.999;
  c.WK2 = NextRandom(g) * 0.01 + c.WK2 * 0.999;
  c.WS1 -= 1;
  if (c.WK1 != 0 && c.WK2 != 0 && c.WS1 <= 0) {
    c.WS1 = 3000;
    const int s = FindFreeSlot(g, 1, false, false);
    if (s >= 1) {
      // Bursts of ten, speed 15 rising by one per shot, with no pause between bursts.
      SpawnCharacter(g, s,
                     {.Kind = kKindShot,
                      .InUse = kTrue,
                      .Life = 1,
                      .Point = 1,
                      .AnimeNumber = kSpriteNone,
                      .AnimeLoop = kFalse,
                      .AnimePattern = 1,
                      .AnimeCount = 1,
                      .ShotHantei = kFalse,
                      .AI = kAiAimedTurret,
                      .x = 0,
                      .Y = 0,
                      .WK1 = static_cast<double>(i),
                      .WK2 = 10,
                      .WK3 = 10,
                      .WS1 = 1.0f,
                      .WS2 = CSng(Val(c.WT1)),
                      .WS3 = 9999,
                      .WT1 = "15"});
    }
  }
}

// WK2 fall speed; WS1 x 10 the height below which it brakes; WK3 braking per frame.
// Turned round, it leaves sideways, away from the nearer side.
void BehaviourDiverSideways(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (!DiveAndBrake(c)) return;
  c.AI = kAiProjectile;
  c.WK1 = 0;
  c.WK2 = 0;
  c.WS2 = 10.0f;
  c.WK3 = 2 * (c.CenterX() > 1600 ? -c.WK3 : c.WK3);
  c.WS1 = 0;
}

// NextAI countdown to the next piece (reloaded from WK1); WK1 frames between pieces;
// WK3 first and WS1 last sprite; WS2 lowest and WS3 highest speed; WT1 handed to
// every piece; WT2 alternation flag of the branch set ("0"/"1").
void BehaviourScenerySpawner(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  const int32_t due = c.NextAI;
  c.NextAI -= 1;
  if (due > 1) return;
  // The slot search below divides by the highest speed; a script line without one
  // is a content fault, reported instead of searching from a nonsense index.
  if (!(c.WS3 > 0)) throw GameError("scenery spawner needs a highest speed (WS3) above 0");
  const float v = CSng(c.WS2 + (static_cast<double>(c.WS3) - c.WS2 + 1) * NextRandom(g));
  // Faster pieces sit at higher slots, so they are drawn over the slower ones.
  const int s = FindFreeSlot(g, CLng(v * (1000.0 / c.WS3)), false, false);
  if (s > 0) {
    const float r1 = NextRandom(g);
    const float r2 = NextRandom(g);
    SpawnCharacter(g, s,
                   {.Kind = kKindGround,
                    .InUse = kTrue,
                    .Life = 1,
                    .Point = 1,
                    .AnimeNumber = IntL(c.WK3 + (c.WS1 - c.WK3 + 1) * r1),
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = kFalse,
                    .AI = kAiProjectile,
                    .NextAI = 0,
                    .x = Int(r2 * 3200.0),
                    .Y = 0,
                    .WK1 = 0,
                    .WK2 = v,
                    .WT1 = c.WT1});
    CharaRecord& piece = g.Chara[s];
    piece.Y = -piece.Height;  // just above the screen
    if (c.WK3 == 43) {
      // Branches alternate between the right-hand and the left-hand pair.
      if (c.WT2 == "1") {
        c.WT2 = "0";
        piece.AnimeNumber += 2;
      } else {
        c.WT2 = "1";
      }
      if (piece.AnimeNumber == kSpriteFarBranchRight || piece.AnimeNumber == kSpriteFarBranchRightTwo) {
        piece.x = (NextRandom(g) * 128.0 + 160.0) * 10.0;
      } else if (piece.AnimeNumber == kSpriteFarBranchLeft || piece.AnimeNumber == kSpriteFarBranchLeftTwo) {
        piece.x = NextRandom(g) * -128.0 * 10.0;
      }
      // Faster pieces are nearer: larger pictures.
      if (v > CSng(c.WS2 + (static_cast<double>(c.WS3) - c.WS2) / 3.0)) {
        piece.AnimeNumber += (v > c.WS2 + (static_cast<double>(c.WS3) - c.WS2) * 0.66) ? 22 : 18;
      }
    }
  }
  c.NextAI = CLng(c.WK1);
}

// WK2 fall speed; WS1 x 10 the height below which it brakes; WK3 braking per frame.
// Turned round, it accelerates upward without limit and leaves through the top.
void BehaviourDiverUpward(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (!DiveAndBrake(c)) return;
  c.AI = kAiProjectile;
  c.WK1 = 0;
  c.WK2 = 0;
  c.WS1 = CSng(-2 * c.WK3);
  c.WK3 = 0;
}

// WK1 state (0 set-up, 1 waiting for row 240, 2 running); WK2 frame count of the
// wave cycle.
void BehaviourFairyWave(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == 0) {
    c.Life = 1.0;
    c.x = -5000;
    c.Y = -5000;
    c.ShotHantei = kFalse;
    c.PlayerHantei = kFalse;
    c.Kind = kKindPlayer;
    c.AnimeNumber = kSpriteNone;
    c.WK1 = 1.0;
    c.WK2 = 0;
  }
  if (c.WK1 == 1.0 && g.StagePosition < 240) c.WK1 = 2.0;
  if (c.WK1 == 2.0) {
    c.WK2 += 1;
    const int count = c.WK2 == 1000 ? 1000 : static_cast<int>(c.WK2);
    if (c.WK2 == 1000) c.WK2 = 0;  // the cycle 100 ... 1000 starts again
    ReleaseFairies(g, count);
    if (g.StagePosition < 200) c.InUse = kFalse;
  }
}

// WK1, WK2 velocity; WK3, WS1 acceleration; WS2 speed limit of the acceleration
// (0 none); WS3 first-update marker.
void BehaviourFairy(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (c.WS3 == 0) {
    c.WS3 = 1;
    // Three aimed shots, ten frames apart, once.
    SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 1,
                    .Point = 0,
                    .AnimeNumber = kSpriteNone,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = kFalse,
                    .AI = kAiAimedTurret,
                    .x = 0,
                    .Y = 0,
                    .WK1 = static_cast<double>(i),
                    .WK2 = 3,
                    .WK3 = 10,
                    .WS1 = 0,
                    .WS2 = 16.0f,
                    .WS3 = 0,
                    .WT1 = "10",
                    .WL1 = 20000,
                    .WL4 = 1});
  }
  const double vx = c.WK1, vy = c.WK2;
  c.x += vx;
  c.Y += vy;
  if (c.WS2 == 0 || CSng(std::fabs(vy) + std::fabs(vx)) <= c.WS2) {
    c.WK1 += c.WK3;
    c.WK2 += c.WS1;
  }
  const bool inside =
      c.x >= -2.0 * c.Width && c.x <= 3200.0 + c.Width && c.Y >= -2.0 * c.Height && c.Y <= 2400.0 + c.Height;
  if (!inside) c.InUse = kFalse;
}

}  // namespace zk
