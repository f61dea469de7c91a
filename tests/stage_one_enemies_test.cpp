// Fairies and their waves, the divers, the drifting carrier and the scenery spawner.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "behaviour_fixture.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"

namespace zk {
namespace {

// Fixture that adds spawn helpers and bullet counting to the behaviour fixture; the tests drive
// characters through the base's Update, UpdateAll, WithAI and Fresh.
class StageOneEnemiesTest : public test::BehaviourTest {
 protected:
  // Places p in the slot FindFreeSlot returns, searching from 1, and returns that index so the
  // test can reach the new character by slot.
  int Spawn(const SpawnParams& p) {
    const int s = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, s, p);
    return s;
  }
  // Velocity goes in WK1/WK2 and acceleration in WK3/WS1; WS2 is left unset here, and one test
  // sets it afterwards as a speed limit.
  int SpawnFairy(double x, double y, double vx, double vy, double ax, float ay) {
    return Spawn({.Kind = kKindEnemy,
                  .InUse = kTrue,
                  .Life = 10,
                  .AnimeNumber = kSpriteFairy,
                  .AnimeLoop = kTrue,
                  .ShotHantei = kTrue,
                  .AI = kAiFairy,
                  .x = x,
                  .Y = y,
                  .WK1 = vx,
                  .WK2 = vy,
                  .WK3 = ax,
                  .WS1 = ay});
  }
  // Counts live characters of one kind over slots 1 to kCharaLast; slot 0 is never looked at.
  int CountKind(int kind) const {
    int n = 0;
    for (int i = 1; i <= kCharaLast; ++i) n += (g.Chara[i].InUse && g.Chara[i].Kind == kind) ? 1 : 0;
    return n;
  }
  // Frames (1-based) of a run of update passes on which new enemy bullets appeared.
  std::vector<int> BulletFrames(int frames) {
    // Each pass runs UpdateAll once, so a frame number is the count of passes made so far.
    std::vector<int> at;
    for (int f = 1; f <= frames; ++f) {
      const int before = CountKind(kKindBullet);
      UpdateAll();
      const int now = CountKind(kKindBullet);
      // The frame is pushed once per new bullet, so three bullets on one pass give three entries;
      // only the net gain of the pass is seen, so a bullet that disappears on the same pass
      // cancels one that appears.
      for (int k = before; k < now; ++k) at.push_back(f);
    }
    return at;
  }
};

// Runs once per difficulty and checks both the turret's link to the fairy and the exact passes on
// which its shots leave.
TEST_F(StageOneEnemiesTest, FairyCarriesOneTurretAndFiresOneBurst) {
  struct Case {
    const char* difficulty;
    std::vector<int> frames;  // update passes on which a shot leaves
  };
  // NORMAL gives three shots 10 passes apart; HARD gives six shots 5 passes apart over the same 30
  // passes.
  const Case cases[] = {
      {"NORMAL", {10, 20, 30}}, {"HARD", {5, 10, 15, 20, 25, 30}},  // twice the shots, half the gap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    // Fresh comes before each case's spawn, so the single-turret check below sees only this case.
    Fresh();
    g.Difficulty = c.difficulty;
    const int f = SpawnFairy(1600, 800, 0, 0, 0, 0);
    // The first update arms the fairy: one aimed turret appears, tied to the fairy by its slot in
    // WK1, as an effect with 16 in WS2 and "10" in WT1.
    Update(f);
    const auto turrets = WithAI(kAiAimedTurret);
    ASSERT_EQ(turrets.size(), 1u);
    const CharaRecord& t = g.Chara[turrets[0]];
    EXPECT_EQ(t.WK1, f);
    EXPECT_EQ(t.Kind, kKindEffect);
    EXPECT_EQ(t.WS2, 16.0f);
    EXPECT_EQ(t.WT1, "10");
    Update(f);
    EXPECT_EQ(WithAI(kAiAimedTurret).size(), 1u);  // only the first update arms
    // The turret and its bullets run from here; the fairy stands still.
    g.Chara[f].AI = kAiIdle;
    // The run is 400 passes long, yet the list still ends at 30, which shows the burst is finite.
    EXPECT_EQ(BulletFrames(400), c.frames);
  }
}

TEST_F(StageOneEnemiesTest, FairyCurvesBackAndLeavesTheExtendedScreen) {
  // The first fairy of the count-100 wave: in from the top right moving down-left,
  // then turned round toward the right and upward.
  const int f = SpawnFairy(2400, -320, -10, 20, 0.13, -0.13f);
  Update(f);
  // Position moves by the old velocity before the acceleration is added: 2400 - 10 = 2390 and -320
  // + 20 = -300, and only then does WK1 become -9.87.
  EXPECT_EQ(g.Chara[f].x, 2390);  // the old velocity moves it
  EXPECT_EQ(g.Chara[f].Y, -300);
  EXPECT_DOUBLE_EQ(g.Chara[f].WK1, -10 + 0.13);
  bool turnedRightAndUp = false;
  // Stops once the fairy is out of use, or after 400 updates; the flag remembers any update on
  // which it moved right (WK1 > 0) and up (WK2 < 0).
  for (int k = 0; k < 400 && g.Chara[f].InUse; ++k) {
    Update(f);
    turnedRightAndUp = turnedRightAndUp || (g.Chara[f].WK1 > 0 && g.Chara[f].WK2 < 0);
  }
  EXPECT_TRUE(turnedRightAndUp);
  EXPECT_FALSE(g.Chara[f].InUse);
  // It is removed only after x passes 3200 plus its own width.
  EXPECT_GT(g.Chara[f].x, 3200 + g.Chara[f].Width);  // gone past the right edge

  // A speed limit stops the acceleration once the speed reaches it.
  const int h = SpawnFairy(1600, 1000, 0, 5, 0, 1.0f);
  // With a limit of 6 and an acceleration of 1 from speed 5, the speed reaches 7 after two updates
  // and then holds for the other three.
  g.Chara[h].WS2 = 6;
  for (int k = 0; k < 5; ++k) Update(h);
  EXPECT_EQ(g.Chara[h].WK2, 7);  // 5 and 6 still accelerate, 7 no longer
}

TEST_F(StageOneEnemiesTest, FairyWaveReleasesItsFormationsOnlyBetweenRows240And200) {
  // Row 300 is above the release window, so the wave must only wait.
  g.StagePosition = 300;
  // Parked far off screen; the checks below show that updating it turns its Kind to player and
  // sets WK1 to 1.
  const int w = Spawn({.Kind = kKindEffect, .InUse = kTrue, .AI = kAiFairyWave, .x = -5000, .Y = -5000});
  for (int k = 0; k < 200; ++k) Update(w);
  EXPECT_EQ(g.Chara[w].Kind, kKindPlayer);
  EXPECT_EQ(g.Chara[w].WK1, 1.0);
  EXPECT_TRUE(WithAI(kAiFairy).empty());  // waiting for row 240

  // Row 239.5 lies inside the 240 to 200 window.
  g.StagePosition = 239.5f;
  std::map<int, int> released;  // count -> fairies
  // count is the number of updates since the wave entered the window; the map keeps the counts
  // that added fairies, with how many.
  for (int count = 1; count <= 1100; ++count) {
    const size_t before = WithAI(kAiFairy).size();
    Update(w);
    const size_t after = WithAI(kAiFairy).size();
    if (after != before) released[count] = static_cast<int>(after - before);
  }
  const std::map<int, int> expected = {{100, 3}, {200, 3}, {400, 2},  {600, 4},
                                       {630, 2}, {800, 3}, {1000, 3}, {1100, 3}};  // 1100: count 100 again
  EXPECT_EQ(released, expected);
  // The first fairy of the wave at count 600 rises from the bottom left.
  const CharaRecord& rising = g.Chara[WithAI(kAiFairy)[8]];
  EXPECT_EQ(rising.x, 480);
  EXPECT_EQ(rising.Y, 2400);
  EXPECT_EQ(rising.WK2, -20);
  EXPECT_EQ(rising.Point, 5);

  // Below row 200 the wave removes itself on its next update.
  g.StagePosition = 199.5f;
  Update(w);
  EXPECT_FALSE(g.Chara[w].InUse);
}

TEST_F(StageOneEnemiesTest, DiversBrakeBelowTheirLineAndLeaveAsProjectiles) {
  struct Case {
    int ai;
    double x, y, speed;
    float line;
    int firstBrake;  // update on which braking starts
  };
  const Case cases[] = {
      {kAiDiverUpward, 1000, -320, 10, 0, 32},  // -320 + 32 x 10 reaches 0
      {kAiDiverUpward, 1000, 500, 10, 20, 1},   // already below its line: brakes at once
      {kAiDiverSideways, 2500, 100, 10, 0, 1},  // right half: leaves to the left
      {kAiDiverSideways, 200, 100, 10, 0, 1},   // left half: leaves to the right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Fresh();
    const int d = Spawn({.Kind = kKindEnemy,
                         .InUse = kTrue,
                         .Life = 2,
                         .AnimeNumber = kSpriteSmallDiver,
                         .ShotHantei = kTrue,
                         .AI = c.ai,
                         .x = c.x,
                         .Y = c.y,
                         .WK2 = c.speed,
                         .WK3 = 0.5,
                         .WS1 = c.line});
    // Counts updates while WK2 still equals the starting speed; the first change is braking, and
    // the cap of 100 ends the loop for a diver that never brakes.
    int update = 0;
    while (g.Chara[d].WK2 == c.speed && update < 100) {
      Update(d);
      ++update;
    }
    // Upward from -320 at 10 per update, Y reaches the line at 0 on update 32; starting at 500,
    // below a line of 20, it brakes on the first update.
    EXPECT_EQ(update, c.firstBrake);
    // Up to 40 more updates, until braking has handed the diver a new behaviour.
    for (int k = 0; k < 40 && g.Chara[d].AI == c.ai; ++k) Update(d);
    const CharaRecord& e = g.Chara[d];
    // After braking the diver carries on as a projectile, with its own velocity fields WK1 and WK2
    // cleared.
    ASSERT_EQ(e.AI, kAiProjectile);
    EXPECT_EQ(e.WK1, 0);
    EXPECT_EQ(e.WK2, 0);
    // Upward divers get a constant upward pull in WS1; sideways divers get WK3 of -1 or +1 with a
    // limit of 10 in WS2.
    if (c.ai == kAiDiverUpward) {
      EXPECT_EQ(e.WS1, -1.0f);  // up, without limit
      EXPECT_EQ(e.WK3, 0);
    } else {
      // The side comes from the start x against 1600: 2500 gives -1 and 200 gives +1.
      EXPECT_EQ(e.WK3, c.x > 1600 ? -1.0 : 1.0);
      EXPECT_EQ(e.WS2, 10.0f);
      EXPECT_EQ(e.WS1, 0);
    }
  }
}

TEST_F(StageOneEnemiesTest, CarrierFollowsBouncesAndArmsEvery3000Frames) {
  // Pushed back down from the top edge: the frame after it crossed, it turns round.
  const int b = Spawn({.Kind = kKindEnemy,
                       .InUse = kTrue,
                       .Life = 50,
                       .AnimeNumber = kSpriteFairy,
                       .ShotHantei = kTrue,
                       .AI = kAiCarrier,
                       .x = 2000,
                       .Y = 10,
                       .WK1 = 1,
                       .WK2 = -20,
                       .WS1 = 5000});
  // One update takes Y from 10 to -10, past the top edge.
  Update(b);
  EXPECT_LT(g.Chara[b].Y, 0);
  // The next update reverses WK2 and brings Y back below the edge.
  Update(b);
  EXPECT_GT(g.Chara[b].WK2, 0);
  EXPECT_GT(g.Chara[b].Y, 0);
  // Just past the bottom edge of 2400, so the next update removes it.
  g.Chara[b].Y = 2401;
  Update(b);
  EXPECT_FALSE(g.Chara[b].InUse);

  // WS1 of 1 makes it arm on its first update; WT1 "17" becomes the turret's bullet sprite.
  const int c = Spawn({.Kind = kKindEnemy,
                       .InUse = kTrue,
                       .Life = 50,
                       .AnimeNumber = kSpriteFairy,
                       .ShotHantei = kTrue,
                       .AI = kAiCarrier,
                       .x = 1500,
                       .Y = 1300,
                       .WK1 = 1,
                       .WK2 = 1,
                       .WS1 = 1,
                       .WT1 = "17"});
  // Two draws per frame, x first.
  const float before = g.RandomState;
  Update(c);
  const float after = g.RandomState;
  // Replays two NextRandom calls from the saved state; matching states show the update drew
  // exactly two random numbers.
  g.RandomState = before;
  (void)NextRandom(g);
  (void)NextRandom(g);
  EXPECT_EQ(g.RandomState, after);
  auto turrets = WithAI(kAiAimedTurret);
  ASSERT_EQ(turrets.size(), 1u);
  const CharaRecord& t = g.Chara[turrets[0]];
  EXPECT_EQ(t.WK1, c);
  EXPECT_EQ(t.Kind, kKindShot);
  EXPECT_EQ(t.WS2, 17.0f);  // the bullet sprite from its text
  EXPECT_EQ(t.WK2, 10);
  EXPECT_EQ(t.WS3, 9999.0f);
  // After arming, WS1 is reset to 3000 and counts down toward the next turret.
  EXPECT_EQ(g.Chara[c].WS1, 3000.0f);
  // 2999 further updates leave a single turret; the 3000th update adds the second.
  for (int k = 0; k < 2999; ++k) Update(c);
  ASSERT_TRUE(g.Chara[c].InUse);
  EXPECT_EQ(WithAI(kAiAimedTurret).size(), 1u);
  Update(c);
  EXPECT_EQ(WithAI(kAiAimedTurret).size(), 2u);
}

class ScenerySpawnerTest : public StageOneEnemiesTest {
 protected:
  // every is the interval in WK1, first and last bound the sprite range in WK3/WS1, slow and fast
  // bound the piece speed in WS2/WS3, and WT1 is copied to each piece.
  int SpawnSpawner(double every, double first, float last, float slow, float fast) {
    return Spawn({.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 1,
                  .AI = kAiScenerySpawner,
                  .NextAI = 1,
                  .x = -5000,
                  .Y = -5000,
                  .WK1 = every,
                  .WK3 = first,
                  .WS1 = last,
                  .WS2 = slow,
                  .WS3 = fast,
                  .WT1 = "LEAF"});
  }
};

TEST_F(ScenerySpawnerTest, PiecesComeEveryWK1FramesAboveTheScreen) {
  // Interval 5, sprite 33 only, speeds from 10 to 20.
  const int s = SpawnSpawner(5, 33, 33, 10, 20);
  std::vector<int> at;
  for (int f = 1; f <= 16; ++f) {
    const size_t before = WithAI(kAiProjectile).size();
    Update(s);
    if (WithAI(kAiProjectile).size() > before) at.push_back(f);
  }
  // The first piece comes on update 1, then one every 5 updates.
  EXPECT_EQ(at, (std::vector<int>{1, 6, 11, 16}));
  for (int p : WithAI(kAiProjectile)) {
    const CharaRecord& piece = g.Chara[p];
    EXPECT_EQ(piece.Kind, kKindGround);
    EXPECT_EQ(piece.AnimeNumber, 33);
    // Y = -Height places each piece just above the top edge.
    EXPECT_EQ(piece.Y, -piece.Height);
    EXPECT_GE(piece.WK2, 10);
    EXPECT_LT(piece.WK2, 21);
    EXPECT_EQ(piece.WT1, "LEAF");
    // Faster pieces are placed from a higher slot, so they are drawn in front.
    EXPECT_GE(p, CLng(static_cast<float>(piece.WK2) * (1000.0 / 20)) - 1);
  }
}

TEST_F(ScenerySpawnerTest, BranchesAlternateSidesAndNearerOnesAreLarger) {
  // A piece on every update, sprites 43 to 44, speeds 10 to 40.
  const int s = SpawnSpawner(1, 43, 44, 10, 40);
  int left = 0, right = 0;
  for (int k = 0; k < 40; ++k) {
    const auto before = WithAI(kAiProjectile);
    // WT2 read before the update decides the side: "1" means left, anything else right, and each
    // piece flips it.
    const std::string flag = g.Chara[s].WT2;
    Update(s);
    int newest = -1;
    for (int p : WithAI(kAiProjectile))
      if (std::find(before.begin(), before.end(), p) == before.end()) newest = p;
    if (newest < 0) continue;
    const CharaRecord& piece = g.Chara[newest];
    // Removes the nearness offset: sprites from kSpriteNearBranchRight on carry +22, those from
    // kSpriteMidBranchRight on carry +18, and the rest carry none.
    const int base = piece.AnimeNumber - (piece.AnimeNumber >= kSpriteNearBranchRight  ? 22
                                          : piece.AnimeNumber >= kSpriteMidBranchRight ? 18
                                                                                       : 0);
    const float v = static_cast<float>(piece.WK2);
    // With speeds 10 to 40, a speed above 29.8 (10 + 30 x 0.66) is near (+22), one above 20 (10 +
    // 30 / 3) is mid (+18), and anything lower is far.
    const int nearer = v > 10 + 30 * 0.66 ? 22 : v > CSng(10 + 30 / 3.0) ? 18 : 0;
    EXPECT_EQ(piece.AnimeNumber - base, nearer);
    if (flag == "1") {
      EXPECT_EQ(g.Chara[s].WT2, "0");
      // Left pieces use bases 45 or 46 and sit from -1280 to 0; right pieces use 43 or 44 and sit
      // from 1600 to 2880.
      EXPECT_TRUE(base == 45 || base == 46) << base;
      EXPECT_LE(piece.x, 0);
      EXPECT_GE(piece.x, -1280);
      ++left;
    } else {
      EXPECT_EQ(g.Chara[s].WT2, "1");
      EXPECT_TRUE(base == 43 || base == 44) << base;
      EXPECT_GE(piece.x, 1600);
      EXPECT_LE(piece.x, 2880);
      ++right;
    }
  }
  // Strict alternation gives equal counts on both sides, and more than 10 each shows most of the
  // 40 updates released a piece.
  EXPECT_EQ(left, right);
  EXPECT_GT(left, 10);
}

TEST_F(ScenerySpawnerTest, AMissingHighestSpeedIsReported) {
  // A highest speed of 0 in WS3 makes the update throw GameError.
  const int s = SpawnSpawner(5, 33, 33, 10, 0);
  EXPECT_THROW(Update(s), GameError);
}

}  // namespace
}  // namespace zk
