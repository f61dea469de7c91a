// Enemy fire: the emitters, the projectile mover and the turrets.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/projectiles.h"
#include "engine/chara.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "fixtures.h"

namespace zk {
namespace {

using test::PlaceHeroine;

// The slot the next bullet goes into (the emitters search from slot 1).
int NextSlot(const Game& g) { return FindFreeSlot(g, 1, false, false); }

// Bullet speed is the length of the velocity vector held in WK1 (x) and WK2 (y). Tests can then
// check the speed whatever the heading.
double Speed(const CharaRecord& c) { return std::hypot(c.WK1, c.WK2); }

TEST(Emitters, FireBulletShapesAndDirectionPatterns) {
  // Each case pairs a heading in degrees with the animation pattern FireBullet is expected to pick
  // for the directed-bullet sprite.
  struct Case {
    double angle;
    int pattern;
  };
  // Opposite headings share a picture.
  const Case cases[] = {{90, 6},  {-90, 6}, {0, 1},   {180, 12}, {15, 1}, {16, 2},
                        {-45, 9}, {135, 9}, {100, 7}, {270, 6},  {45, 3}, {-135, 3}};
  // Each heading runs on a fresh Game, so every bullet lands in the same first free slot and each
  // case records exactly one sound.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    Game g;
    RecordingSound sound;
    g.platform.sound = &sound;
    PlaceHeroine(g);
    const int s = NextSlot(g);
    // Speed 12, the sprite, the bullet's centre (1000, 500) and the heading in degrees are passed.
    FireBullet(g, 12, kSpriteDirectedBullet, 1000, 500, c.angle);
    const CharaRecord& b = g.Chara[s];
    // 15 degrees still gives pattern 1 while 16 gives 2, so a pattern boundary lies between them.
    // 270 must match -90 and 90.
    EXPECT_EQ(b.AnimePattern, c.pattern);
    EXPECT_EQ(b.AnimeCount, 0);
    EXPECT_FALSE(b.AnimeLoop);
    EXPECT_EQ(b.Kind, kKindBullet);
    EXPECT_TRUE(b.PlayerHantei);
    EXPECT_EQ(b.AI, kAiProjectile);
    EXPECT_EQ(b.x, 1000 - 80);  // centre minus half of the 16-pixel sprite
    EXPECT_EQ(b.Y, 500 - 80);
    // The heading is converted with 57.29578 degrees per radian, so at 90 degrees WK1 is about 0
    // and WK2 is the full 12.
    EXPECT_NEAR(b.WK1, 12 * std::cos(c.angle / 57.29578), 1e-12);
    EXPECT_NEAR(b.WK2, 12 * std::sin(c.angle / 57.29578), 1e-12);
    // The speed is also kept as text in WT1.
    EXPECT_EQ(b.WT1, "12");
    ASSERT_EQ(sound.effects.size(), 1u);
    EXPECT_EQ(sound.effects[0].number, kSoundEnemyBullet);
    // The enemy-bullet effect is expected on channel "5", once per shot.
    EXPECT_EQ(sound.effects[0].channel, "5");
  }
  // Other sprites animate as usual.
  Game g;
  PlaceHeroine(g);
  const int s = NextSlot(g);
  // With a sprite other than the directed bullet, the pattern is not chosen from the heading.
  // Pattern 1, count 1 and looping are kept instead.
  FireBullet(g, 5, kSpriteItem, 0, 0, 90);
  EXPECT_EQ(g.Chara[s].AnimePattern, 1);
  EXPECT_EQ(g.Chara[s].AnimeCount, 1);
  EXPECT_TRUE(g.Chara[s].AnimeLoop);
}

TEST(Emitters, BulletsAreBornHarmlessWhileTheHeroineIsProtected) {
  Game g;
  PlaceHeroine(g);
  // Setting WS3 on the heroine (slot 0) puts her in the protected state this test is about.
  g.Chara[0].WS3 = 1;
  // Targets of -5120 are replaced by the heroine's corner. DifficultySpeedOnEveryPath checks that
  // write-back.
  int32_t tx = -5120, ty = -5120;
  const int a = NextSlot(g);
  FireBullet(g, 10, kSpriteDirectedBullet, 1600, 100, 90);
  const int b = NextSlot(g);
  FireAimed(g, 10, kSpriteNeedle, 1600, 100, 0, tx, ty);
  // Both the plain and the aimed emitter must swap in the harmless sprite and turn off the player
  // hit flag. The requested speed of 10 is kept.
  for (int s : {a, b}) {
    EXPECT_FALSE(g.Chara[s].PlayerHantei);
    EXPECT_EQ(g.Chara[s].AnimeNumber, kSpriteHarmlessBullet);
    EXPECT_TRUE(g.Chara[s].AnimeLoop);
    EXPECT_NEAR(Speed(g.Chara[s]), 10, 1e-9);
  }
  // A 90-degree heading puts all of the speed into WK2, so the swap leaves the direction alone
  // too.
  EXPECT_NEAR(g.Chara[a].WK2, 10, 1e-9);
}

TEST(Emitters, DifficultySpeedOnEveryPath) {
  struct Case {
    double factor;
    double spread;
    double expected;
  };
  // HARD scales the spread path twice (it hands the scaled speed to FireBullet).
  const Case cases[] = {{10000, 0, 8}, {10000, 300, 8}, {15000, 0, 12}, {15000, 300, 18}};
  // A BulletSpeedFactor of 10000 leaves speed 8 alone. 15000 makes 8 into 8 * 15000 / 10000 = 12.
  // With a spread, FireAimed scales it again before handing it to FireBullet: 12 * 1.5 = 18.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.factor << " spread " << c.spread);
    Game g;
    PlaceHeroine(g);
    g.BulletSpeedFactor = c.factor;
    int32_t tx = -5120, ty = -5120;
    const int s = NextSlot(g);
    // tx and ty are passed by reference, so the substituted target comes back to the caller.
    FireAimed(g, 8, kSpriteDirectedBullet, 500, 500, c.spread, tx, ty);
    EXPECT_NEAR(Speed(g.Chara[s]), c.expected, 1e-9);
    EXPECT_EQ(tx, 1440);  // the heroine's corner is written back
    EXPECT_EQ(ty, 1440);
  }
  Game g;
  PlaceHeroine(g);
  g.BulletSpeedFactor = 15000;
  const int s = NextSlot(g);
  // A direct FireBullet call is scaled only once: 8 becomes 12. WT1 records the scaled value.
  FireBullet(g, 8, kSpriteDirectedBullet, 0, 0, 30);
  EXPECT_NEAR(Speed(g.Chara[s]), 12, 1e-9);
  EXPECT_EQ(g.Chara[s].WT1, "12");
}

TEST(Emitters, AimedShotsHeadForTheHeroine) {
  Game g;
  PlaceHeroine(g);
  // Straight below the muzzle once half her size is added to the target.
  int32_t tx = 1440, ty = 1440;
  int s = NextSlot(g);
  // With muzzle x 1520 = 1440 + 80 equal to the adjusted target x, the horizontal offset is 0. All
  // 10 units of speed go into WK2.
  FireAimed(g, 10, kSpriteDirectedBullet, 1440 + 80, 200, 0, tx, ty);
  EXPECT_EQ(g.Chara[s].WK1, 0);
  EXPECT_EQ(g.Chara[s].WK2, 10);
  // From the left, aimed at her centre.
  tx = ty = -5120;
  s = NextSlot(g);
  // A WK2 near 0 means the shot flies level toward her, with the whole speed in WK1.
  FireAimed(g, 10, kSpriteDirectedBullet, 0, 1600, 0, tx, ty);
  EXPECT_NEAR(g.Chara[s].WK1, 10, 1e-9);
  EXPECT_NEAR(g.Chara[s].WK2, 0, 1e-9);
  // Spread: within spread/40 degrees either side of the line to the corner.
  const float state = g.RandomState;
  tx = ty = 1000;
  s = NextSlot(g);
  FireAimed(g, 10, kSpriteDirectedBullet, 0, 0, 400, tx, ty);
  const double a = RadToDeg(std::atan2(g.Chara[s].WK2, g.Chara[s].WK1));
  // Spread 400 allows 400 / 40 = 10 degrees either way. A shot from (0, 0) at (1000, 1000) lies on
  // the 45-degree line.
  EXPECT_NEAR(a, 45, 10.0);
  EXPECT_NE(g.RandomState, state);
  // FireAtPlayer writes the substituted start back and measures from (x, y).
  int32_t sx = -512, sy = 300;
  s = NextSlot(g);
  FireAtPlayer(g, 10, kSpriteDirectedBullet, 1520, 100, 0, sx, sy);
  EXPECT_EQ(sx, 1520);
  EXPECT_EQ(sy, 300);
  EXPECT_NEAR(g.Chara[s].WK1, 0, 1e-6);  // 90 degrees: straight down
  EXPECT_EQ(g.Chara[s].x, 1520 - 80);
  EXPECT_EQ(g.Chara[s].Y, 300 - 80);
}

// Every slot from 1 to kSearchTop is filled with a live enemy, so the search that starts at slot 1
// finds nothing.
TEST(Emitters, AFullTableMakesEveryEmitterANoOp) {
  Game g;
  RecordingSound sound;
  g.platform.sound = &sound;
  PlaceHeroine(g);
  for (int i = 1; i <= kSearchTop; ++i)
    SpawnCharacter(
        g, i,
        {.Kind = kKindEnemy, .InUse = kTrue, .Life = 10, .AnimeNumber = kSpriteDirectedBullet, .ShotHantei = kTrue});
  // Besides spawning nothing, the emitters must not play a sound or advance the random state when
  // no slot is free.
  const float state = g.RandomState;
  int32_t tx = -5120, ty = -5120, sx = -512, sy = -512, slot = 0;
  FireBullet(g, 10, kSpriteDirectedBullet, 100, 100, 0);
  FireAimed(g, 10, kSpriteDirectedBullet, 100, 100, 0, tx, ty);
  FireAtPlayer(g, 10, kSpriteDirectedBullet, 100, 100, 5, sx, sy);
  SpawnSimple(g, kKindEffect, kAiProjectile, 0, 0, kSpriteItem, 1, 0, false, slot);
  EXPECT_TRUE(sound.effects.empty());
  EXPECT_EQ(g.RandomState, state);
  // SpawnSimple reports the failure by writing -1 into its slot argument.
  EXPECT_EQ(slot, -1);
}

TEST(Emitters, SpawnSimpleDefaults) {
  Game g;
  PlaceHeroine(g);
  int32_t slot = 0;
  // The arguments are kind, AI, x, y, sprite, life 40, points 7, the flag that ends in ShotHantei,
  // and the slot. A slot of 0 asks for a free one to be found.
  SpawnSimple(g, kKindEnemy, kAiDiverSideways, 100.5, 200, kSpriteHeroine, 40, 7, true, slot);
  ASSERT_GT(slot, 0);
  const CharaRecord& c = g.Chara[slot];
  EXPECT_EQ(c.Kind, kKindEnemy);
  // For an enemy the 7 passed as points is ignored: 40 life gives 20 points.
  EXPECT_EQ(c.Point, 20);  // an enemy's points come from its life
  EXPECT_EQ(c.AI, kAiDiverSideways);
  EXPECT_EQ(c.x, 100.5);
  EXPECT_EQ(c.AnimeCount, 0);
  EXPECT_TRUE(c.ShotHantei);
  // A nonzero slot is used as given and left unchanged. An effect keeps the points passed in, here
  // 3.
  int32_t given = 900;
  SpawnSimple(g, kKindEffect, kAiProjectile, 0, 0, kSpriteItem, 1, 3, false, given);
  EXPECT_EQ(given, 900);
  EXPECT_EQ(g.Chara[900].Point, 3);
}

// ---- behaviour 9

TEST(Projectile, EasyThinsOutAndCalmsBullets) {
  Game g;
  PlaceHeroine(g);
  g.Difficulty = "EASY";
  int kept = 0;
  // 400 bullets are fired and moved once. Between 60 and 140 must survive, so roughly a quarter of
  // EASY's bullets are kept.
  for (int k = 0; k < 400; ++k) {
    const int s = NextSlot(g);
    FireBullet(g, 20, kSpriteDirectedBullet, 1600, 1000, 90);
    BehaviourProjectile(g, s);
    if (g.Chara[s].InUse) {
      ++kept;
      EXPECT_NEAR(g.Chara[s].WK2, 15, 1e-9);  // 20 becomes 10 + 10/2
      // Freeing the slot by hand lets NextSlot hand out the same slot on the next round.
      g.Chara[s].InUse = kFalse;
      g.Chara[s].Kind = kKindFree;
    }
  }
  EXPECT_GT(kept, 60);
  EXPECT_LT(kept, 140);
  // NORMAL keeps every bullet; slow ones keep their speed.
  g.Difficulty = "NORMAL";
  const int s = NextSlot(g);
  // A bullet of speed 8 is not slowed even where faster ones are, and nothing is removed on
  // NORMAL.
  FireBullet(g, 8, kSpriteDirectedBullet, 1600, 1000, 0);
  BehaviourProjectile(g, s);
  EXPECT_TRUE(g.Chara[s].InUse);
  EXPECT_NEAR(g.Chara[s].WK1, 8, 1e-9);
  EXPECT_EQ(g.Chara[s].WT2, "0");
}

TEST(Projectile, OnlyEnemyBulletsOnEasyAreCalmed) {
  // speedAfter is the speed after one move. draws says whether that move must consume a random
  // number.
  struct Case {
    const char* difficulty;
    int kind;
    double speedAfter;
    bool draws;
  };
  // A fast bullet on NORMAL or HARD, and a fast spark on EASY, keep their speed
  // and leave the random sequence alone.
  const Case cases[] = {{"EASY", kKindBullet, 15, true},
                        {"NORMAL", kKindBullet, 20, false},
                        {"HARD", kKindBullet, 20, false},
                        {"EASY", kKindEffect, 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.difficulty << " kind " << c.kind);
    Game g;
    PlaceHeroine(g);
    g.Difficulty = c.difficulty;
    // The bullet starts at speed 20 (12, 16), so the EASY bullet drops to 10 + 10 / 2 = 15.
    SpawnCharacter(g, 5,
                   {.Kind = c.kind,
                    .InUse = kTrue,
                    .Life = 1,
                    .AnimeNumber = kSpriteDirectedBullet,
                    .AI = kAiProjectile,
                    .x = 1600,
                    .Y = 1000,
                    .WK1 = 12,
                    .WK2 = 16});
    const float state = g.RandomState;
    BehaviourProjectile(g, 5);
    EXPECT_EQ(g.RandomState != state, c.draws);
    // The speed after the first move (the direction is kept).
    EXPECT_NEAR(Speed(g.Chara[5]), c.speedAfter, 1e-9);
    // The WK2 / WK1 ratio stays 16 / 12, so slowing only scales the velocity.
    EXPECT_NEAR(g.Chara[5].WK2 / g.Chara[5].WK1, 16.0 / 12.0, 1e-12);
  }
}

TEST(Projectile, LeavingTheScreen) {
  struct Case {
    const char* name;
    double x, y, vx, vy;
    int sprite;
    bool removed;
  };
  // Off-screen records are removed only when moving further out. Moving back in, they stay. Above
  // the screen, sprite 56 is spared while sprites 4, 109 and 114 are removed.
  const Case cases[] = {
      {"below, moving down", 100, 2401, 0, 5, 4, true},   {"below, moving up", 100, 2401, 0, -5, 4, false},
      {"left, moving right", -200, 100, 3, 0, 4, false},  {"left, moving left", -200, 100, -3, 0, 4, true},
      {"right, moving right", 3201, 100, 3, 0, 4, true},  {"above, a spark falls back", 100, -200, 0, -3, 56, false},
      {"above, a bullet", 100, -200, 0, -3, 4, true},     {"above, sprite 109", 100, -200, 0, -3, 109, true},
      {"above, sprite 114", 100, -200, 0, -3, 114, true}, {"on screen", 100, 100, 0, -3, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    PlaceHeroine(g);
    SpawnCharacter(g, 5,
                   {.Kind = kKindBullet,
                    .InUse = kTrue,
                    .Life = 1,
                    .AnimeNumber = c.sprite,
                    .AI = kAiProjectile,
                    .x = c.x,
                    .Y = c.y,
                    .WK1 = c.vx,
                    .WK2 = c.vy,
                    .WT2 = "0"});
    BehaviourProjectile(g, 5);
    // A removed record is detected by InUse turning false after the single move.
    EXPECT_EQ(!g.Chara[5].InUse, c.removed);
  }
}

TEST(Projectile, MovesAcceleratesAndStopsAccelerating) {
  Game g;
  PlaceHeroine(g);
  // WK3 = 1 switches acceleration on, WS1 is the per-frame increase and WS2 the limit on |WK1| +
  // |WK2|.
  SpawnCharacter(g, 5,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 1,
                  .AnimeNumber = kSpriteItem,
                  .AI = kAiProjectile,
                  .x = 100,
                  .Y = 100,
                  .WK1 = 1,
                  .WK2 = 0,
                  .WK3 = 1,
                  .WS1 = 0.5f,
                  .WS2 = 4.0f,
                  .WT2 = "0"});
  BehaviourProjectile(g, 5);
  const CharaRecord& c = g.Chara[5];
  // The position uses the velocity from before this frame's acceleration: x goes from 100 to 101
  // with WK1 = 1.
  EXPECT_EQ(c.x, 101);  // moved by the old velocity
  // In one frame WK1 rises by 1 and WK2 by 0.5.
  EXPECT_EQ(c.WK1, 2);
  EXPECT_EQ(c.WK2, 0.5);
  BehaviourProjectile(g, 5);  // |3| + |1| reaches the limit 4
  EXPECT_EQ(c.WK1, 3);
  // Once the limit is reached, WK3 and WS1 are both cleared, so later frames no longer accelerate.
  EXPECT_EQ(c.WK3, 0);
  EXPECT_EQ(c.WS1, 0);
  // Nothing stands still.
  SpawnCharacter(g, 6,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 1,
                  .AnimeNumber = kSpriteItem,
                  .AI = kAiProjectile,
                  .x = 100,
                  .Y = 100,
                  .WT2 = "0"});
  // With zero velocity the mover still shifts the record by 0.1 on each axis.
  BehaviourProjectile(g, 6);
  EXPECT_DOUBLE_EQ(g.Chara[6].x, 100.1);
  EXPECT_DOUBLE_EQ(g.Chara[6].Y, 100.1);
}

// ---- turrets

int SpawnParent(Game& g) {
  // The parent is a live, hittable enemy at (1000, 200) with 1000 life and idle AI. Turrets find
  // it through the slot index in their WK1.
  const int p = NextSlot(g);
  SpawnCharacter(g, p,
                 {.Kind = kKindEnemy,
                  .InUse = kTrue,
                  .Life = 1000,
                  .AnimeNumber = kSpriteHeroine,
                  .ShotHantei = kTrue,
                  .AI = kAiIdle,
                  .x = 1000,
                  .Y = 200});
  return p;
}

int CountBullets(const Game& g) {
  int n = 0;
  // Only live records running the projectile behaviour are counted, so the parent and the turret
  // never add to the total.
  for (int i = 1; i <= kCharaLast; ++i) n += g.Chara[i].InUse && g.Chara[i].AI == kAiProjectile;
  return n;
}

TEST(Turrets, AimedTurretAlternatesWaitingAndBursts) {
  for (const char* difficulty : {"NORMAL", "HARD"}) {
    SCOPED_TRACE(difficulty);
    Game g;
    PlaceHeroine(g);
    g.Difficulty = difficulty;
    const int p = SpawnParent(g);
    const int t = NextSlot(g);
    // WK1 names the parent's slot, WK2 = 3 shots a burst, WK3 = 4 frames between shots and WL1 =
    // 20 frames of waiting.
    SpawnCharacter(g, t,
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 1,
                    .AI = kAiAimedTurret,
                    .x = 10,
                    .WK1 = double(p),
                    .WK2 = 3,
                    .WK3 = 4,
                    .WS1 = 2,
                    .WS2 = 4,
                    .WT1 = "10",
                    .WT2 = "0",
                    .WL1 = 20});
    std::vector<int> shotFrames;
    for (int f = 1; f <= 60; ++f) {
      const int before = CountBullets(g);
      BehaviourAimedTurret(g, t);
      // The frame number is recorded whenever the bullet count grows during that turret update.
      if (CountBullets(g) > before) shotFrames.push_back(f);
    }
    const bool hard = std::string(difficulty) == "HARD";
    EXPECT_FALSE(g.Chara[t].PlayerHantei);
    EXPECT_EQ(g.Chara[t].WT2, hard ? "500" : "0");
    // Waits 20 frames, then WK2 shots one every WK3 frames (HARD: twice as many, twice as often).
    const std::vector<int> expected =
        hard ? std::vector<int>{22, 24, 26, 28, 30, 32, 54, 56, 58, 60} : std::vector<int>{24, 28, 32, 56, 60};
    EXPECT_EQ(shotFrames, expected);
  }
}

TEST(Turrets, AimedTurretFiresItsDueShotWhenItsParentDies) {
  Game g;
  PlaceHeroine(g);
  const int p = SpawnParent(g);
  const int t = NextSlot(g);
  SpawnCharacter(g, t,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 1,
                  .AI = kAiAimedTurret,
                  .WK1 = double(p),
                  .WK2 = 1,
                  .WK3 = 1,
                  .WS2 = 4,
                  .WT1 = "10",
                  .WT2 = "0",
                  .WL1 = 20,
                  .WL4 = 1});
  // Clearing the parent's ShotHantei is the parent's death for this test.
  g.Chara[p].ShotHantei = kFalse;
  BehaviourAimedTurret(g, t);
  // On that same update the turret releases itself after firing the one shot that was due.
  EXPECT_FALSE(g.Chara[t].InUse);
  EXPECT_EQ(CountBullets(g), 1);
}

TEST(Turrets, LockedBurstAimsWhereTheHeroineWas) {
  Game g;
  PlaceHeroine(g);
  const int p = SpawnParent(g);
  const int t = NextSlot(g);
  SpawnCharacter(g, t,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 1,
                  .AI = kAiAimedTurret,
                  .WK1 = double(p),
                  .WK2 = 3,
                  .WK3 = 1,
                  .WS2 = 4,
                  .WT1 = "10",
                  .WT2 = "0",
                  .WL1 = 50,
                  .WL4 = 1,
                  .WL5 = 1});
  const int first = NextSlot(g);
  BehaviourAimedTurret(g, t);
  // With WL5 set, the first shot stores the heroine's x, 1440, in WL5, and the rest of the burst
  // aims there.
  EXPECT_EQ(g.Chara[t].WL5, 1440);
  g.Chara[0].x = 3000;  // she moves; the burst keeps its aim
  const int second = NextSlot(g);
  BehaviourAimedTurret(g, t);
  // The second shot has the same velocity as the first even though she moved to x 3000.
  EXPECT_DOUBLE_EQ(g.Chara[second].WK1, g.Chara[first].WK1);
  EXPECT_DOUBLE_EQ(g.Chara[second].WK2, g.Chara[first].WK2);
}

TEST(Turrets, RingTurretsFireBothRingsAndTurn) {
  for (int ai : {18, 19}) {
    SCOPED_TRACE(ai);
    Game g;
    RecordingSound sound;
    g.platform.sound = &sound;
    PlaceHeroine(g);
    const int p = SpawnParent(g);
    const int t = NextSlot(g);
    // WK2 = 10 degrees is the clockwise ring's step per volley and WK3 = 0.5 the counter ring's.
    // WS1 = 5 sets the frames between volleys. WL2 = 355 is the clockwise ring's starting angle.
    SpawnCharacter(g, t,
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 100,
                    .AI = ai,
                    .WK1 = double(p),
                    .WK2 = 10,
                    .WK3 = 0.5,
                    .WS1 = 5,
                    .WS2 = 1,
                    .WL1 = 10,
                    .WL2 = 355});
    const int first = NextSlot(g);
    ai == 18 ? BehaviourFiveWayTurret(g, t) : BehaviourEightWayTurret(g, t);
    // AI 18 fires two rings of 5 and AI 19 two rings of 8. The counter ring's bullets follow the
    // clockwise ring's in slot order.
    const int perVolley = ai == 18 ? 10 : 16;
    EXPECT_EQ(CountBullets(g), perVolley);
    EXPECT_EQ(static_cast<int>(sound.effects.size()), perVolley);
    // First bullet: clockwise ring at WL2; first of the counter ring at -WL3 = 0.
    EXPECT_EQ(g.Chara[first].AnimeNumber, kSpriteNeedle);
    // 355 degrees points the same way as -5, as atan2 reports it.
    EXPECT_NEAR(RadToDeg(std::atan2(g.Chara[first].WK2, g.Chara[first].WK1)), -5, 1e-3);
    const int counter = first + perVolley / 2;
    EXPECT_NEAR(g.Chara[counter].WK2, 0, 1e-9);
    EXPECT_NEAR(g.Chara[counter].x, 1000 + 80 - 80, 1e-9);  // muzzle at the parent's centre
    EXPECT_EQ(g.Chara[t].WL2, 1);                           // 365 wraps to 1
    EXPECT_EQ(g.Chara[t].WL3, 0);                           // a half step rounds back to 0: never turns
    // The next four updates fire nothing, and the fifth fires a full volley, giving a 5-frame gap
    // from WS1.
    for (int k = 0; k < 4; ++k) ai == 18 ? BehaviourFiveWayTurret(g, t) : BehaviourEightWayTurret(g, t);
    EXPECT_EQ(CountBullets(g), perVolley);
    ai == 18 ? BehaviourFiveWayTurret(g, t) : BehaviourEightWayTurret(g, t);
    EXPECT_EQ(CountBullets(g), 2 * perVolley);
    EXPECT_EQ(g.Chara[t].WL3, 0);
  }
}

TEST(Turrets, RingTurretsEndWithTheirLifeOrTheirParent) {
  Game g;
  PlaceHeroine(g);
  const int p = SpawnParent(g);
  const int t = NextSlot(g);
  // WS1 = 100 keeps the turret from firing here, so only its life of 3 decides when it ends.
  SpawnCharacter(g, t,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 3,
                  .AI = kAiFiveWayTurret,
                  .WK1 = double(p),
                  .WS1 = 100,
                  .WS2 = 100,
                  .WL1 = 10});
  BehaviourFiveWayTurret(g, t);
  BehaviourFiveWayTurret(g, t);
  EXPECT_TRUE(g.Chara[t].InUse);
  BehaviourFiveWayTurret(g, t);
  // Life counts down once per update, so the third call releases the turret.
  EXPECT_FALSE(g.Chara[t].InUse);
  g.Chara[t].InUse = kTrue;
  g.Chara[t].Life = 50;
  g.Chara[p].InUse = kFalse;
  // With life to spare, a parent that is no longer in use still ends the turret on its next
  // update.
  BehaviourFiveWayTurret(g, t);
  EXPECT_FALSE(g.Chara[t].InUse);
}

}  // namespace
}  // namespace zk
