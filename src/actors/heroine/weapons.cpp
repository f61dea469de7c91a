// The heroine's two firing operations. They only create characters: the magic
// shot (behaviour 1), the laser (behaviour 20) and the lightning trail (21) do the
// flying, the damage and the drawing.
#include "actors/heroine/weapons.h"

#include <string>

#include "audio/sound.h"
#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"

namespace zk {

namespace {

// Hands out spawn slots for one frame of firing: the first shot goes into the slot
// the player routine looked up, every later one searches again.
class ShotSlots {
 public:
  explicit ShotSlots(Game& g) : g_(g) {}
  // Only the first call reads PlayerSpawnSlot and clears it at once, so no later call or other
  // volley this frame hands that slot out again; if it held kNoSpawnSlot, that call searches with
  // FindFreeSlot like every later one.
  int Next() {
    if (first_) {
      first_ = false;
      const int s = g_.PlayerSpawnSlot;
      g_.PlayerSpawnSlot = Game::kNoSpawnSlot;
      if (s != Game::kNoSpawnSlot) return s;
    }
    return FindFreeSlot(g_, 1, false, false);
  }

 private:
  Game& g_;
  // One instance serves one volley: FireGenocide, FireDestroy and FireNapalm each build their own.
  bool first_ = true;
};

// A magic shot with the usual defaults: power 1, straight flight.
void SpawnShot(Game& g, int slot, int sprite, double x, double y, double up, double drift) {
  SpawnCharacter(g, slot,
                 {.Kind = kKindShot,
                  .InUse = kTrue,
                  .Life = 1,
                  .Point = 0,
                  .AnimeNumber = sprite,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .ShotHantei = kFalse,
                  .AI = kAiMagicShot,
                  .NextAI = 0,
                  .x = x,
                  .Y = y,
                  .WK1 = up,
                  .WK2 = drift,
                  .WK3 = 1.0});
}

void ShotSound(Game& g) {
  if (!g.SoundEffectsOff) PlaySoundEffect(g, kSoundMagicShot, "0");
}

// One shot of a volley: dx and dy are offsets from the heroine, while up and drift go into the
// shot's WK1 and WK2.
struct ShotRow {
  int sprite;
  double dx, dy, up, drift;
};

void FireRows(Game& g, ShotSlots& slots, const ShotRow* rows, int count) {
  const CharaRecord& p = g.Chara[0];
  // Read once, before any spawn; rows spawn in array order, each in the next slot from slots.
  const double X = p.x, Y = p.Y;
  for (int k = 0; k < count; ++k) {
    const ShotRow& r = rows[k];
    SpawnShot(g, slots.Next(), r.sprite, X + r.dx, Y + r.dy, r.up, r.drift);
  }
}

void FireGenocide(Game& g) {
  CharaRecord& p = g.Chara[0];
  // WK2 is used as a cycle counter: above 16 it wraps to 0, and only whole multiples of four fire,
  // so 0, 4, 8, 12 and 16 shoot while 13 returns.
  if (p.WK2 > 16) p.WK2 = 0;
  if (Int(p.WK2 / 4.0) * 4.0 != p.WK2) return;
  const int32_t P = p.Point;
  ShotSlots slots(g);
  // The front group fires at counts 0, 4 and 8, and the side group at 8, 12 and 16, so at 8 both
  // fire and the sound plays twice. Example P = 700: one sprite-91 shot at dx -80 in front, and at
  // side counts a pair at dx 80 and -240 drifting 22 and -22.
  if (p.WK2 <= 8) {
    if (P <= 20) {
      static const ShotRow rows[] = {{90, 0, 240, 65, 0}};
      FireRows(g, slots, rows, 1);
    } else if (P <= 1000) {
      static const ShotRow rows[] = {{91, -80, 240, 65, 0}};
      FireRows(g, slots, rows, 1);
    } else {
      static const ShotRow rows[] = {{91, -90, 240, 65, -2}, {91, -70, 240, 65, 2}};
      FireRows(g, slots, rows, 2);
    }
    ShotSound(g);
  }
  if (p.WK2 >= 8) {
    if (P <= 500) {
      static const ShotRow rows[] = {{90, 120, 240, 65, 20}, {90, -120, 240, 65, -20}};
      FireRows(g, slots, rows, 2);
    } else if (P < 1500) {
      static const ShotRow rows[] = {{91, 80, 240, 65, 22}, {91, -240, 240, 65, -22}};
      FireRows(g, slots, rows, 2);
    } else {
      static const ShotRow rows[] = {
          {91, 80, 240, 65, 25}, {91, -240, 240, 65, -25}, {91, -80, 240, 65, 22}, {91, -80, 240, 65, -22}};
      FireRows(g, slots, rows, 4);
    }
    ShotSound(g);
  }
}

void FireDestroy(Game& g) {
  CharaRecord& p = g.Chara[0];
  // Fires when WK2 is exactly 5 and when it reaches 10 or more, which also restarts the count at
  // 0; other values return at once.
  if (!(p.WK2 == 5 || p.WK2 >= 10)) return;
  if (p.WK2 >= 10) p.WK2 = 0;
  const int32_t P = p.Point;
  ShotSlots slots(g);
  // First group: the centre shot, then the pair.
  if ((P >= 20 && P < 500) || P >= 1000) {
    // Skipped for P under 20 and for P from 500 to 999.
    static const ShotRow centre[] = {{97, 40, 80, 75, 0}};
    FireRows(g, slots, centre, 1);
  }
  if (P >= 1000) {
    static const ShotRow rows[] = {{97, -10, 80, 70, 0}, {97, 90, 80, 70, 1.5}};
    FireRows(g, slots, rows, 2);
  } else if (P >= 500) {
    static const ShotRow rows[] = {{97, 0, 80, 70, 0}, {97, 80, 80, 70, 0}};
    FireRows(g, slots, rows, 2);
  } else {
    static const ShotRow rows[] = {{94, 0, 80, 70, 0}, {94, 130, 80, 70, 0}};
    FireRows(g, slots, rows, 2);
  }
  // Second group, from 500 on.
  if (P >= 1500) {
    static const ShotRow rows[] = {{97, -60, 130, 66, 0}, {97, 140, 130, 66, 1.5}};
    FireRows(g, slots, rows, 2);
  } else if (P >= 1000) {
    // Example P = 1200: the centre shot, the 97 pair at -10 and 90, then this 94 pair at -30 and
    // 160, making five shots and one sound.
    static const ShotRow rows[] = {{94, -30, 130, 65, 0}, {94, 160, 130, 65, 1.8}};
    FireRows(g, slots, rows, 2);
  } else if (P >= 500) {
    static const ShotRow rows[] = {{94, -40, 130, 70, 0}, {94, 170, 130, 70, 0}};
    FireRows(g, slots, rows, 2);
  }
  ShotSound(g);
}

void FireNapalm(Game& g) {
  CharaRecord& p = g.Chara[0];
  // Throws one bomb once WK2 passes 12, restarting the count.
  if (p.WK2 <= 12) return;
  p.WK2 = 0;
  ShotSlots slots(g);
  const int s = slots.Next();
  // r1 is drawn before the spawn and r2 after it, so reordering shifts later random results; r1 =
  // 0.5 puts the bomb at the heroine's x minus 80.
  const float r1 = NextRandom(g);
  SpawnCharacter(g, s,
                 {.Kind = kKindShot,
                  .InUse = kTrue,
                  .Life = 1,
                  .Point = 0,
                  .AnimeNumber = kSpriteNapalmBomb,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 2,
                  .AnimeCount = 1,
                  .ShotHantei = kFalse,
                  .AI = kAiMagicShot,
                  .NextAI = 0,
                  .x = p.x + r1 * 100.0 - 130.0,
                  .Y = p.Y,
                  .WK3 = 1.0});
  const float r2 = NextRandom(g);
  CharaRecord& b = g.Chara[s];
  // Overrides the spawn's work fields, replacing the WK3 of 1.0 with 10; r2 = 0.25 gives WK2 = -1.
  b.WK1 = 100;
  b.WK2 = r2 * 4.0 - 2.0;
  b.WK3 = 10;
  if (!g.SoundEffectsOff) PlaySoundEffect(g, kSoundNapalmThrow, "0");
}

// Stores segment k's slot in the laser head's k-th holder field and reads it back.
int StoreSegmentSlot(CharaRecord& head, int k, int slot) {
  // k from 1 to 15 maps onto the WK, WS, WT and then WL fields, and any k over 14 goes to WL6. The
  // slot returned is read back through the field's own type (a float, or text parsed by Val and
  // CLng), and FireLaser spawns the segment there, so the segment sits where the head's field
  // points.
  switch (k) {
    case 1: head.WK1 = slot; return static_cast<int>(head.WK1);
    case 2: head.WK2 = slot; return static_cast<int>(head.WK2);
    case 3: head.WK3 = slot; return static_cast<int>(head.WK3);
    case 4: head.WS1 = static_cast<float>(slot); return static_cast<int>(head.WS1);
    case 5: head.WS2 = static_cast<float>(slot); return static_cast<int>(head.WS2);
    case 6: head.WS3 = static_cast<float>(slot); return static_cast<int>(head.WS3);
    case 7: head.WT1 = std::to_string(slot); return CLng(Val(head.WT1));
    case 8: head.WT2 = std::to_string(slot); return CLng(Val(head.WT2));
    case 9: head.WT3 = std::to_string(slot); return CLng(Val(head.WT3));
    case 10: head.WL1 = slot; return head.WL1;
    case 11: head.WL2 = slot; return head.WL2;
    case 12: head.WL3 = slot; return head.WL3;
    case 13: head.WL4 = slot; return head.WL4;
    case 14: head.WL5 = slot; return head.WL5;
    default: head.WL6 = slot; return head.WL6;
  }
}

void FireLaser(Game& g) {
  CharaRecord& p = g.Chara[0];
  // WK2 above 1 fires, exactly 1 only clears it, and 0 or below does nothing.
  if (p.WK2 > 1) {
    const double X = p.x, Y = p.Y;
    // The lightning strike that opens the beam.
    const int strike = FindFreeSlot(g, 1, false, false);
    const float r = NextRandom(g);
    SpawnCharacter(g, strike,
                   {.Kind = kKindShot,
                    .InUse = kTrue,
                    .Life = 15,
                    .Point = 1,
                    .AnimeNumber = kSpriteNone,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = kFalse,
                    .AI = kAiLightningTrail,
                    .NextAI = 0,
                    .x = X + 80,
                    .Y = 150,
                    .WK1 = X + r * 160.0,
                    .WK2 = Y + 160,
                    .WK3 = 0});
    if (!g.SoundEffectsOff) PlaySoundEffect(g, kSoundLaserHum, "0", true);
    PlaySoundEffect(g, kSoundLaserFired, "2");
    p.WK2 = 0;
    const int s = FindFreeSlot(g, 1, false, false);
    // The heroine keeps the head's slot in WS2; the head starts at her x and at y - 160.
    p.WS2 = static_cast<float>(s);
    SpawnCharacter(g, s,
                   {.Kind = kKindShot,
                    .InUse = kTrue,
                    .Life = 1,
                    .Point = 0,
                    .AnimeNumber = kSpriteLaserHead,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = kFalse,
                    .AI = kAiLaser,
                    .NextAI = 0,
                    .x = X,
                    .Y = Y - 160,
                    .WK3 = 0});
    // Each segment's slot is recorded in the head before the segment is spawned; segments start at
    // 0, 0 with Point 1, and the head has Point 0.
    for (int k = 1; k <= 15; ++k) {
      const int found = FindFreeSlot(g, 1, false, false);
      const int seg = StoreSegmentSlot(g.Chara[s], k, found);
      SpawnCharacter(g, seg,
                     {.Kind = kKindShot,
                      .InUse = kTrue,
                      .Life = 1,
                      .Point = 1,
                      .AnimeNumber = kSpriteLaserSegment,
                      .AnimeLoop = kTrue,
                      .AnimePattern = 1,
                      .AnimeCount = 1,
                      .ShotHantei = kFalse,
                      .AI = kAiLaser,
                      .NextAI = 0,
                      .x = 0,
                      .Y = 0,
                      .WK3 = 0});
    }
  } else if (p.WK2 == 1) {
    p.WK2 = 0;
  }
}

}  // namespace

// Any value other than 2 selects FireGenocide.
void FireNormalShots(Game& g) {
  if (g.SorceryChoice[0] == 2)
    FireDestroy(g);
  else
    FireGenocide(g);
  // A slot looked up for this frame must not be reused in a later one.
  g.PlayerSpawnSlot = Game::kNoSpawnSlot;
}

void FireChargedWeapon(Game& g) {
  if (g.SorceryChoice[1] == 2)
    FireNapalm(g);
  else
    FireLaser(g);
  // FireLaser never takes PlayerSpawnSlot, so this clear is what keeps it out of later frames.
  g.PlayerSpawnSlot = Game::kNoSpawnSlot;
}

}  // namespace zk
