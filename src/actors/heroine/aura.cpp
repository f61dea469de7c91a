// The heroine's helpers: the aura with its message line (40), the companion (70),
// captured bullets (60), the test target (59) and the test spawner (999).
#include <cmath>
#include <string>

#include "actors/heroine/aura.h"
#include "audio/sound.h"
#include "core/game.h"
#include "core/numbers.h"
#include "core/platform.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "gfx/text.h"

namespace zk {

std::string LimitMessageLines(std::string_view message) {
  int found = 0;
  for (size_t k = 0; k < message.size(); ++k)
    if (message[k] == '/' && ++found == 4) return std::string(message.substr(0, k + 1)) + "MORE...";
  return std::string(message);
}

void BehaviourPlayerAura(Game& g, int i) {
  // WK1 0 = flash pending, 1 = flashed, 2 = heroine gone, WT1 "RED" while the gauge
  // is full, WT2 message line to show this frame.
  CharaRecord& c = g.Chara[i];
  const CharaRecord& p = g.Chara[0];
  c.x = p.x + p.Width / 2.0 - c.Width / 2.0;
  c.Y = p.Y + p.Height / 2.0 - c.Height / 2.0;
  if (c.WK1 != 0 && p.InUse) {
    c.AnimeNumber = kSpriteAura;
    c.WK1 = 2;
  } else {
    c.AnimeNumber = kSpriteNone;
  }
  if (p.Point < 1998) {
    c.WK1 = 0;
  } else if (c.WK1 == 0) {
    // Power has just become full: a flash and, in play, a chime.
    c.WK1 = 1;
    if (g.StageNumber() < 99) PlaySoundEffect(g, kSoundPowerFull, "6");
    SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 30,
                    .Point = 1,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .AI = kAiExplosionFlash,
                    .x = c.CenterX(),
                    .Y = c.CenterY(),
                    .WK1 = 1,
                    .WK2 = 1,
                    .WS2 = 30});
  }
  if (p.WT1 == "ON") {
    c.AnimeNumber = kSpriteSorceryAura;
  } else if (c.WT1 == "RED") {
    c.WT1.clear();
    c.AnimeNumber = kSpriteChargeAura;
  }
  if (c.AnimeNumber == kSpriteChargeAura) {
    // The red charge hurts what overlaps the aura's inner part.
    c.Width -= 160;
    c.Height -= 160;
    c.x += 80;
    c.Y += 80;
    const double damage = g.SorceryChoice[1] == 1 ? 2.0 : 0.5;
    int k = 0;
    for (;;) {
      k = FindShotTarget(g, i, k + 1);
      if (k == -1) break;
      if (k > 0) {
        g.Chara[k].Life -= damage;
        g.Chara[k].HitFlash += 1;
      }
    }
    c.Width += 160;
    c.Height += 160;
    c.x -= 80;
    c.Y -= 80;
  }
  if (!c.WT2.empty()) {
    c.WT2 = LimitMessageLines(c.WT2);
    DrawText(g, 250 * g.DisplayScale, 15 * g.DisplayScale, c.WT2, false, true);
    c.WT2.clear();
  }
}

namespace {

void CompanionShot(Game& g, double x, double y, double wk1, double wk2, float ws1, int32_t mode) {
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                 {.Kind = kKindShot,
                  .InUse = kTrue,
                  .Life = 0,
                  .AnimeNumber = kSpriteCompanionShot,
                  .AnimeLoop = kFalse,
                  .AnimePattern = 0,
                  .AnimeCount = 0,
                  .ShotHantei = kFalse,
                  .AI = kAiMagicShot,
                  .x = x,
                  .Y = y,
                  .WK1 = wk1,
                  .WK2 = wk2,
                  .WK3 = 1,
                  .WS1 = ws1,
                  .WL1 = mode});
}

}  // namespace

void BehaviourCompanion(Game& g, int i) {
  // WK1 0 = set-up pending, 1 = flying, WK2, WK3 vertical and sideways pull, WS1, WS2
  // vertical and sideways speed, WS3 shot timer.
  CharaRecord& c = g.Chara[i];
  const CharaRecord& p = g.Chara[0];
  if (c.WK1 == 0) {
    SetAnime(g, i, kSpriteCompanion);
    c.ShotHantei = kFalse;
    c.PlayerHantei = kFalse;
    c.Kind = kKindPlayer;
    c.AnimeLoop = kTrue;
    c.x = 1600 - c.Width / 2.0;
    c.Y = 2400;  // rises from the bottom centre
    c.WK1 = 1;
    return;
  }
  if (c.WK1 != 1) return;
  // A damped spring toward the player.
  if (c.Y < p.Y)
    c.WK2 += 0.5;
  else if (c.Y > p.Y + p.Height + 300)
    c.WK2 -= 0.5;
  else
    c.WK2 *= 0.9;
  if (c.x + c.Width + 300 < p.x)
    c.WK3 += 0.5;
  else if (c.x > p.x + p.Width + 300)
    c.WK3 -= 0.5;
  else
    c.WK3 *= 0.9;
  c.WS1 = static_cast<float>(0.5 * c.WS1 + c.WK2);
  c.WS2 = static_cast<float>(0.5 * c.WS2 + c.WK3);
  const double cap = (g.SorceryChoice[0] == 2 ? 27.0 : 20.0) * p.WK3;
  if (std::fabs(c.WS1) > cap) c.WK2 *= 0.9;
  if (std::fabs(c.WS2) > cap) c.WK3 *= 0.9;
  c.Y += c.WS1;
  c.x += c.WS2;
  c.WS3 += 1;
  if (c.WS3 >= 10) {
    const bool firing = g.ActionHistory.substr(0, 20).find('1') != std::string::npos;
    if (g.SorceryChoice[0] == 1) {
      c.WS3 = 0;
      if (firing)
        for (int k = 0; k <= 270; k += 90) CompanionShot(g, c.x + k, c.Y, 100, 0, 0, 0);
    } else if (c.WS3 == 30) {
      c.WS3 = 0;
      if (firing) {
        CompanionShot(g, c.x + 0, c.Y, 1, -20, 30, 1);
        CompanionShot(g, c.x + 90, c.Y, 1, -10, 40, 1);
        CompanionShot(g, c.x + 70, c.Y, 1, 10, 40, 1);
        CompanionShot(g, c.x + 160, c.Y, 1, 20, 30, 1);
      }
    }
  }
}

void BehaviourCapturedBullet(Game& g, int i) {
  // WK1 0 = held (drawn to the heroine) until the sorcery button is let go, 1 = let
  // go; on release WK1, WK2 become its velocity and WK3 its move frames.
  CharaRecord& c = g.Chara[i];
  const CharaRecord& p = g.Chara[0];
  if (c.Kind == kKindBullet) {
    c.Kind = kKindPlayer;
    c.PlayerHantei = kFalse;
    c.WK1 = 0;
    c.AnimeLoop = kTrue;
    c.AnimePattern = 0;
  }
  if (c.WK1 == 0) {
    c.x += (p.CenterX() - c.CenterX()) * 0.05;
    c.Y += (p.CenterY() - c.CenterY()) * 0.05;
    if (g.ActionHistory.empty() || g.ActionHistory[0] != '2') c.WK1 = 1;
  } else if (c.WK1 == 1) {
    // Released: thrown away from the player, harder the farther it was drawn out.
    const double dx = p.CenterX() - c.CenterX();
    const double dy = p.CenterY() - c.CenterY();
    const double d = std::sqrt(dx * dx + dy * dy);
    c.AI = kAiMagicShot;
    c.WL1 = 0;  // straight flight, whatever the bullet kept in its mode field
    c.WK1 = d * dy / 1000.0;
    c.WK2 = -d * dx / 1000.0;
    c.WK3 = 3;
    for (int guard = 0; std::fabs(c.WK1 + c.WK2) < 20 && guard < 100000; ++guard) {
      const float r1 = NextRandom(g);
      const float r2 = NextRandom(g);
      c.WK1 = (r1 + 1.0) * c.WK1 + (r2 - 0.5) * 10.0;
      const float r3 = NextRandom(g);
      const float r4 = NextRandom(g);
      c.WK2 = (r3 + 1.0) * c.WK2 + (r4 - 0.5) * 10.0;
    }
  }
}

}  // namespace zk
