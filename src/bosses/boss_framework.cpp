// The reusable course of a boss fight. The boss's fields while the framework runs it:
// WK1 phase (BossPhase), WK2 attacks completed (frame counter of the defeat
// explosions in kBossDefeat), WK3 horizontal velocity, WS1 vertical velocity, WS2
// introduction counter (then the attack's own sub-state on the boss's side), WS3 step
// of the defeat, WL5 attack controller (explosion count in the defeat, then the
// closing dialogue and the fade), WL6 opening dialogue, then the caption banner,
// WT2 "BOSS" / "DEAD" / "TIMEUP".
#include "bosses/boss_framework.h"

#include <string>

#include "core/numbers.h"
#include "audio/sound.h"
#include "core/game.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/chara.h"
#include "engine/emitters.h"
#include "engine/stage_flow.h"

namespace zk {

namespace {

constexpr double kUnhurtLife = 2000;  // the heroine's life when she has not been hit
constexpr int kUnhurtRewardItems = 10;

// The explosion bursts of a boss fight (debris emitters of the first set).
struct BurstSet {
  double wk1, wk2, wk3;
  bool randomWs2;  // 9 + 3r, or a fixed 8
  float ws3;
  const char* wt1;
};
constexpr BurstSet kBurstA{50, 40, 26, true, 1.0f, "1"};
constexpr BurstSet kBurstB{250, 150, 50, false, 0.98f, "2"};
constexpr BurstSet kBurstC{10, 40, 26, true, 1.0f, "1"};
constexpr BurstSet kBurstD{5, 10, 26, true, 1.0f, "1"};
constexpr BurstSet kBurstE{2, 150, 26, true, 0.98f, "2"};
constexpr BurstSet kBurstF{5, 150, 50, false, 0.98f, "2"};
constexpr BurstSet kBurstG{50, 40, 52, true, 1.0f, "1"};

void Burst(Game& g, int boss, const BurstSet& b) {
  const float ws2 = b.randomWs2 ? static_cast<float>(9.0 + 3.0 * NextRandom(g)) : 8.0f;
  const CharaRecord& c = g.Chara[boss];
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                 {.Kind = kKindEnemy, .InUse = kTrue, .Life = 0, .AnimeNumber = kSpriteBurst,
                  .AI = kAiParticleBurst, .x = c.x, .Y = c.Y, .WK1 = b.wk1, .WK2 = b.wk2, .WK3 = b.wk3,
                  .WS2 = ws2, .WS3 = b.ws3, .WT1 = b.wt1, .WT2 = "1"});
}

// A dialogue runner in a free slot; returns the slot (-1 when the table is full,
// which the waits then pass at once).
int StartDialogue(Game& g, std::string_view text) {
  const int s = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, s, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AI = kAiDialogueRunner,
                        .WT1 = std::string(text)});
  return s;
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
}

void IntroduceAttack(Game& g, int i, const BossPlan& plan) {
  CharaRecord& c = g.Chara[i];
  c.WS2 = static_cast<float>(c.WS2 + 1.0);
  if (c.WS2 == 1) {
    SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                   {.Kind = kKindEffect, .InUse = kTrue, .Life = 0, .AnimeNumber = plan.portrait,
                    .AnimeLoop = kFalse, .AI = kAiPortraitCutIn, .x = -5000, .Y = -5000});
    c.WL6 = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, c.WL6, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 0, .AI = kAiCaptionBanner, .x = 0,
                              .Y = 0, .WK1 = plan.captionBase + c.WK2});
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
  Burst(g, i, kBurstA);
  Burst(g, i, kBurstB);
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
                   {.Kind = kKindPlayer, .InUse = kTrue, .Life = 0,
                    .AnimeNumber = unhurt ? kSpriteBigScoreItem : kSpriteExtraLifeItem, .AnimeLoop = kTrue,
                    .AI = kAiItem, .x = x, .Y = c.Y, .WK2 = wk2, .WS1 = 1.0f, .WS2 = 10.0f, .WT2 = "BOSS"});
  }
}

// Eight explosions 24 frames apart, eight more 9 frames apart, the last blast and
// the reward, then the closing dialogue.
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
    case 1:
      if (c.WK2 == 1) {
        c.WL5 += 1;
        PlaySoundEffect(g, kSoundMidExplosion, "3");
        Burst(g, i, kBurstC);
      } else if (c.WK2 > 23) {
        c.WK2 = 0;
      }
      if (c.WL5 == 8) c.WS3 = 2;
      c.WK2 += 1;
      break;
    case 2:
      if (c.WK2 == 1) {
        c.WL5 += 1;
        PlaySoundEffect(g, kSoundSharpExplosion, "3");
        Burst(g, i, kBurstD);
        Burst(g, i, kBurstE);
        Burst(g, i, kBurstF);
      } else if (c.WK2 > 8) {
        c.WK2 = 0;
      }
      if (c.WL5 == 16) c.WS3 = 3;
      c.WK2 += 1;
      break;
    case 3:
      PlaySoundEffect(g, kSoundBigExplosion, "3");
      PlaySoundEffect(g, kSoundBossDefeated, "5");
      Burst(g, i, kBurstG);
      Burst(g, i, kBurstB);
      c.WS3 = 4;
      Reward(g, i);
      break;
    case 4:
      c.WL5 = StartDialogue(g, plan.closing);
      c.WK1 = kBossClosingDialogue;
      break;
    default: break;
  }
}

void ClosingDialogue(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (g.Chara[c.WL5].InUse) return;
  c.WL5 = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, c.WL5, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AI = kAiFadeOut});
  c.WK1 = kBossFadeOut;
}

void FadeOut(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (!g.Chara[c.WL5].InUse) c.WK1 = kBossAdvance;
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
    case kBossClosingDialogue: ClosingDialogue(g, index); break;
    case kBossFadeOut: FadeOut(g, index); break;
    case kBossAdvance: AdvanceStage(g); break;  // clears the table, this boss too
    default: break;
  }
  if (c.WT2 == "TIMEUP") TimeUp(g, index);
  SettleBossKind(g, index);
  c.x += c.WK3;
  c.Y += c.WS1;
  return static_cast<int>(c.WK1) == kBossAttack ? CLng(c.WK2 + 1) : 0;
}

void SettleBossKind(Game& g, int index) {
  CharaRecord& c = g.Chara[index];
  if (static_cast<int>(c.WK1) < kBossIntroduction || !c.InUse) return;
  c.Kind = c.ShotHantei ? kKindEnemy : kKindPlayer;
}

void EndBossAttack(Game& g, int index) { g.Chara[index].WK1 = kBossAttackWon; }

}  // namespace zk
