// Items (61), the merging pickup popup (64), the shrinking-font popup (11) and the
// game-over screen (15).
#include <string>

#include "actors/items.h"
#include "audio/sound.h"
#include "core/game.h"
#include "core/numbers.h"
#include "core/text_codec.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "gfx/text.h"

namespace zk {

namespace {

// The item's box against the player's box grown by 320 on every side.
bool PlayerNear(const CharaRecord& it, const CharaRecord& p) {
  return it.x + it.Width >= p.x - 320 && p.x + p.Width + 320 >= it.x && it.Y + it.Height >= p.Y - 320 &&
         p.Y + p.Height + 320 >= it.Y;
}

bool Touches(const CharaRecord& it, const CharaRecord& p) {
  return it.x + it.Width >= p.x && p.x + p.Width >= it.x && it.Y + it.Height >= p.Y && p.Y + p.Height >= it.Y;
}

void PullAxis(int32_t& v, double player, double item) {
  if (player >= item) {
    if (v < 0) v = CLng(v * 0.2);  // turning round: drop most of the old speed
    v += 100;
  } else {
    if (v > 0) v = CLng(v * 0.2);
    v -= 100;
  }
}

void SpawnMergingPopup(Game& g, double x, double y, double value) {
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 1,
                  .Point = 0,
                  .AnimeNumber = kSpriteNone,
                  .AnimeLoop = kFalse,
                  .AnimePattern = 1,
                  .AnimeCount = 0,
                  .ShotHantei = kFalse,
                  .AI = kAiItemPopup,
                  .x = x,
                  .Y = y,
                  .WK3 = value});
}

void CollectItem(Game& g, int i) {
  CharaRecord& it = g.Chara[i];
  CharaRecord& p = g.Chara[0];
  it.InUse = kFalse;
  it.Kind = kKindFree;
  it.Life = 0;
  it.AI = {};  // the slot is free: no behaviour
  // Boss drops and items left lying too long earn score but do not raise the count.
  if (it.WT2 != "BOSS" && it.Rate < 1000) p.Rate += 1;
  const double n = Int(p.Rate / 10.0);
  switch (it.AnimeNumber) {
    case kSpriteExtraLifeItem:
      PlaySoundEffect(g, kSoundExtraLife, "5");
      p.Life += 1000;
      SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                     {.Kind = kKindEffect,
                      .InUse = kTrue,
                      .Life = 150,
                      .Point = 0,
                      .AnimeNumber = kSpriteNone,
                      .AnimeLoop = kFalse,
                      .AnimePattern = 1,
                      .AnimeCount = 0,
                      .ShotHantei = kFalse,
                      .AI = kAiShrinkingPopup,
                      .x = it.x,
                      .Y = it.Y,
                      .WT1 = "LIFE UP!"});
      break;
    case kSpriteBigScoreItem:
      PlaySoundEffect(g, kSoundItemPickup, "5");
      g.Score = CLng(n * 10.0 + g.Score);
      SpawnMergingPopup(g, it.x, it.Y, n * 100.0);
      break;
    default:
      PlaySoundEffect(g, kSoundItemPickup, "4");
      g.Score = CLng(n + g.Score);
      SpawnMergingPopup(g, it.x, it.Y, n * 10.0);
      break;
  }
}

}  // namespace

void BehaviourItem(Game& g, int i) {
  // WK2 falling speed, WS1 its gain per frame, WS2 top falling speed, WS3 sideways
  // drift, WL1, WL2 pull towards the heroine (hundredths), WL6 1 = drawn to her.
  CharaRecord& c = g.Chara[i];
  CharaRecord& p = g.Chara[0];
  c.x += c.WS3;
  c.WS3 = static_cast<float>(c.WS3 * 0.9);  // the product in double, kept as a single
  if (c.Life == 0) {
    c.Life = 1.0;
  } else if (c.Life == 1.0) {
    c.WL6 = 0;
    c.Life = 1.5;
    c.WS3 = static_cast<float>(NextRandom(g) * 50.0 - 25.0);
  } else if (c.Life == 1.5) {
    c.Y += c.WK2;
    c.WK2 += c.WS1;
    if (static_cast<float>(c.WK2) >= c.WS2) {
      c.WK2 = c.WS2;
      c.Life = 2.0;
    }
    if (c.WK2 > 0 && c.WL6 == 1) {
      c.WL2 = CLng(c.WS2);
      c.Life = 3.0;
    }
    if (PlayerNear(c, p)) c.WL6 = 1;
  } else if (c.Life == 2.0) {
    c.Y += c.WK2;
    if (PlayerNear(c, p)) {
      c.Life = 3.0;
      c.WL2 = CLng(c.WK2 * 100.0);
    }
    if (c.WL6 == 1) {
      c.Life = 3.0;
      c.WL2 = CLng(c.WK2 * 100.0);
    }
  } else if (c.Life == 3.0) {
    if (!p.InUse) {
      c.Y += c.WK2;
      c.Life = 2.0;
    } else {
      PullAxis(c.WL1, p.CenterX(), c.CenterX());
      PullAxis(c.WL2, p.CenterY(), c.CenterY());
      c.x += c.WL1 / 100.0;
      c.Y += c.WL2 / 100.0;
      if (Touches(c, p)) {
        // The freed slot may already hold the pickup's popup: leave it alone.
        CollectItem(g, i);
        return;
      }
    }
  }
  if (c.Life < 3) {
    if (p.Y < 600) c.WL6 = 1;  // the top quarter of the screen draws every item in
    if (c.Y > 2400) c.InUse = kFalse;
  }
}

void BehaviourItemPopup(Game& g, int i) {
  // WK1 0 = set-up pending, 1 = live, WK2 display scale at set-up, WK3 value shown,
  // WS1 value merged in from popups that arrived this frame.
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == 0) {
    for (int k = 1; k <= kCharaLast; ++k) {
      if (k == i) continue;
      CharaRecord& o = g.Chara.at_unchecked(k);
      if (o.InUse && o.AI == kAiItemPopup && o.WK1 == 1.0) {
        o.WS1 = static_cast<float>(o.WS1 + c.WK3);
        o.x = c.x;
        o.Y = c.Y;
        c.InUse = kFalse;
        c.Kind = kKindFree;
        return;
      }
    }
    c.WK1 = 1.0;
    c.WS1 = 0;
    const int s = FindFreeSlot(g, 1, false, false);
    c.WK2 = s;
    SpawnCharacter(g, s,
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 400,
                    .Point = 0,
                    .AnimeNumber = kSpriteNone,
                    .AI = kAiFloatingLabel,
                    .x = c.x,
                    .Y = c.Y,
                    .WK1 = 10,
                    .WK2 = 10,
                    .WK3 = 10,
                    .WS1 = 0,
                    .WS2 = 0,
                    .WS3 = 1.0f,
                    .WT1 = FormatNumber(c.WK3)});
    return;
  }
  const int s = static_cast<int>(c.WK2);
  if (s < kCharaFirst || s > kCharaLast) {
    c.InUse = kFalse;
    c.Kind = kKindFree;
    return;
  }
  CharaRecord& label = g.Chara[s];
  if (c.WS1 > 0) {
    c.WK3 += c.WS1;
    c.WS1 = 0;
    label.InUse = kTrue;
    g.Chara.NoteInUse(s);
    label.Kind = kKindEffect;
    label.Life = 200;
    // The label's age restarts too (1, not 0: it already works in pixels), so a
    // refreshed total stays up for 200 frames however old the label was.
    label.WS1 = 1;
    label.x = c.x / 10.0 * g.DisplayScale;
    label.Y = c.Y / 10.0 * g.DisplayScale;
    label.WT1 = FormatNumber(c.WK3);
  } else if (!(label.Life > 1 && label.InUse)) {
    c.InUse = kFalse;
    c.Kind = kKindFree;
  }
}

void BehaviourShrinkingPopup(Game& g, int i) {
  // WK1 smallest font size, WK2 starting size, WK3 size change per frame, WS1 frame
  // counter, WS2 nonzero = italic, WT1 the text.
  CharaRecord& c = g.Chara[i];
  g.FontItalic = c.WS2 != 0;
  c.WS1 += 1;
  const double size = c.WS1 * c.WK3 + c.WK2;
  if (size > c.WK1) g.FontSize = g.DisplayScale * c.WK2 + c.WS1 * c.WK3;
  c.Life -= 1;
  if (c.Life < 1) c.InUse = kFalse;  // still drawn this frame
  if (g.IsShownFrame()) DrawText(g, CLng(c.x / 10.0 * g.DisplayScale), CLng(c.Y / 10.0 * g.DisplayScale), c.WT1, true);
  c.Y += 3;
  c.x -= 5;
}

void BehaviourGameOver(Game& g, int i) {
  // WK1 frame counter, WT1 blink state ("0"/"1"; "-" once a button was held).
  CharaRecord& c = g.Chara[i];
  c.WK1 += 1;
  g.FontSize = 8 * g.DisplayScale;
  g.FontItalic = false;
  const bool held = g.InputButtons >= 1 && g.InputButtons <= 8;
  if (c.WK1 <= 180) {
    if (held) c.WT1 = "-";
    return;
  }
  DrawText(g, 100 * g.DisplayScale, 120 * g.DisplayScale, "G A M E   O V E R");
  // Leaving needs a fresh press: release, press, release.
  if (!held) {
    if (c.WT1 == "1") {
      g.StageText = "0";
      g.StageChangeFlag = kTrue;
      c.InUse = kFalse;
    }
    c.WT1 = "0";
  } else if (c.WT1 == "0") {
    c.WT1 = "1";
  }
}

}  // namespace zk
