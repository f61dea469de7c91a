// Pieces every boss fight shares: the attack-name caption banner and the time limit with its "TIME IS UP" message.
#include "bosses/boss_caption.h"

#include <string>

#include "bosses/boss_fields.h"
#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "gfx/dialogue_page.h"
#include "gfx/lines.h"
#include "gfx/text.h"

namespace zk {

namespace {

// Caption states (the banner keeps them in Life).
constexpr double kCaptionSetUp = 0;
constexpr double kCaptionWaiting = 0.5;
constexpr double kCaptionSliding = 1;
constexpr double kCaptionHolding = 2;
constexpr double kCaptionRising = 3;
constexpr double kCaptionResting = 4;

// Time-limit states.
constexpr int kLimitSetUp = 0;
constexpr int kLimitCounting = 1;
constexpr int kLimitTimeUp = 2;
constexpr int kLimitHandOver = 3;

constexpr double kDefaultLimit = 7200;  // two minutes

}  // namespace

// The remaining time as the boss fights show it: "TIME " and the seconds right-aligned
// in six places at (5, 128), and an arc around the boss that runs counter-clockwise
// from the top over ratio % of the circle, blue when full and red near the end.
void DrawBossTime(Game& g, int32_t seconds, double ratio, double centreX, double centreY) {
  const double s = g.DisplayScale;
  DarkenPanel(g.Screen, CLng(3 * s), CLng(126 * s), CLng(73 * s), CLng(137 * s));
  DrawText(g, 5 * s, 128 * s, "TIME " + FormatMask(FormatNumber(seconds), "@@@@@@"));
  if (ratio > 0) {
    const int32_t colour = CInt((100 - ratio) * 2.55) + CInt(ratio * 2.55) * 65536;
    const double end = (ratio > 75 ? ratio - 75 : ratio + 25) * 3.6;
    // The ring is copied, not merged, between two dark rings, so that it shows over the
    // white clouds too.
    const PenMode mode = g.DrawMode;
    g.DrawMode = PenMode::Copy;
    for (double r : {54.0, 56.0})
      DrawCircle(g, centreX * s, centreY * s, r * s, 0x3A1010, DegToRad(90), DegToRad(end), 1);
    DrawCircle(g, centreX * s, centreY * s, 55 * s, colour, DegToRad(90), DegToRad(end), 1);
    g.DrawMode = mode;
  }
}

namespace {

// A boss attack's caption on screen in live play: the attack counts as seen, and
// can be practised from then on.
void NoteAttackSeen(Game& g, int32_t caption) {
  if (g.InputScripted || caption < kSpriteCaptionBossOnePhaseOne) return;
  const int first[] = {0, kSpriteCaptionBossOnePhaseOne, kSpriteCaptionBossTwoAttackOne,
                       kSpriteCaptionBossThreeAttackOne};
  for (int stage = kPracticeStages; stage >= 1; --stage) {
    const int attack = caption - first[stage] + 1;
    if (attack < 1) continue;
    if (attack <= BossAttackCount(stage) && attack > g.AttackSeen[static_cast<size_t>(stage)])
      g.AttackSeen[static_cast<size_t>(stage)] = attack;
    return;
  }
}

}  // namespace

void BehaviourCaptionBanner(Game& g, int i) {
  // Life state (0 set-up, 0.5 waiting, 1 sliding in, 2 holding, 3 rising, 4 resting),
  // WK1 sprite (a random caption 181-199 when 0), WK2 speed or counter.
  CharaRecord& c = g.Chara[i];
  if (c.Life == kCaptionSetUp) {
    c.Kind = kKindPlayer;
    if (c.WK1 == 0) c.WK1 = Int(19 * NextRandom(g) + 181);
    c.x = 3200;
    c.Y = 1400;
    SetAnime(g, i, SpriteNumber(CLng(c.WK1)));
    NoteAttackSeen(g, CLng(c.WK1));
    c.Life = kCaptionWaiting;
  } else if (c.Life == kCaptionWaiting) {
    c.WK2 += 1;
    if (c.WK2 > 120) {
      c.Life = kCaptionSliding;
      c.WK2 = -50;
    }
  } else if (c.Life == kCaptionSliding) {
    c.x += c.WK2;
    if (c.WK2 < -10) c.WK2 -= 1;
    if (c.x < 1700) {
      c.x = 1700;
      c.Life = kCaptionHolding;
      c.WK2 = 0;
    }
  } else if (c.Life == kCaptionHolding) {
    c.WK2 += 1;
    if (c.WK2 > 30) {
      c.Life = kCaptionRising;
      c.WK2 = 0;
    }
  } else if (c.Life == kCaptionRising) {
    // Speeds up until row 80, then slows down as far again: it comes to rest near
    // the top, out of the way of the fight.
    c.WK2 += c.Y > 800 ? -1 : 1;
    c.Y += c.WK2 / 3;
    if (c.WK2 > 0) {
      c.Life = kCaptionResting;
      c.WK2 = 0;
    }
  }
  // kCaptionResting: stays until the boss removes it.
}

void BehaviourBossTimeLimit(Game& g, int i) {
  // WK1 state (0 set-up, 1 counting, 2 "TIME IS UP" shown, 3 hand-over), WK2 frame
  // counter of state 2, WK3 limit in frames (7200 when 0), WL1 frames elapsed,
  // WL6 the boss's slot, Point whole seconds left.
  CharaRecord& c = g.Chara[i];
  switch (CLng(c.WK1)) {
    case kLimitSetUp:
      c.WL1 = 0;
      c.Width = 320;
      c.Height = 320;
      c.WK1 = kLimitCounting;
      if (c.WK3 == 0) c.WK3 = kDefaultLimit;
      break;
    case kLimitCounting: {
      CharaRecord& boss = g.Chara[c.WL6];
      c.x = boss.x;
      c.Y = boss.Y;
      c.WL1 += 1;
      c.Point = IntL((c.WK3 - c.WL1) / 60);
      const double ratio = c.Point / (c.WK3 / 60) * 100;
      DrawBossTime(g, c.Point, ratio, c.x / 10 + c.Width / 20.0, c.Y / 10 + c.Height / 20.0);
      if (c.WL1 > c.WK3) {
        BossTag(boss) = "TIMEUP";
        DefeatStep(boss) = 0;
        boss.ShotHantei = kFalse;
        c.WK1 = kLimitTimeUp;
        c.WK2 = 0;
      } else if (BossTag(boss) != "BOSS") {
        c.InUse = kFalse;  // the boss was beaten in time
      }
      break;
    }
    case kLimitTimeUp:
      DrawBigText(g, 80 * g.DisplayScale, 120 * g.DisplayScale, "TIME IS UP", static_cast<int>(Int(c.WK2)));
      c.WK2 += 1;
      if (c.WK2 > 200) c.WK1 = kLimitHandOver;
      break;
    case kLimitHandOver: {
      int32_t slot = 0;
      SpawnSimple(g, kKindPlayer, kAiTextBlink, 800, 1200, kSpriteNone, 0, 0, false, slot);
      g.Chara[slot].WK1 = 0;
      g.Chara[slot].WT1 = "TIME IS UP";
      c.InUse = kFalse;
      break;
    }
    default: break;
  }
}

}  // namespace zk
