// Line effects, the bomb, blast sparks, the aura, the companion, captured bullets,
// the test target and the test spawner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actors/heroine/aura.h"
#include "behaviour_fixture.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "gfx/prompt_box.h"

namespace zk {
namespace {

// Adds ClearTable to the shared behaviour fixture, so a single test can run a second scenario on
// an empty character table.
class SetTwoTest : public test::BehaviourTest {
 protected:
  // Resets slots 1 through kCharaLast to default records with Kind set to kKindFree. Slot 0 is
  // left as it was. The companion test uses this to drop the shots from its GENOCIDE half before
  // it counts the shots of the DESTROY half.
  void ClearTable() {
    for (int i = 1; i <= kCharaLast; ++i) g.Chara[i] = CharaRecord{.Kind = kKindFree};
  }
};

// The ring is spawned with WK3 10. The test expects ten updates in which nothing is drawn and
// Point climbs from 0 to 30. Drawing starts on the eleventh update.
TEST_F(SetTwoTest, RingWaitsThenThickensAsItGrows) {
  SpawnCharacter(g, 1,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 40,
                  .Point = 0,
                  .AnimeLoop = kTrue,
                  .AI = kAiExpandingRing,
                  .x = 1600,
                  .Y = 1200,
                  .WK3 = 10,
                  .WS1 = 20,
                  .WS2 = 255,
                  .WS3 = 10});
  g.NoRealtimeEffects = kTrue;  // rings are drawn regardless
  for (int k = 0; k < 10; ++k) Update(1);
  EXPECT_TRUE(ScreenBlank());
  // Point reads 30 only after all ten waiting updates have run, because nothing else touches it in
  // between.
  EXPECT_EQ(g.Chara[1].Point, 30);
  // The eleventh update is the first one expected to put pixels on the screen.
  Update(1);
  EXPECT_FALSE(ScreenBlank());
  EXPECT_EQ(g.Screen.at(160 + 10, 120), 0xFF0000u);  // red ring of radius 10 at (160, 120)
  EXPECT_EQ(g.DrawWidth, 1);
  int drawn = 1;
  // The loop counts every update from the first drawn one until the slot frees. Together with the
  // ten waits, this makes 51 updates for a ring with Life 40.
  while (g.Chara[1].InUse) {
    Update(1);
    ++drawn;
  }
  EXPECT_EQ(drawn, 41);
  // The ring ends with Life -1, and no item appears. Removing it therefore skips whatever a kill
  // would spawn.
  EXPECT_EQ(g.Chara[1].Life, -1);
  EXPECT_TRUE(WithAI(kAiItem).empty());  // gone without a kill sequence
}

// A flash with Life 30 is expected to run exactly 30 updates before its slot frees. Only 29 of
// those updates leave pixels, so the last update draws nothing.
TEST_F(SetTwoTest, ExplosionFlashIsDrawnOnAllButItsLastFrame) {
  SpawnCharacter(g, 1,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 30,
                  .Point = 1,
                  .AI = kAiExplosionFlash,
                  .x = 1600,
                  .Y = 1200,
                  .WK1 = 1,
                  .WK2 = 1,
                  .WS2 = 30});
  int drawn = 0, updates = 0;
  while (g.Chara[1].InUse) {
    // Clearing the screen before each update means ScreenBlank judges only the frame just drawn,
    // not pixels left over from earlier frames.
    g.Screen.Fill(0);
    Update(1);
    ++updates;
    drawn += ScreenBlank() ? 0 : 1;
  }
  EXPECT_EQ(updates, 30);
  EXPECT_EQ(drawn, 29);
  EXPECT_EQ(g.DrawWidth, 1);
  // Without real-time effects nothing shows.
  g.NoRealtimeEffects = kTrue;
  // A second flash is spawned into the same slot, this time with NoRealtimeEffects set. Unlike the
  // ring above, ten updates must leave the cleared screen blank.
  g.Screen.Fill(0);
  SpawnCharacter(g, 1,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 30,
                  .Point = 1,
                  .AI = kAiExplosionFlash,
                  .x = 1600,
                  .Y = 1200,
                  .WK1 = 1,
                  .WK2 = 1,
                  .WS2 = 30});
  for (int k = 0; k < 10; ++k) Update(1);
  EXPECT_TRUE(ScreenBlank());
}

// The label is spawned past the right edge (x 3190) and above the top (Y -50), with eight
// characters of text. One update must pull it in to x 271.5 and Y 0.5. It then lasts exactly its
// Life of 10 updates.
TEST_F(SetTwoTest, FloatingLabelStaysInsideTheRightEdge) {
  SpawnCharacter(g, 1,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 10,
                  .AI = kAiFloatingLabel,
                  .x = 3190,
                  .Y = -50,
                  .WT1 = "12345678"});
  Update(1);
  EXPECT_EQ(g.Chara[1].x, 272 - 0.5);
  EXPECT_EQ(g.Chara[1].Y, 0 + 0.5);
  int updates = 1;
  while (g.Chara[1].InUse) {
    Update(1);
    ++updates;
  }
  EXPECT_EQ(updates, 10);
}

// The bolt starts at x0 and is aimed at the point in WK1 and WK2, which lies near the heroine.
TEST_F(SetTwoTest, LightningTrailGrowsForksAndFades) {
  const double x0 = P().x + 80;
  SpawnCharacter(g, 1,
                 {.Kind = kKindShot,
                  .InUse = kTrue,
                  .Life = 15,
                  .Point = 1,
                  .AI = kAiLightningTrail,
                  .x = x0,
                  .Y = 150,
                  .WK1 = P().x + 40,
                  .WK2 = P().Y + 160});
  int frames = 0;
  int maxForks = 0;
  std::vector<int> forkLives;
  // UpdateAll runs every slot, so forks spawned into new slots also advance. The cap of 200 frames
  // keeps a bolt that never ends from hanging the test; the EXPECT_LT below then fails instead.
  while (!WithAI(kAiLightningTrail).empty() && frames < 200) {
    // A fork is any lightning-trail slot that is absent before this frame and present after it.
    // Its Life is read right after the frame that created it.
    const auto before = WithAI(kAiLightningTrail);
    UpdateAll();
    for (int i : WithAI(kAiLightningTrail))
      if (std::find(before.begin(), before.end(), i) == before.end())
        forkLives.push_back(static_cast<int>(g.Chara[i].Life));
    maxForks = std::max(maxForks, static_cast<int>(WithAI(kAiLightningTrail).size()));
    ++frames;
  }
  EXPECT_LT(frames, 200);  // every branch vanishes
  EXPECT_GT(maxForks, 1);
  // Forks start with half the remaining steps (rounded to even); the original bolt
  // always forks at its third-last step, giving a fork of 2.
  ASSERT_FALSE(forkLives.empty());
  // Every fork must begin with at most 6 steps left.
  for (int life : forkLives) EXPECT_LE(life, 6);
  // The trail holds 21 six-digit points.
  SpawnCharacter(g, 1,
                 {.Kind = kKindShot,
                  .InUse = kTrue,
                  .Life = 15,
                  .Point = 1,
                  .AI = kAiLightningTrail,
                  .x = x0,
                  .Y = 150,
                  .WK1 = P().x + 40,
                  .WK2 = P().Y + 160});
  // A fresh bolt is respawned into slot 1 and updated once.
  Update(1);
  // 126 characters is 21 points of six characters each. The substring starting at offset 6 is the
  // second point.
  EXPECT_EQ(g.Chara[1].WT1.size(), 126u);
  EXPECT_EQ(g.Chara[1].WT1.substr(6, 6), "148160");
}

// The bomb runs in slot 1400, with the heroine's power at 2000.
TEST_F(SetTwoTest, BombClearsBulletsAndFiresThirtyBeamPairs) {
  const int bullet = FindFreeSlot(g, 1, true, false);
  SpawnCharacter(g, bullet,
                 {.Kind = kKindBullet, .InUse = kTrue, .Life = 1, .AnimeNumber = kSpriteDirectedBullet, .AI = kAiIdle});
  SpawnCharacter(g, 1400, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AI = kAiBomb});
  P().Point = 2000;
  // The first update must remove the bullet, leaving it at Life -1. It must also set WK1 to 30 and
  // WS3 to 100, take 10 power, fill ActionHistory with forty '2' characters, spawn two rings and
  // play one sharp explosion.
  Update(1400);
  EXPECT_EQ(g.Chara[bullet].Life, -1);
  EXPECT_EQ(P().WK1, 30);
  EXPECT_EQ(P().WS3, 100);
  EXPECT_EQ(P().Point, 1990);
  EXPECT_EQ(g.ActionHistory, std::string(40, '2'));
  EXPECT_EQ(WithAI(kAiExpandingRing).size(), 2u);
  EXPECT_EQ(SoundCount(kSoundSharpExplosion, "4"), 1);
  int updates = 1;
  int beams = 0;
  // The cap of 400 keeps the loop finite. The bomb is expected to end after 211 updates in all,
  // counting the first one.
  while (g.Chara[1400].InUse && updates < 400) {
    const size_t before = WithAI(kAiBombBeam).size();
    Update(1400);
    ++updates;
    const auto now = WithAI(kAiBombBeam);
    // New beams are found by the growth of the beam list. The expected total of 60 beams goes with
    // the 30 napalm sounds checked below.
    if (now.size() > before) {
      beams += static_cast<int>(now.size() - before);
      // On the update where the bomb's WK1 reads 112, the newest beam must carry WS3 equal to 112
      // / 3, about 37.33.
      if (g.Chara[1400].WK1 == 112) { EXPECT_FLOAT_EQ(g.Chara[now.back()].WS3, 112.0f / 3); }
    }
  }
  EXPECT_EQ(updates, 211);
  EXPECT_EQ(beams, 60);
  // By the time the bomb ends, the heroine's power has drained from 1990 to 0.
  EXPECT_EQ(P().Point, 0);
  EXPECT_EQ(SoundCount(kSoundNapalmThrow, "0"), 30);
  EXPECT_EQ(g.Chara[1400].Life, -1);
  EXPECT_FALSE(g.Chara[1400].InUse);
}

// Two enemies with Life 200 sit at the same place. The second one is given no sprite.
TEST_F(SetTwoTest, BeamStrikesOnItsFortyNinthFrameAndIsDarkBetween) {
  const int e = SpawnEnemy(100, 100, 200);
  const int hidden = SpawnEnemy(100, 100, 200);
  g.Chara[hidden].AnimeNumber = kSpriteNone;  // no sprite: not struck
  SpawnCharacter(g, 1400, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AI = kAiBombBeam, .x = 160, .Y = 120});
  // With WS3 at 10, the strike on frame 49 must take 20 Life, from 200 down to 180.
  g.Chara[1400].WS3 = 10;
  std::vector<int> drawnFrames;
  for (int t = 1; t <= 200; ++t) {
    g.Screen.Fill(0);
    Update(1400);
    // A frame is recorded whenever its update leaves any pixel on the cleared screen.
    if (!ScreenBlank()) drawnFrames.push_back(t);
    // Frame 48 still leaves the enemy untouched, which pins the strike to exactly frame 49.
    if (t == 48) { EXPECT_EQ(g.Chara[e].Life, 200); }
    if (t == 49) {
      EXPECT_EQ(g.Chara[e].Life, 180);
      EXPECT_EQ(g.Chara[e].HitFlash, 1);
      EXPECT_EQ(SoundCount(kSoundMidExplosion, "4"), 1);
    }
  }
  // The enemy without a sprite keeps all 200 Life after all 200 frames.
  EXPECT_EQ(g.Chara[hidden].Life, 200);
  EXPECT_FALSE(g.Chara[1400].InUse);
  // Every drawn frame must lie in 1 to 10 or come after 50. Frames 11 to 50 stay dark.
  for (int t : drawnFrames) EXPECT_TRUE(t <= 10 || t > 50) << t;
  EXPECT_EQ(drawnFrames.front(), 1);  // aimed from the heroine
}

// The spark is spawned with WK3 15 and WT1 "20". The first 14 updates change neither the enemy nor
// x. The 15th update must take 100 Life from the enemy (500 to 400) and move x by 20.
TEST_F(SetTwoTest, MainBlastSparkStrikesOnceAfterItsDelay) {
  const int e = SpawnEnemy(3000, 100, 500);
  SpawnCharacter(g, 1400,
                 {.Kind = kKindPlayer,
                  .InUse = kTrue,
                  .Life = 1,
                  .AI = kAiBlastSpark,
                  .x = 1600,
                  .Y = 1200,
                  .WK1 = 10,
                  .WK2 = 10,
                  .WK3 = 15,
                  .WS1 = 1,
                  .WS2 = 10,
                  .WS3 = 7,
                  .WT1 = "20"});
  for (int k = 0; k < 14; ++k) Update(1400);
  EXPECT_EQ(g.Chara[e].Life, 500);
  EXPECT_EQ(g.Chara[1400].x, 1600);  // waiting
  Update(1400);
  EXPECT_EQ(g.Chara[e].Life, 400);
  EXPECT_EQ(g.Chara[1400].x, 1620);  // slow sparks speed up
  // After 13 more updates (28 in all) there is still only one strike and exactly one smoke, the
  // heroine's WK1 reads 20, and one mid explosion has played.
  for (int k = 0; k < 13; ++k) Update(1400);
  EXPECT_EQ(g.Chara[e].Life, 400);         // one strike only
  EXPECT_EQ(WithAI(kAiSmoke).size(), 1u);  // smoke on its 28th frame
  EXPECT_EQ(P().WK1, 20);
  EXPECT_EQ(SoundCount(kSoundMidExplosion, "1"), 1);
  // Zero smoke interval: no smoke, no failure.
  SpawnCharacter(g, 1401, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AI = kAiBlastSpark, .x = 1600, .Y = 1200});
  EXPECT_NO_THROW(for (int k = 0; k < 5; ++k) Update(1401));
}

TEST_F(SetTwoTest, AuraRedChargeHurtsWhatOverlapsItsInnerBox) {
  g.Sprite.SetSprite(85, 2, 8, 64, 64, 320, 288);
  SpawnCharacter(g, 1501,
                 {.Kind = kKindPlayer,
                  .InUse = kTrue,
                  .Life = 1,
                  .AnimeNumber = kSpriteAura,
                  .AnimeLoop = kTrue,
                  .AI = kAiPlayerAura});
  // The first update centres the aura on the heroine, at x 1200 and Y 1280.
  Update(1501);
  CharaRecord& aura = g.Chara[1501];
  ASSERT_EQ(aura.x, 1200);  // centred on the heroine
  ASSERT_EQ(aura.Y, 1280);
  const int inside = SpawnEnemy(1300, 1400, 100);
  // This enemy lies within the aura's bounds but outside its inner box, so its Life must stay at
  // 100 in every case.
  const int rim = SpawnEnemy(890, 1300, 100);  // overlaps the aura, not its inner box
  struct Case {
    int32_t secondary;
    double life;
  };
  // Each case sets the secondary choice and asks for a red charge through WT1. Secondary 2 takes
  // 0.5 from the inner enemy (100 to 99.5). Secondary 1 then takes 2 more (99.5 to 97.5). Every
  // update must consume the request, leave Width at 640 and keep x at 1200.
  for (const Case c : {Case{2, 99.5}, Case{1, 97.5}}) {
    g.SorceryChoice[1] = c.secondary;
    aura.WT1 = "RED";
    Update(1501);
    EXPECT_EQ(aura.AnimeNumber, kSpriteChargeAura);
    EXPECT_EQ(g.Chara[inside].Life, c.life);
    EXPECT_EQ(g.Chara[rim].Life, 100);
    EXPECT_EQ(aura.Width, 640);
    EXPECT_EQ(aura.x, 1200);
    EXPECT_TRUE(aura.WT1.empty());
  }
  // With WT1 empty, the update does no damage. Life stays at 97.5, and HitFlash reads 2 after the
  // two charged updates.
  Update(1501);  // no request: no damage
  EXPECT_EQ(g.Chara[inside].Life, 97.5);
  EXPECT_EQ(g.Chara[inside].HitFlash, 2);
}

// Power 1997 triggers nothing. Reaching 1998 spawns one flash, plays one full-power sound and
// hides the aura for that frame.
TEST_F(SetTwoTest, AuraMarksFullPowerOnce) {
  SpawnCharacter(g, 1501,
                 {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AnimeNumber = kSpriteAura, .AI = kAiPlayerAura});
  P().Point = 1997;
  Update(1501);
  EXPECT_TRUE(WithAI(kAiExplosionFlash).empty());
  P().Point = 1998;
  Update(1501);
  EXPECT_EQ(WithAI(kAiExplosionFlash).size(), 1u);
  EXPECT_EQ(SoundCount(kSoundPowerFull, "6"), 1);
  EXPECT_EQ(g.Chara[1501].AnimeNumber, kSpriteNone);  // shown from the next frame
  // Two more updates at 1998 must not repeat the flash or the sound, and the aura sprite comes
  // back.
  Update(1501);
  Update(1501);
  EXPECT_EQ(WithAI(kAiExplosionFlash).size(), 1u);
  EXPECT_EQ(SoundCount(kSoundPowerFull, "6"), 1);
  EXPECT_EQ(g.Chara[1501].AnimeNumber, kSpriteAura);
  // Setting the heroine's WT1 to "ON" switches the aura to the sorcery sprite on the next update.
  P().WT1 = "ON";
  Update(1501);
  EXPECT_EQ(g.Chara[1501].AnimeNumber, kSpriteSorceryAura);
  // The message line lasts one frame.
  g.Chara[1501].WT2 = "HELLO";
  Update(1501);
  EXPECT_TRUE(g.Chara[1501].WT2.empty());
}

// Lines are separated by '/'. When there are five or more lines, the first four are kept and a
// single MORE... line replaces the rest. Exactly four lines come back unchanged, and an empty
// string stays empty.
TEST(AuraMessage, KeepsFourLinesAndSaysThereIsMore) {
  EXPECT_EQ(LimitMessageLines("A/B/C/D/E/F/G"), "A/B/C/D/MORE...");
  EXPECT_EQ(LimitMessageLines("A/B/C/D/E"), "A/B/C/D/MORE...");
  EXPECT_EQ(LimitMessageLines("A/B/C/D"), "A/B/C/D");
  EXPECT_EQ(LimitMessageLines(""), "");
}

TEST_F(SetTwoTest, CompanionRisesFollowsAndFires) {
  g.Sprite.SetSprite(75, 1, 1, 32, 32, 0, 0);
  g.Sprite.SetSprite(74, 1, 1, 8, 8, 0, 0);
  SpawnCharacter(g, 1502, {.Kind = kKindPlayer, .InUse = kTrue, .AnimeLoop = kTrue, .AI = kAiCompanion});
  // Primary 1 is the GENOCIDE pattern. The first update places the companion 160 left of 1600, at
  // Y 2400.
  g.SorceryChoice = {1, 1, 0};
  Update(1502);
  CharaRecord& c = g.Chara[1502];
  EXPECT_EQ(c.AnimeNumber, kSpriteCompanion);
  EXPECT_EQ(c.x, 1600 - 160);
  EXPECT_EQ(c.Y, 2400);
  // Nobody shooting: it follows without firing.
  for (int k = 0; k < 120; ++k) Update(1502);
  EXPECT_TRUE(WithAI(kAiMagicShot).empty());
  EXPECT_LT(c.Y, P().Y + P().Height + 400);
  EXPECT_GT(c.Y, P().Y - 400);
  // GENOCIDE: a row of four straight shots every 10 frames.
  g.ActionHistory = "0001" + std::string(36, '0');
  c.WS3 = 0;
  std::vector<int> frames;
  for (int f = 1; f <= 30; ++f) {
    const size_t before = WithAI(kAiMagicShot).size();
    Update(1502);
    if (WithAI(kAiMagicShot).size() > before) {
      frames.push_back(f);
      // Each volley adds exactly four shots.
      EXPECT_EQ(WithAI(kAiMagicShot).size() - before, 4u);
    }
  }
  EXPECT_EQ(frames, (std::vector<int>{10, 20, 30}));
  for (int i : WithAI(kAiMagicShot)) {
    // Every GENOCIDE shot has WK1 100, WL1 0, the companion shot sprite and WK3 1.
    EXPECT_EQ(g.Chara[i].WK1, 100);
    EXPECT_EQ(g.Chara[i].WL1, 0);
    EXPECT_EQ(g.Chara[i].AnimeNumber, kSpriteCompanionShot);
    EXPECT_EQ(g.Chara[i].WK3, 1);
  }
  // DESTROY: a fan of four homing shots every 30 frames, never at 10 or 20.
  ClearTable();
  SpawnCharacter(g, 1502, {.Kind = kKindPlayer, .InUse = kTrue, .AnimeLoop = kTrue, .AI = kAiCompanion});
  Update(1502);
  // The choice is set only after the companion's first update. Volleys must then come on frames 30
  // and 60 only.
  g.SorceryChoice = {2, 1, 0};
  frames.clear();
  for (int f = 1; f <= 60; ++f) {
    const size_t before = WithAI(kAiMagicShot).size();
    Update(1502);
    if (WithAI(kAiMagicShot).size() > before) frames.push_back(f);
  }
  EXPECT_EQ(frames, (std::vector<int>{30, 60}));
  // Each entry pairs a shot's WK2 with its WS1, in slot order. The first and fourth shots of the
  // first fan mirror each other's WK2 (-20 and 20) and share WS1 30. Every DESTROY shot has WL1 1.
  std::vector<std::pair<double, float>> speeds;
  for (int i : WithAI(kAiMagicShot)) {
    EXPECT_EQ(g.Chara[i].WL1, 1);
    speeds.push_back({g.Chara[i].WK2, g.Chara[i].WS1});
  }
  ASSERT_EQ(speeds.size(), 8u);
  EXPECT_EQ(speeds[0], (std::pair<double, float>{-20, 30}));
  EXPECT_EQ(speeds[3], (std::pair<double, float>{20, 30}));
}

TEST_F(SetTwoTest, CapturedBulletIsHeldThenThrownAway) {
  g.Sprite.SetSprite(42, 2, 5, 16, 16, 352, 208);
  SpawnCharacter(g, 300,
                 {.Kind = kKindBullet,
                  .InUse = kTrue,
                  .Life = 1,
                  .AnimeNumber = kSpriteCapturedBullet,
                  .AI = kAiCapturedBullet,
                  .x = 1440,
                  .Y = 520});
  // The bullet starts with its centre 1000 above the heroine's.
  CharaRecord& b = g.Chara[300];
  // A leading '2' in ActionHistory keeps the bullet held. The first update makes it a player-side
  // character with no PlayerHantei and moves Y by 0.05 of 1000, to 570.
  g.ActionHistory = "2" + std::string(39, '0');
  Update(300);
  EXPECT_EQ(b.Kind, kKindPlayer);
  EXPECT_EQ(b.PlayerHantei, 0);
  EXPECT_EQ(b.Y, 520 + (1600 - 600) * 0.05);
  EXPECT_EQ(b.WK1, 0);
  // With the request gone, WK1 turns to 1, and the bullet is thrown on the next update.
  g.ActionHistory = std::string(40, '0');
  Update(300);
  EXPECT_EQ(b.WK1, 1);  // released on the next update
  b.x = 1440;
  b.Y = 520;  // its centre 1000 above the heroine's
  b.WL1 = 2;  // left over from its life as a bullet
  // The throw turns the bullet into a magic shot with WK1 1000, WK2 0 and WK3 3. It also clears
  // the WL1 of 2 that was set before the update, and keeps the captured sprite.
  Update(300);
  EXPECT_EQ(b.AI, kAiMagicShot);
  EXPECT_EQ(b.WL1, 0);
  EXPECT_EQ(b.WK1, 1000);
  EXPECT_EQ(b.WK2, 0);
  EXPECT_EQ(b.WK3, 3);
  EXPECT_EQ(b.AnimeNumber, kSpriteCapturedBullet);
  // Released on the heroine's centre: pushed until its speeds add up to 20.
  SpawnCharacter(g, 301,
                 {.Kind = kKindBullet,
                  .InUse = kTrue,
                  .Life = 1,
                  .AnimeNumber = kSpriteCapturedBullet,
                  .AI = kAiCapturedBullet,
                  .x = 1520 - 80,
                  .Y = 1600 - 80});
  // Setting WK1 to 1 and Kind to kKindPlayer makes the single update throw the bullet straight
  // away.
  g.Chara[301].WK1 = 1;
  g.Chara[301].Kind = kKindPlayer;
  Update(301);
  // The bullet sits on the heroine's centre, so there is no offset to aim from. The two speeds
  // must still add up to at least 20 in size.
  EXPECT_GE(std::fabs(g.Chara[301].WK1 + g.Chara[301].WK2), 20);
}

TEST_F(SetTwoTest, TestTargetLastsTwoUpdates) {
  SpawnCharacter(g, 1000, {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiTestTarget});
  // After one update the target is alive with Life 4095, can be hit by shots but not by the
  // heroine, stands at x 1300 and uses the portraits sprite.
  Update(1000);
  const CharaRecord& t = g.Chara[1000];
  EXPECT_TRUE(t.InUse);
  EXPECT_EQ(t.Life, 4095);
  EXPECT_NE(t.ShotHantei, 0);
  EXPECT_EQ(t.PlayerHantei, 0);
  EXPECT_EQ(t.x, 1300);
  EXPECT_EQ(t.AnimeNumber, kSpritePortraits);
  // The second update frees the target.
  Update(1000);
  EXPECT_FALSE(t.InUse);
}

TEST_F(SetTwoTest, TestSpawnerAsksUntilItGetsANumber) {
  // The prompt gives these three answers in turn. The first two are not numbers, so the first two
  // updates create nothing.
  FixedPrompt prompt({"", "abc", "59"});
  g.platform.prompt = &prompt;
  SpawnCharacter(g, 5, {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiTestSpawner, .x = -5000, .Y = -5000});
  Update(5);
  Update(5);
  EXPECT_FALSE(g.Chara[1000].InUse);
  // The third answer is a number. The update after it puts a player-kind test target into slot
  // 1000, and the prompt has been asked three times in all.
  Update(5);
  EXPECT_EQ(prompt.asked, (std::vector<std::string>{"AI number", "AI number", "AI number"}));
  ASSERT_TRUE(g.Chara[1000].InUse);
  EXPECT_EQ(g.Chara[1000].AI, kAiTestTarget);
  EXPECT_EQ(g.Chara[1000].Kind, kKindPlayer);
  // Slot 1000 busy: nothing more, and no more questions.
  g.Chara[1000].AI = kAiIdle;
  Update(5);
  EXPECT_EQ(g.Chara[1000].AI, kAiIdle);
  EXPECT_EQ(prompt.asked.size(), 3u);
  // Freed: the same behaviour is created again.
  g.Chara[1000].InUse = kFalse;
  Update(5);
  EXPECT_EQ(g.Chara[1000].AI, kAiTestTarget);
  // Without a prompt the answer is empty: nothing is run.
  g.platform.prompt = nullptr;
  SpawnCharacter(g, 6, {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiTestSpawner});
  g.Chara[1000].InUse = kFalse;
  Update(6);
  EXPECT_EQ(g.Chara[6].NextAI, 0);
  EXPECT_FALSE(g.Chara[1000].InUse);
}

TEST_F(SetTwoTest, DoNothingNumbersLeaveTheCharacterAlone) {
  // Each of these AI numbers must leave the character in use, with x and WK1 unchanged, after
  // three updates.
  for (int ai : {26, 27, 35, 77}) {
    SpawnCharacter(g, 7, {.Kind = kKindEffect, .InUse = kTrue, .Life = 5, .AI = ai, .x = 10, .Y = 20, .WK1 = 3});
    for (int k = 0; k < 3; ++k) Update(7);
    EXPECT_TRUE(g.Chara[7].InUse) << ai;
    EXPECT_EQ(g.Chara[7].x, 10);
    EXPECT_EQ(g.Chara[7].WK1, 3);
  }
}

TEST_F(SetTwoTest, PromptBoxFramesTheQuestionAndKeepsThePen) {
  g.DrawMode = PenMode::Or;
  g.DrawWidth = 3;
  // The prompt box is drawn over a grey screen with the pen in Or mode at width 3.
  g.Screen.Fill(0x808080);
  DrawPromptBox(g, "AI number", "12");
  EXPECT_EQ(g.Screen.at(60, 90), 0xFFFFFFu);  // frame corner
  EXPECT_EQ(g.Screen.at(100, 115), 0u);       // the panel is cleared, not ORed
  EXPECT_EQ(g.Screen.at(10, 10), 0x808080u);  // outside untouched
  // The pen's mode and width must be restored after the box is drawn.
  EXPECT_EQ(g.DrawMode, PenMode::Or);
  EXPECT_EQ(g.DrawWidth, 3);
}

}  // namespace
}  // namespace zk
