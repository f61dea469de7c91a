// The magic shot's hits and the effects of kills and hits.
#include <gtest/gtest.h>

#include <cmath>

#include "behaviour_fixture.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"

namespace zk {
namespace {

// Adds SpawnShotAt, which places a magic shot with a chosen power in the first free slot from 1. A
// helper sets the shot's sprite as well.
class ShotEffectsTest : public test::BehaviourTest {
 protected:
  // A straight magic shot whose box sits inside the enemy's.
  int SpawnShotAt(double x, double y, double power, int sprite = 90) {
    g.Sprite.SetSprite(sprite, 1, 1, 8, 8, 0, 0);
    const int s = FindFreeSlot(g, 1, false, false);
    // WK1 of 0 keeps the shot where it is placed, since the pass-through test shows WK1 moving the
    // shot up by that amount each update. WK3 is the power that is taken from the enemy's Life.
    SpawnCharacter(g, s,
                   {.Kind = kKindShot,
                    .InUse = kTrue,
                    .Life = 1,
                    .AnimeNumber = sprite,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .AI = kAiMagicShot,
                    .x = x,
                    .Y = y,
                    .WK1 = 0,
                    .WK3 = power});
    return s;
  }
};

// A hit of power 10 on an enemy with 100 Life leaves it at 90, still alive.
TEST_F(ShotEffectsTest, PowerTenHitOnASurvivorStrikesLightning) {
  const int e = SpawnEnemy(1000, 1000, 100);
  const int s = SpawnShotAt(1100, 1100, 10.0);
  const double x0 = g.Chara[s].x;
  Update(s);
  EXPECT_EQ(g.Chara[e].Life, 90);
  EXPECT_EQ(g.Chara[e].HitFlash, 1);
  // There must be two bolts, with Life 30 and Life 20. Both sit 160 right of the shot and have WS2
  // between -50 and 50.
  const auto bolts = WithAI(kAiLightning);
  ASSERT_EQ(bolts.size(), 2u);
  EXPECT_EQ(g.Chara[bolts[0]].Life, 30);
  EXPECT_EQ(g.Chara[bolts[1]].Life, 20);
  for (int b : bolts) {
    EXPECT_EQ(g.Chara[b].x, x0 + 160);
    EXPECT_GE(g.Chara[b].WS2, -50);
    EXPECT_LE(g.Chara[b].WS2, 50);
  }
  const auto clouds = WithAI(kAiDamageCloud);
  ASSERT_EQ(clouds.size(), 1u);
  EXPECT_EQ(g.Chara[clouds[0]].AnimeNumber, kSpriteDamageCloud);
  EXPECT_EQ(g.Chara[clouds[0]].WK1, 24.0);
  EXPECT_EQ(SoundCount(kSoundLightningStrike, "2"), 1);
  // The shot itself became a ten-frame burst emitter.
  EXPECT_EQ(g.Chara[s].AI, kAiParticleBurst);
  EXPECT_EQ(g.Chara[s].WK1, 10.0);
  EXPECT_EQ(g.Chara[s].x, x0 + 160);
  EXPECT_EQ(g.Chara[s].AnimeNumber, kSpriteNone);
}

// Each case maps a power and a sprite to the AI number the shot becomes. Power 1 with sprite 90
// gives AI 3, power 3 gives AI 9, and sprite 42 gives AI 61, an item.
TEST_F(ShotEffectsTest, HitEffectDependsOnPower) {
  struct Case {
    double power;
    int sprite;
    int ai;
  };
  for (const Case c : {Case{1.0, 90, 3}, Case{3.0, 90, 9}, Case{1.0, 42, 61}}) {
    // The table is cleared for each case, so enemies and effects from one case cannot affect the
    // next.
    for (int i = 1; i <= kCharaLast; ++i) g.Chara[i] = CharaRecord{.Kind = kKindFree};
    const int e = SpawnEnemy(1000, 1000, 100);
    g.Chara[e].WT2 = "BOSS";
    const int s = SpawnShotAt(1100, 1100, c.power, c.sprite);
    Update(s);
    // The enemy loses exactly the shot's power.
    EXPECT_EQ(g.Chara[e].Life, 100 - c.power);
    EXPECT_EQ(g.Chara[s].AI, c.ai) << c.power << " " << c.sprite;
    if (c.ai == 3) {
      // AI 3 moves the shot to x 1120 and sets WK1 to 0 or 1.
      EXPECT_EQ(g.Chara[s].x, 1120);
      EXPECT_TRUE(g.Chara[s].WK1 == 0 || g.Chara[s].WK1 == 1);
    }
    if (c.ai == 61) {
      // The item carries the enemy's WT2 and has Life 1.
      EXPECT_EQ(g.Chara[s].AnimeNumber, kSpriteItem);
      EXPECT_EQ(g.Chara[s].WT2, "BOSS");
      EXPECT_EQ(g.Chara[s].Life, 1.0);
    }
    if (c.ai == 9) { EXPECT_EQ(g.Chara[s].WK2, -30.0); }
  }
}

// An enemy with Life 1 takes a power-1 hit and drops to 0. The shot stays a magic shot and still
// moves up by its WK1 of 65.
TEST_F(ShotEffectsTest, AShotThatKillsPassesThrough) {
  const int first = SpawnEnemy(1000, 1000, 1);
  const int s = SpawnShotAt(1100, 1100, 1.0);
  g.Chara[s].WK1 = 65;
  Update(s);
  EXPECT_EQ(g.Chara[first].Life, 0);
  EXPECT_EQ(g.Chara[s].AI, kAiMagicShot);
  EXPECT_EQ(g.Chara[s].Y, 1100 - 65);
}

TEST_F(ShotEffectsTest, HomingShotCurvesUpWithoutTargetAndBrakesBeforeTurning) {
  const int s = SpawnShotAt(1500, 1500, 1.0);
  CharaRecord& c = g.Chara[s];
  c.WL1 = 1;
  c.WK1 = 1;
  c.WK2 = 10;
  c.WS1 = 30;
  // On the first update WL1 steps from 1 to 2 and the homing sprite appears, but the shot does not
  // move.
  Update(s);  // first frame: sprite 5, no movement
  EXPECT_EQ(c.WL1, 2);
  EXPECT_EQ(c.AnimeNumber, kSpriteHomingShot);
  EXPECT_EQ(c.x, 1500);
  // On the second update WS1 goes from 30 to 27 and WK2 from 10 to 9.5. That 9.5 is then added to
  // x.
  Update(s);
  EXPECT_FLOAT_EQ(c.WS1, 27);
  EXPECT_DOUBLE_EQ(c.WK2, 9.5);
  EXPECT_DOUBLE_EQ(c.x, 1509.5);
  // A target to the left and above: the sideways speed first brakes.
  SpawnEnemy(200, 200, 100);
  // With a target to the left and above, both speeds brake by the same rule. WK2 becomes 0.9 x 9.5
  // - 1 = 7.55, and WS1 becomes 0.9 x 27 - 1 = 23.3.
  Update(s);
  EXPECT_DOUBLE_EQ(c.WK2, 0.9 * 9.5 - 1);
  EXPECT_FLOAT_EQ(c.WS1, static_cast<float>(0.9 * 27 - 1));
}

TEST_F(ShotEffectsTest, BurstEmitterCompressesLongBursts) {
  struct Case {
    double frames;
    int perFrame, emitFrames;
  };
  // A 48-frame burst must emit 2 particles a frame over 24 frames. A 12-frame burst emits 1 a
  // frame over 12 frames.
  for (const Case k : {Case{48, 2, 24}, Case{12, 1, 12}}) {
    for (int i = 1; i <= kCharaLast; ++i) g.Chara[i] = CharaRecord{.Kind = kKindFree};
    SpawnCharacter(g, 1,
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 1,
                    .Point = 1,
                    .AI = kAiParticleBurst,
                    .x = 1000,
                    .Y = 1000,
                    .WK1 = k.frames,
                    .WK2 = 150,
                    .WK3 = 36,
                    .WS1 = 6.0f,
                    .WS2 = 0.5f,
                    .WS3 = 0.9f});
    int frames = 0;
    // Only updates after which the emitter is still alive are counted, so the update that frees
    // the emitter is not checked for particles.
    while (g.Chara[1].InUse && frames < 100) {
      const size_t before = WithAI(kAiParticle).size();
      Update(1);
      if (g.Chara[1].InUse) {
        EXPECT_EQ(WithAI(kAiParticle).size() - before, static_cast<size_t>(k.perFrame));
        ++frames;
      }
    }
    EXPECT_EQ(frames, k.emitFrames);
    for (int i : WithAI(kAiParticle)) {
      EXPECT_EQ(g.Chara[i].AnimeNumber, kSpriteDebris);  // CLng(6.5) rounds to even
      // With WK2 at 150, every particle's WK1 stays within 75 in size. Each particle also takes
      // the burst's WS3 of 0.9 as its own WS1.
      EXPECT_LE(std::fabs(g.Chara[i].WK1), 75);
      EXPECT_FLOAT_EQ(g.Chara[i].WS1, 0.9f);
    }
  }
}

TEST_F(ShotEffectsTest, BurstEmitterRemovesItselfWhenTheTableIsFull) {
  // Slots 1 to 1501 are filled, so the burst placed in slot 5 finds no free slot. It must then
  // free itself.
  for (int i = 1; i <= 1501; ++i) SpawnCharacter(g, i, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AI = kAiIdle});
  SpawnCharacter(
      g, 5, {.Kind = kKindEffect, .InUse = kTrue, .Life = 1, .AI = kAiParticleBurst, .WK1 = 10, .WK2 = 50, .WK3 = 20});
  Update(5);
  EXPECT_FALSE(g.Chara[5].InUse);
}

TEST_F(ShotEffectsTest, ParticleMovesSlowsAndLeaves) {
  SpawnCharacter(g, 1,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 1,
                  .AnimeNumber = kSpriteDebris,
                  .AI = kAiParticle,
                  .x = 0,
                  .Y = 0,
                  .WK1 = 10,
                  .WK2 = 10,
                  .WK3 = 2,
                  .WS1 = 0.5f,
                  .WS3 = 1.0f});
  // One update adds WK1 to x (0 to 10), halves WK1 to 5 and sets WK2 to 6.
  Update(1);
  EXPECT_EQ(g.Chara[1].x, 10);
  EXPECT_EQ(g.Chara[1].WK1, 5);
  EXPECT_EQ(g.Chara[1].WK2, 6);  // 0.5 x 10 + 1
  Update(1);
  Update(1);
  // With WK3 2, the particle survives three updates and is gone on the fourth.
  EXPECT_TRUE(g.Chara[1].InUse);
  Update(1);  // WK3 ran out
  EXPECT_FALSE(g.Chara[1].InUse);
}

TEST_F(ShotEffectsTest, DamageCloudHitsEveryOverlapOnElevenFrames) {
  const int a = SpawnEnemy(1000, 1000, 100);
  const int b = SpawnEnemy(1050, 1050, 100);
  g.Sprite.SetSprite(13, 1, 1, 64, 64, 0, 0);
  SpawnCharacter(g, 50,
                 {.Kind = kKindPlayer,
                  .InUse = kTrue,
                  .Life = 1,
                  .Point = 1,
                  .AnimeNumber = kSpriteDamageCloud,
                  .AI = kAiDamageCloud,
                  .x = 900,
                  .Y = 900,
                  .WK1 = 24,
                  .WK3 = 1.0});
  // The heroine's power starts above the 2000 cap, at 2500.
  P().Point = 2500;
  int updates = 0;
  while (g.Chara[50].InUse && updates < 100) {
    Update(50);
    ++updates;
  }
  // Both overlapping enemies lose 11 Life, one for each of eleven hits, and HitFlash reads 11. The
  // cloud ends after 26 updates.
  EXPECT_EQ(g.Chara[a].Life, 89);
  EXPECT_EQ(g.Chara[b].Life, 89);
  EXPECT_EQ(g.Chara[a].HitFlash, 11);
  EXPECT_EQ(P().Point, 2000);  // capped while it hits
  EXPECT_EQ(updates, 26);
}

TEST_F(ShotEffectsTest, SmokeEmitsPuffsThenLeaves) {
  SpawnCharacter(g, 1,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 30,
                  .Point = 1,
                  .AI = kAiSmoke,
                  .x = 1000,
                  .Y = 1000,
                  .WK1 = 3,
                  .WK2 = 10});
  // A smoke with WK1 3 gives three puffs within four updates and is then gone.
  for (int k = 0; k < 4; ++k) Update(1);
  EXPECT_FALSE(g.Chara[1].InUse);
  const auto puffs = WithAI(kAiParticle);
  ASSERT_EQ(puffs.size(), 3u);
  for (int i : puffs) {
    // Each puff uses a sprite from explosion to blue smoke, is of player kind and has WK3 37.
    EXPECT_GE(g.Chara[i].AnimeNumber, kSpriteExplosion);
    EXPECT_LE(g.Chara[i].AnimeNumber, kSpriteBlueSmoke);
    EXPECT_EQ(g.Chara[i].Kind, kKindPlayer);
    EXPECT_EQ(g.Chara[i].WK3, 37);
  }
}

// Line effects draw nothing without real-time effects but make the same random
// draws, so replays do not depend on the option.
TEST_F(ShotEffectsTest, LineEffectsSkipDrawingButNotRandomDraws) {
  // The ai field only labels the case in failure messages.
  struct Case {
    int ai;
    SpawnParams p;
  };
  const Case cases[] = {
      {5,
       {.Kind = kKindEffect,
        .InUse = kTrue,
        .Life = 30,
        .Point = 1,
        .AI = kAiLightning,
        .x = 1600,
        .Y = 1200,
        .WS2 = 20,
        .WS3 = -10}},
      {8,
       {.Kind = kKindEffect,
        .InUse = kTrue,
        .Life = 30,
        .Point = 1,
        .AI = kAiFlashLines,
        .x = 1600,
        .Y = 1200,
        .WK1 = 1500,
        .WK2 = 1100}},
      {21,
       {.Kind = kKindEffect,
        .InUse = kTrue,
        .Life = 15,
        .Point = 1,
        .AI = kAiLightningTrail,
        .x = 1520,
        .Y = 150,
        .WK1 = 1540,
        .WK2 = 1600}},
  };
  for (const Case& c : cases) {
    float state[2];
    bool blank[2];
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 1; i <= kCharaLast; ++i) g.Chara[i] = CharaRecord{.Kind = kKindFree};
      g.Screen.Fill(0);
      // Both passes start from the same random state. The states after the passes can then match
      // only if both passes made the same number of random draws.
      g.RandomState = 0.3333f;
      g.NoRealtimeEffects = pass == 0 ? kFalse : kTrue;
      SpawnCharacter(g, 1, c.p);
      // UpdateAll runs 16 frames, so forks and any other spawned effects also take their draws.
      for (int f = 0; f < 16; ++f) UpdateAll();
      state[pass] = g.RandomState;
      blank[pass] = ScreenBlank();
    }
    EXPECT_EQ(state[0], state[1]) << c.ai;
    EXPECT_FALSE(blank[0]) << c.ai;
    EXPECT_TRUE(blank[1]) << c.ai;
  }
  g.NoRealtimeEffects = kFalse;
}

TEST_F(ShotEffectsTest, FlashLinesStopOffScreenAndFadeOverTwentyOneFrames) {
  SpawnCharacter(g, 1,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 100,
                  .Point = 1,
                  .AI = kAiFlashLines,
                  .x = 100,
                  .Y = 100,
                  .WK1 = -10,
                  .WK2 = 500});
  // The lines are spawned off screen, with WK1 at -10. They are expected to end after exactly 21
  // updates with Life still 100, WT1 empty and no flash-line slot left.
  int updates = 0;
  while (g.Chara[1].InUse && updates < 100) {
    Update(1);
    ++updates;
  }
  EXPECT_EQ(g.Chara[1].Life, 100);  // never wandered
  EXPECT_EQ(updates, 21);
  EXPECT_TRUE(g.Chara[1].WT1.empty());
  EXPECT_TRUE(WithAI(kAiFlashLines).empty());
}

TEST_F(ShotEffectsTest, KillLeavesScoreRatePopupAndItem) {
  const int e = SpawnEnemy(1000, 1000, 40, 30, 16, 16);
  // Life -1 makes this update run the kill.
  g.Chara[e].Life = -1;
  g.Chara[e].Rate = 0;
  g.Score = 0;
  g.RateDetailFlag = kFalse;  // the shrinking-font popup rather than the fixed label
  Update(e);
  // The expected score is (100 / 10 + 1) x 20 = 220, rounded with CLng.
  EXPECT_EQ(g.Score, CLng((100 / 10.0 + 1) * 20));  // Point = Life / 2, rate 100
  const auto items = WithAI(kAiItem);
  ASSERT_EQ(items.size(), 1u);
  const auto popups = WithAI(kAiShrinkingPopup);
  ASSERT_EQ(popups.size(), 1u);
  CharaRecord& pop = g.Chara[popups[0]];
  // The popup text reads "2000", and exactly one item is spawned alongside it.
  EXPECT_EQ(pop.WT1, "2000");
  EXPECT_EQ(g.Chara[e].AI, kAiSmoke);  // the enemy's slot smokes

  // The rate popup starts big and italic and shrinks by 3 a frame to 15.
  const double y0 = pop.Y;
  // The popup's first update selects an italic font of size 47 and moves it down by 3.
  Update(popups[0]);
  EXPECT_TRUE(g.FontItalic);
  EXPECT_EQ(g.FontSize, 47);
  EXPECT_EQ(pop.Y, y0 + 3);
  // After 21 updates in all, the font size is 17, which is 50 - 3 x 11.
  for (int k = 0; k < 20; ++k) Update(popups[0]);
  EXPECT_EQ(g.FontSize, 17);  // 50 - 3 x 11: the last size above 15
  // Within 100 more updates the popup must free its slot.
  for (int k = 0; k < 100; ++k) Update(popups[0]);
  EXPECT_FALSE(pop.InUse);
}

}  // namespace
}  // namespace zk
