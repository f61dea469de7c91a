// The sorcery selection screen (23) and the two text effects that animate what
// leaves it: the blink (41) and the wipe (42).
#include "ui/selection_screen.h"

#include <string>
#include <string_view>

#include "audio/sound.h"
#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "gfx/text.h"
#include "replay/replay.h"

namespace zk {

namespace {

// Each entry: name, then four description lines.
constexpr std::string_view kPrimaryEntries[] = {
    "GENOCIDE,TYPE:WIDE SHOT,WIDE,BASIC SORCERY,",
    "DESTROY,TYPE:CONCENTRATION SHOT,HIGHPOWER AND HIGHSPEED,BASIC SORCERY,",
};
constexpr std::string_view kSecondaryEntries[] = {
    "LASER,ILLUSION LASER,NARROW AND HIGHPOWER,ONLY ONE TARGET,OPTIMIZED SORCERY",
    "NAPALM,MAGIC NAPALM,WIDE,SPREAD AFTER IMPACT,ADVANCED SORCERY",
};
// Title word, then two subtitle lines.
constexpr std::string_view kPageTitles[] = {
    "PRIMARY,SELECT PRIMARY SORCERY,MAINLY USE THIS",
    "SECONDARY,SELECT SECONDARY SORCERY,USE AS POWER SHOT",
};

// Field k of a comma-separated text (empty past its end).
std::string_view Field(std::string_view text, int k) {
  size_t start = 0;
  for (int n = 0; n < k; ++n) {
    const size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  const size_t end = text.find(',', start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

int Length(std::string_view text) { return static_cast<int>(text.size()); }

// A text effect (41 or 42) at pixel (x, y) showing text.
void SpawnTextEffect(Game& g, int ai, double x, double y, std::string_view text) {
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 1,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .AI = ai,
                  .x = x,
                  .Y = y,
                  .WT1 = std::string(text)});
}

// Page 0 highlights the primary choice, page 1 the secondary one.
int32_t& PageChoice(Game& g, int page) { return g.SorceryChoice[page == 0 ? 0 : 1]; }

void StartGame(Game& g, int i) {
  g.PlayerButtons = 0;
  g.StageText = "1";
  g.StageChangeFlag = kTrue;
  g.Chara[i].InUse = kFalse;
  g.InputScripted = kFalse;
  PlaySoundEffect(g, kSoundGameStart, "4");
  PlaySoundEffect(g, kSoundVoiceLetsGo, "6");
  for (int k = 0; k <= kCharaLast; ++k) g.Chara.at_unchecked(k).InUse = kFalse;
  g.ActionHistory = "0000";
  g.TransitionCounter = 0;
  g.TransitionLength = 60;
  CopyGameSettingsToReplay(g);
}

// Up (value 1) or down (value 2) on the current page: the heroine shows it at once.
void Highlight(Game& g, int page, int value) {
  PlaySoundEffect(g, kSoundCursor, "3");
  if (page == 0) {
    g.PlayerButtons = g.ShotButton;
    PageChoice(g, 0) = value;
    PlaySoundEffect(g, value == 1 ? kSoundVoiceGenocide : kSoundVoiceDestroy, "6");
  } else {
    // A long run of slow presses in the history keeps the secondary weapon charging.
    g.ActionHistory = "1111111111";
    g.PlayerButtons = g.SlowButton;
    PageChoice(g, 1) = value;
    PlaySoundEffect(g, value == 1 ? kSoundVoiceLaser : kSoundVoiceNapalm, "6");
  }
}

}  // namespace

void BehaviourSorcerySelectScreen(Game& g, int i) {
  // WK2 page (0 primary, 1 secondary), Y row of the highlighted entry (world units),
  // Point entry reveal counter, WL2 title reveal counter, WL1 input state (tens last
  // frame, units this frame), WT1 title shown, WT2 name shown, WT3 entry text
  CharaRecord& c = g.Chara[i];
  if (c.Point <= 50) c.Point += 1;
  if (c.WL2 <= 50) c.WL2 += 1;
  const int page = c.WK2 == 0 ? 0 : 1;
  if (c.WK2 == 0) g.Chara[0].Point = 1999;  // the heroine shows the primary at full power
  if (!g.InputScripted) {
    PlaySoundEffect(g, kSoundVoiceChooseSorcery, "6");
    g.InputScripted = kTrue;
    g.Chara[0].x = 400;
    g.Chara[0].Y = 1600;
    g.PlayerDX = 0;
    g.PlayerDY = 0;
    g.PlayerButtons = g.ShotButton;
  }
  g.BackgroundScrollSpeed = 0;

  // Title.
  if (c.WK2 == 0) {
    if (g.SorceryChoice[0] < 1) g.SorceryChoice[0] = 1;
    if (g.SorceryChoice[1] < 1) g.SorceryChoice[1] = 1;
  }
  const std::string_view title = kPageTitles[page];
  if (c.WT1 != title) {
    SpawnTextEffect(g, kAiTextWipe, 120, 20, Field(c.WT1, 0));
    c.WT1 = title;
    c.WL2 = 0;
  }
  DrawBigText(g, 120, 20, Field(c.WT1, 0), c.WL2);
  DrawTypingText(g, 120, 39, Field(c.WT1, 1), c.WL2, false);
  DrawTypingText(g, 120, 48, Field(c.WT1, 2), c.WL2, false);

  // Highlighted entry. A choice outside the catalogue (a replay may leave one)
  // shows the nearest entry.
  const int value = PageChoice(g, page) >= 2 ? 2 : 1;
  c.WT3 = page == 0 ? kPrimaryEntries[value - 1] : kSecondaryEntries[value - 1];
  const std::string_view name = Field(c.WT3, 0);
  if (c.WT2 != name) {
    SpawnTextEffect(g, kAiTextBlink, 120, c.Y / 10, c.WT2);
    c.WT2 = name;
  }
  c.Y = value == 1 ? 750 : 1500;
  const double row = Int(c.Y / 10);
  DrawBigText(g, 120, row, c.WT2, c.Point - 1);
  for (int k = 1; k <= 4; ++k) DrawTypingText(g, 120, row + 11 + 10 * k, Field(c.WT3, k), c.Point - 1, false);

  // Input: 0 none, 1 up, 2 down, 3 confirm (SHOT or SLOW alone).
  int d;
  if (g.InputButtons == 0 && g.InputDY == 0)
    d = 0;
  else if (g.InputButtons == g.ShotButton || g.InputButtons == g.SlowButton)
    d = 3;
  else
    d = g.InputDY == 1 ? 2 : 1;
  const int previous = c.WL1 % 10;
  c.WL1 = 10 * previous + d;
  if (previous != d) c.Point = 0;

  switch (c.WL1) {
    case 3:
      c.WK2 += 1;
      g.BackgroundScrollSpeed = 240;
      if (c.WK2 == 1) {
        g.PlayerButtons = g.SlowButton;
        PlaySoundEffect(g, kSoundConfirm, "4");
        PlaySoundEffect(g, kSoundVoiceSecondSorcery, "6");
      } else {
        StartGame(g, i);
      }
      break;
    case 1: Highlight(g, page, 1); break;
    case 2: Highlight(g, page, 2); break;
    default: break;  // held inputs and releases
  }
}

void BehaviourTextBlink(Game& g, int i) {
  // WK1 frame counter, WT1 text
  CharaRecord& c = g.Chara[i];
  c.WK1 += 1;
  if (c.WK1 >= 21) c.InUse = kFalse;  // still shown on this last frame
  if (c.WK1 == 4 || c.WK1 == 5 || c.WK1 == 10) DrawBigText(g, Int(c.x), Int(c.Y), c.WT1, Length(c.WT1) + 5);
}

void BehaviourTextWipe(Game& g, int i) {
  // WK1 frame counter, WT1 source text, WT2 text built each frame
  CharaRecord& c = g.Chara[i];
  c.WK1 += 1;
  const int length = Length(c.WT1);
  if (c.WK1 >= length + 10) c.InUse = kFalse;  // still shown on this last frame
  // A blank front sweeps from the left; each letter it passes flashes on twice.
  const int front = static_cast<int>(Int(c.WK1));
  c.WT2.clear();
  for (int k = 1; k <= front; ++k) {
    const int age = front - k;
    if (age != 4 && age != 9)
      c.WT2 += ' ';
    else if (k <= length)
      c.WT2 += c.WT1[static_cast<size_t>(k - 1)];
  }
  if (length >= c.WK1) c.WT2 += c.WT1.substr(static_cast<size_t>(front));
  DrawBigText(g, Int(c.x), Int(c.Y), c.WT2, Length(c.WT2));
}

}  // namespace zk
