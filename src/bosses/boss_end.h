// The end of a boss fight, in pieces every boss puts together in its own phases:
// the explosions of the defeat with the reward at their end, the closing dialogue,
// the fade to black and the hand-over to the next stage. What differs between the
// bosses (which bursts, where a piece takes its slot, which phase numbers) is data.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/stage_flow.h"

namespace zk {

// Where a boss's pieces take a slot: the first free one, or the first free one that
// is not the boss's own. A boss that cannot be hit looks like a harmless picture to
// the slot search when the table is full; one that may be in that state must never
// hand its own slot away, or the fight would vanish with no stage end.
enum class BossSlots { kAnyFree, kNotOwn };
int BossFreeSlot(const Game& g, int boss, BossSlots rule);

// One debris burst at the boss's corner (a particle burst of the first set).
struct BossBurst {
  // The burst's sprite offset (WS2): a fixed 8, or 9 + 3r, worked out in double or
  // (the stage-one duel) in single precision; the two round differently.
  enum class Spread { kFixed, kWide, kWideSingle };
  double wk1, wk2, wk3;
  Spread spread;
  float ws3;
  const char* wt1;  // particles per frame ("" counts as one)
  const char* wt2;  // "1": a particle may become a firework
};
void SpawnBossBurst(Game& g, int boss, const BossBurst& b, BossSlots rule);

// The bursts of a fight: two when an attack is won; in the defeat, one with each of
// the first eight explosions, three with each of the next eight, two in the last blast.
struct BossBursts {
  BossBurst attackWon[2];
  BossBurst first;
  BossBurst second[3];
  BossBurst last[2];
};
// Thick bursts with fireworks: the stage-two and stage-three bosses.
extern const BossBursts kBossBursts;
// Thinner bursts, one particle a frame: the stage-one duel.
extern const BossBursts kDuelBursts;

// The two bursts when an attack is won (the sound is the boss's).
void AttackWonBursts(Game& g, int boss, const BossBursts& bursts, BossSlots rule);

// Steps 1 to 3 of a defeat, one frame at a time; the step is the boss's WS3. Step 1
// sets off eight explosions 24 frames apart, step 2 eight more 9 frames apart, step 3
// the last blast and then `reward`, and moves on to step 4 (which the boss handles:
// its closing dialogue). `clock` counts frames and `count` explosions.
void DefeatExplosions(Game& g, int boss, double& clock, double& count, const BossBursts& bursts, BossSlots rule,
                      void (*reward)(Game& g, int boss));

// Starts a dialogue runner with the given game text in slot (nothing for -1, when the
// table is full: the wait for it then passes at once). Returns slot.
int StartBossDialogue(Game& g, int slot, std::string_view gameText);

// The phases a boss's close runs through (its WK1).
struct ClosingPhases {
  double dialogue;  // waiting for the closing dialogue to end
  double fade;      // waiting for the fade to black to end
  double advance;   // handing the stage over
};
// Where the fade to black runs: in the slot the closing dialogue has just left, or in
// the first free slot, which then replaces the dialogue's in `slot`.
enum class FadeSlot { kDialogueSlot, kFirstFree };

// One frame of the close of a fight. `slot` is the boss's field holding the closing
// dialogue's slot (an int32 or a double field). The last phase clears the table, the
// boss with it: nothing of the boss may be touched after it.
template <class SlotField>
void CloseFight(Game& g, CharaRecord& boss, SlotField& slot, const ClosingPhases& phases, FadeSlot rule) {
  const double phase = boss.WK1;
  if (phase == phases.dialogue) {
    if (g.Chara[CLng(slot)].InUse) return;
    if (rule == FadeSlot::kFirstFree) slot = static_cast<SlotField>(FindFreeSlot(g, 1, false, false));
    SpawnCharacter(g, CLng(slot), {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AI = kAiFadeOut});
    boss.WK1 = phases.fade;
  } else if (phase == phases.fade) {
    if (!g.Chara[CLng(slot)].InUse) boss.WK1 = phases.advance;
  } else if (phase == phases.advance) {
    AdvanceStage(g);
  }
}

}  // namespace zk
