// The intro, the blinking prompt, the main menu and the closing message.
#include <array>
#include <string>
#include <string_view>

#include "audio/sound.h"
#include "core/game.h"
#include "core/text_codec.h"
#include "engine/chara.h"
#include "engine/ids/sound_ids.h"
#include "gfx/text.h"
#include "ui/front_end_internal.h"

namespace zk {

namespace {

// Typed one letter a frame in the large font; it must fit the 16-pixel cells
// between x 56 and the right edge.
constexpr const char* kCreditLine = "MOSSGATE WORKS";

struct MenuRow {
  double state;
  double y;
  const char* plain;
  const char* chosen;
};

const MenuRow kMainRows[] = {
    {menu::kStart, 190, "   START", "≫ ｽﾀｰﾄ"},
    {menu::kReplay, 200, "   REPLAY", "≫ ﾘﾌﾟﾚｲ"},
    {menu::kOption, 210, "   OPTION", "≫ ｾｯﾃｲ"},
    {menu::kExit, 220, "   EXIT", "≫ ｵﾜﾙ"},
};

}  // namespace

void RunIntro(Game& g, CharaRecord& c) {
  g.Screen.Fill(0);
  const int typed = static_cast<int>(Int(c.WK3));
  DrawBigText(g, 56, 102, kCreditLine, typed);
  if (c.WK3 > 12) DrawTypingText(g, 56, 123, "P  R  E  S  E  N  T  S", typed, false);
  c.WK3 += 1;
  if (c.WK3 == 100) {
    // A key pressed during the game or the intro must not act on the menu.
    g.ReplayNameBoxTag = "0";
    g.TransitionCounter = 0;
    g.TransitionLength = 60;
  }
}

void DrawPromptScreen(Game& g, CharaRecord& c) {
  const double s = g.DisplayScale;
  // Visible for 29 frames out of every 41.
  if (c.WK1 < 30) DrawText(g, 105 * s, 180 * s, "PRESS SHOT BUTTON");
  if (c.WK1 > 40) c.WK1 = 0;
}

void DrawMainMenu(Game& g, CharaRecord& c) {
  const double s = g.DisplayScale;
  static const std::array<std::string, 4> chosen = [] {
    std::array<std::string, 4> t;
    for (size_t k = 0; k < t.size(); ++k) t[k] = GameText(kMainRows[k].chosen);
    return t;
  }();
  DrawText(g, 120 * s, 170 * s, "MENU");
  for (size_t k = 0; k < chosen.size(); ++k) {
    const MenuRow& row = kMainRows[k];
    DrawText(g, 120 * s, row.y * s, c.WK2 == row.state ? std::string_view(chosen[k]) : row.plain);
  }
}

void DrawClosingScreen(Game& g, CharaRecord&) {
  const double s = g.DisplayScale;
  DrawText(g, 120 * s, 160 * s, "NOW CLOSING...");
  g.QuitRequested = true;
}

void PromptAction(Game& g, int i, MenuPress press) {
  if (press != MenuPress::Select) return;
  MenuSound(g, kSoundTitleAccepted);
  g.Chara[i].WK2 = menu::kStart;
}

void MainMenuAction(Game& g, int i, MenuPress press) {
  CharaRecord& c = g.Chara[i];
  const double state = c.WK2;
  switch (press) {
    case MenuPress::Select:
      MenuSound(g, kSoundConfirm);
      if (state == menu::kStart) {
        // To the sorcery selection; its heroine is driven by the screen itself.
        g.StageText = "99";
        g.InputScripted = kFalse;
        g.StageChangeFlag = kTrue;
        c.InUse = kFalse;
      } else if (state == menu::kReplay) {
        c.WK2 = menu::kPlay;
      } else if (state == menu::kOption) {
        c.WK2 = menu::kDifficulty;
      } else {
        c.WK2 = menu::kClosing;
      }
      break;
    case MenuPress::Back:
      // BACK jumps to EXIT; on EXIT itself it does nothing, silently.
      if (state != menu::kExit) {
        MenuSound(g, kSoundCursor);
        c.WK2 = menu::kExit;
      }
      break;
    case MenuPress::Up:
      c.WK2 = state == menu::kStart    ? menu::kExit
              : state == menu::kReplay ? menu::kStart
              : state == menu::kOption ? menu::kReplay
                                       : menu::kOption;
      break;
    case MenuPress::Down:
      c.WK2 = state == menu::kStart    ? menu::kReplay
              : state == menu::kReplay ? menu::kOption
              : state == menu::kOption ? menu::kExit
                                       : menu::kStart;
      break;
    default: break;  // left and right do nothing here
  }
}

}  // namespace zk
