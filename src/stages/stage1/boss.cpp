// The stage-one boss: behaviour 10 runs the whole duel, and its two companions.
//
// 100 set-up -> 1 entry and opening dialogue -> 2 music, becomes shootable -> 3 <-> 4
// -> [66 %] 4.5 -> 5 -> 6 -> 7 -> 8 -> 6 ... -> [33 %] 8.5 -> 9 -> 10 <-> 11
// -> [beaten or out of time] 12 explosions and reward -> 13 closing dialogue -> 14 fade -> 15 next stage.
// The same number runs the watcher that notices the defeat (200) and the column marker
// at the bottom of the screen (201, then 202).
#include <cmath>
#include <string>
#include <string_view>

#include "audio/sound.h"
#include "bosses/boss_caption.h"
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
#include "stages/stage1/boss.h"

namespace zk {

namespace {

// States (WK1).
constexpr double kSetUp = 0;
constexpr double kEntry = 1;
constexpr double kIntroduction = 2;
constexpr double kFanVolleys = 3;
constexpr double kRotatingSpread = 4;
constexpr double kSecondPhaseCaption = 4.5;
constexpr double kSecondPhaseStart = 5;
constexpr double kSpirals = 6;
constexpr double kAlternatingFans = 7;
constexpr double kDoubleFans = 8;
constexpr double kThirdPhaseCaption = 8.5;
constexpr double kThirdPhaseStart = 9;
constexpr double kDenseFans = 10;
constexpr double kSweepingLines = 11;
constexpr double kDefeat = 12;
constexpr double kClosingDialogue = 13;
constexpr double kFade = 14;
constexpr double kNextStage = 15;
constexpr double kPlacement = 100;
constexpr double kWatcher = 200;
constexpr double kMarkerSetUp = 201;
constexpr double kMarker = 202;

constexpr int kBossLife = 5000;
constexpr int kTimeLimit = 7200;  // frames: two minutes
constexpr int kEntryFrames = 700;

// The heroine's life when she has not been hit in the whole stage.
constexpr double kUntouchedLife = 2000;

// One bullet toward the heroine plus offset degrees, from the boss's centre.
void AimedShot(Game& g, const CharaRecord& c, double speed, SpriteId sprite, double offset) {
  int32_t sx = -512, sy = -512;
  FireAtPlayer(g, speed, sprite, c.CenterX(), c.CenterY(), offset, sx, sy);
}

void Shot(Game& g, const CharaRecord& c, double speed, SpriteId sprite, double angle) {
  FireBullet(g, speed, sprite, CLng(c.CenterX()), CLng(c.CenterY()), angle);
}

// Angles kept inside one turn the way the attacks step them.
double WrapAngle(double a) { return a > 360 ? a - 360 : a; }

// The boss leaves a character it made earlier (a caption) behind. Slot 0 is the
// heroine: a boss hit hard before its first caption exists must not take her away.
void RemoveLinked(Game& g, int32_t slot) {
  if (slot > 0) g.Chara[slot].InUse = kFalse;
}

void StartDialogue(Game& g, int slot, std::string_view text) { StartBossDialogue(g, slot, GameText(text)); }

// Portrait sliding across and the attack's name plate; the plate's slot goes to WL6.
void AnnouncePhase(Game& g, CharaRecord& c, int caption) {
  const int portrait = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, portrait,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .AnimeNumber = kSpriteStageOneBossPortrait,
                  .AI = kAiPortraitCutIn,
                  .x = -5000,
                  .Y = -5000});
  c.WL6 = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, c.WL6,
                 {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiCaptionBanner, .WK1 = static_cast<double>(caption)});
}

// ---- set-up and entry

void PlaceBoss(Game& g, int i) {
  for (double role : {kWatcher, kMarkerSetUp}) {
    const int s = FindFreeSlot(g, 1, false, true);
    SpawnCharacter(g, s,
                   {.Kind = kKindPlayer,
                    .InUse = kTrue,
                    .Life = 1,
                    .AI = kAiBossDuel,
                    .x = -5000,
                    .Y = -5000,
                    .WK1 = role,
                    .WK2 = static_cast<double>(i)});
  }
  CharaRecord& c = g.Chara[i];
  c.WL1 = 0;
  c.WT2 = "BOSS";
  c.WT1 = "0,0";
  c.WK1 = kEntry;
  c.WK2 = 30;
  c.WK3 = FindFreeSlot(g, 1, false, false);
  c.WS1 = 0;
  c.MaxLife = c.Life = kBossLife;
  c.AnimeLoop = kTrue;
  SetAnime(g, i, kSpriteStageOneBoss);
  c.Kind = kKindEnemy;
  c.RateBase = CLng(c.Life / 1.7 / 2 + 100);
  c.PlayerHantei = kFalse;
  c.Point = CLng(c.Life / 2);
  c.ShotHantei = kFalse;
  c.x = 1440;
  c.Y = -320;
  StartDialogue(g, CLng(c.WK3), dialogue::kStage1BossOpening);
}

// A practice of phase two or three: the boss starts that phase at once, with the
// life it would have reached it with.
bool StartPractisedPhase(Game& g, CharaRecord& c) {
  const int phase = g.Practice.stage == 1 ? g.Practice.attack : 0;
  if (phase < 2) return false;
  c.ShotHantei = kTrue;
  c.Life = std::floor(c.MaxLife * (phase == 2 ? 0.66 : 0.33));
  c.WK1 = phase == 2 ? kSecondPhaseCaption : kThirdPhaseCaption;
  c.WS3 = 0;
  return true;
}

// Glides down and stops while the opening dialogue plays.
void Entry(Game& g, CharaRecord& c) {
  if (c.WS1 < kEntryFrames) {
    c.WS1 += 1;
    c.WK2 *= 0.98;
    c.Y += c.WK2;
  }
  if (c.WS1 >= kEntryFrames && !g.Chara[CLng(c.WK3)].InUse) {
    c.WK1 = kIntroduction;
    c.WK2 = 5;
    if (StartPractisedPhase(g, c)) PlayMusic(g, 5);
  }
}

// The music starts, the first attack is named, and the boss can be hit.
void Introduction(Game& g, CharaRecord& c) {
  if (c.WK2 == 5) PlayMusic(g, 5);
  if (c.WK2 == 55) AnnouncePhase(g, c, kSpriteCaptionBossOnePhaseOne);
  c.WK2 += 1;
  c.ShotHantei = kTrue;
  if (c.WK2 > 300) {
    c.WK1 = kFanVolleys;
    c.WK2 = 5;
    c.WK3 = 10;
    c.WS1 = c.WS2 = c.WS3 = 0;
  }
}

// ---- phase changes

void CheckPhaseChange(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  double next = 0;
  if (c.Life < 0.66 * c.MaxLife && c.WK1 <= kRotatingSpread)
    next = kSecondPhaseCaption;
  else if (c.Life < 0.33 * c.MaxLife && c.WK1 <= kDoubleFans)
    next = kThirdPhaseCaption;
  else
    return;
  RemoveLinked(g, c.WL6);
  c.WS3 = 0;
  c.WK1 = next;
  PlaySoundEffect(g, kSoundBigExplosion, "3");
  AttackWonBursts(g, i, kDuelBursts, BossSlots::kAnyFree);
}

// 4.5 and 8.5: the new phase is named, then four seconds' rest.
void PhaseCaption(Game& g, CharaRecord& c) {
  if (c.WS3 == 0)
    AnnouncePhase(g, c, c.WK1 == kSecondPhaseCaption ? kSpriteCaptionBossOnePhaseTwo : kSpriteCaptionBossOnePhaseThree);
  c.WS3 += 1;
  if (c.WS3 > 240) {
    c.WS3 = 0;
    c.WS1 = 0;
    c.WK1 += 0.5;
  }
}

// WS1 counts frames up to wrap (it wraps back by wrap); true on every fourth.
bool FourthFrame(CharaRecord& c, double wrap) {
  c.WS1 += 1;
  if (c.WS1 > wrap) c.WS1 -= CSng(wrap);
  return CLng(c.WS1) % 4 == 0;
}

// The phase's timer (WS3): true once it has run past length frames, and restarts it.
bool PhaseOver(CharaRecord& c, double length) {
  c.WS3 += 1;
  if (c.WS3 <= length) return false;
  c.WS3 = 0;
  return true;
}

// ---- phase one: 3 <-> 4

// Two swinging fans of four aimed bullets, mirrored about the heroine. WK2 swing, WS2 spare angle.
void FanVolleys(Game& g, CharaRecord& c) {
  if (FourthFrame(c, 100)) {
    c.WK2 = WrapAngle(c.WK2 + 8);
    for (double side : {1.0, -1.0}) {
      AimedShot(g, c, 15, kSpriteAimedBullet, side * c.WK2);
      AimedShot(g, c, 16, kSpriteHomingShot, side * c.WK2);
      AimedShot(g, c, 17, kSpriteHomingShot, side * c.WK2);
      AimedShot(g, c, 18, kSpriteAimedBullet, side * c.WK2);
    }
    c.WS2 = CSng(WrapAngle(c.WS2 + 7.0));
  }
  if (PhaseOver(c, 180)) c.WK1 = kRotatingSpread;
}

// A turning five-way spread. WS2 the turning angle.
void RotatingSpread(Game& g, CharaRecord& c) {
  if (FourthFrame(c, 100)) {
    c.WK2 = WrapAngle(c.WK2 + 8);
    const double a = c.WS2;
    for (double angle : {a, a - 120, a + 120, 360 - a, 360 - (a + 180)}) Shot(g, c, 10, kSpriteDirectedBullet, angle);
    c.WS2 = CSng(WrapAngle(c.WS2 + 7.0));
  }
  if (PhaseOver(c, 180)) c.WK1 = kFanVolleys;
}

// ---- phase two: 5 -> 6 -> 7 -> 8 -> 6 ...

// Four-armed spirals opening outwards, with aimed spirals. WS3 the phase timer and spiral angle.
void Spirals(Game& g, CharaRecord& c) {
  c.WS3 += 1;
  if (c.WS3 <= 180 && FourthFrame(c, 40)) {
    for (int k = 0; k < 4; ++k) {
      Shot(g, c, 9 + k, kSpriteHomingShot, (c.WS3 - 0.9 * k) * 10);
      AimedShot(g, c, 9 + k, kSpriteDirectedBullet, (c.WS3 + 0.9 * k) * 10);
    }
  }
  if (c.WS3 > 250) {
    c.WK1 = kAlternatingFans;
    c.WS1 = 0;
    c.WS3 = 0;
  }
}

// Sixteen-bullet fans sweeping to one side, then the other. WS1 the volley clock.
void AlternatingFans(Game& g, CharaRecord& c) {
  c.WS1 += 1;
  if (c.WS1 == 20) {
    for (int k = 0; k < 16; ++k) AimedShot(g, c, 20 + 2 * k, kSpriteDirectedBullet, 10 * k);
  } else if (c.WS1 == 40) {
    c.WS1 = 0;
    for (int k = 0; k < 16; ++k) AimedShot(g, c, 20 + 2 * k, kSpriteDirectedBullet, -10 * k);
  }
  if (PhaseOver(c, 180)) c.WK1 = kDoubleFans;
}

// Two full fans, the second between the lines of the first.
void DoubleFans(Game& g, CharaRecord& c) {
  c.WS3 += 1;
  if (c.WS3 == 25) {
    for (int k = 0; k < 16; ++k) AimedShot(g, c, 20 + 2 * k, kSpriteDirectedBullet, 10 * k);
    for (int k = 1; k < 16; ++k) AimedShot(g, c, 20 + 2 * k, kSpriteDirectedBullet, -10 * k);
  } else if (c.WS3 == 50) {
    for (int k = 0; k < 16; ++k) {
      AimedShot(g, c, 20 + 2 * k, kSpriteDirectedBullet, 10 * k + 5);
      AimedShot(g, c, 20 + 2 * k, kSpriteDirectedBullet, -10 * k - 5);
    }
    c.WS3 = 0;
    c.WK1 = kSpirals;
  }
}

// ---- phase three: 9 -> 10 <-> 11

// Dense aimed fans in three waves. WS1 the volley clock, WS3 the phase timer.
void DenseFans(Game& g, CharaRecord& c) {
  c.WS1 += 1;
  if (c.WS1 == 100) {
    for (int k = 0; k <= 18; ++k) {
      AimedShot(g, c, 10, kSpriteHomingShot, 10 * k);
      AimedShot(g, c, 10, kSpriteHomingShot, -10 * k);
      AimedShot(g, c, 11, kSpriteHomingShot, 10 * k);
      AimedShot(g, c, 11, kSpriteHomingShot, -10 * k);
    }
  } else if (c.WS1 == 112) {
    for (int k = 0; k <= 18; ++k) {
      AimedShot(g, c, 20, kSpriteDirectedBullet, 10 * k);
      AimedShot(g, c, 20, kSpriteDirectedBullet, -10 * k);
      AimedShot(g, c, 19, kSpriteDirectedBullet, 10 * k + 2);
      AimedShot(g, c, 19, kSpriteDirectedBullet, 2 - 10 * k);
      AimedShot(g, c, 18, kSpriteDirectedBullet, 10 * k + 4);
      AimedShot(g, c, 18, kSpriteDirectedBullet, 4 - 10 * k);
    }
  } else if (c.WS1 == 120) {
    c.WS1 = 0;
    for (int k = 0; k <= 5; ++k) {
      AimedShot(g, c, 25 - 3 * k, kSpriteHomingShot, -3 * k - 5);
      AimedShot(g, c, 30 - 4 * k, kSpriteHomingShot, 5 - 3 * k);
    }
  }
  if (PhaseOver(c, 360)) {
    c.WK1 = kSweepingLines;
    c.WS1 = 0;
  }
}

// After a rest, a line of seven fast bullets sweeps once across the lower half.
// WS1 the sweep angle, WS3 the phase timer.
void SweepingLines(Game& g, CharaRecord& c) {
  c.WS3 += 1;
  if (c.WS3 > 100 && c.WS3 <= 500) {
    c.WS1 += 4;
    if (c.WS1 > 360) {
      c.WS3 = 500;
    } else {
      const double angle = c.WS1 > 180 ? c.WS1 - 270.0 : 270.0 - c.WS1;
      for (int k = 0; k <= 6; ++k) Shot(g, c, 30 + 5 * k, kSpriteNeedle, angle);
    }
  }
  if (c.WS3 > 500) {
    c.WK1 = kDenseFans;
    c.WS3 = 0;
    c.WS1 = 0;
  }
}

// ---- the clock

// Two minutes from the introduction on; the last second reads 0, never below.
void RunTimeLimit(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  c.WL1 += 1;
  int32_t seconds = IntL((kTimeLimit - 1 - c.WL1) / 60.0);
  if (seconds < 0) seconds = 0;
  c.Point = seconds;
  DrawBossTime(g, seconds, seconds / 120.0 * 100, c.CenterX() / 10, c.CenterY() / 10);
  if (c.WL1 > kTimeLimit) {
    c.WK1 = kDefeat;
    c.WS3 = 0;
    c.ShotHantei = kFalse;
    // The limit character only shows "TIME IS UP": it runs out one frame after it starts.
    int32_t slot = 0;
    SpawnSimple(g, kKindPlayer, kAiBossTimeLimit, 0, 0, kSpriteNone, 0, 0, false, slot);
    g.Chara[slot].WL6 = i;
    g.Chara[slot].WK3 = 1.0;
  }
}

// ---- the end of the fight

// The reward for beating the boss in time: a big-score item when the heroine was
// never hit, an extra life when she was, nothing when she has more than a full life.
void DropReward(Game& g, int i) {
  const CharaRecord& c = g.Chara[i];
  const double life = g.Chara[0].Life;
  if (life > kUntouchedLife) return;
  const bool untouched = life == kUntouchedLife;
  const int s = FindFreeSlot(g, 1, false, false);
  const double r1 = NextRandom(g);
  const double r2 = NextRandom(g);
  const double x = untouched ? r1 * 420 + c.CenterX() - 110 : r1 * 320 + c.CenterX() - 60;
  const double wk2 = untouched ? r2 * 20 - 40 : r2 * 5 - 30;
  SpawnCharacter(g, s,
                 {.Kind = kKindPlayer,
                  .InUse = kTrue,
                  .AnimeNumber = untouched ? kSpriteBigScoreItem : kSpriteExtraLifeItem,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .AI = kAiItem,
                  .x = x,
                  .Y = c.Y,
                  .WK2 = wk2,
                  .WS1 = 1.0f,
                  .WS2 = 10.0f,
                  .WT2 = "BOSS"});
}

// 12: explosions and the reward (sub-state WS3); a time-out skips straight to the dialogue.
// WK2 explosion clock, WK3 explosion count (then the dialogue's slot again).
void Defeat(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  switch (CLng(c.WS3)) {
    case 0:
      RemoveLinked(g, c.WL6);
      c.WK2 = 0;
      c.WK3 = 0;
      c.WS3 = c.WL1 > kTimeLimit - 1 ? 4 : 1;
      break;
    case 1:
    case 2:
    case 3: DefeatExplosions(g, i, c.WK2, c.WK3, kDuelBursts, BossSlots::kAnyFree, DropReward); break;
    case 4:
      c.WK3 = FindFreeSlot(g, 1, false, false);
      StartDialogue(g, CLng(c.WK3), dialogue::kStage1BossClosing);
      c.WK1 = kClosingDialogue;
      break;
    default: break;
  }
}

// 13-15: the closing dialogue, the fade in its slot, the next stage.
void Closing(Game& g, CharaRecord& c) {
  CloseFight(g, c, c.WK3, {kClosingDialogue, kFade, kNextStage}, FadeSlot::kDialogueSlot);
}

// ---- moving about

// WT1 holds the drift velocity as text, "vx,vy": it pulls back from the sides and
// towards a band near the top (lower once the fight is over), and picks a new
// random drift whenever the old one has died away.
void Wander(Game& g, CharaRecord& c) {
  const size_t comma = c.WT1.find(',');
  double vx = Val(std::string_view(c.WT1).substr(0, comma));
  double vy = comma == std::string::npos ? 0 : Val(std::string_view(c.WT1).substr(comma + 1));
  if (c.x < 0) vx += 10;
  if (c.x > 3200 - c.Width) vx -= 10;
  const bool over = c.WK1 >= kDefeat;
  if (c.Y < (over ? 500 : 320)) vy += 1;
  if (c.Y > (over ? 1000 : 800)) vy -= 1;
  c.x += vx / 3;
  c.Y += vy / 3;
  vx *= 0.99;
  vy *= 0.99;
  if (std::abs(vx) <= 1) {
    vx = NextRandom(g) * 100 - 50;
    vy = NextRandom(g) * 20 - 15;
  }
  c.WT1 = FormatNumber(vx) + "," + FormatNumber(vy);
}

// ---- the two companions

// 200: watches the boss; at life 1 or less it turns the boss to its defeat with the
// life refilled, so the boss is never scored as an ordinary kill.
void Watcher(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  c.x = c.Y = -5000;
  CharaRecord& b = g.Chara[CLng(c.WK2)];
  if (b.Life <= 1) {
    b.InUse = kTrue;
    g.Chara.NoteInUse(CLng(c.WK2));
    b.ShotHantei = kFalse;
    b.WK1 = kDefeat;
    b.Life = b.MaxLife;
    b.WS3 = 0;
    c.InUse = kFalse;
  }
}

// 201/202: the blinking marker under the boss's column; its second picture shows
// when the heroine is in that column.
void ColumnMarker(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == kMarkerSetUp) {
    c.Life = 0;
    c.AnimeNumber = kSpriteBossMarker;
    c.AnimeLoop = kFalse;
    c.AnimeCount = 1;
    c.AnimePattern = 1;
    c.Kind = kKindEnemy;
    c.ShotHantei = kFalse;
    c.PlayerHantei = kFalse;
    c.Y = 2220;
    c.WK1 = kMarker;
    c.Width = 320;
    c.Height = 160;
    return;
  }
  c.x = g.Chara[CLng(c.WK2)].x;
  c.AnimeNumber = c.AnimeNumber == kSpriteBossMarker ? kSpriteNone : kSpriteBossMarker;
  const double px = g.Chara[0].x + 80;
  c.AnimePattern = px > c.x && px < c.x + 320 ? 2 : 1;
}

}  // namespace

int StageOneBossAttack(const CharaRecord& c) {
  if (c.AI != kAiBossDuel || !c.InUse || c.WK1 < kIntroduction || c.WK1 >= kDefeat) return 0;
  return c.WK1 < kSecondPhaseCaption ? 1 : (c.WK1 < kThirdPhaseCaption ? 2 : 3);
}

void BehaviourBossDuel(Game& g, int i) {
  // WK1 state (table at the top), WK2 per-state counter or angle, WK3 the dialogue's
  // slot (explosion count in state 12), WS1 WS2 WS3 per-state counters and angles,
  // WL1 frames of the time limit, WL6 slot of the current caption, WT1 drift "vx,vy",
  // WT2 "BOSS", Point seconds left. Companions: WK1 200-202, WK2 the boss's slot.
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == kWatcher) return Watcher(g, i);
  if (c.WK1 == kMarkerSetUp || c.WK1 == kMarker) return ColumnMarker(g, i);
  if (c.WK1 == kSetUp) c.WK1 = kPlacement;

  CheckPhaseChange(g, i);
  const double state = c.WK1;
  if (state == kPlacement)
    PlaceBoss(g, i);
  else if (state == kEntry)
    Entry(g, c);
  else if (state == kIntroduction)
    Introduction(g, c);
  else if (state == kFanVolleys)
    FanVolleys(g, c);
  else if (state == kRotatingSpread)
    RotatingSpread(g, c);
  else if (state == kSecondPhaseCaption || state == kThirdPhaseCaption)
    PhaseCaption(g, c);
  else if (state == kSecondPhaseStart)
    c.WK1 = kSpirals;
  else if (state == kSpirals)
    Spirals(g, c);
  else if (state == kAlternatingFans)
    AlternatingFans(g, c);
  else if (state == kDoubleFans)
    DoubleFans(g, c);
  else if (state == kThirdPhaseStart) {
    c.WK1 = kDenseFans;
    c.WS3 = 0;
    c.WS1 = 0;
  } else if (state == kDenseFans)
    DenseFans(g, c);
  else if (state == kSweepingLines)
    SweepingLines(g, c);
  else if (state == kDefeat)
    Defeat(g, i);
  else if (state >= kClosingDialogue && state <= kNextStage)
    Closing(g, c);

  // AdvanceStage has cleared the table: nothing of the fight is left to run.
  if (!c.InUse && state == kNextStage) return;
  if (c.WK1 > kEntry && c.WK1 < kDefeat) RunTimeLimit(g, i);
  if (c.WK1 >= kFanVolleys && c.WK1 <= 99) Wander(g, c);
}

}  // namespace zk
