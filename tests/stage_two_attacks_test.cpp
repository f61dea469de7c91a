// The stage-two boss's attacks (80, 84, 86, 87) and familiars (79, 82, 83), driven
// against a stand-in boss that holds still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "behaviour_fixture.h"
#include "engine/chara.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "gfx/draw_character.h"

namespace zk {
namespace {

class StageTwoAttackTest : public test::BehaviourTest {
 protected:
  // A boss that does nothing by itself: tests move it through its phases by hand.
  int PlaceBoss(double x, double y, double phase) {
    const int b = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, b,
                   {.Kind = kKindEnemy,
                    .InUse = kTrue,
                    .Life = 6400,
                    .AnimeNumber = kSpriteStageTwoBoss,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .ShotHantei = kTrue,
                    .AI = kAiIdle,
                    .x = x,
                    .Y = y,
                    .WK1 = phase,
                    .WT2 = "BOSS"});
    return b;
  }
  // As the boss starts its attacks: SpawnSimple, then the link.
  int StartAttack(BehaviourId ai, double x, double y, int boss, bool linkInWL6) {
    int32_t slot = 0;
    SpawnSimple(g, kKindPlayer, ai, x, y, kSpriteNone, 0, 0, false, slot);
    if (linkInWL6)
      g.Chara[slot].WL6 = boss;
    else
      g.Chara[slot].WL5 = boss;
    return slot;
  }
  // One frame of the world: the update pass, then the animation step drawing does.
  void Frame() {
    UpdateAll();
    for (int i = 1; i <= kCharaLast; ++i)
      if (g.Chara[i].InUse) AnimationStep(g, i);
  }
  std::vector<int> Bullets() const {
    std::vector<int> v;
    for (int i = 1; i <= kCharaLast; ++i)
      if (g.Chara[i].InUse && g.Chara[i].Kind == kKindBullet) v.push_back(i);
    return v;
  }
  void ClearBullets() {
    for (int b : Bullets()) g.Chara[b] = CharaRecord{.Kind = kKindFree};
  }
  // A new table, heroine and sound log for the next case of a table-driven test.
  void Fresh() {
    sound.effects.clear();
    BehaviourTest::Fresh();
  }
};

TEST_F(StageTwoAttackTest, AttackOneThrowsSixteenFamiliarsThenEightFasterRingsAndPauses) {
  const int boss = PlaceBoss(1440, 300, 20);
  const int a = StartAttack(kAiBossAttackOne, 0, 0, boss, true);
  std::vector<int> familiarFrames, ringFrames;
  std::vector<double> ringSpeeds;
  for (int f = 1; f <= 2 * 252; ++f) {
    const size_t familiars = WithAI(kAiBouncingFamiliar).size();
    Update(a);
    if (WithAI(kAiBouncingFamiliar).size() > familiars) familiarFrames.push_back(f);
    const auto shots = Bullets();
    if (!shots.empty()) {
      ASSERT_EQ(shots.size(), 10u) << f;
      ringFrames.push_back(f);
      ringSpeeds.push_back(Speed(g.Chara[shots[0]]));
      for (int b : shots) {
        EXPECT_EQ(g.Chara[b].AnimeNumber, kSpriteAimedBullet);
        EXPECT_NEAR(g.Chara[b].CenterX(), 1440 + 160, 0.5);
        EXPECT_NEAR(g.Chara[b].CenterY(), 300 + 160, 0.5);
        EXPECT_NEAR(Speed(g.Chara[b]), ringSpeeds.back(), 1e-9);
      }
      ClearBullets();
    }
    if (f == 251) {
      EXPECT_EQ(g.Chara[a].WK1, 251);
    } else if (f == 252) {
      EXPECT_EQ(g.Chara[a].WK1, 0);
    }
  }
  std::vector<int> wantFamiliars, wantRings;
  for (int cycle = 0; cycle < 2; ++cycle) {
    for (int f = 6; f < 100; f += 6) wantFamiliars.push_back(cycle * 252 + f);
    for (int f = 102; f < 150; f += 6) wantRings.push_back(cycle * 252 + f);
  }
  EXPECT_EQ(familiarFrames, wantFamiliars);
  EXPECT_EQ(ringFrames, wantRings);
  EXPECT_NEAR(ringSpeeds[0], 2 * 0.7 + 5, 1e-9);
  EXPECT_NEAR(ringSpeeds[7], 44 * 0.7 + 5, 1e-9);
  // Familiars start at the boss, harmless to shots, tagged with the fight.
  const CharaRecord& f = g.Chara[WithAI(kAiBouncingFamiliar)[0]];
  EXPECT_EQ(f.x, 1440 + 80);
  EXPECT_EQ(f.Y, 300 + 80);
  EXPECT_EQ(f.Kind, kKindPlayer);
  EXPECT_FALSE(f.ShotHantei);
  EXPECT_EQ(f.Life, 20);
}

TEST_F(StageTwoAttackTest, BouncingFamiliarRisesThenFallsFiringAlongItsPathUntilItLeaves) {
  SpawnCharacter(g, 10,
                 {.Kind = kKindPlayer,
                  .InUse = kTrue,
                  .Life = 20,
                  .Point = 20,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .AI = kAiBouncingFamiliar,
                  .x = 1500,
                  .Y = 800});
  Update(10);
  const CharaRecord& c = g.Chara[10];
  EXPECT_EQ(c.WT2, "BOSS");
  EXPECT_EQ(c.Width, 160);
  EXPECT_EQ(c.AnimeNumber, kSpriteBouncingFamiliar);
  double top = c.Y;
  int frames = 1, rising = 0, shotsWhileRising = 0, shots = 0;
  while (c.InUse && frames < 1000) {
    const bool wasRising = c.WK1 == 1;
    Update(10);
    ++frames;
    top = std::min(top, c.Y);
    rising += wasRising ? 1 : 0;
    for (int b : Bullets()) {
      const CharaRecord& s = g.Chara[b];
      if (wasRising) ++shotsWhileRising;
      ++shots;
      EXPECT_EQ(s.AnimeNumber, kSpriteNeedle);
      // Along its own motion, as fast as it falls.
      EXPECT_NEAR(Heading(s), AngleBetween(0, 0, c.WK3, c.WK2), 0.51);
      EXPECT_GT(Speed(s), 10);
    }
    ClearBullets();
  }
  EXPECT_FALSE(c.InUse);
  EXPECT_GT(c.Y, 2400);
  EXPECT_EQ(rising, 62);  // thrown up at 31, braking 0.5 a frame
  EXPECT_LT(top, 800 - 900);
  EXPECT_EQ(shotsWhileRising, 0);  // only HARD familiars shoot on the way up
  EXPECT_GT(shots, 5);
}

// A shot-down familiar is not scored and replaced by smoke as an enemy would be: the
// update retags it, and it then plays its own explosion once and goes.
TEST_F(StageTwoAttackTest, FamiliarShotDownExplodesThroughTheBossAndDeadTags) {
  for (BehaviourId ai : {kAiSmallFamiliar, kAiLargeFamiliar}) {
    SCOPED_TRACE(ai);
    Fresh();
    const int boss = PlaceBoss(1440, 300, 31);
    const int attack = StartAttack(kAiIdle, 1440, 300, boss, false);
    int32_t slot = 0;
    SpawnSimple(g, ai == kAiSmallFamiliar ? kKindEnemy : kKindPlayer, ai, 1600, 600, kSpriteNone, 0, 0, false, slot);
    g.Chara[slot].WL5 = attack;
    Frame();
    CharaRecord& c = g.Chara[slot];
    ASSERT_EQ(c.WT2, "BOSS");
    EXPECT_EQ(c.Kind, kKindEnemy);
    EXPECT_TRUE(c.ShotHantei);
    EXPECT_FALSE(c.PlayerHantei);
    EXPECT_EQ(c.Life, ai == kAiSmallFamiliar ? 75 : 500);
    const int twins = static_cast<int>(WithAI(kAiLargeFamiliar).size());
    EXPECT_EQ(twins, ai == kAiLargeFamiliar ? 2 : 0);
    const int score = g.Score;
    sound.effects.clear();

    c.Life = -3;  // the heroine's shots took the last of it
    Frame();
    EXPECT_EQ(c.WT2, "DEAD");
    EXPECT_EQ(c.Life, 0);
    EXPECT_FALSE(c.ShotHantei);
    EXPECT_EQ(c.AI, ai);  // not turned into smoke
    Frame();
    EXPECT_EQ(SoundCount(kSoundSmallKill, "3"), 1);
    EXPECT_EQ(c.AnimeNumber, kSpriteExplosion);
    EXPECT_TRUE(c.WT2.empty());
    int frames = 0;
    while (c.InUse && frames < 100) {
      Frame();
      ++frames;
    }
    EXPECT_FALSE(c.InUse);
    EXPECT_LT(frames, 40);
    EXPECT_EQ(SoundCount(kSoundSmallKill, "3"), 1);
    EXPECT_TRUE(WithAI(kAiItem).empty());
    EXPECT_TRUE(WithAI(kAiSmoke).empty());
    EXPECT_EQ(g.Score, score);
    // The twin of a large familiar flies on.
    EXPECT_EQ(static_cast<int>(WithAI(kAiLargeFamiliar).size()), twins == 2 ? 1 : 0);
  }
}

TEST_F(StageTwoAttackTest, SmallFamiliarFiresDownwardEveryFortyOneFrames) {
  for (const char* difficulty : {"NORMAL", "HARD"}) {
    SCOPED_TRACE(difficulty);
    Fresh();
    g.Difficulty = difficulty;
    int32_t slot = 0;
    SpawnSimple(g, kKindEnemy, kAiSmallFamiliar, 1000, 1500, kSpriteNone, 0, 0, false, slot);
    std::vector<int> shotFrames;
    std::set<int> headings;
    for (int f = 1; f <= 90 && g.Chara[slot].InUse; ++f) {
      Update(slot);
      for (int b : Bullets()) {
        shotFrames.push_back(f);
        const int expectSprite = g.Chara[slot].AnimePattern == 2 ? 106 : 15;
        EXPECT_EQ(g.Chara[b].AnimeNumber, expectSprite);
        headings.insert(static_cast<int>(std::lround(Heading(g.Chara[b]))));
      }
      ClearBullets();
    }
    ASSERT_EQ(shotFrames.size(), 2u);
    EXPECT_EQ(shotFrames[0], 42);
    EXPECT_EQ(shotFrames[1], 83);
    if (std::string(difficulty) == "NORMAL") {
      EXPECT_EQ(headings, std::set<int>{90});
    } else {
      for (int h : headings) EXPECT_LE(std::abs(h - 90), 15);
    }
  }
}

TEST_F(StageTwoAttackTest, LargeFamiliarPairSpreadsFansAndSpendsItself) {
  const int boss = PlaceBoss(1440, 300, 31);
  const int attack = StartAttack(kAiIdle, 1440, 300, boss, false);
  int32_t first = FindFreeSlot(g, 1, false, false);
  SpawnSimple(g, kKindPlayer, kAiLargeFamiliar, 1600, 400, kSpriteNone, 0, 0, false, first);
  g.Chara[first].WL5 = attack;
  Frame();
  const auto pair = WithAI(kAiLargeFamiliar);
  ASSERT_EQ(pair.size(), 2u);
  const int twin = pair[0] == first ? pair[1] : pair[0];
  EXPECT_EQ(g.Chara[twin].WL6, 1);
  EXPECT_EQ(g.Chara[twin].WL5, attack);
  // Fly apart, settle, aim once from the attack's centre.
  int frames = 0;
  while ((g.Chara[first].WK1 != 2 || g.Chara[twin].WK1 != 2) && frames < 200) {
    Frame();
    ++frames;
    ClearBullets();
  }
  ASSERT_LT(frames, 200);
  EXPECT_EQ(WithAI(kAiLargeFamiliar).size(), 2u);  // the twin made no twin of its own
  EXPECT_NEAR(g.Chara[first].x - 1600, 1600 - g.Chara[twin].x, 1e-6);
  EXPECT_GT(g.Chara[first].x, 1600 + 300);
  EXPECT_LT(g.Chara[first].Y, 400 - 300);
  EXPECT_EQ(g.Chara[first].WS3, AngleToPlayer(g, 1440 + 160, 300 + 160));
  // Fans of five every fifth frame until it marks itself dead 450 frames in.
  int fans = 0;
  int fanFrames = 0;
  while (g.Chara[first].WK1 == 2 && fanFrames < 600) {
    for (int b : Bullets()) g.Chara[b] = CharaRecord{.Kind = kKindFree};
    const double aim = g.Chara[first].WS3 + g.Chara[first].WK2;
    Update(first);
    ++fanFrames;
    const auto shots = Bullets();
    if (!shots.empty()) {
      ASSERT_EQ(shots.size(), 5u);
      ++fans;
      std::set<long> offsets;
      for (int b : shots) {
        double d = Heading(g.Chara[b]) - aim;
        while (d > 180) d -= 360;
        while (d < -180) d += 360;
        offsets.insert(std::lround(d));
      }
      EXPECT_EQ(offsets, (std::set<long>{-60, -30, 0, 30, 60})) << fanFrames;
    }
  }
  EXPECT_EQ(fanFrames, 451);  // tagged on the 450th, explodes on the next
  EXPECT_EQ(fans, 90);
  EXPECT_EQ(g.Chara[first].WK1, 99);
}

TEST_F(StageTwoAttackTest, LargeFamiliarsExplodeOnceWhenTheirAttackIsRemoved) {
  const int boss = PlaceBoss(1440, 300, 31);
  const int attack = StartAttack(kAiIdle, 1440, 300, boss, false);
  int32_t first = 0;
  SpawnSimple(g, kKindPlayer, kAiLargeFamiliar, 1600, 400, kSpriteNone, 0, 0, false, first);
  g.Chara[first].WL5 = attack;
  for (int k = 0; k < 100; ++k) Frame();
  ASSERT_EQ(WithAI(kAiLargeFamiliar).size(), 2u);
  sound.effects.clear();
  g.Chara[attack].InUse = kFalse;  // the boss's break
  Frame();
  EXPECT_EQ(SoundCount(kSoundSmallKill, "3"), 2);
  int frames = 1;
  while (!WithAI(kAiLargeFamiliar).empty() && frames < 200) {
    Frame();
    ++frames;
  }
  EXPECT_TRUE(WithAI(kAiLargeFamiliar).empty());
  EXPECT_LT(frames, 40);
  EXPECT_EQ(SoundCount(kSoundSmallKill, "3"), 2);  // one explosion each, not one a frame
}

TEST_F(StageTwoAttackTest, AttackTwoSwarmsChargesAndWaitsForItsLargeFamiliars) {
  const int boss = PlaceBoss(1000, 300, 31);
  const int a = StartAttack(kAiBossAttackTwo, 0, 0, boss, false);
  Update(a);
  EXPECT_EQ(g.Chara[a].WK1, 3);
  EXPECT_EQ(g.Chara[a].x, 1000);
  // First swarm: 99 small familiars at the boss's centre, then a pause.
  for (int f = 2; f <= 552; ++f) Update(a);
  EXPECT_EQ(WithAI(kAiSmallFamiliar).size(), 99u);
  for (int s : WithAI(kAiSmallFamiliar)) {
    EXPECT_EQ(g.Chara[s].x, 1160);
    EXPECT_EQ(g.Chara[s].Y, 460);
    EXPECT_EQ(g.Chara[s].Kind, kKindEnemy);
  }
  EXPECT_EQ(g.Chara[a].WK1, 1);
  // Charge: a flash, and thirty frames later the first large familiar high up.
  Update(a);
  ASSERT_EQ(WithAI(kAiExplosionFlash).size(), 1u);
  EXPECT_EQ(g.Chara[WithAI(kAiExplosionFlash)[0]].Life, 70);
  for (int f = 0; f < 29; ++f) Update(a);
  EXPECT_TRUE(WithAI(kAiLargeFamiliar).empty());
  Update(a);
  const auto large = WithAI(kAiLargeFamiliar);
  ASSERT_EQ(large.size(), 1u);
  EXPECT_EQ(g.Chara[large[0]].x, 1160);
  EXPECT_EQ(g.Chara[large[0]].Y, 400);
  EXPECT_EQ(g.Chara[large[0]].WL5, a);
  EXPECT_EQ(g.Chara[a].WK1, 2);
  // Waits as long as the familiar lives; the boss moving drags the attack along.
  g.Chara[boss].x = 1200;
  for (int f = 0; f < 100; ++f) Update(a);
  EXPECT_EQ(g.Chara[a].WK1, 2);
  EXPECT_EQ(g.Chara[a].x, 1200);
  EXPECT_EQ(WithAI(kAiSmallFamiliar).size(), 99u);
  // Then a second, shorter swarm: the count goes on from where the charge left it.
  g.Chara[large[0]].InUse = kFalse;
  for (int f = 0; f < 521; ++f) Update(a);
  EXPECT_EQ(WithAI(kAiSmallFamiliar).size(), 99u + 93u);
  EXPECT_EQ(g.Chara[a].WK1, 1);
}

TEST_F(StageTwoAttackTest, OrbitOrbsCircleTheBossAndLeaveWhenItMovesOn) {
  for (const char* difficulty : {"NORMAL", "HARD"}) {
    SCOPED_TRACE(difficulty);
    Fresh();
    g.Difficulty = difficulty;
    const bool hard = std::string(difficulty) == "HARD";
    const int boss = PlaceBoss(1440, 600, 41);
    StartAttack(kAiOrbitOrb, 1440, 600, boss, false);
    Frame();
    const auto orbs = WithAI(kAiOrbitOrb);
    ASSERT_EQ(orbs.size(), 4u);
    std::set<int> numbers;
    for (int o : orbs) {
      numbers.insert(g.Chara[o].WL6);
      EXPECT_EQ(g.Chara[o].WL5, boss);
      EXPECT_EQ(g.Chara[o].AnimeNumber, kSpriteOrbitOrb);
    }
    EXPECT_EQ(numbers, (std::set<int>{0, 1, 2, 3}));
    float fastest = 0, slowest = 0;
    sound.effects.clear();
    for (int f = 0; f < 500; ++f) {
      Frame();
      for (int b : Bullets()) EXPECT_EQ(g.Chara[b].AnimeNumber, kSpriteOrbBullet);
      for (int o : orbs) {
        const CharaRecord& c = g.Chara[o];
        ASSERT_TRUE(c.InUse);
        if (c.WK1 < 2) continue;
        // On its circle around the boss's corner.
        EXPECT_NEAR(std::hypot(c.x - 1440, c.Y - 600), c.WK2, 1.0);
        fastest = std::max(fastest, c.WS2);
        slowest = std::min(slowest, c.WS2);
      }
    }
    EXPECT_NEAR(fastest, hard ? 12 : 18, 0.11);
    EXPECT_LT(slowest, -5);                                  // turned round
    EXPECT_GT(SoundCount(kSoundEnemyBullet, "5"), 4 * 100);  // one firing sound a bullet
    // Attack three is over: the orbs fly off and are gone, and no new ones come.
    g.Chara[boss].WK1 = 45;
    int frames = 0;
    while (!WithAI(kAiOrbitOrb).empty() && frames < 200) {
      Frame();
      ++frames;
    }
    EXPECT_TRUE(WithAI(kAiOrbitOrb).empty());
    EXPECT_LT(frames, 60);
  }
}

TEST_F(StageTwoAttackTest, OrbitOrbAloneMakesAStillBossToCircle) {
  SpawnCharacter(g, 1000, {.Kind = kKindPlayer, .InUse = kTrue, .AnimeLoop = kTrue, .AI = kAiOrbitOrb});
  Update(1000);
  EXPECT_EQ(g.Chara[1000].x, 1440);
  EXPECT_EQ(g.Chara[1000].Y, 1000);
  const int centre = g.Chara[1000].WL5;
  ASSERT_GT(centre, 0);
  const CharaRecord& copy = g.Chara[centre];
  EXPECT_EQ(copy.AI, kAiStageTwoBoss);
  EXPECT_EQ(copy.WK1, -1);
  EXPECT_EQ(copy.AnimeNumber, kSpriteStageTwoBoss);
  EXPECT_FALSE(copy.ShotHantei);
  for (int k = 0; k < 300; ++k) Frame();
  // The copy holds still and the four orbs all circle it.
  EXPECT_EQ(copy.x, 1440);
  EXPECT_EQ(copy.Y, 1000);
  EXPECT_TRUE(copy.InUse);
  const auto orbs = WithAI(kAiOrbitOrb);
  EXPECT_EQ(orbs.size(), 4u);
  for (int o : orbs) {
    EXPECT_EQ(g.Chara[o].WL5, centre);
    EXPECT_EQ(g.Chara[o].WK1 >= 2, true);
  }
}

TEST_F(StageTwoAttackTest, RingOrbsGatherCircleFasterFireFasterAndSpiralOut) {
  const int boss = PlaceBoss(1440, 300, 51);
  StartAttack(kAiRingOrb, 1440, 300, boss, false);
  Frame();
  const auto orbs = WithAI(kAiRingOrb);
  ASSERT_EQ(orbs.size(), 6u);
  for (int k = 0; k < 60; ++k) {
    Frame();
    ClearBullets();
  }
  std::set<long> places;
  for (int o : orbs) {
    const CharaRecord& c = g.Chara[o];
    ASSERT_EQ(c.WK1, 2);
    EXPECT_NEAR(std::hypot(c.x - 1520, c.Y - 1120), 700, 1.0);
    double a = std::atan2(-(c.Y - 1120), c.x - 1520) * 180 / 3.14159265358979;
    places.insert((std::lround(a) % 360 + 360) % 360 / 10);
  }
  EXPECT_EQ(places.size(), 6u);  // evenly round the ring, one orb to a place
  // One orb on its own: shots every seventh frame while slow, every frame once the
  // ring turns at full speed.
  const int o = orbs[0];
  std::vector<int> gaps;
  int last = 0, early = 0, late = 0;
  for (int f = 1; f <= 320; ++f) {
    Update(o);
    const auto shots = Bullets();
    if (!shots.empty()) {
      ASSERT_EQ(shots.size(), 1u);
      EXPECT_EQ(g.Chara[shots[0]].AnimeNumber, kSpriteAimedBullet);
      EXPECT_NEAR(
          std::hypot(g.Chara[shots[0]].CenterX() - g.Chara[o].x - 80, g.Chara[shots[0]].CenterY() - g.Chara[o].Y - 80),
          0, 1);
      if (last) gaps.push_back(f - last);
      early += f <= 70 ? 1 : 0;
      late += f > 250 ? 1 : 0;
      last = f;
      ClearBullets();
    }
  }
  ASSERT_GT(gaps.size(), 20u);
  EXPECT_EQ(gaps.front(), 7);
  EXPECT_LE(gaps.back(), 2);
  EXPECT_LE(early, 12);
  EXPECT_GE(late, 30);
  // The boss falls: the ring spirals outward, and goes once the boss moves on.
  g.Chara[boss].WT2 = "DEAD";
  Frame();
  for (int r : orbs) EXPECT_EQ(g.Chara[r].WK1, 4);
  for (int k = 0; k < 20; ++k) Frame();
  for (int r : orbs) EXPECT_NEAR(std::hypot(g.Chara[r].x - 1520, g.Chara[r].Y - 1120), 720, 1.0);
  g.Chara[boss].WK1 = 52;
  int frames = 0;
  while (!WithAI(kAiRingOrb).empty() && frames < 200) {
    Frame();
    ++frames;
  }
  EXPECT_TRUE(WithAI(kAiRingOrb).empty());
  EXPECT_LT(frames, 60);
}

}  // namespace
}  // namespace zk
