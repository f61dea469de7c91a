// The reusable course of a boss fight. The boss's fields while the framework runs it:
// WK1 phase (BossPhase), WK2 attacks completed (frame counter of the defeat
// explosions in kBossDefeat), WK3 horizontal velocity, WS1 vertical velocity, WS2
// introduction counter (then the attack's own sub-state on the boss's side), WS3 step
// of the defeat, WL5 attack controller (explosion count in the defeat, then the
// closing dialogue and the fade), WL6 opening dialogue, then the caption banner,
// WT2 "BOSS" / "DEAD" / "TIMEUP".
#include "bosses/boss_framework.h"

#include <cmath>
#include <string>

#include "audio/sound.h"
#include "bosses/boss_end.h"
#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "engine/stage_flow.h"

namespace zk {

namespace {

constexpr double kUnhurtLife = 2000;  // the heroine's life when she has not been hit
constexpr int kUnhurtRewardItems = 10;

// A dialogue runner in a free slot; returns the slot (-1 when the table is full,
// which the waits then pass at once).
int StartDialogue(Game& g, std::string_view text) {
  return StartBossDialogue(g, BossFreeSlot(g, 0, BossSlots::kAnyFree), text);
}

void Release(Game& g, int slot) { g.Chara[slot].InUse = kFalse; }

void SetUp(Game& g, int i, const BossPlan& plan) {
  CharaRecord& c = g.Chara[i];
  c.WK1 = kBossDescent;
  SetAnime(g, i, plan.sprite);
  SetLife(g, i, plan.life);
  c.AnimeLoop = kTrue;
  c.Kind = kKindPlayer;  // out of the enemy layer until it has had its say
  c.ShotHantei = kFalse;
  c.WT2 = "BOSS";
  c.WK3 = 0;
  c.WS1 = 32;
  c.WL6 = 0;
  c.x = 1600 - c.Width / 2.0;
  c.Y = -c.Height;
  int32_t marker = 0;
  SpawnSimple(g, kKindPlayer, kAiBossMarker, 0, 0, kSpriteNone, 0, 0, false, marker);
  g.Chara[marker].WL6 = i;
}

void Descend(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  c.WS1 = static_cast<float>(c.WS1 - 0.5);
  if (c.WS1 <= 0) {
    c.WK1 = kBossOpeningDialogue;
    c.WK2 = 0;
    c.WK3 = 0;
    c.WS1 = 0;
  }
}

void OpeningDialogue(Game& g, int i, const BossPlan& plan) {
  CharaRecord& c = g.Chara[i];
  if (c.WL6 == 0) {
    c.WL6 = StartDialogue(g, plan.opening);
    return;
  }
  if (g.Chara[c.WL6].InUse) return;
  c.Kind = kKindEnemy;
  int32_t timer = 0;
  SpawnSimple(g, kKindPlayer, kAiBossTimeLimit, 0, 0, kSpriteNone, 0, 0, false, timer);
  g.Chara[timer].WL6 = i;
  g.Chara[timer].WK3 = plan.timeLimit;
  c.WK1 = kBossIntroduction;
  c.WL6 = 0;
  // A practice of a later attack: introduced at once, with the life the boss would
  // have reached it with.
  const int attack = g.Practice.stage == g.StageNumber() ? g.Practice.attack : 0;
  if (attack > 1 && attack <= plan.attacks) {
    c.WK2 = attack - 1;
    if (plan.practiceLife) c.Life = std::floor(c.MaxLife * plan.practiceLife[attack - 1]);
  }
}

void IntroduceAttack(Game& g, int i, const BossPlan& plan) {
  CharaRecord& c = g.Chara[i];
  c.WS2 = static_cast<float>(c.WS2 + 1.0);
  if (c.WS2 == 1) {
    SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 0,
                    .AnimeNumber = plan.portrait,
                    .AnimeLoop = kFalse,
                    .AI = kAiPortraitCutIn,
                    .x = -5000,
                    .Y = -5000});
    c.WL6 = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, c.WL6,
                   {.Kind = kKindPlayer,
                    .InUse = kTrue,
                    .Life = 0,
                    .AI = kAiCaptionBanner,
                    .x = 0,
                    .Y = 0,
                    .WK1 = plan.captionBase + c.WK2});
  }
  if (c.WS2 > kBossIntroductionFrames) {
    c.WK1 = kBossAttack;
    c.ShotHantei = kTrue;
    c.WS2 = 0;
    c.WS3 = 0;
    c.WT3.clear();
    c.WL1 = c.WL2 = c.WL3 = c.WL4 = c.WL5 = 0;
  }
}

void RunAttack(Game& g, int i, bool endAttack) {
  CharaRecord& c = g.Chara[i];
  if (endAttack) c.WK1 = kBossAttackWon;
  // The per-character update leaves exactly 0 when the boss's life runs out.
  if (c.Life == 0) c.WK1 = kBossDefeat;
}

void AttackWon(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  Release(g, c.WL6);
  PlaySoundEffect(g, kSoundBigExplosion, "3");
  AttackWonBursts(g, i, kBossBursts, BossSlots::kAnyFree);
  c.WK1 = kBossCountAttack;
}

void CountAttack(Game& g, int i, const BossPlan& plan) {
  CharaRecord& c = g.Chara[i];
  c.WS2 = 0;
  c.WK2 += 1;
  if (c.WK2 >= plan.attacks) {
    c.WK1 = kBossDefeat;
    c.WS3 = 0;
    c.ShotHantei = kFalse;
    // Beaten by winning the last attack rather than by its life: the time limit
    // must stop too, or a time-up during the closing dialogue would cut it off.
    if (c.WT2 == "BOSS") c.WT2 = "DEAD";
  } else {
    c.WK1 = kBossIntroduction;
  }
}

void Reward(Game& g, int i) {
  const double life = g.Chara[0].Life;
  const bool unhurt = life == kUnhurtLife;
  const int count = unhurt ? kUnhurtRewardItems : (life < kUnhurtLife ? 1 : 0);
  for (int k = 0; k < count; ++k) {
    const CharaRecord& c = g.Chara[i];
    const double rx = NextRandom(g);
    const double rk = NextRandom(g);
    const double x = unhurt ? c.x + 420 * rx - 110 : c.x + 320 * rx - 60;
    const double wk2 = unhurt ? 20 * rk - 40 : 5 * rk - 30;
    SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                   {.Kind = kKindPlayer,
                    .InUse = kTrue,
                    .Life = 0,
                    .AnimeNumber = unhurt ? kSpriteBigScoreItem : kSpriteExtraLifeItem,
                    .AnimeLoop = kTrue,
                    .AI = kAiItem,
                    .x = x,
                    .Y = c.Y,
                    .WK2 = wk2,
                    .WS1 = 1.0f,
                    .WS2 = 10.0f,
                    .WT2 = "BOSS"});
  }
}

// The explosions and the reward (steps 1-3 in WS3, the count of explosions in WL5),
// then the closing dialogue.
void Defeat(Game& g, int i, const BossPlan& plan) {
  CharaRecord& c = g.Chara[i];
  switch (static_cast<int>(c.WS3)) {
    case 0:
      Release(g, c.WL6);
      c.WK2 = 0;
      c.WL5 = 0;
      c.ShotHantei = kFalse;
      c.WS3 = 1;
      break;
    case 4:
      c.WL5 = StartDialogue(g, plan.closing);
      c.WK1 = kBossClosingDialogue;
      break;
    default: {
      double count = c.WL5;
      DefeatExplosions(g, i, c.WK2, count, kBossBursts, BossSlots::kAnyFree, Reward);
      c.WL5 = static_cast<int32_t>(count);
      break;
    }
  }
}

// The time limit wrote "TIMEUP": drop the attack and its caption and go straight to
// the closing dialogue, with no explosions and no reward.
void TimeUp(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (c.WL5 > 0) Release(g, c.WL5);
  c.WT2.clear();
  Release(g, c.WL6);
  c.WK1 = kBossDefeat;
  c.WS3 = 4;
}

}  // namespace

int32_t BossFramework(Game& g, int index, const BossPlan& plan, bool endAttack) {
  CharaRecord& c = g.Chara[index];
  switch (static_cast<int>(c.WK1)) {
    case kBossSetUp: SetUp(g, index, plan); break;
    case kBossDescent: Descend(g, index); break;
    case kBossOpeningDialogue: OpeningDialogue(g, index, plan); break;
    case kBossIntroduction: IntroduceAttack(g, index, plan); break;
    case kBossAttack: RunAttack(g, index, endAttack); break;
    case kBossAttackWon: AttackWon(g, index); break;
    case kBossCountAttack: CountAttack(g, index, plan); break;
    case kBossDefeat: Defeat(g, index, plan); break;
    case kBossClosingDialogue:
    case kBossFadeOut:
    case kBossAdvance:  // clears the table, this boss too
      CloseFight(g, c, c.WL5, {kBossClosingDialogue, kBossFadeOut, kBossAdvance}, FadeSlot::kFirstFree);
      break;
    default: break;
  }
  if (c.WT2 == "TIMEUP") TimeUp(g, index);
  SettleBossKind(g, index);
  c.x += c.WK3;
  c.Y += c.WS1;
  return static_cast<int>(c.WK1) == kBossAttack ? CLng(c.WK2 + 1) : 0;
}

int BossFrameworkAttack(const CharaRecord& c) {
  const int phase = static_cast<int>(c.WK1);
  if (!c.InUse || phase < kBossIntroduction || phase > kBossCountAttack) return 0;
  return static_cast<int>(c.WK2) + 1;
}

void SettleBossKind(Game& g, int index) {
  CharaRecord& c = g.Chara[index];
  if (static_cast<int>(c.WK1) < kBossIntroduction || !c.InUse) return;
  c.Kind = c.ShotHantei ? kKindEnemy : kKindPlayer;
}

void EndBossAttack(Game& g, int index) { g.Chara[index].WK1 = kBossAttackWon; }

}  // namespace zk
