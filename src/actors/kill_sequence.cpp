/*
 * Turns a dying character into its aftermath: unless it is a bullet it drops an item, then its
 * Rate becomes a kill rate that sets a score popup and, for enemies, the score gain. With
 * ShotHantei set it also gets a kill sound chosen by size, and big targets also get an explosion
 * flash and screen shake, followed by flash lines and a particle burst. Slot d is overwritten last
 * with a smoke emitter, and the random draws follow this step order.
 */
#include "actors/kill_sequence.h"

#include "audio/sound.h"
#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/heroine_fields.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"

namespace zk {

void KillSequence(Game& g, int d) {
  // When the table is full, a spawn below may take over the dying character's own
  // slot (it can be a decorative character), so everything is read from a copy.
  const CharaRecord c = g.Chara[d];
  int32_t rate = c.Rate;
  const double cx = c.x + c.Width / 2.0;
  const double cy = c.Y + c.Height / 2.0;
  // Width plus height, summed in double, is the size that every later threshold uses.
  const double S = static_cast<double>(c.Width) + c.Height;

  // 1. Item drop.
  if (c.Kind != kKindBullet) {
    int slot = FindFreeSlot(g, 1, false, false);
    float r = NextRandom(g);
    // The item's speed starts at r * 10 - 30 (r = 0.5 gives -25) and changes by 0.5 per frame up
    // to 18; the item inherits WT2 so a boss tag reaches the pickup count check.
    SpawnCharacter(g, slot,
                   {.Kind = kKindPlayer,
                    .InUse = kTrue,
                    .Life = 1,
                    .Point = 0,
                    .AnimeNumber = kSpriteItem,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = 0,
                    .AI = kAiItem,
                    .NextAI = 0,
                    .x = cx - g.Sprite[kSpriteItemTwin].SizeW / 2.0,
                    .Y = cy,
                    .WK1 = 0,
                    .WK2 = r * 10.0 - 30.0,
                    .WK3 = 0,
                    .WS1 = 0.5f,
                    .WS2 = 18.0f,
                    .WS3 = 0,
                    .WT2 = c.WT2});
  }

  // 2. Kill rate.
  if (rate > 30) {
    // Example: RateBase 80 and Rate 60 give 50; results clamp to at most 100, and anything below 2
    // becomes 1, which skips the popup.
    rate = IntL(c.RateBase - rate / 2.0);
    if (rate > 100) rate = 100;
    if (rate < 2) rate = 1;
  } else {
    rate = 100;
  }

  // 3. Rate popup.
  if (rate > 1) {
    int slot = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, slot,
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 100,
                    .Point = 1,
                    .AnimeNumber = kSpriteNone,
                    .AnimeLoop = 0,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = 0,
                    .AI = kAiShrinkingPopup,
                    .x = cx,
                    .Y = cy});
    CharaRecord& p = g.Chara[slot];
    if (rate < 100) {
      // Rate 50 shrinks from size 20 by 2 per frame down to Int(50 / 16) + 7 = 10; a full 100 goes
      // from 50 to 15 by 3 per frame and is italic.
      p.WK1 = Int(rate / 16.0) + 7;
      p.WK2 = 20;
      p.WK3 = -2;
      p.WS2 = 0;
    } else {
      p.WK1 = 15;
      p.WK2 = 50;
      p.WK3 = -3;
      p.WS2 = 1.0f;
    }
    // Point 30 at rate 50 shows 1500 and, for an enemy, adds (5 + 1) * 30 = 180 to the score.
    p.WT1 = FormatNumber(Int(static_cast<double>(c.Point) * rate));
    p.WS1 = 0;
    if (g.RateDetailFlag) p.AI = kAiFloatingLabel;
  }

  // 4. Score.
  if (c.Kind == kKindEnemy) g.Score = CLng((rate / 10.0 + 1.0) * c.Point + g.Score);

  // 5. Hit sound and big-target effects.
  if (c.ShotHantei) {
    // Below 321 plays the small sound, up to 640 one of three picked by a random draw, and from
    // 641 the big explosion; a 200 by 150 target (S = 350) gets a medium one.
    if (S < 641) {
      if (S < 321) {
        PlaySoundEffect(g, kSoundSmallKill, "1");
      } else {
        float r = NextRandom(g);
        int k = static_cast<int>(Int(r * 3.0));
        PlaySoundEffect(g, k == 0 ? kSoundMediumKillA : (k == 1 ? kSoundMediumKillB : kSoundMidExplosion), "1");
      }
    } else {
      PlaySoundEffect(g, kSoundBigExplosion, "3");
      float r1 = NextRandom(g);
      float r2 = NextRandom(g);
      int slot = FindFreeSlot(g, 1, false, false);
      // The flash lasts S / 20 frames, which is 40 for S = 800.
      SpawnCharacter(g, slot,
                     {.Kind = kKindEffect,
                      .InUse = kTrue,
                      .Life = CLng(S / 20.0),
                      .Point = 1,
                      .AnimeNumber = kSpriteNone,
                      .AnimeLoop = 0,
                      .AnimePattern = 1,
                      .AnimeCount = 1,
                      .AI = kAiExplosionFlash,
                      .x = cx,
                      .Y = cy,
                      .WK1 = 10.0,
                      .WK2 = 0.5,
                      .WK3 = (r1 - 0.5) / 10.0,
                      .WS1 = static_cast<float>((r2 - 0.5) / 10.0),
                      .WS2 = 50.0f,
                      .WS3 = 0});
      ScreenShake(Heroine(g)) = 20.0;
    }
    int slot = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, slot,
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = CLng(S / 32.0),
                    .Point = 1,
                    .AnimeNumber = kSpriteNone,
                    .AnimeLoop = kTrue,
                    .AI = kAiFlashLines,
                    .x = cx,
                    .Y = cy});
    {
      // x and Y hold the centre while WK1 and WK2 get the character's corner; the lines live S /
      // 32 frames.
      CharaRecord& f = g.Chara[slot];
      f.WK1 = c.x;
      f.WK2 = c.Y;
      f.WS2 = 0;
      f.WS3 = 0;
    }
    slot = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, slot,
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 1,
                    .Point = 1,
                    .AnimeNumber = kSpriteNone,
                    .AI = kAiParticleBurst,
                    .x = cx,
                    .Y = cy});
    {
      CharaRecord& b = g.Chara[slot];
      const double span = c.Width / 10.0 + c.Height / 10.0;
      // A 200 by 150 target gives a span of 35 and a WK1 of about 3.59.
      b.WK1 = (span * 0.0029296875) * span;
      b.WK2 = 150;
      b.WK3 = 36;
      b.WS1 = 6.0f;
      b.WS2 = 0.5f;
      b.WS3 = 0.9f;
      b.WT2 = "1";
    }
  }

  // 6. The character becomes a smoke emitter in its own slot.
  double wk1 = Int(S / 320.0) * 6.0 - 5.0;
  // S = 800 gives Int(2.5) * 6 - 5 = 7, while any S under 320 gives -5, lifted here to 1; wk2 is S
  // / 60, so 10 for S = 600.
  if (!(wk1 > 0)) wk1 = 1;
  double wk2 = S * 5.0 / 300.0;
  // Whatever an earlier spawn put in slot d is replaced, and nothing after this reads it.
  SpawnCharacter(g, d,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 30,
                  .Point = 1,
                  .AnimeNumber = kSpriteNone,
                  .AnimeLoop = 0,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .ShotHantei = 0,
                  .AI = kAiSmoke,
                  .NextAI = 0,
                  .x = cx,
                  .Y = cy,
                  .WK1 = wk1,
                  .WK2 = wk2});
}

}  // namespace zk
