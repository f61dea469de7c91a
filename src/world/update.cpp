/*
 * Advances one character per call: UpdateCharacter first resolves a negative or NaN Life, then
 * ages Rate, then hands the slot to the behaviour chosen by AI. A dying character switches to its
 * NextAI, is frozen as a dead boss, becomes a harmless cancelled bullet for one more update, or
 * runs KillSequence. KillSequence reads only a copy of the record. It spawns the item, rate popup
 * and hit effects into free slots and adds score for enemies, and its last step turns the
 * character's own slot into a smoke emitter.
 */
#include "world/update.h"

#include "base/numbers.h"
#include "behaviours/behaviours.h"
#include "behaviours/first_set.h"
#include "player/player.h"
#include "sound/sound.h"
#include "state/game.h"
#include "world/advanced.h"
#include "world/behaviour_ids.h"
#include "world/chara.h"

namespace zk {

void KillSequence(Game& g, int d) {
  // When the table is full, a spawn below may take over the dying character's own
  // slot (it can be a decorative character), so everything is read from a copy.
  const CharaRecord c = g.Chara[d];
  int32_t rate = c.Rate;
  const double cx = c.x + c.Width / 2.0;
  const double cy = c.Y + c.Height / 2.0;
  // S, width plus height, is the size measure behind the sound choice, effect lifetimes and smoke;
  // a 32x32 character gives 64.
  const double S = static_cast<double>(c.Width) + c.Height;

  // 1. Item drop.
  if (c.Kind != kKindBullet) {
    int slot = FindFreeSlot(g, 1, false, false);
    float r = NextRandom(g);
    // Every non-bullet drops an item (AI 61), centred using sprite 57's width; WK2 is r*10-30, for
    // example -25 for r 0.5.
    SpawnCharacter(g, slot, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .Point = 0, .AnimeNumber = 56,
                             .AnimeLoop = kTrue, .AnimePattern = 1, .AnimeCount = 1, .ShotHantei = 0, .AI = 61,
                             .NextAI = 0, .x = cx - g.Sprite[57].SizeW / 2.0, .Y = cy, .WK1 = 0,
                             .WK2 = r * 10.0 - 30.0, .WK3 = 0, .WS1 = 0.5f, .WS2 = 18.0f, .WS3 = 0,
                             .WT2 = c.WT2});
  }

  // 2. Kill rate.
  if (rate > 30) {
    // An aged Rate lowers the multiplier: with RateBase 100, Rate 60 gives 70 and Rate 200 gives
    // 0, which is clamped to 1; a Rate of 30 or less keeps the full 100.
    rate = IntL(c.RateBase - rate / 2.0);
    if (rate > 100) rate = 100;
    if (rate < 2) rate = 1;
  } else {
    rate = 100;
  }

  // 3. Rate popup.
  if (rate > 1) {
    // A clamped rate of 1 shows no popup. The popup text is Point times rate, so Point 10 at rate
    // 70 shows 700, while an enemy's score only gains (7+1)*10 = 80.
    int slot = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, slot, {.Kind = kKindEffect, .InUse = kTrue, .Life = 100, .Point = 1, .AnimeNumber = 0,
                             .AnimeLoop = 0, .AnimePattern = 1, .AnimeCount = 1, .ShotHantei = 0, .AI = 11,
                             .x = cx, .Y = cy});
    CharaRecord& p = g.Chara[slot];
    if (rate < 100) {
      // WK1 grows with the rate: 70 gives Int(4.375)+7 = 11; a full 100 uses the fixed values in
      // the else branch.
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
    p.WT1 = FormatNumber(Int(static_cast<double>(c.Point) * rate));
    p.WS1 = 0;
    if (g.RateDetailFlag) p.AI = 36;
  }

  // 4. Score.
  if (c.Kind == kKindEnemy) g.Score = CLng((rate / 10.0 + 1.0) * c.Point + g.Score);

  // 5. Hit sound and big-target effects.
  if (c.ShotHantei) {
    if (S < 641) {
      if (S < 321) {
        PlaySoundEffect(g, "01", "1");
      } else {
        float r = NextRandom(g);
        int k = static_cast<int>(Int(r * 3.0));
        // Any k other than 0 or 1 picks sound 22.
        PlaySoundEffect(g, k == 0 ? "10" : (k == 1 ? "17" : "22"), "1");
      }
    } else {
      // Large targets (S of 641 and up) add a longer effect with Life S/20 and set slot 0's WK1 to
      // 20.
      PlaySoundEffect(g, "08", "3");
      float r1 = NextRandom(g);
      float r2 = NextRandom(g);
      int slot = FindFreeSlot(g, 1, false, false);
      SpawnCharacter(g, slot, {.Kind = kKindEffect, .InUse = kTrue, .Life = CLng(S / 20.0), .Point = 1,
                               .AnimeNumber = 0, .AnimeLoop = 0, .AnimePattern = 1, .AnimeCount = 1, .AI = 24,
                               .x = cx, .Y = cy, .WK1 = 10.0, .WK2 = 0.5, .WK3 = (r1 - 0.5) / 10.0,
                               .WS1 = static_cast<float>((r2 - 0.5) / 10.0), .WS2 = 50.0f, .WS3 = 0});
      g.Chara[0].WK1 = 20.0;
    }
    int slot = FindFreeSlot(g, 1, false, false);
    // Life is S/32; WK1 and WK2 hold the dead character's top-left corner, not its centre.
    SpawnCharacter(g, slot, {.Kind = kKindEffect, .InUse = kTrue, .Life = CLng(S / 32.0), .Point = 1,
                             .AnimeNumber = 0, .AnimeLoop = kTrue, .AI = 8, .x = cx, .Y = cy});
    {
      CharaRecord& f = g.Chara[slot];
      f.WK1 = c.x;
      f.WK2 = c.Y;
      f.WS2 = 0;
      f.WS3 = 0;
    }
    slot = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, slot, {.Kind = kKindEffect, .InUse = kTrue, .Life = 1, .Point = 1, .AnimeNumber = 0,
                             .AI = 3, .x = cx, .Y = cy});
    {
      CharaRecord& b = g.Chara[slot];
      const double span = c.Width / 10.0 + c.Height / 10.0;
      // WK1 is span squared times 3/1024: a 32x32 character gives a span of 6.4 and a WK1 of 0.12.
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
  // Below S 320 the formula gives -5, so small characters get 1; S 640 gives 7. WK2 is S/60.
  if (!(wk1 > 0)) wk1 = 1;
  double wk2 = S * 5.0 / 300.0;
  // Slot d is reused only here, at the end; every earlier step read the copy c.
  SpawnCharacter(g, d, {.Kind = kKindEffect, .InUse = kTrue, .Life = 30, .Point = 1, .AnimeNumber = 0,
                        .AnimeLoop = 0, .AnimePattern = 1, .AnimeCount = 1, .ShotHantei = 0, .AI = 7,
                        .NextAI = 0, .x = cx, .Y = cy, .WK1 = wk1, .WK2 = wk2});
}

void UpdateCharacter(Game& g, int index) {
  CharaRecord& c = g.Chara[index];

  // 1. Life check.
  if (!(c.Life >= 0)) {
    // A pending NextAI takes over and is dispatched below in this same call, with WK1 reset.
    if (c.NextAI != 0) {
      c.AI = c.NextAI;
      c.NextAI = 0;
      c.WK1 = 0;
    } else if (!c.PlayerHantei) {
      // A boss is not killed here: it stays at Life 0 with ShotHantei off and WT2 set to DEAD.
      if (c.WT2 != "BOSS") {
        KillSequence(g, index);
        return;
      }
      c.WT2 = "DEAD";
      c.Life = 0;
      c.ShotHantei = kFalse;
      return;
    } else {
      // A live bullet being cancelled: harmless now, smoke on the next update.
      c.PlayerHantei = kFalse;
      // Unless the behaviour changes these fields, the next update runs KillSequence with Point 0,
      // which scores nothing. For example, RateBase 50 gives Rate 102 after this update's ageing,
      // and the kill rate IntL(50-51) is clamped to 1, so no popup appears either.
      c.Life = -1;
      c.Point = 0;
      c.Rate = 2 * c.RateBase;
    }
  }

  // 2. Rate ageing (the player's Rate counts collected items and never ages).
  if (c.Rate < 10000 && index > 0) c.Rate += 2;

  // 3. Dispatch.
  switch (c.AI) {
    case kAiRemove: c.InUse = kFalse; break;
    case kAiPlayer: UpdatePlayer(g, index); break;
    case kAiMagicShot: BehaviourMagicShot(g, index); break;
    case kAiCarrier: BehaviourCarrier(g, index); break;
    case kAiParticleBurst: BehaviourParticleBurst(g, index); break;
    case kAiParticle: BehaviourParticle(g, index); break;
    case kAiLightning: BehaviourLightning(g, index); break;
    case kAiDamageCloud: BehaviourDamageCloud(g, index); break;
    case kAiSmoke: BehaviourSmoke(g, index); break;
    case kAiFlashLines: BehaviourFlashLines(g, index); break;
    case kAiProjectile: BehaviourProjectile(g, index); break;
    case kAiBossDuel: BehaviourBossDuel(g, index); break;
    case kAiShrinkingPopup: BehaviourShrinkingPopup(g, index); break;
    case kAiDiverSideways: BehaviourDiverSideways(g, index); break;
    case kAiAimedTurret: BehaviourAimedTurret(g, index); break;
    case kAiGameOver: BehaviourGameOver(g, index); break;
    case kAiScenerySpawner: BehaviourScenerySpawner(g, index); break;
    case kAiDiverUpward: BehaviourDiverUpward(g, index); break;
    case kAiFiveWayTurret: BehaviourFiveWayTurret(g, index); break;
    case kAiEightWayTurret: BehaviourEightWayTurret(g, index); break;
    case kAiLaser: BehaviourLaser(g, index); break;
    case kAiItem: BehaviourItem(g, index); break;
    case kAiFairyWave: BehaviourFairyWave(g, index); break;
    case kAiItemPopup: BehaviourItemPopup(g, index); break;
    case kAiFairy: BehaviourFairy(g, index); break;
    // Any AI not listed above goes to the second behaviour set.
    default: RunBehaviourSetTwo(g, index); break;
  }
}

}  // namespace zk
