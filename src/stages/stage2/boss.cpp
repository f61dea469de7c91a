// The stage-two boss (78) and its position marker (85).
//
// The boss descends over the shrine island, talks, is introduced with a portrait and
// a caption, and then fights the four attacks of kAttacks below, each run by a
// controller character of its own (stages/stage2/attacks.cpp). Its life decides when
// the next attack starts; a conversation interrupts the fight once, between attacks
// two and three. The time limit (88) writes "TIMEUP" into the boss's WT2 when it
// runs out. Either ending leads to the last conversation, a fade to black and the
// next stage.
#include "stages/stage2/boss.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound.h"
#include "bosses/boss_end.h"
#include "core/game.h"
#include "core/numbers.h"
#include "core/text_codec.h"
#include "dialogue/dialogue_texts.h"
#include "engine/chara.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "engine/stage_flow.h"

namespace zk {

namespace {

// Phases (WK1).
constexpr int kPhaseDescend = 0;
constexpr int kPhaseLanded = 1;
constexpr int kPhaseOpeningTalk = 2;
constexpr int kPhaseOpeningWait = 3;
constexpr int kPhaseIntroduce = 9;
constexpr int kPhaseStartAttackOne = 10;
constexpr int kPhaseAttackOne = 20;
constexpr int kPhaseBreakOne = 25;
constexpr int kPhaseAnnounceTwo = 26;
constexpr int kPhasePauseTwo = 27;
constexpr int kPhaseStartAttackTwo = 30;
constexpr int kPhaseAttackTwo = 31;
constexpr int kPhaseMidTalk = 33;
constexpr int kPhaseMidTalkWait = 34;
constexpr int kPhaseBreakTwo = 35;
constexpr int kPhaseAnnounceThree = 36;
constexpr int kPhasePauseThree = 37;
constexpr int kPhaseStartAttackThree = 40;
constexpr int kPhaseAttackThree = 41;
constexpr int kPhaseBreakThree = 45;
constexpr int kPhaseAnnounceFour = 46;
constexpr int kPhasePauseFour = 47;
constexpr int kPhaseStartAttackFour = 50;
constexpr int kPhaseAttackFour = 51;
constexpr int kPhaseDefeat = 52;
constexpr int kPhaseClosingWait = 53;
constexpr int kPhaseFadeWait = 54;
constexpr int kPhaseNextStage = 55;

// The fight, attack by attack: the phases that announce, start and run it, the
// caption it is announced with, the controller character that runs it and when it is
// won. The controller's routine (Behaviour<Name> of its behaviour) is named beside.
struct Attack {
  int announce;  // portrait and caption (the first attack's come with the introduction)
  int start;     // the controller is spawned (announce + 4, after the pause)
  int run;       // the boss watches its life
  int won;       // the phase after it: a break, or the defeat
  SpriteId caption;
  BehaviourId controller;
  // Won below this share of the boss's life; 0: won when the boss is beaten.
  double lifeShare;
  // Each frame of the attack the boss's sideways speed is multiplied by this (0: not).
  double sway;
  // The controller is removed when the attack is won. Attack three's orbs are not:
  // they see the boss's phase move on and fly off; attack four's ring is left to the
  // defeat.
  bool removeWhenWon;
};

constexpr Attack kAttacks[] = {
    // Attack one: familiars thrown up that fall and fire (BehaviourBossAttackOne,
    // BehaviourBouncingFamiliar).
    {kPhaseIntroduce, kPhaseStartAttackOne, kPhaseAttackOne, kPhaseBreakOne, kSpriteCaptionBossTwoAttackOne,
     kAiBossAttackOne, 0.8, 0, true},
    // Attack two: swarms of small familiars, a charge, large familiars firing fans
    // (BehaviourBossAttackTwo, BehaviourSmallFamiliar, BehaviourLargeFamiliar).
    {kPhaseAnnounceTwo, kPhaseStartAttackTwo, kPhaseAttackTwo, kPhaseBreakTwo, kSpriteCaptionBossTwoAttackTwo,
     kAiBossAttackTwo, 0.6, 0, true},
    // Attack three: four orbs circle the boss, speed up, slow down and turn back
    // (BehaviourOrbitOrb).
    {kPhaseAnnounceThree, kPhaseStartAttackThree, kPhaseAttackThree, kPhaseBreakThree, kSpriteCaptionBossTwoAttackThree,
     kAiOrbitOrb, 0.4, 0.9, false},
    // Attack four: six orbs gather on a ring, wheel round it firing, and spiral out
    // (BehaviourRingOrb).
    {kPhaseAnnounceFour, kPhaseStartAttackFour, kPhaseAttackFour, kPhaseDefeat, kSpriteCaptionBossTwoAttackFour,
     kAiRingOrb, 0, 0.95, false},
};

// The attack (0 to 3) phase `phase` announces, starts or runs.
int AttackIn(int phase) {
  for (int n = 0; n < 3; ++n) {
    const Attack& a = kAttacks[n];
    if (phase == a.announce || phase == a.start || phase == a.run) return n;
  }
  return 3;
}

constexpr int kBossLife = 6400;
constexpr int kBreakPause = 240;  // frames a caption is shown before its attack starts

int Slot(double v) { return CLng(v); }

bool Live(const Game& g, int slot) { return g.Chara[slot].InUse != 0; }

void Remove(Game& g, int slot) { g.Chara[slot].InUse = kFalse; }

// A free slot for something the boss creates. With the table full the search takes
// over a harmless picture, and a boss that cannot be hit looks like one: it must
// never hand its own slot away, or the fight would simply vanish.
int FreeSlot(const Game& g, int boss) { return BossFreeSlot(g, boss, BossSlots::kNotOwn); }

// A dialogue runner in a free slot; returns the slot (-1 when the table is full, and
// then the wait for it passes at once).
int StartDialogue(Game& g, int boss, std::string_view text) {
  return StartBossDialogue(g, FreeSlot(g, boss), GameText(text));
}

void SpawnPortrait(Game& g, int boss) {
  SpawnCharacter(g, FreeSlot(g, boss),
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .AnimeNumber = kSpriteStageTwoBossPortrait,
                  .AI = kAiPortraitCutIn,
                  .x = -5000,
                  .Y = -5000});
}

int SpawnCaption(Game& g, int boss, int banner) {
  const int s = FreeSlot(g, boss);
  SpawnCharacter(g, s,
                 {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiCaptionBanner, .WK1 = static_cast<double>(banner)});
  return s;
}

// The reward for a defeat: ten big-score items when the heroine took no damage at
// all, one extra life when she is hurt, nothing otherwise.
void DropReward(Game& g, int i) {
  const CharaRecord& boss = g.Chara[i];
  const double life = g.Chara[0].Life;
  const int count = life == 2000 ? 10 : (life < 2000 ? 1 : 0);
  for (int k = 0; k < count; ++k) {
    const bool big = count == 10;
    const double rx = NextRandom(g);
    const double rv = NextRandom(g);
    SpawnCharacter(g, FreeSlot(g, i),
                   {.Kind = kKindPlayer,
                    .InUse = kTrue,
                    .Life = 0,
                    .AnimeNumber = big ? kSpriteBigScoreItem : kSpriteExtraLifeItem,
                    .AnimeLoop = kTrue,
                    .AI = kAiItem,
                    .x = big ? boss.x - 110 + 420 * rx : boss.x - 60 + 320 * rx,
                    .Y = boss.Y,
                    .WK2 = big ? 20 * rv - 40 : 5 * rv - 30,
                    .WS1 = 1.0f,
                    .WS2 = 10.0f,
                    .WT2 = "BOSS"});
  }
}

// Sways after the heroine with some inertia and keeps away from the side edges;
// bobs around row 400.
void FightMovement(Game& g, CharaRecord& c) {
  const double px = g.Chara[0].x;
  if (px - 80 > c.x)
    c.WK2 += 1;
  else if (px + 80 >= c.x)
    c.WK2 += c.WK2 / 70;
  else
    c.WK2 -= 1;
  if (std::fabs(c.WK2) > 100) c.WK2 *= 0.98;
  if (c.x < 0 || c.x > 2880)
    c.WK2 *= -1.2;
  else if (c.x < 320)
    c.WK2 += 4;
  else if (c.x > 2560)
    c.WK2 -= 4;
  c.WK2 += 2.0 * NextRandom(g) - 1.0;
  c.WK3 += c.Y < 400 ? 1 : -1;
  c.x += c.WK2 / 10;
  c.Y += c.WK3 / 15;
}

// Phase 0: set-up on the first frame, then a braking descent from above the screen.
void Descend(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (c.WT2.empty()) {
    c.Life = kBossLife;
    c.MaxLife = kBossLife;
    c.Kind = kKindEnemy;
    c.ShotHantei = kFalse;
    c.WT2 = "BOSS";
    SetAnime(g, i, kSpriteStageTwoBoss);
    c.x = 1600 - c.Width / 2.0;
    c.Y = -c.Height;
    c.WK2 = 24;
    int marker = FreeSlot(g, i);
    SpawnSimple(g, kKindPlayer, kAiBossMarker, c.x, c.Y, kSpriteNone, 0, 0, false, marker);
    g.Chara[marker].WL6 = i;
  }
  c.Y += c.WK2;
  c.WK2 -= 0.3;
  if (c.WK2 <= 0) c.WK1 = kPhaseLanded;
}

void Introduce(Game& g, int i);

// Phases 1-3: the conversation before the fight. WK3 holds the runner's slot.
void OpeningTalk(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  switch (static_cast<int>(c.WK1)) {
    case kPhaseLanded:
      c.WK1 = kPhaseOpeningTalk;
      c.WS3 = 0;
      break;
    case kPhaseOpeningTalk:
      c.WK3 = StartDialogue(g, i, dialogue::kStage2BossBefore);
      c.WK1 = kPhaseOpeningWait;
      break;
    default:
      if (!Live(g, Slot(c.WK3))) {
        c.WK1 = kPhaseIntroduce;
        // A practice of a later attack goes on to it at once.
        if (g.Practice.stage == 2 && g.Practice.attack > 1) Introduce(g, i);
      }
      break;
  }
}

// A practice of attack two, three or four: the boss announces that attack at once,
// with the life it would have reached it with (the conversation before attack three
// is left out).
bool StartPractisedAttack(Game& g, CharaRecord& c) {
  const int attack = g.Practice.stage == 2 ? g.Practice.attack : 0;
  if (attack < 2) return false;
  c.ShotHantei = kTrue;
  const Attack& practised = kAttacks[std::min(attack, 4) - 1];
  const Attack& before = kAttacks[std::min(attack, 4) - 2];
  c.Life = std::floor(c.MaxLife * before.lifeShare);  // the share that won the attack before
  c.WK1 = practised.announce;
  c.WS3 = 0;
  return true;
}

// Phase 9: the clock starts, the boss's tune, portrait and the first caption.
void Introduce(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (c.WS3 == 0) {
    int limit = FreeSlot(g, i);
    SpawnSimple(g, kKindPlayer, kAiBossTimeLimit, c.x, c.Y, kSpriteNone, 0, 0, false, limit);
    g.Chara[limit].WL6 = i;
    PlayMusic(g, 6);
    if (StartPractisedAttack(g, c)) return;
    SpawnPortrait(g, i);
    c.WL6 = SpawnCaption(g, i, kAttacks[0].caption);
  }
  c.WS3 = CSng(c.WS3 + 1.0);
  if (c.WS3 > kBreakPause) c.WK1 = kPhaseStartAttackOne;
}

// Phases 10, 30, 40 and 50: an attack controller takes over. The first attack's
// controller is linked to the boss through its WL6 and makes the boss open to shots;
// the others start where the boss is and are linked through WL5. Attack three is
// announced by a warning and starts from a standstill.
void StartAttack(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  const int n = AttackIn(static_cast<int>(c.WK1));
  const Attack& a = kAttacks[n];
  if (n == 0) {
    c.WL5 = FreeSlot(g, i);
    SpawnCharacter(g, c.WL5, {.Kind = kKindPlayer, .InUse = kTrue, .AI = a.controller, .WL6 = i});
    c.WK1 = a.run;
    c.ShotHantei = kTrue;
    return;
  }
  int slot = FreeSlot(g, i);
  SpawnSimple(g, kKindPlayer, a.controller, c.x, c.Y, kSpriteNone, 0, 0, false, slot);
  // The controller is kept in WL5 for every attack, so a time-up removes it and
  // never a stale slot some other character took since.
  c.WL5 = slot;
  g.Chara[slot].WL5 = i;
  c.WK1 = a.run;
  if (n == 2) {
    c.WK2 = 0;
    PlaySoundEffect(g, kSoundBossWarning, "6");
  }
}

// Phases 20, 31, 41 and 51: an attack runs until the boss's life falls below its
// share (80 %, 60 %, 40 %, then defeat).
void WatchLife(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  const Attack& a = kAttacks[AttackIn(static_cast<int>(c.WK1))];
  if (a.sway != 0) c.WK2 *= a.sway;
  const bool won = a.lifeShare > 0 ? c.Life < a.lifeShare * c.MaxLife : c.Life <= 0 && c.WT2 == "DEAD";
  if (!won) return;
  c.WK1 = a.won;
  c.WS3 = 0;
  if (a.removeWhenWon) Remove(g, c.WL5);
}

// Phases 25, 35 and 45: the caption goes, a blast marks the change of attack.
void Break(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  Remove(g, c.WL6);
  if (c.WS3 == 0) {
    PlaySoundEffect(g, kSoundBigExplosion, "3");
    AttackWonBursts(g, i, kBossBursts, BossSlots::kNotOwn);
  } else {
    c.WK1 += 1;
    if (c.WK1 == kPhaseAnnounceThree) c.WK1 = kPhaseMidTalk;  // the conversation comes first
  }
  c.WS3 = CSng(c.WS3 + 1.0);
}

// Phases 26, 36 and 46: portrait and the next attack's caption.
void Announce(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  SpawnPortrait(g, i);
  c.WL6 = SpawnCaption(g, i, kAttacks[AttackIn(static_cast<int>(c.WK1))].caption);
  c.WK1 += 1;
  c.WS3 = 0;
}

// Phases 27, 37 and 47: the caption is read, then the attack starts (phase + 3).
void Pause(CharaRecord& c) {
  c.WS3 = CSng(c.WS3 + 1.0);
  if (c.WS3 > kBreakPause) c.WK1 += 3;
}

// Phases 33 and 34: the conversation in the middle of the fight; the boss cannot
// be hurt while it runs. WL1 holds the runner's slot.
void MidTalk(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == kPhaseMidTalk) {
    c.ShotHantei = kFalse;
    c.WL1 = StartDialogue(g, i, dialogue::kStage2BossMiddle);
    c.WK1 = kPhaseMidTalkWait;
    return;
  }
  if (Live(g, c.WL1)) return;
  c.WK1 = kPhaseAnnounceThree;
  // A boss already beaten by a blast during the breaks stays out of reach: shot
  // again at life 0 it would go through the ordinary kill sequence and vanish.
  if (c.WT2 != "DEAD") c.ShotHantei = kTrue;
}

// Phase 52: the chain of explosions and the reward, step by step (WS3). WK2 counts
// frames, WK3 explosions. A time-up enters at step 4.
void Defeat(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  switch (static_cast<int>(c.WS3)) {
    case 0:
      Remove(g, c.WL6);
      c.WK3 = 0;
      c.WS3 = 1;
      break;
    case 1:
    case 2:
    case 3:
      // WK2 still holds the last sideways speed, so the first explosion waits for
      // the counter to pass 23 and restart.
      DefeatExplosions(g, i, c.WK2, c.WK3, kBossBursts, BossSlots::kNotOwn, DropReward);
      break;
    default:
      c.WK3 = StartDialogue(g, i, dialogue::kStage2BossAfter);
      c.WK1 = kPhaseClosingWait;
      break;
  }
}

// Phases 53-55: the last conversation, the fade to black (in the runner's slot) and
// the next stage.
void Closing(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  CloseFight(g, c, c.WK3, {kPhaseClosingWait, kPhaseFadeWait, kPhaseNextStage}, FadeSlot::kDialogueSlot);
}

// The time limit ran out: the attack and caption go, and the boss goes straight to
// the last conversation, with no explosions and no reward.
void TimeUp(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  const int phase = static_cast<int>(c.WK1);
  if (c.WL5 > 0) Remove(g, c.WL5);
  c.WT2.clear();
  Remove(g, c.WL6);
  // A conversation cut short by the clock makes way for the last one; two would
  // type over each other in the same window place.
  if (phase == kPhaseMidTalkWait && c.WL1 > 0 && Live(g, c.WL1) && g.Chara[c.WL1].AI == kAiDialogueRunner) {
    const int window = g.Chara[c.WL1].Point;
    if (window > 0 && window <= kCharaLast && g.Chara[window].AI == kAiMessageWindow) {
      Remove(g, window);
      g.DialogueActive = kFalse;
    }
    Remove(g, c.WL1);
  }
  c.WK1 = kPhaseDefeat;
  c.WS3 = 4;
}

}  // namespace

int StageTwoBossAttack(const CharaRecord& c) {
  const int phase = static_cast<int>(c.WK1);
  if (c.AI != kAiStageTwoBoss || !c.InUse || phase < kPhaseIntroduce || phase >= kPhaseDefeat) return 0;
  return phase < kPhaseAnnounceTwo ? 1 : phase < kPhaseAnnounceThree ? 2 : phase < kPhaseAnnounceFour ? 3 : 4;
}

// WK1 phase; WK2 sideways speed (descent speed in phase 0, frame counter in 52);
// WK3 vertical speed (dialogue slot in 2-3 and 52-54, explosion counter in 52);
// WS3 phase timer (step of phase 52); WL1 mid-fight dialogue slot; WL5 attack
// controller; WL6 caption banner; WT2 "BOSS", "DEAD", "TIMEUP" or empty.
void BehaviourStageTwoBoss(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  const int phase = static_cast<int>(c.WK1);
  if (phase >= kPhaseStartAttackOne && phase < kPhaseDefeat) FightMovement(g, c);
  if (phase == kPhaseAttackTwo && g.Chara[c.WL5].WK1 == 2) c.WK2 *= 0.9;  // attack two is charging

  switch (phase) {
    case kPhaseDescend: Descend(g, i); break;
    case kPhaseLanded:
    case kPhaseOpeningTalk:
    case kPhaseOpeningWait: OpeningTalk(g, i); break;
    case kPhaseIntroduce: Introduce(g, i); break;
    case kPhaseStartAttackOne:
    case kPhaseStartAttackTwo:
    case kPhaseStartAttackThree:
    case kPhaseStartAttackFour: StartAttack(g, i); break;
    case kPhaseAttackOne:
    case kPhaseAttackTwo:
    case kPhaseAttackThree:
    case kPhaseAttackFour: WatchLife(g, i); break;
    case kPhaseBreakOne:
    case kPhaseBreakTwo:
    case kPhaseBreakThree: Break(g, i); break;
    case kPhaseAnnounceTwo:
    case kPhaseAnnounceThree:
    case kPhaseAnnounceFour: Announce(g, i); break;
    case kPhasePauseTwo:
    case kPhasePauseThree:
    case kPhasePauseFour: Pause(c); break;
    case kPhaseMidTalk:
    case kPhaseMidTalkWait: MidTalk(g, i); break;
    case kPhaseDefeat: Defeat(g, i); break;
    case kPhaseClosingWait:
    case kPhaseFadeWait:
    case kPhaseNextStage: Closing(g, i); break;
    default: break;  // -1: a still copy of the boss that attack three leaves behind
  }

  if (!c.InUse) return;  // the stage has been handed over
  if (c.WT2 == "TIMEUP") TimeUp(g, i);
}

}  // namespace zk
