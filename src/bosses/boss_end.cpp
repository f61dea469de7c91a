/*
 * Builds the shared end of a boss fight from data. SpawnBossBurst turns one BossBurst entry into a
 * particle-burst character at the boss's position. AttackWonBursts and DefeatExplosions play the
 * burst tables. DefeatExplosions runs one step per frame on a clock and a count owned by the
 * caller, and it calls the boss's reward at its end. BossFreeSlot chooses every slot, so a boss
 * that cannot be hit keeps its own slot under kNotOwn.
 */
#include "bosses/boss_end.h"

#include <string>

#include "audio/sound.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"

namespace zk {

// A and B when an attack is won; C with each of the first explosions; D, E and F
// with each of the quick ones; G and B in the last blast.
const BossBursts kBossBursts = {
    .attackWon = {{50, 40, 26, BossBurst::Spread::kWide, 1.0f, "1", "1"},
                  {250, 150, 50, BossBurst::Spread::kFixed, 0.98f, "2", "1"}},
    .first = {10, 40, 26, BossBurst::Spread::kWide, 1.0f, "1", "1"},
    .second = {{5, 10, 26, BossBurst::Spread::kWide, 1.0f, "1", "1"},
               {2, 150, 26, BossBurst::Spread::kWide, 0.98f, "2", "1"},
               {5, 150, 50, BossBurst::Spread::kFixed, 0.98f, "2", "1"}},
    .last = {{50, 40, 52, BossBurst::Spread::kWide, 1.0f, "1", "1"},
             {250, 150, 50, BossBurst::Spread::kFixed, 0.98f, "2", "1"}},
};

// The duel's bursts leave the particle count to the burst itself (one a frame), and
// only its small bursts may throw fireworks.
const BossBursts kDuelBursts = {
    .attackWon = {{50, 40, 26, BossBurst::Spread::kWideSingle, 1.0f, "", "1"},
                  {250, 150, 50, BossBurst::Spread::kFixed, 0.98f, "", ""}},
    .first = {10, 40, 26, BossBurst::Spread::kWideSingle, 1.0f, "", "1"},
    .second = {{5, 10, 26, BossBurst::Spread::kWideSingle, 1.0f, "", "1"},
               {2, 150, 26, BossBurst::Spread::kWideSingle, 0.98f, "", ""},
               {5, 150, 50, BossBurst::Spread::kFixed, 0.98f, "", ""}},
    .last = {{50, 40, 52, BossBurst::Spread::kWideSingle, 1.0f, "", "1"},
             {250, 150, 50, BossBurst::Spread::kFixed, 0.98f, "", ""}},
};

// Under kNotOwn this returns -1 when the first free slot is the boss's own slot.
int BossFreeSlot(const Game& g, int boss, BossSlots rule) {
  const int s = FindFreeSlot(g, 1, false, false);
  return rule == BossSlots::kNotOwn && s == boss ? -1 : s;
}

void SpawnBossBurst(Game& g, int boss, const BossBurst& b, BossSlots rule) {
  // kFixed keeps 8. kWide draws r in double, so r = 0.5 gives 10.5.
  float ws2 = 8.0f;
  if (b.spread == BossBurst::Spread::kWide) ws2 = CSng(9.0 + 3.0 * NextRandom(g));
  // Single precision throughout: the product is rounded before the sum.
  if (b.spread == BossBurst::Spread::kWideSingle) ws2 = NextRandom(g) * 3 + 9;
  // The burst takes the boss's x and Y at the moment it spawns; it does not follow the boss.
  const CharaRecord& c = g.Chara[boss];
  SpawnCharacter(g, BossFreeSlot(g, boss, rule),
                 {.Kind = kKindEnemy,
                  .InUse = kTrue,
                  .Life = 0,
                  .AnimeNumber = kSpriteBurst,
                  .AI = kAiParticleBurst,
                  .x = c.x,
                  .Y = c.Y,
                  .WK1 = b.wk1,
                  .WK2 = b.wk2,
                  .WK3 = b.wk3,
                  .WS2 = ws2,
                  .WS3 = b.ws3,
                  .WT1 = b.wt1,
                  .WT2 = b.wt2});
}

// The two attackWon entries spawn in table order and play no sound.
void AttackWonBursts(Game& g, int boss, const BossBursts& bursts, BossSlots rule) {
  for (const BossBurst& b : bursts.attackWon) SpawnBossBurst(g, boss, b, rule);
}

// clock and count are references, so their values last from one frame to the next in the boss's
// own fields. Before step 1, both must start at 0.
void DefeatExplosions(Game& g, int boss, double& clock, double& count, const BossBursts& bursts, BossSlots rule,
                      void (*reward)(Game& g, int boss)) {
  float& step = g.Chara[boss].WS3;
  switch (static_cast<int>(step)) {
    case 1:
      // On the first call the clock is 0, so the call only increments it. The explosion then fires
      // when the clock reads 1. When the clock passes 23 it resets to 0 and is incremented to 1 in
      // the same call, so the explosions fall 24 calls apart.
      if (clock == 1) {
        count += 1;
        PlaySoundEffect(g, kSoundMidExplosion, "3");
        SpawnBossBurst(g, boss, bursts.first, rule);
      } else if (clock > 23) {
        clock = 0;
      }
      // The test is for equality, so a count that starts above 8 never leaves step 1.
      if (count == 8) step = 2;
      clock += 1;
      break;
    case 2:
      // The clock carries on from step 1 up to 9 before it wraps, so step 2 opens with 8 quiet
      // calls and then fires every 9 calls.
      if (clock == 1) {
        count += 1;
        PlaySoundEffect(g, kSoundSharpExplosion, "3");
        for (const BossBurst& b : bursts.second) SpawnBossBurst(g, boss, b, rule);
      } else if (clock > 8) {
        clock = 0;
      }
      if (count == 16) step = 3;
      clock += 1;
      break;
    // Step 3 lasts a single call. The reward runs before the step becomes 4, which hands control
    // back to the boss.
    case 3:
      PlaySoundEffect(g, kSoundBigExplosion, "3");
      PlaySoundEffect(g, kSoundBossDefeated, "5");
      for (const BossBurst& b : bursts.last) SpawnBossBurst(g, boss, b, rule);
      reward(g, boss);
      step = 4;
      break;
    default: break;
  }
}

// The slot comes back unchanged, so the caller can store it and wait on its InUse flag.
int StartBossDialogue(Game& g, int slot, std::string_view gameText) {
  SpawnCharacter(
      g, slot, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AI = kAiDialogueRunner, .WT1 = std::string(gameText)});
  return slot;
}

}  // namespace zk
