#include "actors/heroine/weapons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "actors/heroine/magic_shot.h"
#include "behaviour_fixture.h"
#include "engine/chara.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"

namespace zk {
namespace {

struct Shot {
  int sprite;
  double dx, dy, up, drift;
  bool operator==(const Shot& o) const {
    return std::tie(sprite, dx, dy, up, drift) == std::tie(o.sprite, o.dx, o.dy, o.up, o.drift);
  }
};

std::ostream& operator<<(std::ostream& os, const Shot& s) {
  return os << "{" << s.sprite << " " << s.dx << "," << s.dy << " up " << s.up << " drift " << s.drift << "}";
}

class WeaponsTest : public test::BehaviourTest {
 protected:
  // Every magic shot on the table, relative to the heroine, in slot order.
  std::vector<Shot> Shots() {
    std::vector<Shot> v;
    for (int i : WithAI(kAiMagicShot)) {
      const CharaRecord& c = g.Chara[i];
      EXPECT_EQ(c.Kind, kKindShot);
      EXPECT_EQ(c.WK3, 1.0);
      EXPECT_EQ(c.ShotHantei, 0);
      v.push_back({c.AnimeNumber, c.x - P().x, c.Y - P().Y, c.WK1, c.WK2});
    }
    return v;
  }
  void Clear() {
    for (int i = 1; i <= kCharaLast; ++i) {
      g.Chara[i].InUse = kFalse;
      g.Chara[i].Kind = kKindFree;
    }
    sound.effects.clear();
  }
  // What the player routine does before firing: look up the first slot.
  void Fire(double timer, int32_t power) {
    P().WK2 = timer;
    P().Point = power;
    g.PlayerSpawnSlot = FindFreeSlot(g, 1, false, false);
    FireNormalShots(g);
  }
};

TEST_F(WeaponsTest, GenocideMainShotsByPower) {
  g.SorceryChoice = {1, 1, 0};
  struct Case {
    int32_t power;
    std::vector<Shot> shots;
  };
  const std::vector<Case> cases = {
      {0, {{90, 0, 240, 65, 0}}},
      {20, {{90, 0, 240, 65, 0}}},
      {21, {{91, -80, 240, 65, 0}}},
      {1000, {{91, -80, 240, 65, 0}}},
      {1001, {{91, -90, 240, 65, -2}, {91, -70, 240, 65, 2}}},
  };
  for (const auto& c : cases) {
    Clear();
    Fire(4, c.power);
    EXPECT_EQ(Shots(), c.shots) << "power " << c.power;
    EXPECT_EQ(SoundCount(kSoundMagicShot, "0"), 1);
  }
}

TEST_F(WeaponsTest, GenocideSideShotsByPower) {
  g.SorceryChoice = {1, 1, 0};
  struct Case {
    int32_t power;
    std::vector<Shot> shots;
  };
  const std::vector<Case> cases = {
      {500, {{90, 120, 240, 65, 20}, {90, -120, 240, 65, -20}}},
      {501, {{91, 80, 240, 65, 22}, {91, -240, 240, 65, -22}}},
      {1499, {{91, 80, 240, 65, 22}, {91, -240, 240, 65, -22}}},
      {1500, {{91, 80, 240, 65, 25}, {91, -240, 240, 65, -25}, {91, -80, 240, 65, 22}, {91, -80, 240, 65, -22}}},
  };
  for (const auto& c : cases) {
    Clear();
    Fire(12, c.power);
    EXPECT_EQ(Shots(), c.shots) << "power " << c.power;
  }
  // At 8 both groups fire, each with its sound.
  Clear();
  Fire(8, 0);
  EXPECT_EQ(Shots().size(), 3u);
  EXPECT_EQ(SoundCount(kSoundMagicShot, "0"), 2);
}

TEST_F(WeaponsTest, GenocideRunsASeventeenFrameCycle) {
  g.SorceryChoice = {0, 0, 0};  // anything but 2 is GENOCIDE
  P().WK2 = 100;                // at rest: the first press fires at once
  std::vector<int> mainFrames, sideFrames;
  for (int f = 0; f < 40; ++f) {
    Clear();
    if (P().WK2 < 100) P().WK2 += 1;
    if (f == 0) P().WK2 = 100;
    g.PlayerSpawnSlot = FindFreeSlot(g, 1, false, false);
    FireNormalShots(g);
    for (const Shot& s : Shots()) {
      if (s.dx == 0) mainFrames.push_back(f);
      if (s.dx == 120) sideFrames.push_back(f);
    }
  }
  EXPECT_EQ(mainFrames, (std::vector<int>{0, 4, 8, 17, 21, 25, 34, 38}));
  EXPECT_EQ(sideFrames, (std::vector<int>{8, 12, 16, 25, 29, 33}));
}

TEST_F(WeaponsTest, DestroyGroupsByPower) {
  g.SorceryChoice = {2, 1, 0};
  struct Case {
    int32_t power;
    std::vector<Shot> shots;
  };
  const std::vector<Case> cases = {
      {10, {{94, 0, 80, 70, 0}, {94, 130, 80, 70, 0}}},
      {19, {{94, 0, 80, 70, 0}, {94, 130, 80, 70, 0}}},
      {20, {{97, 40, 80, 75, 0}, {94, 0, 80, 70, 0}, {94, 130, 80, 70, 0}}},
      {500, {{97, 0, 80, 70, 0}, {97, 80, 80, 70, 0}, {94, -40, 130, 70, 0}, {94, 170, 130, 70, 0}}},
      {1000,
       {{97, 40, 80, 75, 0},
        {97, -10, 80, 70, 0},
        {97, 90, 80, 70, 1.5},
        {94, -30, 130, 65, 0},
        {94, 160, 130, 65, 1.8}}},
      {1500,
       {{97, 40, 80, 75, 0},
        {97, -10, 80, 70, 0},
        {97, 90, 80, 70, 1.5},
        {97, -60, 130, 66, 0},
        {97, 140, 130, 66, 1.5}}},
  };
  for (const auto& c : cases) {
    Clear();
    Fire(10, c.power);
    EXPECT_EQ(Shots(), c.shots) << "power " << c.power;
    EXPECT_EQ(P().WK2, 0);
    EXPECT_EQ(SoundCount(kSoundMagicShot, "0"), 1);
  }
}

TEST_F(WeaponsTest, DestroyFiresEveryFiveFrames) {
  g.SorceryChoice = {2, 1, 0};
  P().WK2 = 0;
  std::vector<int> frames;
  for (int f = 1; f <= 30; ++f) {
    Clear();
    P().WK2 += 1;
    g.PlayerSpawnSlot = FindFreeSlot(g, 1, false, false);
    FireNormalShots(g);
    if (!Shots().empty()) frames.push_back(f);
  }
  EXPECT_EQ(frames, (std::vector<int>{5, 10, 15, 20, 25, 30}));
}

TEST_F(WeaponsTest, FirstShotGoesToTheSlotThePlayerLookedUp) {
  g.SorceryChoice = {1, 1, 0};
  P().WK2 = 8;
  P().Point = 0;
  g.PlayerSpawnSlot = 700;
  FireNormalShots(g);
  ASSERT_TRUE(g.Chara[700].InUse);
  EXPECT_EQ(g.Chara[700].AnimeNumber, kSpriteSmallWideShot);
  EXPECT_EQ(g.Chara[700].x, P().x);  // the main shot
  EXPECT_EQ(WithAI(kAiMagicShot), (std::vector<int>{1, 2, 700}));
  // The slot is used once: a later frame without a look-up searches for itself.
  EXPECT_EQ(g.PlayerSpawnSlot, Game::kNoSpawnSlot);
  P().WK2 = 4;
  FireNormalShots(g);
  EXPECT_EQ(WithAI(kAiMagicShot), (std::vector<int>{1, 2, 3, 700}));
}

TEST_F(WeaponsTest, FullTableSkipsShotsButStillSounds) {
  g.SorceryChoice = {1, 1, 0};
  for (int i = 1; i <= 1501; ++i)
    SpawnCharacter(g, i, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AnimeNumber = kSpriteNone, .AI = kAiIdle});
  P().WK2 = 8;
  g.PlayerSpawnSlot = -1;
  FireNormalShots(g);
  EXPECT_TRUE(WithAI(kAiMagicShot).empty());
  EXPECT_EQ(SoundCount(kSoundMagicShot, "0"), 2);
  // With sound effects off the shots still fly but nothing is heard.
  sound.effects.clear();
  g.SoundEffectsOff = kTrue;
  for (int i = 1; i <= 1501; ++i) g.Chara[i] = CharaRecord{.Kind = kKindFree};
  P().WK2 = 8;
  g.PlayerSpawnSlot = FindFreeSlot(g, 1, false, false);
  FireNormalShots(g);
  EXPECT_EQ(WithAI(kAiMagicShot).size(), 3u);
  EXPECT_TRUE(sound.effects.empty());
}

TEST_F(WeaponsTest, NapalmDropsABombEveryThirteenFrames) {
  g.SorceryChoice = {1, 2, 0};
  std::vector<int> frames;
  P().WK2 = 0;
  for (int f = 1; f <= 40; ++f) {
    if (P().WK2 < 100) P().WK2 += 1;
    g.PlayerSpawnSlot = FindFreeSlot(g, 1, false, false);
    const size_t before = WithAI(kAiMagicShot).size();
    FireChargedWeapon(g);
    if (WithAI(kAiMagicShot).size() > before) frames.push_back(f);
  }
  EXPECT_EQ(frames, (std::vector<int>{13, 26, 39}));
  for (int i : WithAI(kAiMagicShot)) {
    const CharaRecord& b = g.Chara[i];
    EXPECT_EQ(b.AnimeNumber, kSpriteNapalmBomb);
    EXPECT_EQ(b.AnimePattern, 2);
    EXPECT_EQ(b.WK1, 100);
    EXPECT_EQ(b.WK3, 10);
    EXPECT_GE(b.WK2, -2);
    EXPECT_LE(b.WK2, 2);
    EXPECT_GE(b.x, P().x - 130);
    EXPECT_LE(b.x, P().x - 30);
    EXPECT_EQ(b.Y, P().Y);
  }
  EXPECT_EQ(SoundCount(kSoundNapalmThrow, "0"), 3);
}

TEST_F(WeaponsTest, LaserAttachesOncePerHoldAndIsReleased) {
  g.SorceryChoice = {1, 1, 0};
  P().WK2 = 2;
  FireChargedWeapon(g);
  // The opening lightning strike.
  ASSERT_EQ(WithAI(kAiLightningTrail).size(), 1u);
  const CharaRecord& strike = g.Chara[WithAI(kAiLightningTrail)[0]];
  EXPECT_EQ(strike.Kind, kKindShot);
  EXPECT_EQ(strike.Life, 15);
  EXPECT_EQ(strike.Point, 1);
  EXPECT_EQ(strike.x, P().x + 80);
  EXPECT_EQ(strike.Y, 150);
  EXPECT_EQ(strike.WK2, P().Y + 160);
  EXPECT_GE(strike.WK1, P().x);
  EXPECT_LE(strike.WK1, P().x + 160);
  // The head and its 15 segments.
  const int head = static_cast<int>(P().WS2);
  ASSERT_GT(head, 0);
  EXPECT_EQ(g.Chara[head].AI, kAiLaser);
  EXPECT_EQ(g.Chara[head].AnimeNumber, kSpriteLaserHead);
  EXPECT_EQ(WithAI(kAiLaser).size(), 16u);
  EXPECT_EQ(P().WK2, 0);
  ASSERT_EQ(sound.effects.size(), 2u);
  EXPECT_EQ(sound.effects[0].number, kSoundLaserHum);
  EXPECT_EQ(sound.effects[0].channel, "0");
  EXPECT_TRUE(sound.effects[0].loop);
  EXPECT_EQ(sound.effects[1].number, kSoundLaserFired);
  EXPECT_EQ(sound.effects[1].channel, "2");

  // Held on: the timer only toggles between 0 and 1, no second laser.
  for (int f = 0; f < 10; ++f) {
    P().WK2 += 1;
    FireChargedWeapon(g);
  }
  EXPECT_EQ(WithAI(kAiLaser).size(), 16u);

  // The controller stands the beam on the heroine: segment k sits 160 (k + 1) above.
  BehaviourLaser(g, head);
  EXPECT_EQ(g.Chara[head].Y, P().Y - 160);
  const std::vector<int> beam = WithAI(kAiLaser);
  std::vector<double> heights;
  for (int i : beam)
    if (i != head) heights.push_back(P().Y - g.Chara[i].Y);
  std::sort(heights.begin(), heights.end());
  for (int k = 1; k <= 15; ++k) EXPECT_EQ(heights[static_cast<size_t>(k - 1)], 160.0 * (k + 1));
  for (int i : beam) EXPECT_EQ(g.Chara[i].AnimeNumber, i == head ? 89 : 88);

  // Released: the next update removes all sixteen.
  P().WS2 = 0;
  BehaviourLaser(g, head);
  EXPECT_TRUE(WithAI(kAiLaser).empty());
}

// A dense fight: the beam stands in a table full of bullets and explosion debris, and
// every new bullet takes over the lowest piece of decoration. The beam's head and
// segments look like decoration too (no hit test either way), but they must stay the
// heroine's: losing them left her believing the beam was on, so it never fired again.
TEST_F(WeaponsTest, LaserKeepsItsSlotsInAFullTable) {
  g.SorceryChoice = {1, 1, 0};
  P().WK2 = 2;
  FireChargedWeapon(g);
  const int head = static_cast<int>(P().WS2);
  ASSERT_EQ(WithAI(kAiLaser).size(), 16u);
  // Debris (particles with a picture, as bursts leave them) in every other slot.
  for (int i = 1; i <= kSearchTop; ++i)
    if (!g.Chara[i].InUse)
      SpawnCharacter(g, i,
                     {.Kind = kKindEffect,
                      .InUse = kTrue,
                      .Life = 1,
                      .Point = 1,
                      .AnimeNumber = kSpriteLaserSpark,
                      .AnimeLoop = kTrue,
                      .AI = kAiParticle,
                      .x = 1000,
                      .Y = 1000,
                      .WK3 = 30});
  ASSERT_EQ(FindFreeSlot(g, 1, true, false), -1);
  // A boss volley into the full table.
  for (int k = 0; k < 100; ++k) FireBullet(g, 10, kSpriteDirectedBullet, 1600, 600, 3.6 * k);
  EXPECT_EQ(WithAI(kAiProjectile).size(), 100u);
  EXPECT_EQ(WithAI(kAiLaser).size(), 16u);
  EXPECT_EQ(g.Chara[head].AI, kAiLaser);
  BehaviourLaser(g, head);
  for (int i : WithAI(kAiLaser)) EXPECT_EQ(g.Chara[i].AnimeNumber, i == head ? 89 : 88);
  // Released and charged again, the beam comes back.
  P().WS2 = 0;
  BehaviourLaser(g, head);
  EXPECT_TRUE(WithAI(kAiLaser).empty());
  P().WK2 = 2;
  FireChargedWeapon(g);
  EXPECT_EQ(WithAI(kAiLaser).size(), 16u);
}

TEST_F(WeaponsTest, LaserDamagesTheLowestEnemyAndIsCutThere) {
  g.SorceryChoice = {1, 1, 0};
  P().WK2 = 2;
  FireChargedWeapon(g);
  const int head = static_cast<int>(P().WS2);
  // Bottom edge five whole segment heights (and a bit) above the heroine.
  const double bottom = P().Y - 5 * 160 - 10;
  const int near = SpawnEnemy(P().x, bottom - 320, 100, 30, 32, 32);
  const int far = SpawnEnemy(P().x, bottom - 900, 100, 31, 32, 32);
  const int aside = SpawnEnemy(P().x + 400, bottom, 100, 32, 32, 32);
  BehaviourLaser(g, head);
  EXPECT_EQ(g.Chara[near].Life, 98);
  EXPECT_EQ(g.Chara[near].HitFlash, 1);
  EXPECT_EQ(g.Chara[far].Life, 100);
  EXPECT_EQ(g.Chara[aside].Life, 100);
  // Segments 1-6 stay, 6 is the tip, 7-15 are hidden.
  std::vector<std::pair<double, int>> segs;
  for (int i : WithAI(kAiLaser))
    if (i != head) segs.push_back({P().Y - g.Chara[i].Y, g.Chara[i].AnimeNumber});
  std::sort(segs.begin(), segs.end());
  for (size_t k = 0; k < segs.size(); ++k) {
    const int number = static_cast<int>(k) + 1;  // the tip moved up by < 50 keeps its order
    if (number < 6) { EXPECT_EQ(segs[k].second, 88) << number; }
    if (number == 6) { EXPECT_EQ(segs[k].second, 87); }
    if (number > 6) { EXPECT_EQ(segs[k].second, 0) << number; }
  }
  // An impact spark at the cut.
  bool spark = false;
  for (int i : WithAI(kAiParticle)) spark = spark || g.Chara[i].AnimeNumber == kSpriteLaserSpark;
  EXPECT_TRUE(spark);
}

}  // namespace
}  // namespace zk
