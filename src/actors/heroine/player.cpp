// The heroine (behaviour 0): input, movement, the action history that drives every
// firing decision, the sorcery with its drain and blast, and the input log.
#include "actors/heroine/player.h"

#include <cmath>

#include "actors/heroine/weapons.h"
#include "audio/sound.h"
#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "replay/replay.h"

namespace zk {

namespace {

constexpr int kSorceryFull = 2000;
constexpr int kSorceryStartCost = 500;
constexpr int kSorceryDrain = 17;

bool StartsWithRun(const std::string& s, size_t n, char ch) {
  if (s.size() < n) return false;
  for (size_t k = 0; k < n; ++k)
    if (s[k] != ch) return false;
  return true;
}

bool Flag(const Game& g, InputFlag f) { return g.InputFlags[static_cast<size_t>(f)] != 0; }

void SetButtonFlags(Game& g, bool slow, bool special, bool shot) {
  g.InputFlags[kFlagSlow] = ToVBool(slow);
  g.InputFlags[kFlagSpecial] = ToVBool(special);
  g.InputFlags[kFlagShot] = ToVBool(shot);
}

void ReleaseLaser(Game& g, CharaRecord& p) {
  p.WS2 = 0;
  if (!g.SoundEffectsOff) PlaySoundEffect(g, kSoundLaserRelease, "0");
}

// The sorcery's end when the power runs dry: everything hostile on screen is
// destroyed, captured bullets vanish, and sparks and two rings fly out.
void SorceryBlast(Game& g) {
  CharaRecord& p = g.Chara[0];
  p.WS3 = 50;
  PlaySoundEffect(g, kSoundSorceryBlast, "4");  // heard even with the effects switched off
  // The player's WK2 serves as the loop counter and keeps its final value.
  for (p.WK2 = 1; p.WK2 <= kCharaLast; p.WK2 += 1) {
    CharaRecord& c = g.Chara.at_unchecked(static_cast<int>(p.WK2));
    if (c.PlayerHantei) c.Life = -1.0;
    if (c.AnimeNumber == kSpriteCapturedBullet) c.InUse = kFalse;
  }
  p.WK1 = 50;
  const double cx = p.x + p.Width / 2.0;
  const double cy = p.Y + p.Height / 2.0;
  for (int k = 0; k < 100; ++k) {
    const int slot = FindFreeSlot(g, 1, false, false);
    const float r1 = NextRandom(g);
    const float r2 = NextRandom(g);
    const float r3 = NextRandom(g);
    const float r4 = NextRandom(g);
    SpawnCharacter(g, slot,
                   {.Kind = kKindPlayer,
                    .InUse = kTrue,
                    .Life = 1,
                    .Point = 0,
                    .AnimeNumber = kSpriteNone,
                    .AnimeLoop = kFalse,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = kFalse,
                    .AI = kAiBlastSpark,
                    .NextAI = 0,
                    .x = cx,
                    .Y = cy,
                    .WK1 = r1 * 200.0 - 100.0,
                    .WK2 = r2 * 200.0 - 100.0,
                    .WK3 = 15,
                    .WS1 = 0,
                    .WS2 = static_cast<float>(Int(r3 * 10.0 + 10.0)),
                    .WS3 = static_cast<float>(Int(r4 * 5.0 + 5.0)),
                    .WT1 = "0"});
  }
  {
    const int slot = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, slot,
                   {.Kind = kKindPlayer,
                    .InUse = kTrue,
                    .Life = 1,
                    .Point = 0,
                    .AnimeNumber = kSpriteNone,
                    .AnimeLoop = kFalse,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = kFalse,
                    .AI = kAiBlastSpark,
                    .NextAI = 0,
                    .x = cx,
                    .Y = cy,
                    .WK3 = 15,
                    .WS1 = 1,
                    .WS2 = 10,
                    .WS3 = 7,
                    .WT1 = "20"});
    CharaRecord& s = g.Chara[slot];  // slot -1 is the write sink
    s.WK1 = s.x < 1600 ? 25 : -25;
    s.WK2 = s.Y < 1200 ? 25 : -25;
  }
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 40,
                  .Point = 20,
                  .AnimeNumber = kSpriteNone,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .AI = kAiExpandingRing,
                  .x = cx,
                  .Y = cy,
                  .WK3 = 20,
                  .WS1 = 20,
                  .WS2 = 16777215.0f,
                  .WS3 = 1});
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 40,
                  .Point = 100,
                  .AnimeNumber = kSpriteNone,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .AI = kAiExpandingRing,
                  .x = cx,
                  .Y = cy,
                  .WK3 = 0,
                  .WS1 = 20,
                  .WS2 = 255,
                  .WS3 = 0});
}

}  // namespace

void UpdatePlayer(Game& g, int index) {
  // WK1 screen-shake strength (frame loop), WK2 frames since the last shot (and the
  // blast's loop counter), WK3 speed factor (the sorcery slows it), WS1 charge of the
  // secondary weapon, WS2 laser slot (0 none), WS3 protection frames after a hit,
  // WT1 "ON" while the sorcery runs, Point the sorcery gauge (0-2000).
  (void)index;  // the heroine always lives in slot 0
  CharaRecord& p = g.Chara[0];
  if (p.AI != kAiPlayer) return;
  if (g.ReduceCpu && g.platform.clock) g.platform.clock->SleepMs(1);
  g.PrevInputFlags = g.InputFlags;
  const int stage = g.StageNumber();
  // The counter stops at the largest stamp the log can hold (see replay/replay.h).
  if (stage <= 4 && g.FrameCounter < kMaxFrameCounter) g.FrameCounter = static_cast<int16_t>(g.FrameCounter + 1);

  // Input.
  const bool live = !g.InputScripted;
  if (live) {
    g.PlayerDX = g.InputDX;
    g.PlayerDY = g.InputDY;
    g.PlayerButtons = g.InputButtons;
    g.InputFlags[kFlagLeft] = ToVBool(g.InputDX < 0);
    g.InputFlags[kFlagRight] = ToVBool(g.InputDX > 0);
    g.InputFlags[kFlagUp] = ToVBool(g.InputDY < 0);
    g.InputFlags[kFlagDown] = ToVBool(g.InputDY > 0);
  } else if (stage <= 4) {
    PlayInputEvent(g);
    g.PlayerDX = (Flag(g, kFlagRight) ? 1 : 0) - (Flag(g, kFlagLeft) ? 1 : 0);
    g.PlayerDY = (Flag(g, kFlagDown) ? 1 : 0) - (Flag(g, kFlagUp) ? 1 : 0);
    g.PlayerButtons = (Flag(g, kFlagSlow) ? g.SlowButton : 0) + (Flag(g, kFlagSpecial) ? g.SpecialButton : 0) +
                      (Flag(g, kFlagShot) ? g.ShotButton : 0);
  }
  // Otherwise a scripted scene has written PlayerDX, PlayerDY and PlayerButtons.

  // Sprite.
  p.AnimeNumber = g.PlayerDX < 0 ? kSpriteHeroineLeft : (g.PlayerDX == 0 ? kSpriteHeroine : kSpriteHeroineRight);

  // Movement: diagonals as long as straight lines, sideways faster than up and down.
  double s = g.SorceryChoice[0] == 2 ? 27.0 : 20.0;
  if (g.PlayerDX != 0 && g.PlayerDY != 0) s = s / std::sqrt(2.0);
  p.x += 1.2 * p.WK3 * s * g.PlayerDX;
  p.Y += 0.9 * p.WK3 * s * g.PlayerDY;
  if (p.x < -80)
    p.x = -80;
  else if (p.x > 3120)
    p.x = 3120;
  if (p.Y > 2200)
    p.Y = 2200;
  else if (p.Y < -80)
    p.Y = -80;

  g.PlayerSpawnSlot = FindFreeSlot(g, 1, false, false);
  if (p.WK2 < 100) p.WK2 += 1;

  // Buttons: one function per frame, SPECIAL over SLOW over SHOT.
  std::string& h = g.ActionHistory;
  if (g.PlayerButtons & g.SpecialButton) {
    h.insert(h.begin(), '2');
    if (live) SetButtonFlags(g, false, true, false);
  } else if (g.PlayerButtons & g.SlowButton) {
    h.insert(h.begin(), '1');
    if (live) SetButtonFlags(g, true, false, false);
  } else if (g.PlayerButtons & g.ShotButton) {
    h.insert(h.begin(), !h.empty() && h[0] == '0' ? '1' : '0');
    if (live) SetButtonFlags(g, false, false, true);
  } else {
    h.insert(h.begin(), '0');
    if (live) SetButtonFlags(g, false, false, false);
  }
  if (live) {
    MarkInputLogEnd(g);
    bool changed = false;
    for (size_t k = 0; k < 7; ++k)
      if ((g.InputFlags[k] != 0) != (g.PrevInputFlags[k] != 0)) changed = true;
    if (changed) RecordInputEvent(g, g.FrameCounter, g.InputFlags);
  }
  if (h.size() > 40) h.resize(40);

  // SPECIAL lets go of an attached laser.
  if (!h.empty() && h[0] == '2' && p.WS2 != 0) ReleaseLaser(g, p);

  // Sorcery.
  const bool sorcery = p.WS3 == 0 && ((!h.empty() && h[0] == '2' && p.Point == kSorceryFull) ||
                                      (p.WT1 == "ON" && StartsWithRun(h, 2, '2')));
  if (sorcery) {
    if (p.Point == kSorceryFull) p.Point = kSorceryFull - kSorceryStartCost;
    p.WK3 = 1.0;
    p.WT1 = "ON";
    p.Point -= kSorceryDrain;
    if (p.Point <= 0) {
      p.WT1.clear();
      p.Point = 0;
      h.clear();
    }
    if (!(h.size() >= 2 && h[1] == '2') && p.Point == 0) SorceryBlast(g);
    return;
  }

  // Weapon frame.
  if (StartsWithRun(h, 20, '1')) {
    // SLOW held: slow down and fire the charged weapon; at full power the aura burns.
    p.WT1.clear();
    if (p.WK3 > 0.5) p.WK3 -= 0.01;
    if (p.Point == kSorceryFull) g.Chara[1501].WT1 = "RED";
    FireChargedWeapon(g);
    return;
  }
  if (h.substr(0, 10).find('1') == std::string::npos) {
    p.WT1.clear();
    return;
  }
  p.WT1.clear();
  if (p.WS2 != 0) ReleaseLaser(g, p);
  p.WK3 = 1.0;
  if (StartsWithRun(h, 8, '1')) return;  // charging
  p.WS1 = 0;
  FireNormalShots(g);
}

}  // namespace zk
