// The stage-two boss's four attack controllers and their familiars.
//
// The boss starts each attack as a character of its own and links it by index:
// attack one (80) keeps the boss in WL6, the later ones in WL5. The boss removes
// attacks one and two at its breaks; attack three's orbs leave by themselves once the
// boss has moved on, and attack four's orbs spiral out when the boss dies. Familiars
// are tagged "BOSS", so a familiar shot down is retagged "DEAD" by the per-character
// update instead of being replaced by smoke, and it plays its own explosion.
#include "stages/stage2/attacks.h"

#include <cmath>
#include <string>

#include "audio/sound.h"
#include "bosses/boss_fields.h"
#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/difficulty.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"

namespace zk {

namespace {

constexpr int kLargeFamiliarPattern = 37;
constexpr int kExplosionDone = 10;  // the explosion's picture that ends a familiar

constexpr double kRingCentreX = 1520;
constexpr double kRingCentreY = 1120;
constexpr double kRingRadius = 700;

// The state after which attack three's orbs leave, and attack four's.
constexpr double kBossPastAttackThree = 45;
constexpr double kBossDefeated = 52;
constexpr double kLeaving = 1024;
constexpr double kLargeFamiliarExploding = 99;

bool MultipleOf(double v, double n) { return std::fmod(v, n) == 0; }

// The familiars' own explosion: the explosion picture plays once while the familiar
// keeps drifting; the tag is cleared so nothing counts it again.
void Explode(CharaRecord& c, double state) {
  c.AnimeLoop = kTrue;
  c.AnimeNumber = kSpriteExplosion;
  c.AnimeCount = 0;
  c.AnimePattern = 1;
  c.WT2.clear();
  c.WK1 = state;
}

void ExplodingStep(CharaRecord& c) {
  c.x += c.WK2;
  c.Y += c.WK3;
  c.WK3 += 0.3;
  c.WS1 += 1;
  if (c.AnimePattern >= kExplosionDone) c.InUse = kFalse;
}

// Orbs of attacks three and four once their boss has moved on: they keep their last
// motion, faster every frame, until they are off the screen.
void LeaveScreen(CharaRecord& c) {
  c.WK2 *= 1.1;
  c.WK3 *= 1.1;
  c.x += c.WK2;
  c.Y += c.WK3;
  if (c.x < -c.Width || c.x > 3200 || c.Y < -c.Height || c.Y > 2400) c.InUse = kFalse;
  c.WK1 = kLeaving;
}

}  // namespace

void BehaviourBossAttackOne(Game& g, int i) {
  // WK1 frame counter (cyclic, 252 frames), WL6 boss
  CharaRecord& c = g.Chara[i];
  c.WK1 += 1;
  if (!MultipleOf(c.WK1, 6)) return;
  const CharaRecord& boss = g.Chara[c.WL6];
  if (c.WK1 < 100) {
    // Sixteen familiars thrown up from the boss...
    SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                   {.Kind = kKindPlayer,
                    .InUse = kTrue,
                    .Life = 20,
                    .Point = 20,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = kFalse,
                    .AI = kAiBouncingFamiliar,
                    .x = boss.x + 80,
                    .Y = boss.Y + 80});
  } else if (c.WK1 < 150) {
    // ...then eight rings, each faster than the last...
    const double speed = (c.WK1 - 100) * 0.7 + 5;
    const int32_t cx = CLng(boss.CenterX()), cy = CLng(boss.CenterY());
    for (int k = 0; k < 10; ++k) FireBullet(g, speed, kSpriteAimedBullet, cx, cy, 360.0 * NextRandom(g));
  } else if (c.WK1 >= 250) {
    c.WK1 = 0;  // ...and a pause.
  }
}

void BehaviourBouncingFamiliar(Game& g, int i) {
  // WK1 state (0 set-up, 1 thrown up, 2 falling), WK2 vertical speed, WK3 horizontal
  // speed, WS1 shot counter, WS2 sideways push, WS3 gravity
  CharaRecord& c = g.Chara[i];
  const bool hard = IsHard(g);
  if (c.WK1 == 0) {
    c.AnimeNumber = kSpriteBouncingFamiliar;
    c.WT2 = "BOSS";
    c.Width = 160;
    c.Height = 160;
    c.WK1 = 1;
    if (c.x == 0) {
      c.x = 3040.0 * NextRandom(g);
      c.Y = 1000;
    }
    c.WK2 = -31;
    c.WK3 = 100.0 * NextRandom(g) - 50;
    c.WS1 = 0;
    c.WS2 = 0;
    c.WS3 = 0.3f;
  } else if (c.WK1 == 1) {
    c.Y += c.WK2;
    c.x += c.WK3;
    if (c.x > 3040 || c.x < 0) c.WK3 = -c.WK3;
    c.WK2 += 0.5;
    if (c.WK2 >= 0) {
      c.WK1 = 2;
      c.WS2 = static_cast<float>(std::fabs(c.WK3 / 4) / 50);
      c.WK3 *= 0.001;  // keeps only its direction
    }
    if (hard && NextRandom(g) > 0.95)
      FireBullet(g, 5, kSpriteSmallRedBullet, CLng(c.x + 80), CLng(c.Y + 80), 80 + 20.0 * NextRandom(g));
  } else if (c.WK1 == 2) {
    c.Y += c.WK2;
    c.x += c.WK3;
    c.WK2 += c.WS3;
    c.WK3 += c.WK3 > 0 ? c.WS2 : -c.WS2;  // swerves ever faster the way it leans
    c.WS1 += 1;
    if (c.WS1 > 2) {
      c.WS1 = 0;
      const int32_t a = AngleBetween(0, 0, c.WK3, c.WK2);
      if (c.WK2 > 10 || c.WT1 == "SHOT")
        FireBullet(g, hard ? c.WK2 / 2 : c.WK2, kSpriteNeedle, CLng(c.x + 80 - 5 * c.WK3), CLng(c.Y + 80 - 5 * c.WK2),
                   a);
    }
    if (c.Y > 2400) c.InUse = kFalse;
  }
}

void BehaviourBossAttackTwo(Game& g, int i) {
  // WK1 state (0 set-up, 3 swarm, 1 charge, 2 wait for the large familiars),
  // WS1 frame counter, WL5 boss, WL6 first large familiar
  CharaRecord& c = g.Chara[i];
  const CharaRecord& boss = g.Chara[c.WL5];
  c.x = boss.x;
  c.Y = boss.Y;
  if (c.WK1 == 0) {
    c.WK1 = 3;
    c.WS1 = 0;
    c.WK2 = 0;
    c.Kind = kKindPlayer;
    c.AnimeNumber = kSpriteNone;
    c.ShotHantei = kFalse;
  } else if (c.WK1 == 3) {
    c.WS1 += 1;
    if (MultipleOf(c.WS1, 5) && c.WS1 < 500) {
      int32_t slot = 0;
      SpawnSimple(g, kKindEnemy, kAiSmallFamiliar, c.x + 160, c.Y + 160, kSpriteNone, 0, 0, false, slot);
    } else if (c.WS1 > 550) {
      c.WK1 = 1;
      c.WS1 = 0;
    }
  } else if (c.WK1 == 1) {
    if (c.WS1 == 0) {
      int32_t flash = 0;
      SpawnSimple(g, kKindPlayer, kAiExplosionFlash, c.x + 160, c.Y + 160, kSpriteNone, 70, 0, false, flash);
      CharaRecord& f = g.Chara[flash];
      f.WK1 = 100;
      f.WK2 = 1;
      f.WS2 = 10;
    } else if (c.WS1 == 30) {
      c.WL6 = FindFreeSlot(g, 1, false, false);
      SpawnSimple(g, kKindPlayer, kAiLargeFamiliar, c.x + 160, 400, kSpriteNone, 0, 0, false, c.WL6);
      g.Chara[c.WL6].WL5 = i;
      c.WK1 = 2;
    }
    c.WS1 += 1;
  } else if (c.WK1 == 2) {
    // The next swarm counts on from where the charge stopped.
    if (!g.Chara[c.WL6].InUse) c.WK1 = 3;
  }
}

void BehaviourSmallFamiliar(Game& g, int i) {
  // WK1 state (0 set-up, 1 flying, 2 exploding), WK2/WK3 speed, WS1 shot counter
  CharaRecord& c = g.Chara[i];
  if (c.Y > 2400 || c.x < 0 || c.x > 3360) c.InUse = kFalse;
  if (c.WK1 == 0) {
    c.WT2 = "BOSS";
    c.WK1 = 1;
    c.WK2 = 40.0 * NextRandom(g) - 20;
    c.WK3 = -10.0 * NextRandom(g) - 10;
    c.Kind = kKindEnemy;
    c.AnimeLoop = kFalse;
    c.ShotHantei = kTrue;
    c.PlayerHantei = kFalse;
    SetAnime(g, i, kSpriteFamiliars);
    c.AnimePattern = IntL(35.0 * NextRandom(g) + 1);  // one still picture of the strip
    c.Life = 75;
    if (c.Y == 0) {
      c.x = 3200.0 * NextRandom(g) - 160;
      c.Y = 500.0 * NextRandom(g) + 500;
    }
  } else if (c.WK1 == 1) {
    c.x += c.WK2;
    c.Y += c.WK3;
    c.WK3 += 0.3;
    c.WS1 += 1;
    if (c.WS1 > 40) {
      if (c.WT2 == "BOSS") {
        const double speed = 15.0 * NextRandom(g) + 5;
        const double spread = IsHard(g) ? 30.0 * NextRandom(g) - 15 : 0;
        FireBullet(g, speed, c.AnimePattern == 2 ? kSpriteSmallGreenBullet : kSpriteSmallBlueBullet, CLng(c.x + 80),
                   CLng(c.Y + 80), 90 + spread);
      }
      c.WS1 = 0;
    }
    if (c.WT2 == "DEAD") {
      PlaySoundEffect(g, kSoundSmallKill, "3");
      Explode(c, 2);
    }
  } else if (c.WK1 == 2) {
    ExplodingStep(c);
  }
}

void BehaviourLargeFamiliar(Game& g, int i) {
  // WK1 state (0 set-up, 1 spread, 2 fans, 99 exploding), WK2 speed then fan offset
  // angle, WK3 speed then fan rotation per frame, WS1 frame counter, WS2 bullet
  // speed, WS3 aim angle, WL5 attack two, WL6 0 for the first of a pair, 1 the twin
  CharaRecord& c = g.Chara[i];
  if (c.Y > 2400) c.InUse = kFalse;
  // Shot down, worn out, or its attack is over: it explodes. Once exploding it is
  // left alone, or it would restart its explosion every frame and never go.
  if (c.WK1 != kLargeFamiliarExploding && (c.WT2 == "DEAD" || !g.Chara[c.WL5].InUse)) {
    PlaySoundEffect(g, kSoundSmallKill, "3");
    c.Life = 0;
    c.InUse = kTrue;
    g.Chara.NoteInUse(i);
    Explode(c, kLargeFamiliarExploding);
  }
  if (c.WK1 == 0) {
    c.WT2 = "BOSS";
    c.WK1 = 1;
    c.Width = 160;
    c.Height = 160;
    c.Kind = kKindEnemy;
    c.AnimeLoop = kFalse;
    c.ShotHantei = kTrue;
    c.PlayerHantei = kFalse;
    c.AnimeNumber = kSpriteFamiliars;
    c.AnimePattern = kLargeFamiliarPattern;
    c.Life = 500;
    if (c.x == 0 && c.Y == 0) {
      c.x = 3200.0 * NextRandom(g) - 160;
      c.Y = 500.0 * NextRandom(g) + 500;
    }
    if (c.WL6 != 0) {
      c.WK2 = -30;
      c.WK3 = -30;
    } else {
      // Only the first of a pair brings its twin; they fly apart.
      SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                     {.Kind = kKindEnemy,
                      .InUse = kTrue,
                      .Life = 500,
                      .AnimeLoop = kTrue,
                      .ShotHantei = kTrue,
                      .AI = kAiLargeFamiliar,
                      .x = c.x,
                      .Y = c.Y,
                      .WL5 = c.WL5,
                      .WL6 = 1});
      c.WK2 = 30;
      c.WK3 = -30;
    }
  } else if (c.WK1 == 1) {
    c.x += c.WK2;
    c.Y += c.WK3;
    c.WK2 *= 0.92;
    c.WK3 *= 0.92;
    if (std::fabs(c.WK2) < 0.5) c.WK2 = 0;
    if (std::fabs(c.WK3) < 0.5) c.WK3 = 0;
    if (c.WK2 == 0 && c.WK3 == 0) {
      c.WK1 = 2;
      c.WK2 = 0;
      c.WK3 = 0;
      c.WS2 = 50;
      const CharaRecord& attack = g.Chara[c.WL5];
      c.WS3 = static_cast<float>(AngleToPlayer(g, attack.x + 160, attack.Y + 160));
    }
  } else if (c.WK1 == 2) {
    c.WS1 += 1;
    if (c.WS2 < 80) c.WS2 = static_cast<float>(c.WS2 + 0.5);
    if (MultipleOf(c.WS1, 5)) {
      const int32_t gx = CLng(c.x + 80), gy = CLng(c.Y + 160);
      const double a = c.WS3 + c.WK2;
      for (double offset : {0.0, 30.0, 60.0, -30.0, -60.0}) FireBullet(g, c.WS2, kSpriteNeedle, gx, gy, a + offset);
    }
    // The fan sweeps one way, back across, and home again, then the familiar is spent.
    if (c.WS1 == 200) c.WK3 = 0.6;
    if (c.WS1 == 250) c.WK3 = -0.6;
    if (c.WS1 == 350) c.WK3 = 0.6;
    if (c.WS1 == 400) c.WK3 = 0;
    if (c.WS1 == 450) c.WT2 = "DEAD";
    c.WK2 += c.WK3;
  } else if (c.WK1 == kLargeFamiliarExploding) {
    ExplodingStep(c);
  }
}

void BehaviourOrbitOrb(Game& g, int i) {
  // WK1 state (0 set-up, 1 fly out, 2 speed up, 3 slow down and reverse, 1024 leaving),
  // WK2 speed then radius, WK3 speed then aim angle, WS1 angle on the circle,
  // WS2 angular speed, WS3 re-aim countdown, WL5 centre (the boss), WL6 orb number 0-3
  CharaRecord& c = g.Chara[i];
  const bool hard = IsHard(g);
  if (c.WK1 == 0) {
    SetAnime(g, i, kSpriteOrbitOrb);
    if (c.x == 0) c.x = 1440;
    if (c.Y == 0) c.Y = 1000;
    if (c.WL5 == 0) {
      // Run on its own: circle a still picture of the boss.
      const int s = FindFreeSlot(g, 1, false, false);
      SpawnCharacter(g, s,
                     {.Kind = kKindPlayer,
                      .InUse = kTrue,
                      .AnimeNumber = kSpriteStageTwoBoss,
                      .AnimeLoop = kTrue,
                      .ShotHantei = kFalse,
                      .AI = kAiStageTwoBoss,
                      .x = c.x,
                      .Y = c.Y,
                      .WK1 = -1});
      c.WL5 = s;
    }
    c.WK2 = 20;
    c.WK3 = 20;
    c.WS2 = 0;
    c.WT2 = "BOSS";
    c.WK1 = 1;
    int32_t slot = 0;
    SpawnSimple(g, kKindPlayer, kAiOrbitOrb, c.x, c.Y, kSpriteOrbitOrb, 0, 0, false, slot);
    CharaRecord& next = g.Chara[slot];
    next.WL5 = c.WL5;
    switch (c.WL6) {
      case 0:
        c.WS1 = 45;
        next.WL6 = 1;
        break;
      case 1:
        c.WS1 = 135;
        c.WK2 = -20;
        next.WL6 = 2;
        break;
      case 2:
        c.WS1 = 225;
        c.WK3 = -20;
        next.WL6 = 3;
        break;
      default:  // the fourth orb closes the set
        c.WS1 = 315;
        c.WK2 = -20;
        c.WK3 = -20;
        next.InUse = kFalse;
        break;
    }
    return;
  }
  const CharaRecord& centre = g.Chara[c.WL5];
  if (c.WK1 == 1) {
    c.x += c.WK2;
    c.Y += c.WK3;
    c.WK2 *= 0.9;
    c.WK3 *= 0.9;
    if (std::fabs(c.WK2) < 0.5) {
      c.WK1 = 2;
      c.WK2 = std::sqrt((c.Y - centre.Y) * (c.Y - centre.Y) + (c.x - centre.x) * (c.x - centre.x));
      c.WK3 = 0;
    }
  } else if (c.WK1 == 2 || c.WK1 == 3) {
    c.WK2 += 0.3;  // the circle widens all the time
    if (c.WK1 == 2) {
      if (c.WS2 < (hard ? 12 : 18))
        c.WS2 = static_cast<float>(c.WS2 + 0.1);
      else
        c.WK1 = 3;
    } else {
      if (c.WS2 > (hard ? -12 : -18))
        c.WS2 = static_cast<float>(c.WS2 - 0.1);
      else
        c.WK1 = 2;
    }
    c.WS1 = static_cast<float>(c.WS1 + c.WS2);
    c.x = PolarX(centre.x, c.WS1, c.WK2);
    c.Y = PolarY(centre.Y, c.WS1, c.WK2);
    if (c.WS3 == 0) {
      c.WS3 = hard ? 241 : (c.WK1 == 2 ? 362 : 361);
      c.WK3 = AngleToPlayer(g, centre.x, centre.Y);
    }
    c.WS3 -= 1;
    if (MultipleOf(c.WS3, 3)) {
      const double speed = (hard ? 7 : 3) * std::fabs(static_cast<double>(c.WS2)) + 20.0 * NextRandom(g) + 2;
      const double angle = c.WK3 + 20.0 * NextRandom(g) - 10;
      FireBullet(g, speed, kSpriteOrbBullet, CLng(c.x + 160), CLng(c.Y + 250), angle);
    }
  }
  if (centre.WK1 >= kBossPastAttackThree) LeaveScreen(c);
}

void BehaviourRingOrb(Game& g, int i) {
  // WK1 state (0 set-up, 1 gather, 2 speed up, 3 slow down and reverse, 4 spiral
  // out, 1024 leaving), WK2 speed then radius in state 4, WK3 speed then shot angle,
  // WS1 angle on the ring, WS2 angular speed, WS3 shot countdown, WL1/WL2 place on
  // the ring to gather at, WL5 boss, WL6 orb number 0-5
  CharaRecord& c = g.Chara[i];
  const CharaRecord& boss = g.Chara[c.WL5];
  if (c.WK1 == 0) {
    SetAnime(g, i, kSpriteFamiliars);
    c.AnimeLoop = kFalse;
    c.AnimePattern = kLargeFamiliarPattern;
    c.x = kRingCentreX;
    c.Y = kRingCentreY;
    c.Kind = kKindPlayer;
    c.WK2 = 40;
    c.WK3 = 40;
    c.WS2 = 0;
    c.WT2 = "BOSS";
    c.WK1 = 1;
    c.Life = c.MaxLife;
    int32_t slot = 0;
    SpawnSimple(g, kKindPlayer, kAiRingOrb, c.x, c.Y, kSpriteFamiliars, 0, 0, false, slot);
    CharaRecord& next = g.Chara[slot];
    next.WL5 = c.WL5;
    c.WS1 = static_cast<float>(60 * c.WL6);
    next.WL6 = c.WL6 + 1;
    if (c.WL6 >= 5 || c.WL6 < 0) next.InUse = kFalse;  // six orbs make the ring
    c.WL1 = PolarX(kRingCentreX, c.WS1, kRingRadius);
    c.WL2 = PolarY(kRingCentreY, c.WS1, kRingRadius);
    return;
  }
  if (c.WK1 == 1) {
    c.x += (c.WL1 - c.x) * 0.1;
    c.Y += (c.WL2 - c.Y) * 0.1;
    c.WK2 *= 0.9;
    c.WK3 *= 0.9;
    c.WS2 += 1;
    if (c.WS2 > 50 - c.WL6) {
      c.WK1 = 2;
      c.WS1 = -c.WS1 - 60;  // the ring turns the other way, each orb taking a neighbour's place
      c.WS2 = 0;
    }
  } else if (c.WK1 == 2 || c.WK1 == 3) {
    c.WK3 = c.WK3 - c.WS2 + 0.9;
    if (c.WK3 > 360) c.WK3 -= 360;
    if (c.WK1 == 2) {
      if (c.WS2 >= 3)
        c.WK1 = 3;
      else
        c.WS2 = static_cast<float>(c.WS2 + 0.01);
    } else {
      if (c.WS2 > -3)
        c.WS2 = static_cast<float>(c.WS2 - 0.01);
      else
        c.WK1 = 2;
    }
    c.WS1 = static_cast<float>(c.WS1 + c.WS2);
    c.x = PolarX(kRingCentreX, c.WS1, kRingRadius);
    c.Y = PolarY(kRingCentreY, c.WS1, kRingRadius);
    if (c.WS3 == 0) c.WS3 = 241;
    c.WS3 -= 1;
    // The faster the ring turns, the closer its shots: every 7th frame at rest, every
    // frame at full speed.
    const int period = 7 - IntL(2.0 * std::fabs(c.WS2));
    if (period > 0 && MultipleOf(c.WS3, period)) {
      FireBullet(g, 17, kSpriteAimedBullet, CLng(c.x + 80), CLng(c.Y + 80), c.WK3);
      if (IsHard(g)) FireBullet(g, 10, kSpriteNeedle, CLng(c.x + 80), CLng(c.Y + 80), c.WK3);
    }
    if (BossTag(boss) == "DEAD") {
      c.WK1 = 4;
      c.WK2 = kRingRadius;
    }
  } else if (c.WK1 == 4) {
    c.WS1 = static_cast<float>(c.WS1 + c.WS2);
    c.WK2 += 1;
    c.x = PolarX(kRingCentreX, c.WS1, c.WK2);
    c.Y = PolarY(kRingCentreY, c.WS1, c.WK2);
  }
  if (BossPhaseOf(boss) >= kBossDefeated) LeaveScreen(c);
}

}  // namespace zk
