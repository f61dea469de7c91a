// Character table, random and angle helpers, and the per-character update.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "fixtures.h"
#include "game/dispatch.h"
#include "game/frame_loop.h"

namespace zk {
namespace {

using test::TestGame;

TEST(Random, SequenceFromTheStageSeed) {
  Game g;
  g.RandomState = 0.3333f;
  EXPECT_FLOAT_EQ(NextRandom(g), 0.9667053f);
  EXPECT_FLOAT_EQ(NextRandom(g), 0.7386475f);
  EXPECT_FLOAT_EQ(NextRandom(g), 0.9088135f);
  // Exact bit patterns matter for replays, not just closeness.
  g.RandomState = 0.3333f;
  float first = NextRandom(g);
  EXPECT_EQ(first, 0.9667053222656250f);
}

TEST(Random, StateOfOneStaysAtZero) {
  Game g;
  g.RandomState = 1.0f;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(NextRandom(g), 0.0f);
}

TEST(Random, SecondGenerator) {
  int32_t s = 1;
  EXPECT_FLOAT_EQ(ppRnd(s), 0.0009f);
  EXPECT_EQ(s, 9);
  EXPECT_FLOAT_EQ(ppRnd(s), 0.0079f);
  EXPECT_EQ(s, 79);
  EXPECT_FLOAT_EQ(ppRnd(s), 0.0692f);
  EXPECT_EQ(s, 692);
  s = 2000;  // 17530.8 -> 17531 -> remainder 7531
  ppRnd(s);
  EXPECT_EQ(s, 7531);
  s = 0;
  EXPECT_EQ(ppRnd(s), 0.0f);
}

TEST(Angles, Atan2AtTheAxes) {
  const double pi = 4 * std::atan(1.0);
  EXPECT_DOUBLE_EQ(Atan2Rad(-5, 0), pi);
  EXPECT_DOUBLE_EQ(Atan2Rad(0, 0), 0);
  EXPECT_DOUBLE_EQ(Atan2Rad(0, -3), -pi / 2);
  EXPECT_DOUBLE_EQ(Atan2Rad(0, 3), pi / 2);
  EXPECT_DOUBLE_EQ(Atan2Rad(-1, -1), std::atan(1.0) - pi);
  EXPECT_DOUBLE_EQ(Atan2Rad(-1, 1), -std::atan(1.0) + pi);
}

TEST(Angles, TowardThePlayer) {
  TestGame t;
  CharaRecord& p = t.g.Chara[0];
  p.x = 1000;
  p.Y = 1000;
  p.Width = 160;
  p.Height = 320;                                  // centre (1080, 1160)
  EXPECT_EQ(AngleToPlayer(t.g, 500, 1160), 0);     // exactly left: pointing right
  EXPECT_EQ(AngleToPlayer(t.g, 1080, 500), 90);    // exactly above: pointing down
  EXPECT_EQ(AngleToPlayer(t.g, 1080, 2000), -90);  // below: up
  EXPECT_EQ(AngleToPlayer(t.g, 2000, 1160), 180);
  EXPECT_EQ(AngleBetween(0, 0, 10, 10), 45);
  EXPECT_EQ(PolarX(100, 0, 50), 150);
  EXPECT_EQ(PolarY(100, 90, 50), 50);  // 90 degrees points up here
}

TEST(Angles, DirectionTowardSameColumnIsStraightDown) {
  double c, s;
  DirectionToward(10, 0, 10, 100, c, s);  // point 1 above point 2
  EXPECT_EQ(c, 0);
  EXPECT_EQ(s, 1);
  DirectionToward(0, 0, 10, 0, c, s);  // point 1 left of point 2
  EXPECT_DOUBLE_EQ(c, -1);
  DirectionToward(20, 0, 10, 0, c, s);
  EXPECT_DOUBLE_EQ(c, 1);
}

TEST(ShotTarget, StrictOverlapLiveShootableAndLifeNotBelowZero) {
  TestGame t;
  Game& g = t.g;
  auto place = [&](int i, double x, double y, int w, int h, bool shootable, double life) {
    CharaRecord& c = g.Chara[i];
    c.InUse = kTrue;
    c.x = x;
    c.Y = y;
    c.Width = w;
    c.Height = h;
    c.ShotHantei = ToVBool(shootable);
    c.Life = life;
  };
  place(10, 100, 100, 100, 100, false, 1);  // the shot
  place(20, 200, 100, 100, 100, true, 5);   // shares an edge only
  place(21, 150, 150, 100, 100, true, -1);  // overlaps but life below zero
  place(22, 199, 199, 100, 100, true, 0);   // overlaps by one unit
  place(23, 150, 150, 10, 10, false, 5);    // not shootable
  EXPECT_EQ(FindShotTarget(g, 10, 1), 22);
  EXPECT_EQ(FindShotTarget(g, 10, 23), -1);
}

// The live index may only make searches cheaper: on a table with random characters,
// and after spawns behind the searches, every search gives what a walk over every
// slot gives.
TEST(LiveIndex, SearchesAgreeWithAWalkOverEverySlot) {
  TestGame t;
  Game& g = t.g;
  std::mt19937 rng(12345);
  auto coin = [&](int in) { return static_cast<int>(rng() % 100) < in; };
  for (int round = 0; round < 20; ++round) {
    for (int i = kCharaFirst; i <= kCharaLast; ++i) {
      CharaRecord& c = g.Chara[i];
      c.InUse = ToVBool(coin(15));
      c.ShotHantei = ToVBool(coin(40));
      c.x = static_cast<double>(rng() % 3200);
      c.Y = static_cast<double>(rng() % 2400);
      c.Width = c.Height = 100 + static_cast<int>(rng() % 400);
      c.Life = coin(10) ? -1 : 5;
    }
    auto walk = [&](int probe, int start) {
      g.Chara.EndLiveIndex();
      const int r = FindShotTarget(g, probe, start);
      g.Chara.BeginLiveIndex();
      return r;
    };
    g.Chara.BeginLiveIndex();
    // Characters spawned and released after the rebuild, as a frame does.
    for (int k = 0; k < 30; ++k) {
      const int s = static_cast<int>(rng() % (kCharaLast + 1));
      if (coin(50)) {
        SpawnCharacter(g, s,
                       {.Kind = kKindEnemy,
                        .InUse = kTrue,
                        .Life = 5,
                        .ShotHantei = kTrue,
                        .x = static_cast<double>(rng() % 3200),
                        .Y = static_cast<double>(rng() % 2400)});
        g.Chara[s].Width = g.Chara[s].Height = 300;
      } else {
        g.Chara[s].InUse = kFalse;
      }
    }
    for (int probe = 0; probe < 40; ++probe) {
      const int self = static_cast<int>(rng() % (kCharaLast + 1));
      for (int start : {kCharaFirst - 3, 0, 1, 63, 64, 700, 1500, kCharaLast, kCharaLast + 1}) {
        const int indexed = FindShotTarget(g, self, start);
        ASSERT_EQ(indexed, walk(self, start)) << "round " << round << " probe " << self << " from " << start;
      }
    }
    int seen = 0, inUse = 0;
    for (int i = g.Chara.NextMaybeLive(kCharaFirst); i <= kCharaLast; i = g.Chara.NextMaybeLive(i + 1))
      seen += g.Chara[i].InUse ? 1 : 0;
    for (int i = kCharaFirst; i <= kCharaLast; ++i) inUse += g.Chara[i].InUse ? 1 : 0;
    EXPECT_EQ(seen, inUse);
    g.Chara.EndLiveIndex();
  }
}

// The free index answers the free-slot search in a frame. Against a walk over
// every slot, on random tables changed as a frame changes them: spawns of any kind
// (a free one too), slots released, Kinds aged to free with a note, and a character
// freeing its own slot while it is updated.
TEST(FreeIndex, SearchesAgreeWithAWalkOverEverySlot) {
  TestGame t;
  Game& g = t.g;
  std::mt19937 rng(2718);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto walk = [&](int start, bool reverse) {
    start = std::max(start, kCharaFirst);
    for (int k = 0; k <= kSearchTop - start; ++k) {
      const int i = reverse ? kSearchTop - k : start + k;
      if (!g.Chara[i].InUse && g.Chara[i].Kind == kKindFree) return i;
    }
    return -1;
  };
  // Slot -1 free ends the search there: no slot is taken over by the second pass.
  auto sinkFree = [&] { return !g.Chara[-1].InUse && g.Chara[-1].Kind == kKindFree; };
  for (int round = 0; round < 30; ++round) {
    // Mostly taken tables, as in a spawn burst, with free slots few and scattered.
    const int freeShare = 2 + pick(30);
    for (int i = kCharaFirst; i <= kCharaLast; ++i) {
      CharaRecord& c = g.Chara[i];
      c.Kind = pick(100) < freeShare ? kKindFree : 1 + pick(9);
      c.InUse = ToVBool(c.Kind == kKindFree ? pick(100) < 5 : pick(100) < 80);
    }
    g.Chara.BeginLiveIndex();
    for (int step = 0; step < 400; ++step) {
      const int s = pick(kCharaCount) + kCharaFirst;
      switch (pick(5)) {
        case 0:
          SpawnCharacter(g, s, {.Kind = pick(10) == 0 ? kKindFree : kKindBullet, .InUse = ToVBool(pick(4) != 0)});
          break;
        case 1: g.Chara[s].InUse = kFalse; break;
        case 2:
          if (g.Chara[s].Kind == kKindDead) {
            g.Chara[s].Kind = kKindFree;
            g.Chara.NoteKindFree(s);
          } else if (!g.Chara[s].InUse) {
            g.Chara[s].Kind = kKindDead;
          }
          break;
        case 3: {
          // A search from inside the update of s, before and after s frees itself.
          g.Chara.BeginUpdate(s);
          const int from = pick(kSearchTop + 1);
          ASSERT_EQ(FindFreeSlot(g, from, true, false), walk(from, false)) << "round " << round;
          g.Chara[s].InUse = kFalse;
          g.Chara[s].Kind = kKindFree;
          ASSERT_EQ(FindFreeSlot(g, from, true, false), walk(from, false)) << "round " << round << " slot " << s;
          ASSERT_EQ(FindFreeSlot(g, from, true, true), walk(from, true)) << "round " << round << " slot " << s;
          g.Chara.EndUpdate();
          break;
        }
        default: {
          const bool reverse = pick(2) == 1;
          const int taken = FindFreeSlot(g, 1, true, reverse);
          ASSERT_EQ(taken, walk(1, reverse)) << "round " << round << " step " << step;
          if (taken >= 0) SpawnCharacter(g, taken, {.Kind = kKindEffect, .InUse = kTrue});
        }
      }
      for (int start : {kCharaFirst - 3, kCharaFirst, 0, 1, 62, 63, 64, 700, 1437, 1500, kSearchTop, kCharaLast}) {
        ASSERT_EQ(FindFreeSlot(g, start, true, false), walk(start, false)) << "round " << round << " from " << start;
        ASSERT_EQ(FindFreeSlot(g, start, true, true), walk(start, true)) << "round " << round << " from " << start;
        if (start <= kCharaFirst && sinkFree() && walk(start, false) == -1)
          ASSERT_EQ(FindFreeSlot(g, start, false, false), -1) << "round " << round;
      }
    }
    g.Chara.EndLiveIndex();
  }
}

TEST(LiveIndex, IsOnOnlyDuringAFrame) {
  TestGame t;
  Game& g = t.g;
  t.AddStage(1, "");
  g.StageText = "1";
  g.StageChangeFlag = kTrue;
  RunFrame(g);
  EXPECT_FALSE(g.Chara.liveIndexOn());
  // Between frames a character may be set up by hand and is found at once.
  CharaRecord& c = g.Chara[900];
  c.InUse = kTrue;
  c.ShotHantei = kTrue;
  c.Life = 1;
  c.x = g.Chara[0].x;
  c.Y = g.Chara[0].Y;
  c.Width = c.Height = 50;
  g.Chara[0].Width = g.Chara[0].Height = 50;
  EXPECT_EQ(FindShotTarget(g, 0, 1), 900);
}

TEST(CharaTable, FreeSlotSearchTwoPasses) {
  TestGame t;
  Game& g = t.g;
  EXPECT_EQ(FindFreeSlot(g, 1, false, false), 1);
  EXPECT_EQ(FindFreeSlot(g, 1, false, true), 1501);
  EXPECT_EQ(FindFreeSlot(g, 0, false, false), 0);
  // Fill 1..1501 with harmful characters: nothing can be found.
  for (int i = 1; i <= 1501; ++i) {
    SpawnCharacter(g, i, {.Kind = kKindBullet, .InUse = kTrue, .AnimeNumber = kSpriteDirectedBullet});
  }
  EXPECT_EQ(FindFreeSlot(g, 1, false, false), -1);
  // A spawn into -1 changes nothing visible.
  SpawnCharacter(g, -1, {.Kind = kKindEnemy, .InUse = kTrue, .Life = 5});
  EXPECT_EQ(g.Chara[1].Kind, kKindBullet);
  // A decorative live effect is taken over by pass 2; a free slot wins over it.
  SpawnCharacter(g, 700, {.Kind = kKindEffect, .InUse = kTrue, .AnimeNumber = kSpriteItem});
  SpawnCharacter(g, 900, {.Kind = kKindEffect, .InUse = kTrue, .AnimeNumber = kSpriteItem});
  EXPECT_EQ(FindFreeSlot(g, 1, false, false), 700);
  EXPECT_EQ(FindFreeSlot(g, 1, false, true), 900);
  EXPECT_EQ(FindFreeSlot(g, 1, true, false), -1);
  // Nothing the game's progress hangs on is taken, in whatever state it is (an
  // unshootable boss after its time ran out, the heroine's beam, a released slot
  // not yet free), however harmless it looks; decoration next to it still is.
  for (BehaviourId ai : {kAiBossDuel, kAiStageTwoBoss, kAiStageThreeBoss, kAiLaser, kAiTwinGunPod, kAiFadeOut}) {
    SCOPED_TRACE(ai);
    SpawnCharacter(g, 700, {.Kind = kKindEnemy, .InUse = kTrue, .AnimeNumber = kSpriteStageOneBoss, .AI = ai});
    SpawnCharacter(g, 900, {.Kind = kKindShot, .InUse = kTrue, .AnimeNumber = kSpriteLaserSegment, .AI = ai});
    g.Chara[900].InUse = kFalse;
    g.Chara[900].Kind = kKindDead;
    EXPECT_EQ(FindFreeSlot(g, 1, false, false), -1);
    SpawnCharacter(g, 800, {.Kind = kKindEffect, .InUse = kTrue, .AnimeNumber = kSpriteLaserSpark, .AI = kAiParticle});
    EXPECT_EQ(FindFreeSlot(g, 1, false, false), 800);
    SpawnCharacter(g, 800, {.Kind = kKindBullet, .InUse = kTrue, .AnimeNumber = kSpriteDirectedBullet});
  }
  // Pictureless characters and player kinds are never reclaimed.
  SpawnCharacter(g, 700, {.Kind = kKindEffect, .InUse = kTrue, .AnimeNumber = kSpriteNone});
  SpawnCharacter(g, 900, {.Kind = kKindPlayer, .InUse = kTrue, .AnimeNumber = kSpriteItem});
  EXPECT_EQ(FindFreeSlot(g, 1, false, false), -1);
  g.Chara[1200].InUse = 0;
  g.Chara[1200].Kind = kKindFree;
  EXPECT_EQ(FindFreeSlot(g, 1, false, false), 1200);
  // 1502 is never returned.
  g.Chara[1502].Kind = kKindFree;
  g.Chara[1502].InUse = 0;
  g.Chara[1200].Kind = kKindBullet;
  g.Chara[1200].InUse = kTrue;
  EXPECT_EQ(FindFreeSlot(g, 1, false, false), -1);
}

TEST(CharaTable, SpawnDerivesItsFields) {
  TestGame t;
  Game& g = t.g;
  SpawnCharacter(g, 5,
                 {.Kind = kKindEnemy,
                  .InUse = kTrue,
                  .Life = 7,
                  .Point = 999,
                  .AnimeNumber = kSpriteHeroine,
                  .AnimePattern = 0,
                  .WT1 = "a"});
  const CharaRecord& e = g.Chara[5];
  EXPECT_EQ(e.Point, 4);  // 3.5 -> 4
  EXPECT_EQ(e.AnimePattern, 1);
  EXPECT_EQ(e.PlayerHantei, 0);
  EXPECT_EQ(e.Width, 160);
  EXPECT_EQ(e.Height, 320);
  EXPECT_EQ(e.MaxLife, 7);
  EXPECT_EQ(e.RateBase, 102);
  EXPECT_EQ(e.WT1, "a");
  struct Case {
    int32_t life, point, rateBase;
  };
  for (auto c : {Case{5, 2, 101}, Case{151, 76, 144}, Case{150, 75, 144}, Case{1, 0, 100}}) {
    SpawnCharacter(g, 6, {.Kind = kKindEnemy, .InUse = kTrue, .Life = c.life, .AnimePattern = -3});
    EXPECT_EQ(g.Chara[6].Point, c.point) << c.life;
    EXPECT_EQ(g.Chara[6].RateBase, c.rateBase) << c.life;
    EXPECT_EQ(g.Chara[6].AnimePattern, 1);
  }
  SpawnCharacter(g, 7, {.Kind = kKindEffect, .InUse = kTrue, .Life = 7, .Point = 33});
  EXPECT_EQ(g.Chara[7].Point, 33);
  EXPECT_EQ(g.Chara[7].Width, 10);  // row 0 is 1 x 1
  SpawnCharacter(g, 8, {.Kind = kKindBullet, .InUse = kTrue});
  EXPECT_EQ(g.Chara[8].PlayerHantei, kTrue);
  SpawnCharacter(g, 9, {.Kind = kKindEffect, .InUse = kTrue});
  g.Chara[9].Kind = kKindBullet;
  EXPECT_EQ(g.Chara[9].PlayerHantei, 0);
  EXPECT_THROW(SpawnCharacter(g, 10, {.Kind = kKindEffect, .AnimeNumber = 201}), GameError);
  EXPECT_THROW(g.Chara[1503], GameError);
  SetLife(g, 5, 150);
  EXPECT_EQ(g.Chara[5].Point, 75);
  EXPECT_EQ(g.Chara[5].RateBase, 144);
  SetAnime(g, 5, kSpriteChargeBadge);
  EXPECT_EQ(g.Chara[5].Width, 160);
  EXPECT_EQ(g.Chara[5].Height, 320);
}

TEST(CharaTable, ReleasedSlotsAgeOverTwoUpdatePasses) {
  TestGame t;
  t.AddStage(7, "stage,07,4000,0\n");
  t.Start(7);
  t.Frames(2);
  Game& g = t.g;
  SpawnCharacter(g, 1, {.Kind = kKindEffect, .InUse = kTrue, .AnimeNumber = kSpriteNone, .AI = kAiRemove});
  t.Frames(1);  // behaviour -1 releases it during the pass; it keeps its kind
  EXPECT_EQ(g.Chara[1].InUse, 0);
  EXPECT_EQ(g.Chara[1].Kind, kKindEffect);
  EXPECT_EQ(FindFreeSlot(g, 1, true, false), 2);
  t.Frames(1);
  EXPECT_EQ(g.Chara[1].Kind, kKindDead);
  EXPECT_EQ(FindFreeSlot(g, 1, true, false), 2);
  t.Frames(1);
  EXPECT_EQ(g.Chara[1].Kind, kKindFree);
  EXPECT_EQ(FindFreeSlot(g, 1, true, false), 1);
}

// A shootable enemy of the given size and age, ready to die on its next update.
int PlaceDoomedEnemy(Game& g, int slot, int width, int height, int rate, int32_t kind = kKindEnemy) {
  SpawnCharacter(g, slot,
                 {.Kind = kind,
                  .InUse = kTrue,
                  .Life = 150,
                  .AnimeNumber = kSpriteHeroine,
                  .ShotHantei = kTrue,
                  .AI = kAiIdle,
                  .x = 1000,
                  .Y = 500});
  CharaRecord& c = g.Chara[slot];
  c.Width = width;
  c.Height = height;
  c.Rate = rate;
  c.Life = -1;
  return slot;
}

TEST(KillSequence, RateScoreItemAndEffects) {
  TestGame t;
  Game& g = t.g;
  g.RandomState = 0.3333f;
  g.RateDetailFlag = kFalse;
  PlaceDoomedEnemy(g, 50, 160, 160, 120);  // RateBase 144, Point 75
  UpdateCharacter(g, 50);
  // Rate = Int(144 - 60) = 84; score = CLng((8.4 + 1) * 75) = 705.
  EXPECT_EQ(g.Score, 705);
  // Item in the first free slot, with the first random draw.
  const CharaRecord& item = g.Chara[1];
  EXPECT_EQ(item.AI, kAiItem);
  EXPECT_EQ(item.Kind, kKindPlayer);
  EXPECT_DOUBLE_EQ(item.x, 1080 - 4);
  EXPECT_DOUBLE_EQ(item.WK2, 0.9667053222656250 * 10 - 30);
  // Rate popup: Int(84/16)+7 = 12, the text is Point x Rate.
  const CharaRecord& popup = g.Chara[2];
  EXPECT_EQ(popup.AI, kAiShrinkingPopup);
  EXPECT_EQ(popup.WK1, 12);
  EXPECT_EQ(popup.WT1, "6300");
  // S = 320 < 321: the small hit sound.
  ASSERT_EQ(t.sound.effects.size(), 1u);
  EXPECT_EQ(t.sound.effects[0].number, kSoundSmallKill);
  EXPECT_EQ(t.sound.effects[0].channel, "1");
  EXPECT_EQ(g.Chara[3].AI, kAiFlashLines);  // flash lines
  EXPECT_EQ(g.Chara[3].WK1, 1000);
  EXPECT_EQ(g.Chara[4].AI, kAiParticleBurst);  // debris
  EXPECT_DOUBLE_EQ(g.Chara[4].WK1, 32 * 0.0029296875 * 32);
  EXPECT_EQ(g.Chara[4].WT2, "1");
  // The enemy became smoke in its own slot.
  const CharaRecord& smoke = g.Chara[50];
  EXPECT_EQ(smoke.AI, kAiSmoke);
  EXPECT_EQ(smoke.Kind, kKindEffect);
  EXPECT_EQ(smoke.WK1, 1);  // Int(320/320)*6-5
  EXPECT_DOUBLE_EQ(smoke.WK2, 320 * 5 / 300.0);
  EXPECT_DOUBLE_EQ(smoke.x, 1080);
}

TEST(KillSequence, RateLimits) {
  struct Case {
    int rate;
    int32_t expectedRate;
    bool popup;
  };
  // RateBase 144: rate <= 30 gives 100; Int(144 - r/2) above 100 is 100; below 2 is 1.
  for (auto c : {Case{30, 100, true}, Case{32, 100, true}, Case{200, 44, true}, Case{286, 1, false},
                 Case{288, 1, false}, Case{500, 1, false}}) {
    TestGame t;
    Game& g = t.g;
    g.RandomState = 0.3333f;
    g.RateDetailFlag = kTrue;
    PlaceDoomedEnemy(g, 50, 160, 160, c.rate);
    UpdateCharacter(g, 50);
    EXPECT_EQ(g.Score, CLng((c.expectedRate / 10.0 + 1) * 75)) << c.rate;
    EXPECT_EQ(g.Chara[2].AI == kAiFloatingLabel, c.popup) << c.rate;
  }
}

TEST(KillSequence, HitSoundBySize) {
  struct Case {
    int w, h;
    std::string sound;
    std::string channel;
  };
  // 320 -> "01"; 321..640 -> one of "10", "17", "22" by a random draw; 641 -> "08" on channel 3.
  for (auto c :
       {Case{160, 160, "01", "1"}, Case{161, 160, "", "1"}, Case{320, 320, "", "1"}, Case{321, 320, "08", "3"}}) {
    TestGame t;
    Game& g = t.g;
    g.RandomState = 0.3333f;
    PlaceDoomedEnemy(g, 50, c.w, c.h, 100);
    UpdateCharacter(g, 50);
    ASSERT_FALSE(t.sound.effects.empty());
    const auto& e = t.sound.effects[0];
    if (!c.sound.empty())
      EXPECT_EQ(e.number, c.sound);
    else
      EXPECT_TRUE(e.number == kSoundMediumKillA || e.number == kSoundMediumKillB || e.number == kSoundMidExplosion)
          << e.number;
    EXPECT_EQ(e.channel, c.channel);
    if (c.w + c.h >= 641) {
      EXPECT_EQ(g.Chara[0].WK1, 20);
      EXPECT_EQ(g.Chara[3].AI, kAiExplosionFlash);
    }
  }
}

TEST(Update, CancelledBulletTakesTwoFrames) {
  TestGame t;
  Game& g = t.g;
  SpawnCharacter(g, 40,
                 {.Kind = kKindBullet,
                  .InUse = kTrue,
                  .Life = 1,
                  .Point = 1,
                  .AnimeNumber = kSpriteDirectedBullet,
                  .AI = kAiIdle});
  g.Chara[40].Life = -5;
  UpdateCharacter(g, 40);
  EXPECT_EQ(g.Chara[40].PlayerHantei, 0);
  EXPECT_EQ(g.Chara[40].Life, -1);
  EXPECT_EQ(g.Chara[40].Rate, 2 * 100 + 2);
  EXPECT_EQ(g.Chara[40].AI, kAiIdle);
  UpdateCharacter(g, 40);
  EXPECT_EQ(g.Chara[40].AI, kAiSmoke);
  EXPECT_EQ(g.Score, 0);
  EXPECT_EQ(g.Chara[1].Kind, kKindFree);  // no item from a bullet
  EXPECT_EQ(g.Chara[1].InUse, 0);
}

TEST(Update, NextAiBossAndAgeing) {
  TestGame t;
  Game& g = t.g;
  SpawnCharacter(g, 30, {.Kind = kKindEnemy, .InUse = kTrue, .Life = 10, .AI = kAiIdle, .NextAI = kAiRemove, .WK1 = 5});
  g.Chara[30].Life = -2;
  UpdateCharacter(g, 30);  // switches to -1 and runs it in the same frame
  EXPECT_EQ(g.Chara[30].AI, -1);
  EXPECT_EQ(g.Chara[30].NextAI, 0);
  EXPECT_EQ(g.Chara[30].WK1, 0);
  EXPECT_EQ(g.Chara[30].InUse, 0);

  SpawnCharacter(g, 31,
                 {.Kind = kKindEnemy, .InUse = kTrue, .Life = 10, .ShotHantei = kTrue, .AI = kAiIdle, .WT2 = "BOSS"});
  g.Chara[31].Life = -3;
  UpdateCharacter(g, 31);
  EXPECT_EQ(g.Chara[31].WT2, "DEAD");
  EXPECT_EQ(g.Chara[31].Life, 0);
  EXPECT_EQ(g.Chara[31].ShotHantei, 0);
  EXPECT_EQ(g.Chara[31].AI, kAiIdle);

  SpawnCharacter(g, 32, {.Kind = kKindEnemy, .InUse = kTrue, .Life = 10, .AI = 27});
  g.Chara[32].Rate = 9999;
  UpdateCharacter(g, 32);
  EXPECT_EQ(g.Chara[32].Rate, 10001);
  UpdateCharacter(g, 32);
  EXPECT_EQ(g.Chara[32].Rate, 10001);
  g.Chara[0].Rate = 10;
  g.Chara[0].InUse = kTrue;
  g.Chara[0].AI = kAiIdle;
  g.Chara[0].Life = 5;
  UpdateCharacter(g, 0);
  EXPECT_EQ(g.Chara[0].Rate, 10);  // the player's count of items never ages
}

TEST(Update, NonEnemyKillsScoreNothingButDropAnItem) {
  TestGame t;
  Game& g = t.g;
  g.RandomState = 0.3333f;
  PlaceDoomedEnemy(g, 50, 160, 160, 10, kKindGround);
  UpdateCharacter(g, 50);
  EXPECT_EQ(g.Score, 0);
  EXPECT_EQ(g.Chara[1].AI, kAiItem);
  EXPECT_EQ(g.Chara[50].AI, kAiSmoke);
}

TEST(Update, UnhandledNumbersLeaveTheCharacterAlone) {
  TestGame t;
  Game& g = t.g;
  for (int ai : {26, 27, 35, 77, 107, 500, -2}) {
    SpawnCharacter(g, 60, {.Kind = kKindEnemy, .InUse = kTrue, .Life = 10, .AI = ai, .x = 5, .WK1 = 3});
    UpdateCharacter(g, 60);
    EXPECT_EQ(g.Chara[60].InUse, kTrue) << ai;
    EXPECT_EQ(g.Chara[60].x, 5) << ai;
    EXPECT_EQ(g.Chara[60].WK1, 3) << ai;
  }
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(KillSequence, AFullTableCanReuseTheDyingSlotWithoutChangingTheResult) {
  // Every slot 1..1501 is taken by something that cannot be reclaimed, except the
  // dying character itself, which is decorative (not shootable, has a picture): the
  // item spawn takes its slot. The score and popup must still be the dying one's.
  test::TestGame t;
  Game& g = t.g;
  g.RandomState = 0.3333f;
  for (int i = 1; i <= 1501; ++i)
    SpawnCharacter(g, i, {.Kind = kKindBullet, .InUse = kTrue, .AnimeNumber = kSpriteDirectedBullet, .AI = kAiIdle});
  SpawnCharacter(
      g, 700, {.Kind = kKindEnemy, .InUse = kTrue, .Life = 150, .AnimeNumber = kSpriteCapturedBullet, .AI = kAiIdle});
  g.Chara[700].Life = -1;
  g.Chara[700].Rate = 120;  // rate Int(144 - 60) = 84, Point 75
  ASSERT_EQ(FindFreeSlot(g, 1, false, false), 700);
  UpdateCharacter(g, 700);
  EXPECT_EQ(g.Score, CLng((8.4 + 1) * 75));
  EXPECT_EQ(g.Chara[700].AI, kAiSmoke);  // in the end the slot is the smoke emitter
  EXPECT_DOUBLE_EQ(g.Chara[700].x, 80);  // the centre of the 16 x 16 character at 0
}

}  // namespace
}  // namespace zk
