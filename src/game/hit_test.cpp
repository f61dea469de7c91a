// The heroine against everything that can hurt her, once per unpaused frame.
#include "game/hit_test.h"

#include <cmath>

#include "audio/sound.h"
#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/heroine_fields.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"

namespace zk {

namespace {

// Distance between centres within which, while the heroine's WT1 is "ON", a bullet is captured
// instead of hitting her; it is tested before the hit radius, so inside it capture always wins.
constexpr double kShieldRadius = 350;
// Life taken per hit outside debug mode: from 2000 a hit leaves 1000 (hit sounds), a second leaves
// 0 (last-heart sounds, still alive since 0 >= 0), a third leaves -1000 and destroys her.
constexpr double kHitDamage = 1000;

// Bullets of one volley share their speed text, and a frame holds a few volleys:
// remembering the last few texts read keeps the conversion out of the inner loop.
class SpeedReader {
 public:
  double Radius(const std::string& text) {
    for (int k = 0; k < used_; ++k)
      if (text == known_[k].text) return known_[k].value / 3 + 10;
    // A text not yet kept overwrites slot next_, which cycles 0, 1, 2, 3, so the oldest entry goes
    // first.
    Known& slot = known_[next_];
    slot.value = ToDouble(text);  // a text that is no number is a fault of its emitter
    slot.text = text;
    next_ = (next_ + 1) % kKept;
    if (used_ < kKept) ++used_;
    return slot.value / 3 + 10;
  }

 private:
  static constexpr int kKept = 4;
  struct Known {
    std::string text;
    double value = 0;
  };
  Known known_[kKept];
  int used_ = 0, next_ = 0;
};

// Spawns one effect character at the slot FindFreeSlot gives from 1, with the work fields passed
// straight through; PlayerDestroyed uses it for the smoke and the particle burst.
void Explosion(Game& g, double cx, double cy, BehaviourId ai, int32_t life, double wk1, double wk2, double wk3,
               float ws1, float ws2) {
  const int slot = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, slot,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = life,
                  .Point = 1,
                  .AnimeNumber = kSpriteNone,
                  .AnimeLoop = kFalse,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .ShotHantei = kFalse,
                  .AI = ai,
                  .NextAI = 0,
                  .x = cx,
                  .Y = cy,
                  .WK1 = wk1,
                  .WK2 = wk2,
                  .WK3 = wk3,
                  .WS1 = ws1,
                  .WS2 = ws2});
  g.Chara[slot].Kind = kKindEffect;
}

// An expanding-ring effect living 40 updates; ws2 carries its colour as a float.
void Ring(Game& g, double cx, double cy, int32_t point, double wk3, float ws2) {
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 40,
                  .Point = point,
                  .AnimeNumber = kSpriteNone,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .AI = kAiExpandingRing,
                  .x = cx,
                  .Y = cy,
                  .WK3 = wk3,
                  .WS1 = 20,
                  .WS2 = ws2});
}

// Order: two rings, the heroine marked gone, the game-over controller and a settings save outside
// debug mode, then smoke, burst and sounds; in debug mode she is put back at the end.
void PlayerDestroyed(Game& g, double cx, double cy) {
  CharaRecord& p = g.Chara[0];
  Ring(g, cx, cy, 0, 20, 16777215.0f);  // white
  Ring(g, cx, cy, 20, 0, 16711680.0f);  // blue
  p.Life = -1;
  p.InUse = kFalse;
  if (!g.DebugMode) {
    // The game-over controller: a bullet-kind character that cannot hurt anyone.
    SpawnCharacter(g, 1502,
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 99991,
                    .Point = 0,
                    .AnimeNumber = kSpriteNone,
                    .AnimeLoop = kFalse,
                    .AnimePattern = 0,
                    .AnimeCount = 0,
                    .ShotHantei = kTrue,
                    .AI = kAiGameOver,
                    .NextAI = 0,
                    .x = 0,
                    .Y = 0});
    // Bullet kind puts the controller in the bullet layer that RunFrame draws last.
    g.Chara[1502].Kind = kKindBullet;
    g.Chara[1502].WK1 = 0;
    if (g.platform.settings) g.platform.settings->Save(g);  // keeps the hi-score
  }
  Explosion(g, cx, cy, kAiSmoke, 30, 20, 100, 0, 0, 0);
  Explosion(g, cx, cy, kAiSmoke, 30, 20, 50, 0, 0, 0);
  Explosion(g, cx, cy, kAiSmoke, 30, 20, 50, 0, 0, 0);
  Explosion(g, cx, cy, kAiSmoke, 30, 20, 10, 0, 0, 0);
  Explosion(g, cx, cy, kAiParticleBurst, 1, 10, 100, 30, 6.0f, 0.5f);
  PlaySoundEffect(g, kSoundHeroineDestroyed, "3");
  if (!g.SoundEffectsOff) PlaySoundEffect(g, kSoundSorceryBlast, "0");
  if (!g.DebugMode) StopMusic(g);
  // Restored with 2000 life, so PlayerHit returns false and the hit test keeps walking the slots.
  if (g.DebugMode) {
    p.InUse = kTrue;
    g.Chara.NoteInUse(0);
    p.Life = 2000;
  }
}

// Returns true when the heroine is gone and the test is over for this frame.
bool PlayerHit(Game& g) {
  CharaRecord& p = g.Chara[0];
  g.PlayerHitCount += 1;
  if (!g.DebugMode) p.Life -= kHitDamage;
  // Point is kept within 0 to 2000 on every hit.
  if (p.Point < 0) p.Point = 0;
  if (p.Point > 2000) p.Point = 2000;
  // RunFrame counts both down: the shake each frame it is drawn, the protection each unpaused
  // frame.
  ScreenShake(p) = 40;
  ProtectionFrames(p) = 140;
  // The heroine's centre, where the flash lines and any explosions start.
  const double cx = p.x + p.Width / 2.0;
  const double cy = p.Y + p.Height / 2.0;
  {
    const int slot = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, slot,
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 30,
                    .Point = 1,
                    .AnimeNumber = kSpriteNone,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = kFalse,
                    .AI = kAiFlashLines,
                    .NextAI = 0,
                    .x = cx,
                    .Y = cy});
    CharaRecord& e = g.Chara[slot];
    e.Kind = kKindEffect;
    e.WK1 = p.x;
    e.WK2 = p.Y;
    e.WS2 = 0;
    e.WS3 = 0;
  }
  // Cancelled bullets lose PlayerHantei, so the rest of this frame's walk in PlayerHitTest skips
  // them.
  if (p.Life >= 0) {
    // Survived: every bullet on screen is cancelled, so one frame costs one heart.
    for (int j = 1; j <= kCharaLast; ++j) {
      CharaRecord& c = g.Chara.at_unchecked(j);
      if (!c.InUse || !c.PlayerHantei) continue;
      c.PlayerHantei = kFalse;
      c.Life = -1;
      c.Point = 0;
      c.Rate = 2 * c.RateBase;
    }
    // At least 1000 life left means another hit can be taken, so the lighter sounds play.
    if (p.Life >= 1000) {
      PlaySoundEffect(g, kSoundHit, "2");
      PlaySoundEffect(g, kSoundPainCry, "6");
    } else {
      PlaySoundEffect(g, kSoundLastHeartHit, "2");
      PlaySoundEffect(g, kSoundLastHeartCry, "6");
    }
    PlaySoundEffect(g, kSoundHitRumble, "3");
    return false;
  }
  PlayerDestroyed(g, cx, cy);
  // False only when debug mode has put her back.
  return !p.InUse;
}

}  // namespace

// Walks every slot from 1 in order; each live character with PlayerHantei is either captured, or
// tested as a hit against its own radius.
void PlayerHitTest(Game& g) {
  if (g.Paused) return;
  CharaRecord& p = g.Chara[0];
  if (!p.InUse) return;
  const bool shield = p.WT1 == "ON";
  SpeedReader speed;
  for (int i = 1; i <= kCharaLast; ++i) {
    CharaRecord& c = g.Chara.at_unchecked(i);
    if (!c.InUse || !c.PlayerHantei) continue;
    const double dx = (c.x + c.Width / 2.0) - (p.x + p.Width / 2.0);
    const double dy = (c.Y + c.Height / 2.0) - (p.Y + p.Height / 2.0);
    // Distance between the two centres, compared with both the shield radius and the bullet's
    // radius.
    const double d = std::sqrt(dx * dx + dy * dy);
    if (shield && d <= kShieldRadius) {
      // Caught by the sorcery: the bullet turns harmless and is carried off.
      c.PlayerHantei = kFalse;
      c.AnimeNumber = kSpriteCapturedBullet;
      c.AI = kAiCapturedBullet;
      continue;
    }
    // A hit when the radius reaches the distance: a WT1 of "30" hits at a distance of 20 or less.
    if (speed.Radius(c.WT1) >= d) {
      // Faster bullets are larger. A destroyed heroine takes no further hits.
      if (PlayerHit(g)) return;
    }
  }
}

}  // namespace zk
