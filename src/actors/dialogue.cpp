// Dialogue runner and message window, portraits, the visitor and the screen fades.
#include "actors/dialogue.h"

#include <array>
#include <string>
#include <string_view>

#include "audio/sound.h"
#include "core/game.h"
#include "core/numbers.h"
#include "core/text_codec.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "gfx/lines.h"
#include "gfx/text.h"

namespace zk {

namespace {

// Window states (the window keeps them in Point: WK1 already holds the speaker).
constexpr int kWindowSetUp = 0;
constexpr int kWindowTyping = 1;
constexpr int kWindowCloseStart = 2;
constexpr int kWindowClosing = 3;
constexpr int kWindowNextPage = 4;

// Names drawn above the text, by speaker number.
constexpr std::array<std::string_view, 7> kSpeakerNames = {"",        "ZELKA", "TOVRA",  "MIRREL",
                                                           "BASKANE", "FENWI", "SKARVEN"};

// Characters of a game text: "≫" is one character although it takes three bytes.
int CharCount(std::string_view text) {
  int n = 0;
  for (size_t i = 0; i < text.size(); i += Utf8SequenceLength(text, i)) ++n;
  return n;
}

// Piece k of a text split at "@" (piece 0 is what comes before the first "@").
bool DialoguePiece(std::string_view text, int k, std::string_view& piece) {
  size_t start = 0;
  for (int n = 0; n < k; ++n) {
    const size_t at = text.find('@', start);
    if (at == std::string_view::npos) return false;
    start = at + 1;
  }
  const size_t end = text.find('@', start);
  piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  return true;
}

// A colour from its red, green and blue parts, as the window's RGB function rounds them.
int32_t Rgb(double r, double gr, double b) { return CInt(r) + CInt(gr) * 256 + CInt(b) * 65536; }

void TypePage(Game& g, CharaRecord& c) {
  c.WK2 += 1;
  SetPen(g, 13, g.DrawWidth);
  const int count = CInt(c.WK2 / 2);
  const int speaker = CLng(c.WK1);
  const bool even = CLng(c.WK2) % 2 == 0;
  // The rule, the name and the page are drawn over all the characters, on a dark panel
  // (DrawDialoguePage, called by the frame loop before the HUD): here the window only
  // says what to draw. Only speakers 1-6 have a name; any other number shows the page
  // without one.
  DialoguePageDraw& page = g.DialoguePage;
  page.pending = true;
  page.name = speaker >= 1 && speaker <= 6 ? std::string(kSpeakerNames[static_cast<size_t>(speaker)]) : std::string();
  page.text = c.WT1;
  page.count = count;
  page.showNewest = even;
  SetPen(g, 15, g.DrawWidth);
  const int length = CharCount(c.WT1);
  if (even && c.WK2 / 2 < length + 5) PlaySoundEffect(g, kSoundTypingBlip, "4");
  if (c.WK2 / 2 > length * 1.3 + 30) c.Point = kWindowCloseStart;
}

}  // namespace

void BehaviourDialogueRunner(Game& g, int i) {
  // WK1 state (0 set-up, 1 running), WK2 number of the next page, WK3 speaker of the
  // page being opened, Point slot kept for the windows, WT1 the whole conversation
  // ("@" speaker text, per page), WT2 the page being opened.
  CharaRecord& c = g.Chara[i];
  if (!g.Chara[0].InUse) c.InUse = kFalse;
  if (c.WK1 == 0) {
    c.Life = 1;
    c.Point = FindFreeSlot(g, 1, false, false);
    c.WK1 = 1;
    c.WK2 = 1;
  }
  // A page waits while anything lives in the window's slot: the last window, or a
  // character that took the slot in between.
  if (c.Point >= 0 && g.Chara[c.Point].InUse) return;
  std::string_view piece;
  if (!DialoguePiece(c.WT1, CLng(c.WK2), piece)) {
    c.InUse = kFalse;
    return;
  }
  c.WK3 = piece.empty() ? 0 : Val(piece.substr(0, 1));
  c.WT2 = std::string(piece.empty() ? piece : piece.substr(1));
  SpawnCharacter(g, c.Point,
                 {.Kind = kKindPlayer,
                  .InUse = kTrue,
                  .Life = 1,
                  .Point = 0,
                  .AnimeNumber = kSpritePortraits,
                  .AI = kAiMessageWindow,
                  .x = 10,
                  .Y = 10,
                  .WK1 = c.WK3,
                  .WT1 = c.WT2});
  c.WK2 += 1;
}

void BehaviourMessageWindow(Game& g, int i) {
  // Point state (0 set-up, 1 typing, 2 and 3 closing, 4 next page or end), WK1 speaker,
  // WK2 frame counter within the state, WK3 the window's own sprite (for blinking),
  // WT1 the page shown, WT2 and WT3 pages that follow in the same window.
  CharaRecord& c = g.Chara[i];
  if (!g.Chara[0].InUse) {
    // The score line must come back for whatever is shown next.
    g.DialogueActive = kFalse;
    c.InUse = kFalse;
    return;
  }
  switch (c.Point) {
    case kWindowSetUp:
      c.WK3 = c.AnimeNumber;
      c.Point = kWindowTyping;
      g.DialogueActive = kTrue;
      c.WK2 = 0;
      break;
    case kWindowTyping: TypePage(g, c); break;
    case kWindowCloseStart:
      c.WK2 = 0;
      c.Point = kWindowClosing;
      break;
    case kWindowClosing:
      c.WK2 += 1;
      if (c.WK2 > 6) c.Point = kWindowNextPage;
      break;
    case kWindowNextPage:
      if (!c.WT2.empty()) {
        c.WT1 = c.WT2;
        c.WT2 = c.WT3;
        c.WT3.clear();
        c.Point = kWindowTyping;
        c.WK2 = 1;
      } else {
        g.DialogueActive = kFalse;
        c.InUse = kFalse;
      }
      break;
    default: break;
  }
  // The window blinks as a page opens and while it closes.
  if (c.WK2 == 2 || c.WK2 == 5)
    c.AnimeNumber = kSpriteNone;
  else if (c.WK2 == 4 || c.WK2 == 6)
    c.AnimeNumber = CLng(c.WK3);
  if (c.WK2 == 0) PlaySoundEffect(g, kSoundMessageWindow, "4");
}

void BehaviourPortraitCutIn(Game& g, int i) {
  // WK1 state (1 waiting out of sight, 2 sliding), WK2 horizontal speed, WK3 wait counter.
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == 0) {
    c.WK1 = 1;
    if (c.AnimeNumber == kSpriteNone) c.AnimeNumber = kSpriteStageOneBossPortrait;
    c.Life = 0;
    c.Kind = kKindEffect;
    c.Width = g.Sprite[c.AnimeNumber].SizeW * 10;
    c.x = -1600;
    c.Y = 0;
    c.WK2 = 150;
    c.WK3 = 0;
  }
  if (c.WK1 == 1) {
    c.WK3 += 1;
    if (c.WK3 > 120) c.WK1 = 2;
  } else if (c.WK1 == 2) {
    // Fast in from the left, an almost-stop around pixel 50-60, then away to the right.
    c.x += c.WK2;
    if (c.x >= 500) {
      if (c.x > 600)
        c.WK2 *= 1.1;
      else if (c.WK2 > 0.1)
        c.WK2 *= 0.5;
      else
        c.WK2 = 0.1;
    } else {
      c.WK2 *= 0.97;
    }
    if (c.x > 3200) c.InUse = kFalse;
  }
}

void BehaviourRisingPortrait(Game& g, int i) {
  // WK1 state (1 waiting, 2 rising, 3 resting), WK2 wait counter, then vertical speed.
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == 0) {
    const SpriteRow& row = g.Sprite[kSpriteStageOneBossPortrait];
    c.WK1 = 1;
    c.Life = 10000;
    c.AnimeNumber = kSpriteStageOneBossPortrait;
    c.Kind = kKindEffect;
    c.Point = 10000;
    c.x = 1600 + row.SizeW / 2.0;
    c.Y = 2400;
    c.Width = row.SizeW;
    c.Height = row.SizeH;
    c.WK2 = 240;
    c.ShotHantei = kFalse;
    c.PlayerHantei = kFalse;
  }
  if (c.WK1 == 1) {
    c.WK2 -= 1;
    if (c.WK2 <= 0) {
      c.WK2 = -20;
      c.WK1 = 2;
    }
  } else if (c.WK1 == 2) {
    c.Y += c.WK2;
    c.WK2 += 0.5;
    if (c.WK2 >= 0) c.WK1 = 3;
  }
}

void BehaviourVisitor(Game& g, int i) {
  // WK1 state (1 dropping in, 2 staying, 3 leaving), WK2 speed, WK3 top speed.
  CharaRecord& c = g.Chara[i];
  if (c.WK1 == 0) {
    SetAnime(g, i, kSpriteStageOneBoss);
    c.ShotHantei = kFalse;
    c.Kind = kKindPlayer;
    c.PlayerHantei = kFalse;
    c.AnimeLoop = kTrue;
    c.x = 1600 - c.Width / 2.0;
    c.Y = -c.Height;
    c.WK1 = 1;
    c.WK2 = 15;
    c.WK3 = 15;
  }
  if (c.WK1 == 1) {
    c.Y += c.WK2;
    c.WK2 -= 0.1;
    if (c.WK2 <= 0) c.WK1 = 2;
  } else if (c.WK1 == 2) {
    // Stays for the conversation, until the view passes row 740.
    if (g.StagePosition <= 740) c.WK1 = 3;
  } else if (c.WK1 == 3) {
    c.Y -= c.WK2;
    c.WK2 += 0.1;
    if (c.WK2 > c.WK3) c.InUse = kFalse;
  }
}

namespace {

// A fade's first frame: the scale and the starting level of all three colours.
void StartFade(CharaRecord& c, double scale, float level) {
  if (c.WK1 != 0) return;
  c.WK1 = 1;
  c.WK2 = scale;
  c.WK3 = level;
  c.WS1 = level;
  c.WS2 = level;
}

// The fade's colour box: each level over the scale, as a share of 255. The box is
// ANDed over the finished picture later in the frame, so the pen mode stays AND
// until then.
void QueueFadeBox(Game& g, const CharaRecord& c) {
  SetPen(g, 9, g.DrawWidth);
  QueueBox(g, 0, 0, 320, 240, Rgb(c.WK3 / c.WK2 * 255, c.WS1 / c.WK2 * 255, c.WS2 / c.WK2 * 255), false);
}

}  // namespace

void BehaviourFadeOut(Game& g, int i) {
  // WK1 set-up flag, WK2 scale (80), WK3 red level, WS1 green level, WS2 blue level.
  CharaRecord& c = g.Chara[i];
  StartFade(c, 80, 80);
  QueueFadeBox(g, c);
  // Red goes first, then green, then blue: 240 frames in all.
  if (c.WK3 > 0)
    c.WK3 -= 1;
  else if (c.WS1 > 0)
    c.WS1 -= 1;
  else if (c.WS2 > 0)
    c.WS2 -= 1;
  if (c.WK3 <= 0 && c.WS1 <= 0 && c.WS2 <= 0) c.InUse = kFalse;
}

void BehaviourFadeIn(Game& g, int i) {
  // WK1 set-up flag, WK2 scale (60), WK3 red level, WS1 green level, WS2 blue level.
  CharaRecord& c = g.Chara[i];
  StartFade(c, 60, 0);
  QueueFadeBox(g, c);
  const double top = c.WK2 / 3;
  if (c.WK3 < top)
    c.WK3 += 1;
  else if (c.WS1 < top)
    c.WS1 += 1;
  else if (c.WS2 < top)
    c.WS2 += 1;
  if (c.WK3 >= 20 && c.WS1 >= 20 && c.WS2 >= 20) c.InUse = kFalse;
  SetPen(g, 15, g.DrawWidth);
}

}  // namespace zk
