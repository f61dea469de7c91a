// The stage-three boss (96). The whole course of the fight is run by BossFramework;
// this routine only starts each of its five attacks and says when one is won.
// Attacks one and two are won by destroying the pod or the cannon (the boss cannot
// be hit meanwhile); three, four and five by bringing the boss's life below two
// thirds, one third and zero.
#include <cmath>
#include <string>

#include "bosses/boss_fields.h"
#include "bosses/boss_framework.h"
#include "core/game.h"
#include "core/numbers.h"
#include "core/text_codec.h"
#include "dialogue/dialogue_texts.h"
#include "engine/chara.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "stages/stage3/boss.h"

namespace zk {

namespace {

constexpr int32_t kBossLife = 7200;
constexpr int32_t kBossTimeLimit = 12000;
constexpr int32_t kBossAttacks = 5;
// Attacks one to three start at full life (two and three refill it); four and five
// at the two thirds and the third that ended the attack before.
constexpr double kPractiseLife[kBossAttacks] = {1, 1, 1, 0.6666, 0.3333};

// Where the boss rests between attacks.
constexpr double kRestX = 1440, kRestY = 640;

// Spawns attack controller ai for boss i, linked both ways (boss WL5, controller WL6).
void StartController(Game& g, int i, BehaviourId ai) {
  CharaRecord& c = g.Chara[i];
  AttackSlot(c) = 0;
  SpawnSimple(g, kKindPlayer, ai, 0, 0, kSpriteNone, 0, 0, false, AttackSlot(c));
  g.Chara[AttackSlot(c)].WL6 = i;
}

bool ControllerGone(const Game& g, int i) { return !g.Chara[g.Chara[i].WL5].InUse; }

void BetweenAttacks(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  c.ShotHantei = kFalse;
  if (static_cast<int>(c.WK1) >= kBossIntroduction) {
    c.WK3 = -(c.x - kRestX) * 0.02 * 0.98 * 0.98;
    c.WS1 = static_cast<float>(-(c.Y - kRestY) * 0.02);
  }
}

// Damping of the chase velocity while it still points away from the heroine, and
// harder near the side edges.
void DampChase(CharaRecord& c) {
  c.WK3 *= 0.99;
  if (c.x < 0 || c.x > 2880) c.WK3 *= 0.8;
}

// Attack one: the pod hangs under the boss, which chases the heroine sideways and
// swings up and down, first about height 500, then more gently about 900.
void AttackOne(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (c.WS2 == 0) {
    c.ShotHantei = kFalse;
    c.WS2 = 1;
    c.WS3 = -0.1f;
    StartController(g, i, kAiTwinGunPod);
  }
  c.WS1 = static_cast<float>(c.WS1 + static_cast<double>(c.WS3));
  const double px = g.Chara[0].x;
  if (px - 80 > c.x) {
    c.WK3 += 0.2;
    if (c.WK3 < 0) DampChase(c);
  } else {
    c.WK3 -= 0.2;
    if (c.WK3 > 0) DampChase(c);
  }
  if (c.WS2 == 1) {
    c.WS3 = c.Y > 500 ? -0.1f : 0.1f;
    if (std::abs(static_cast<double>(c.WS1)) < 0.1) c.WS2 = 2;
  }
  if (c.WS2 == 2) c.WS3 = c.Y > 900 ? -0.05f : 0.05f;
  if (ControllerGone(g, i)) EndBossAttack(g, i);
}

// Attack two: the ring cannon steers the boss; the boss's life is refilled.
void AttackTwo(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (c.WS2 == 0) {
    c.ShotHantei = kFalse;
    c.WS2 = 1;
    StartController(g, i, kAiRingCannon);
    c.Life = c.MaxLife;
  }
  if (ControllerGone(g, i)) EndBossAttack(g, i);
}

// Attacks three and four last until the boss's life falls below the threshold.
void LifeAttack(Game& g, int i, BehaviourId ai, double threshold, bool refill) {
  CharaRecord& c = g.Chara[i];
  if (c.WS2 == 0) {
    c.ShotHantei = kTrue;
    c.WS2 = 1;
    StartController(g, i, ai);
    if (refill) c.Life = c.MaxLife;
    return;
  }
  if (c.MaxLife * threshold > c.Life) {
    g.Chara[c.WL5].InUse = kFalse;
    EndBossAttack(g, i);
  }
}

// Attack five: a random walk inside a box near the top; it ends with the boss's life
// (the spiral controller removes itself then).
void AttackFive(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (c.WS2 == 0) {
    c.ShotHantei = kTrue;
    StartController(g, i, kAiEmitterSpiral);
    c.WS2 = 1;
  }
  if (c.x < 1120) c.x = 1120, c.WK3 = 0;
  if (c.x > 1760) c.x = 1760, c.WK3 = 0;
  if (c.Y < 80) c.Y = 80, c.WS1 = 0;
  if (c.Y > 720) c.Y = 720, c.WS1 = 0;
  c.WK3 += 2.0 * NextRandom(g) - 1.0;
  c.WS1 = static_cast<float>(c.WS1 + (2.0 * NextRandom(g) - 1.0));
}

}  // namespace

// WK1 framework phase, WK2 attacks won, WK3 / WS1 velocity, WS2 attack sub-state
// (0 = not started), WS3 vertical acceleration in attack one, WL5 attack controller,
// WL6 caption. The rest belongs to BossFramework.
void BehaviourStageThreeBoss(Game& g, int i) {
  static const std::string opening = GameText(dialogue::kStage3BossOpening);
  static const std::string closing = GameText(dialogue::kStage3BossClosing);
  const BossPlan plan{.life = kBossLife,
                      .timeLimit = kBossTimeLimit,
                      .sprite = kSpriteStageThreeBoss,
                      .portrait = kSpriteStageThreeBossPortrait,
                      .captionBase = kSpriteCaptionBossThreeAttackOne,
                      .attacks = kBossAttacks,
                      .opening = opening,
                      .closing = closing,
                      .practiceLife = kPractiseLife};
  switch (BossFramework(g, i, plan, false)) {
    case 0: BetweenAttacks(g, i); break;
    case 1: AttackOne(g, i); break;
    case 2: AttackTwo(g, i); break;
    case 3: LifeAttack(g, i, kAiFireballVolley, 0.6666, true); break;
    case 4: LifeAttack(g, i, kAiClosingCircle, 0.3333, false); break;
    case 5: AttackFive(g, i); break;
    default: break;
  }
  SettleBossKind(g, i);
}

}  // namespace zk
