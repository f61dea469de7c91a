// Stage-one wave generators and the enemies they release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "behaviour_fixture.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"

namespace zk {
namespace {

// Fixture for the wave generators; SetUp fixes difficulty, bullet speed factor, stage row and
// scroll speed, so every test starts from the same state.
class StageOneWavesTest : public test::BehaviourTest {
 protected:
  void SetUp() override {
    BehaviourTest::SetUp();
    g.Difficulty = "NORMAL";
    // The HARD gunner case raises this to 15000.
    g.BulletSpeedFactor = 10000;
    // Row 2000 lies outside the end rows the generators are tested against (759 and 159.5), so
    // none ends early.
    g.StagePosition = 2000;
    g.BackgroundScrollSpeed = 0.5f;
  }
  // A generator as a stage script's "effect" line places it.
  int Generator(int ai, double wk1 = 0, double wk2 = 0, double wk3 = 0, float ws1 = 0, int life = 0, double x = -5000,
                double y = -5000) {
    // The generator is an effect with animation pattern and count 1, parked at -5000 unless x and
    // y are given.
    const int s = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, s,
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = life,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .AI = ai,
                    .x = x,
                    .Y = y,
                    .WK1 = wk1,
                    .WK2 = wk2,
                    .WK3 = wk3,
                    .WS1 = ws1});
    return s;
  }
  int Enemy(int ai, int sprite, int life, double x, double y) {
    const int s = FindFreeSlot(g, 1, false, false);
    // An enemy with a looping animation and shot collision, and no velocity or work fields set.
    SpawnCharacter(g, s,
                   {.Kind = kKindEnemy,
                    .InUse = kTrue,
                    .Life = life,
                    .AnimeNumber = sprite,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = kTrue,
                    .AI = ai,
                    .x = x,
                    .Y = y});
    return s;
  }
  // Runs up to n updates of one character while it lives and lists the updates
  // (1-based) on which characters with behaviour ai appeared, once per character.
  std::vector<int> ReleasesOver(int s, int ai, int n) {
    std::vector<int> at;
    // Stops once s is out of use, so a generator that ends itself is not updated again.
    for (int f = 1; f <= n && g.Chara[s].InUse; ++f) {
      const size_t before = WithAI(ai).size();
      Update(s);
      // Pushes f once for each new character, so two on one update give two entries.
      for (size_t k = before; k < WithAI(ai).size(); ++k) at.push_back(f);
    }
    return at;
  }
  // A turret belongs to the character whose slot is in its WK1.
  std::vector<int> TurretsOf(int parent, int ai = kAiAimedTurret) const {
    std::vector<int> v;
    for (int t : WithAI(ai))
      if (g.Chara[t].WK1 == parent) v.push_back(t);
    return v;
  }
  static std::vector<int> Every(int from, int step, int to) {
    std::vector<int> v;
    // Both ends are included: Every(16, 16, 784) gives 16, 32, ... 784, which is 49 values.
    for (int k = from; k <= to; k += step) v.push_back(k);
    return v;
  }
};

TEST_F(StageOneWavesTest, TileRowsSlowTheViewAndSummonTheBossOnce) {
  const int gen = Generator(kAiTileRowGenerator);
  std::vector<int> rows;
  int bosses = 0, bossAt = 0;
  for (int f = 1; f <= 1200; ++f) {
    const size_t tiles = WithAI(kAiProjectile).size();
    Update(gen);
    const size_t now = WithAI(kAiProjectile).size();
    if (now > tiles) {
      // Every row is exactly five tiles.
      EXPECT_EQ(now - tiles, 5u);
      rows.push_back(f);
    }
    const int b = static_cast<int>(WithAI(kAiBossDuel).size());
    // bossAt keeps the last update on which the boss count grew.
    if (b > bosses) bossAt = f;
    bosses = b;
    // On update 7, before the first row at 16, the scroll speed has not yet been cut below 0.1.
    if (f == 7) { EXPECT_GT(g.BackgroundScrollSpeed, 0.1f); }
  }
  EXPECT_EQ(rows, Every(16, 16, 784));  // 49 rows
  EXPECT_EQ(bossAt, 800);
  EXPECT_EQ(bosses, 1);
  // 0.5 x 0.8^8 is about 0.084: eight cuts of 20% over 49 rows, so the cuts stop after eight.
  EXPECT_NEAR(g.BackgroundScrollSpeed, 0.5 * std::pow(0.8, 8), 1e-6);  // eight slow-downs, then no more
  const CharaRecord& boss = g.Chara[WithAI(kAiBossDuel)[0]];
  EXPECT_EQ(boss.Kind, kKindPlayer);
  EXPECT_EQ(boss.WK1, 100);
  EXPECT_EQ(boss.x, -5000);

  // The first row: five tiles from slot 1000, edge pieces at either end.
  const int expectSprites[] = {39, 40, 40, 40, 41};
  // The first row fills slots 1000 to 1004 at x 0, 640, ... 2560 with Y -1280, sprites 39, 40, 40,
  // 40, 41 and WK2 45.
  for (int k = 0; k < 5; ++k) {
    const CharaRecord& t = g.Chara[1000 + k];
    EXPECT_EQ(t.AnimeNumber, expectSprites[k]);
    EXPECT_EQ(t.Kind, kKindBg);
    EXPECT_EQ(t.x, 640 * k);
    EXPECT_EQ(t.Y, -1280);
    EXPECT_EQ(t.WK2, 45);
  }
}

TEST_F(StageOneWavesTest, TileRowMovesAnOccupantAsideAndSkipsWithoutRoom) {
  const int gen = Generator(kAiTileRowGenerator);
  // Rows fall on every 16th update, so WK1 of 15 puts the generator one update before a release.
  g.Chara[gen].WK1 = 15;  // the next update releases a row
  // A live enemy in the third slot of the row, with its fields set apart.
  SpawnCharacter(g, 1002,
                 {.Kind = kKindEnemy,
                  .InUse = kTrue,
                  .Life = 77,
                  .AnimeNumber = kSpriteFairy,
                  .ShotHantei = kTrue,
                  .AI = kAiSkull,
                  .x = 123,
                  .Y = 456,
                  .WK1 = 7.5,
                  .WT1 = "KEEP",
                  .WL3 = 99});
  Update(gen);
  // Slot 1002 now holds a middle tile.
  EXPECT_EQ(g.Chara[1002].AnimeNumber, kSpriteTileMiddle);
  const auto skulls = WithAI(kAiSkull);
  ASSERT_EQ(skulls.size(), 1u);
  const CharaRecord& moved = g.Chara[skulls[0]];
  // The skull moved to a slot below 1000 with its life, position and work fields kept.
  EXPECT_LT(skulls[0], 1000);
  EXPECT_EQ(moved.Life, 77);
  EXPECT_EQ(moved.x, 123);
  EXPECT_EQ(moved.Y, 456);
  EXPECT_EQ(moved.WK1, 7.5);
  EXPECT_EQ(moved.WT1, "KEEP");
  EXPECT_EQ(moved.WL3, 99);

  // Only four free slots left at the top of the table: no row.
  for (int s = 1000; s <= 1497; ++s) {
    g.Chara[s].InUse = kTrue;
    g.Chara[s].Kind = kKindEffect;
  }
  const int before = LiveCount();
  g.Chara[gen].WK1 = 15;
  Update(gen);
  EXPECT_EQ(LiveCount(), before);
}

TEST_F(StageOneWavesTest, PlaneFormationReleasesEveryTenFramesFromItsSide) {
  // WK1 is the number of planes (3) and WK3 is the x they start from (3200).
  const int gen = Generator(kAiPlaneFormation, 3, 0, 3200);
  // Releases on updates 1, 11 and 21, after which the formation ends itself.
  EXPECT_EQ(ReleasesOver(gen, kAiRedPlane, 40), (std::vector<int>{1, 11, 21}));
  EXPECT_FALSE(g.Chara[gen].InUse);
  for (int p : WithAI(kAiRedPlane)) {
    EXPECT_EQ(g.Chara[p].x, 3200);
    EXPECT_GE(g.Chara[p].Y, 800);
    EXPECT_LT(g.Chara[p].Y, 1600);
    EXPECT_EQ(g.Chara[p].Life, 15);
  }
}

TEST_F(StageOneWavesTest, RedPlaneEntersBrakesAndHoversAroundTheHeroine) {
  struct Case {
    double x;
    double enterX, vx;
  };
  // A plane starting at x 3200 enters at 3200 moving -30; one starting at x 0 enters at -320
  // moving +30.
  for (const Case& c : {Case{3200, 3200, -30}, Case{0, -320, 30}}) {
    SCOPED_TRACE(c.x);
    Fresh();
    const int p = Enemy(kAiRedPlane, 48, 15, c.x, 1000);
    Update(p);
    // After the first update x is the entry x plus its velocity, and Y has gone from 1000 to 990.
    EXPECT_EQ(g.Chara[p].x, c.enterX + c.vx);
    EXPECT_EQ(g.Chara[p].Y, 990);
    const auto guns = TurretsOf(p);
    ASSERT_EQ(guns.size(), 1u);
    EXPECT_EQ(g.Chara[guns[0]].WK2, 5);
    EXPECT_EQ(g.Chara[guns[0]].WL1, 20000);  // one burst only
    int hover = 0;
    // hover records the update on which WK1 becomes 2.
    for (int f = 2; f <= 100 && hover == 0; ++f) {
      Update(p);
      if (g.Chara[p].WK1 == 2) hover = f;
    }
    EXPECT_EQ(hover, 47);  // 40 x 0.97^46 is the first sum below 10
  }
  // Far from the heroine it is drawn in; close by it is pushed away.
  const int far = Enemy(kAiRedPlane, 48, 15, 0, 0);
  g.Chara[far].WK1 = 2;
  Update(far);
  EXPECT_DOUBLE_EQ(g.Chara[far].WK2, 0.1);
  EXPECT_DOUBLE_EQ(g.Chara[far].WK3, 0.1);
  const int near = Enemy(kAiRedPlane, 48, 15, 1500, 1500);
  g.Chara[near].WK1 = 2;
  Update(near);
  EXPECT_DOUBLE_EQ(g.Chara[near].WK2, 0.15);
  EXPECT_DOUBLE_EQ(g.Chara[near].WK3, 0.15);
  // Past the bottom edge, so the next update removes it.
  g.Chara[near].Y = 2401;
  Update(near);
  EXPECT_FALSE(g.Chara[near].InUse);
}

TEST_F(StageOneWavesTest, GunnerDiverWaveSendsFourRightThenFourLeft) {
  for (const char* difficulty : {"NORMAL", "HARD"}) {
    SCOPED_TRACE(difficulty);
    Fresh();
    const bool hard = std::string(difficulty) == "HARD";
    g.Difficulty = difficulty;
    g.BulletSpeedFactor = hard ? 15000 : 10000;
    const int gen = Generator(kAiGunnerDiverWave);
    // Four divers on updates 10 to 40, a pause, then four on updates 210 to 240.
    EXPECT_EQ(ReleasesOver(gen, kAiDiverUpward, 300), (std::vector<int>{10, 20, 30, 40, 210, 220, 230, 240}));
    EXPECT_FALSE(g.Chara[gen].InUse);
    const auto divers = WithAI(kAiDiverUpward);
    for (size_t k = 0; k < divers.size(); ++k) {
      const CharaRecord& d = g.Chara[divers[k]];
      // The first four start with x from 2380 up to 2880, the last four from 0 up to 500.
      const double side = k < 4 ? 2380 : 0;
      EXPECT_GE(d.x, side);
      EXPECT_LT(d.x, side + 500);
      EXPECT_EQ(d.Y, -320);
      EXPECT_GE(d.WK2, 10);
      EXPECT_LT(d.WK2, 20);
      EXPECT_EQ(d.Life, 10);
      const auto guns = TurretsOf(divers[k]);
      // Each diver has two guns at x offsets -80 and 80, Y 80.
      ASSERT_EQ(guns.size(), 2u);
      EXPECT_EQ(g.Chara[guns[0]].x, -80);
      EXPECT_EQ(g.Chara[guns[1]].x, 80);
      EXPECT_EQ(g.Chara[guns[0]].Y, 80);
      // Gun WK2 is 1.5 on HARD and 1.0 on NORMAL, and WT1 holds a text that differs with
      // difficulty.
      EXPECT_EQ(g.Chara[guns[0]].WK2, hard ? 1.5 : 1.0);
      EXPECT_EQ(g.Chara[guns[0]].WT1, hard ? "7.14285714285714" : "6.42857142857143");
    }
  }
}

TEST_F(StageOneWavesTest, DiverSweepRunsTwoSweepsLeftToRight) {
  // WK2 is two sweeps and WS1 is 5000, which also sets the guns' WK3.
  const int gen = Generator(kAiDiverSweep, 0, 2, 0, 5000);
  // Each sweep releases one diver every 10 updates; the second sweep starts on update 641.
  std::vector<int> expected = Every(1, 10, 191);        // 20 divers from x 0
  const std::vector<int> second = Every(641, 10, 821);  // 19 from x 160
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(ReleasesOver(gen, kAiDiverUpward, 1260), expected);
  // Still alive after 1260 updates; it ends on the next one.
  EXPECT_TRUE(g.Chara[gen].InUse);
  Update(gen);
  EXPECT_FALSE(g.Chara[gen].InUse);
  const auto divers = WithAI(kAiDiverUpward);
  // Divers are 160 apart: the second sweep starts at 160, and the 39th diver lands at 19 x 160 =
  // 3040.
  EXPECT_EQ(g.Chara[divers[0]].x, 0);
  EXPECT_EQ(g.Chara[divers[1]].x, 160);
  EXPECT_EQ(g.Chara[divers[20]].x, 160);
  EXPECT_EQ(g.Chara[divers[38]].x, 3040);
  const CharaRecord& gun = g.Chara[TurretsOf(divers[0])[0]];
  EXPECT_EQ(gun.WK2, 1);
  EXPECT_EQ(gun.WK3, 14);  // 15 - 5000 / 5000
  EXPECT_EQ(gun.WS1, CSng(0.95));
  EXPECT_EQ(gun.WS2, 15.0f);
}

TEST_F(StageOneWavesTest, SkullGeneratorKeepsOneSkullAliveAtATime) {
  // x 640, skull sprite 32, ending at row 759.
  const int gen = Generator(kAiSkullGenerator, 640, 32, 759);
  // Only one skull in 200 updates, on update 40.
  EXPECT_EQ(ReleasesOver(gen, kAiSkull, 200), (std::vector<int>{40}));
  const int skull = WithAI(kAiSkull)[0];
  const CharaRecord& s = g.Chara[skull];
  EXPECT_EQ(s.x, 640);
  EXPECT_EQ(s.Y, -640);
  EXPECT_EQ(s.Life, 90);
  EXPECT_EQ(s.WK3, 5);
  EXPECT_EQ(s.WS1, 20.0f);
  // After a release the generator parks at -5120 with life 65535.
  EXPECT_EQ(g.Chara[gen].x, -5120);
  EXPECT_EQ(g.Chara[gen].Life, 65535);
  // Gone (released in the previous pass): the next one follows 40 updates later.
  g.Chara[skull].InUse = kFalse;
  g.Chara[skull].Kind = kKindDead;
  EXPECT_EQ(ReleasesOver(gen, kAiSkull, 100), (std::vector<int>{40}));
  EXPECT_EQ(g.Chara[WithAI(kAiSkull)[0]].Life, 90);

  // At or past its row it ends on its first update, without a skull.
  Fresh();
  // At row 759, its own row, the generator ends on its first update.
  g.StagePosition = 759;
  const int late = Generator(kAiSkullGenerator, 2240, 31, 759);
  Update(late);
  EXPECT_FALSE(g.Chara[late].InUse);
  EXPECT_TRUE(WithAI(kAiSkull).empty());
}

TEST_F(StageOneWavesTest, SkullSlowsThenArmsOnceWithItsGun) {
  struct Case {
    int sprite;
    double wk1, wk3;
    float ws1;
    const char* difficulty;
    int armsOn;
  };
  const Case cases[] = {
      {32, 20, 5, 20, "NORMAL", 115},  // aimed gun
      {31, 20, 20, 6, "NORMAL", 115},  // ring gun
      {31, 20, 20, 6, "HARD", 115},
      {31, 2, 20, 6, "NORMAL", 1},  // already at its lowest speed
  };
  for (const Case& c : cases) {
    // The trace key encodes sprite and expected update, e.g. 3115 for sprite 31 arming on 115.
    SCOPED_TRACE(c.sprite * 100 + c.armsOn);
    Fresh();
    g.Difficulty = c.difficulty;
    const int s = Enemy(kAiSkull, c.sprite, 150, 1000, -640);
    g.Chara[s].WK1 = c.wk1;
    g.Chara[s].WK2 = 2;
    g.Chara[s].WK3 = c.wk3;
    g.Chara[s].WS1 = c.ws1;
    // armed records the update on which WK2 becomes 999.
    int armed = 0;
    for (int f = 1; f <= 300 && armed == 0; ++f) {
      Update(s);
      if (g.Chara[s].WK2 == 999) armed = f;
    }
    EXPECT_EQ(armed, c.armsOn);
    // Fifty more updates, so a second gun would show up in the count below.
    for (int k = 0; k < 50; ++k) Update(s);  // arms only once
    if (c.sprite == kSpriteAimedGunSkull) {
      const auto guns = TurretsOf(s);
      ASSERT_EQ(guns.size(), 1u);
      EXPECT_EQ(g.Chara[guns[0]].WK2, 5);
      EXPECT_EQ(g.Chara[guns[0]].WT1, "20");
      EXPECT_EQ(g.Chara[guns[0]].WL1, 30);
    } else {
      const auto rings = TurretsOf(s, kAiFiveWayTurret);
      ASSERT_EQ(rings.size(), 1u);
      const CharaRecord& r = g.Chara[rings[0]];
      const bool hard = std::string(c.difficulty) == "HARD";
      // The ring gun takes WK2 2 on HARD and 3 on NORMAL, the same value in WK3, WS1 7 or 10, life
      // 120 and WL1 5.
      EXPECT_EQ(r.WK2, hard ? 2 : 3);
      EXPECT_EQ(r.WK3, r.WK2);
      EXPECT_EQ(r.WS1, hard ? 7.0f : 10.0f);
      EXPECT_EQ(r.Life, 120);
      EXPECT_EQ(r.WL1, 5);
      EXPECT_TRUE(r.ShotHantei);
    }
  }
  // Late in the stage skulls hurry off.
  const int s = Enemy(kAiSkull, 31, 150, 1000, 0);
  g.Chara[s].WK1 = 2;
  g.Chara[s].WK2 = 999;
  g.StagePosition = 759.5f;
  Update(s);
  EXPECT_DOUBLE_EQ(g.Chara[s].WK1, 2.3);
}

TEST_F(StageOneWavesTest, NutSlidesInStopsAndArmsTwoLockedStreams) {
  // One nut enters from the left at -640, the other from the right at 3820.
  for (const double startX : {-640.0, 3820.0}) {
    SCOPED_TRACE(startX);
    Fresh();
    const int n = Enemy(kAiNut, 34, 80, startX, 500);
    int stopped = 0;
    for (int f = 1; f <= 100 && stopped == 0; ++f) {
      Update(n);
      if (g.Chara[n].WK1 == 2) stopped = f;
    }
    // It stops (WK1 2) on update 79, about 980 in from its edge, give or take 5.
    EXPECT_EQ(stopped, 79);
    const double edge = startX < 0 ? -640 : 3200;
    EXPECT_NEAR(std::fabs(g.Chara[n].x - edge), 980, 5);
    EXPECT_TRUE(TurretsOf(n).empty());
    // The guns come one update after stopping, at offsets 200 and -200, each with WL5 1, WK2 30
    // and WT2 "200".
    Update(n);
    const auto guns = TurretsOf(n);
    ASSERT_EQ(guns.size(), 2u);
    EXPECT_EQ(g.Chara[guns[0]].x, 200);
    EXPECT_EQ(g.Chara[guns[1]].x, -200);
    EXPECT_EQ(g.Chara[guns[0]].WL5, 1);
    EXPECT_EQ(g.Chara[guns[0]].WK2, 30);
    EXPECT_EQ(g.Chara[guns[0]].WT2, "200");
    // Y grew by 80 x 4.5 = 360 over the 80 updates.
    EXPECT_DOUBLE_EQ(g.Chara[n].Y, 500 + 80 * 4.5);
  }
  // A nut with WL6 set never arms.
  const int quiet = Enemy(kAiNut, 34, 80, -640, 500);
  g.Chara[quiet].WL6 = 1;
  for (int f = 0; f < 100; ++f) Update(quiet);
  EXPECT_TRUE(TurretsOf(quiet).empty());
}

TEST_F(StageOneWavesTest, NutChainsReleaseOneNutAtATimeFromTheirSide) {
  // Right chain at (3200, 800), left at (0, 1200), both with life 700, WK2 0.01 and WS2 2.
  const int right = Generator(kAiNutChain, 0, 0.01, 0, 0, 700, 3200, 800);
  g.Chara[right].WS2 = 2;
  const int left = Generator(kAiNutChain, 0, 0.01, 0, 0, 700, 0, 1200);
  g.Chara[left].WS2 = 2;
  Update(right);
  Update(left);
  auto nuts = WithAI(kAiNut);
  ASSERT_EQ(nuts.size(), 2u);
  EXPECT_EQ(g.Chara[nuts[0]].x, 3820);
  EXPECT_EQ(g.Chara[nuts[0]].Y, 800);
  EXPECT_EQ(g.Chara[nuts[1]].x, -640);
  // After a release each generator moves 5120 past its side: 3200 + 5120 on the right, 0 - 5120 on
  // the left.
  EXPECT_EQ(g.Chara[right].x, 8320);
  EXPECT_EQ(g.Chara[left].x, -5120);
  Update(nuts[0]);
  Update(nuts[1]);
  EXPECT_EQ(g.Chara[nuts[0]].x, 3200 - 50);  // in from the right, moving left
  EXPECT_EQ(g.Chara[nuts[1]].x, -640 + 50);

  // The second nut waits for the first; after it the chain ends.
  for (int f = 0; f < 100; ++f) Update(right);
  EXPECT_EQ(WithAI(kAiNut).size(), 2u);
  g.Chara[nuts[0]].InUse = kFalse;
  Update(right);
  const auto after = WithAI(kAiNut);
  ASSERT_EQ(after.size(), 2u);
  // Whichever of the two is not the left chain's nut is the newly released one.
  const int second = after[0] == nuts[1] ? after[1] : after[0];
  // WL6 0 leaves this nut free to arm.
  EXPECT_EQ(g.Chara[second].WL6, 0);
  Update(right);
  EXPECT_FALSE(g.Chara[right].InUse);  // two released: done
  EXPECT_EQ(WithAI(kAiNut).size(), 2u);
}

TEST_F(StageOneWavesTest, ShortNutChainAddsALastNutThatLeavesALife) {
  // Life 50 makes this a short chain.
  const int gen = Generator(kAiNutChain, 0, 0, 0, 0, 50, 0, 1000);
  g.Chara[gen].WS2 = 2;
  for (int f = 0; f < 50; ++f) Update(gen);
  const auto first = WithAI(kAiNut);
  ASSERT_EQ(first.size(), 1u);
  g.Chara[first[0]].InUse = kFalse;
  // Once the first nut is gone, a single update ends the chain and releases a last nut with WL6 1
  // and life drop as its NextAI.
  Update(gen);
  EXPECT_FALSE(g.Chara[gen].InUse);
  const auto last = WithAI(kAiNut);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(g.Chara[last[0]].WL6, 1);
  EXPECT_EQ(g.Chara[last[0]].NextAI, kAiLifeItemDrop);

  // On HARD a chain keeps releasing until its frames are up.
  Fresh();
  g.Difficulty = "HARD";
  const int hard = Generator(kAiNutChain, 0, 0, 0, 0, 700, 0, 1000);
  g.Chara[hard].WS2 = 2;
  int released = 0;
  // Every nut is removed right after it appears, so the chain never waits on a live nut.
  for (int f = 0; f < 700 && g.Chara[hard].InUse; ++f) {
    Update(hard);
    for (int n : WithAI(kAiNut)) {
      g.Chara[n].InUse = kFalse;  // shot down at once
      ++released;
    }
  }
  // WS2 ends at 9999 and more than 300 nuts were released.
  EXPECT_EQ(g.Chara[hard].WS2, 9999.0f);
  EXPECT_GT(released, 300);
}

TEST_F(StageOneWavesTest, RisingPlaneClimbsFiresAndComesBackUntilRow760) {
  // Starts at the bottom edge of 2400.
  const int p = Enemy(kAiRisingPlane, 48, 11, 1000, 2400);
  Update(p);
  // One update sets WK2 to 5 and lifts Y by 60.
  EXPECT_EQ(g.Chara[p].WK2, 5);  // toward the heroine's side
  EXPECT_EQ(g.Chara[p].Y, 2400 - 60);
  int armed = 0;
  for (int f = 2; f <= 200 && armed == 0; ++f) {
    Update(p);
    if (!TurretsOf(p).empty()) armed = f;
  }
  // Arms once, between updates 77 and 79, by which point it is near the top.
  EXPECT_GE(armed, 77);
  EXPECT_LE(armed, 79);
  EXPECT_LT(g.Chara[p].Y, 300);  // near the top
  ASSERT_EQ(TurretsOf(p).size(), 1u);
  EXPECT_EQ(g.Chara[TurretsOf(p)[0]].WK2, 3);
  while (g.Chara[p].WK1 == 3) Update(p);
  // When WK1 leaves 3 the plane is still in use, and the next update puts it 60 above the bottom
  // edge again.
  EXPECT_TRUE(g.Chara[p].InUse);  // starts over from the bottom edge
  Update(p);
  EXPECT_EQ(g.Chara[p].Y, 2400 - 60);

  // From row 759 on, the plane stays out once it passes Y 3000 and is removed on the following
  // update.
  g.StagePosition = 759;
  while (g.Chara[p].InUse && g.Chara[p].Y <= 3000) Update(p);
  Update(p);
  EXPECT_FALSE(g.Chara[p].InUse);
}

TEST_F(StageOneWavesTest, RisingPlaneGeneratorSendsThreeEvery301Frames) {
  const int gen = Generator(kAiRisingPlaneGenerator);
  // Three planes 20 updates apart from update 260, then the same three 301 updates later.
  EXPECT_EQ(ReleasesOver(gen, kAiRisingPlane, 700), (std::vector<int>{260, 280, 300, 561, 581, 601}));
  for (int p : WithAI(kAiRisingPlane)) {
    EXPECT_EQ(g.Chara[p].Life, 11);
    EXPECT_EQ(g.Chara[p].Y, 2400);
  }
  // At row 159.5 the generator ends.
  g.StagePosition = 159.5f;
  Update(gen);
  EXPECT_FALSE(g.Chara[gen].InUse);
}

TEST_F(StageOneWavesTest, DiverBurstSendsItsDiversAlongOneLine) {
  // WK2 1234 seeds the line, WS1 is 10000, and life 3 is the number of divers.
  const int gen = Generator(kAiDiverBurst, 0, 1234, 0, 10000, 3);
  Update(gen);
  EXPECT_FALSE(g.Chara[gen].InUse);
  int32_t state = 1234;
  // ppRnd from the same seed gives p; every diver shares x = Int(3200 x p) and speed 20 x p.
  const float p = ppRnd(state);
  const auto divers = WithAI(kAiDiverUpward);
  ASSERT_EQ(divers.size(), 3u);
  for (int d : divers) {
    EXPECT_EQ(g.Chara[d].x, Int(3200.0 * p));
    EXPECT_EQ(g.Chara[d].WK2, 20.0 * p);
    const auto guns = TurretsOf(d);
    ASSERT_EQ(guns.size(), 1u);
    EXPECT_EQ(g.Chara[guns[0]].WK2, 1);
    EXPECT_EQ(g.Chara[guns[0]].WK3, 13);
    // Each diver's single gun has WK2 1, WK3 13 and WT1 "5".
    EXPECT_EQ(g.Chara[guns[0]].WT1, "5");
  }
}

TEST_F(StageOneWavesTest, StraightFlyerPicksItsEdgeAndKeepsGoing) {
  // Starts at (100, 2000).
  const int f = Enemy(kAiStraightFlyer, 48, 10, 100, 2000);
  Update(f);
  // The first update moves it 10 up and 30 left.
  EXPECT_EQ(g.Chara[f].Y, 2400 - 10);
  EXPECT_EQ(g.Chara[f].x, 100 - 30);
  Update(f);
  Update(f);
  // WK1 is 3 after the third update, and 500 more updates leave it in use.
  EXPECT_EQ(g.Chara[f].WK1, 3);
  for (int k = 0; k < 500; ++k) Update(f);
  EXPECT_TRUE(g.Chara[f].InUse);
}

TEST_F(StageOneWavesTest, DefinitionSpawnerReleasesStepByStep) {
  // Comma-separated definitions: one for the enemy and one for its gun.
  const std::string enemy = "true,20,0,30,true,1,1,false,true,26,0,0,0,0,0,0,0,0,0,,,,0,0,0,0,0,0";
  const std::string gun = "true,1,0,0,false,1,1,false,false,13,0,50,60,0,1,10,0,16,0,10,,,20000,0,0,1,0,0";
  // WK1 100 and WK2 50 offset the first enemy from (1000, 300), WK3 200 spaces the enemies, and
  // life 3 is how many.
  const int gen = Generator(kAiDefinitionSpawner, 100, 50, 200, 0, 3, 1000, 300);
  g.Chara[gen].WS2 = 4;
  g.Chara[gen].WT1 = enemy;
  g.Chara[gen].WT2 = gun;
  g.Chara[gen].WT3 = "0";
  // Three releases five updates apart, after which the spawner ends.
  EXPECT_EQ(ReleasesOver(gen, kAiIdle, 30), (std::vector<int>{1, 6, 11}));
  EXPECT_FALSE(g.Chara[gen].InUse);
  const auto enemies = WithAI(kAiIdle);
  for (size_t k = 0; k < enemies.size(); ++k) {
    const CharaRecord& e = g.Chara[enemies[k]];
    EXPECT_EQ(e.Kind, kKindEnemy);
    // x is 1000 + 100 + 200k and Y is 300 + 50.
    EXPECT_EQ(e.x, 1100 + 200 * static_cast<double>(k));
    EXPECT_EQ(e.Y, 350);
    EXPECT_EQ(e.Life, 20);
    const auto guns = TurretsOf(enemies[k]);
    ASSERT_EQ(guns.size(), 1u);
    EXPECT_EQ(g.Chara[guns[0]].Kind, kKindEffect);
    EXPECT_EQ(g.Chara[guns[0]].x, 50);  // the muzzle offset from the definition
    EXPECT_EQ(g.Chara[guns[0]].WT1, "10");
  }

  // A definition that is too short, or a field that is no number, is reported and
  // releases nothing.
  for (const std::string& bad : {std::string("true,20,0"), std::string(enemy).replace(5, 2, "xx")}) {
    Fresh();
    const int b = Generator(kAiDefinitionSpawner, 0, 0, 0, 0, 3);
    g.Chara[b].WT1 = enemy;
    g.Chara[b].WT2 = bad;
    g.Chara[b].WT3 = "0";
    const int live = LiveCount();
    // The throw comes with the live count unchanged, so nothing was placed.
    EXPECT_THROW(Update(b), GameError);
    EXPECT_EQ(LiveCount(), live);
  }
}

}  // namespace
}  // namespace zk
