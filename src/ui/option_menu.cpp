// The OPTION menu: difficulty and which device button carries SHOT, SPECIAL and
// SLOW. The settings file is written when the menu is left.
#include <array>
#include <string>
#include <string_view>

#include "core/game.h"
#include "core/text_codec.h"
#include "engine/chara.h"
#include "engine/ids/sound_ids.h"
#include "gfx/text.h"
#include "ui/front_end_internal.h"

namespace zk {

namespace {

// One key-config row: the menu state that selects it, its height in 320 x 240 units, the Game
// member that holds the row's button, and its label when not chosen and when chosen.
struct ButtonRow {
  double state;
  double y;
  int32_t Game::*function;
  const char* plain;
  const char* chosen;
};

const ButtonRow kButtonRows[] = {
    {menu::kShotRow, 190, &Game::ShotButton, "   SHOT    BUTTON", "≫ ｺｳｹﾞｷmn  +ﾎﾞﾀﾝ- "},
    {menu::kSpecialRow, 200, &Game::SpecialButton, "   SPECIAL BUTTON", "≫ *06+*03     ﾎﾞﾀﾝ- "},
    {menu::kSlowRow, 210, &Game::SlowButton, "   SLOW    BUTTON", "≫ +ｽﾛ-ｰ&+ﾋﾞ-ｰ+ﾑ ﾎﾞﾀﾝ- "},
};

// Each text is converted once on first use and then kept; indices 0-2 follow the order of
// kButtonRows, and the enum below names the rest.
const std::string& Converted(int which) {
  static const std::array<std::string, 7> texts = {GameText(kButtonRows[0].chosen),
                                                   GameText(kButtonRows[1].chosen),
                                                   GameText(kButtonRows[2].chosen),
                                                   GameText("ﾅﾝｲﾄﾞ"),
                                                   GameText("+ｷｰ-ﾜﾘｱﾃ"),
                                                   GameText("≫ yﾙ"),
                                                   GameText("≫ ")};
  return texts[static_cast<size_t>(which)];
}
enum { kDifficultyKana = 3, kKeyConfigKana = 4, kBackChosen = 5, kCursor = 6 };

// Every state in this range counts as a button row, so the shot, special and slow states must stay
// next to each other.
bool OnButtonRow(double state) { return state >= menu::kShotRow && state <= menu::kSlowRow; }

// The menu goes back to START and the settings are written out on every way of leaving it.
void LeaveOptions(Game& g, CharaRecord& c) {
  MenuSound(g, kSoundConfirm);
  c.WK2 = menu::kStart;
  WriteSettings(g);
}

}  // namespace

void DrawOptionMenu(Game& g, CharaRecord& c) {
  const double s = g.DisplayScale;
  const double state = c.WK2;
  DrawText(g, 70 * s, 150 * s, "OPTION");
  if (state == menu::kDifficulty) {
    DrawText(g, 120 * s, 150 * s, Converted(kDifficultyKana));
    DrawText(g, 120 * s, 160 * s, Converted(kCursor) + g.Difficulty);
  } else {
    DrawText(g, 120 * s, 150 * s, "DIFFICULTY");
    DrawText(g, 120 * s, 160 * s, "   " + g.Difficulty);
  }
  DrawText(g, 120 * s, 180 * s, OnButtonRow(state) ? std::string_view(Converted(kKeyConfigKana)) : "KEY CONFIG");
  for (int k = 0; k < 3; ++k) {
    const ButtonRow& row = kButtonRows[k];
    // The button is stored as a bit value; ButtonNumber turns it back into the number shown after
    // the label.
    const std::string number = std::to_string(ButtonNumber(g.*row.function));
    DrawText(g, 120 * s, row.y * s,
             std::string(InLanguage(g, state == row.state ? std::string_view(Converted(k)) : row.plain)) + number);
  }
  DrawText(g, 120 * s, 230 * s, state == menu::kOptionBack ? std::string_view(Converted(kBackChosen)) : "   BACK");
}

void AssignButton(Game& g, CharaRecord& c, int k) {
  // Only buttons 1-4 are assigned, and any other value is ignored without a sound. The value is
  // stored as one bit: button 3 becomes 1 << 2 = 4.
  if (k < 1 || k > 4) return;
  MenuSound(g, kSoundCursor);
  for (const ButtonRow& row : kButtonRows)
    if (c.WK2 == row.state) g.*row.function = 1 << (k - 1);
}

void OptionMenuAction(Game& g, int i, MenuPress press) {
  CharaRecord& c = g.Chara[i];
  const double state = c.WK2;
  if (press == MenuPress::Up) {
    // Up and Down wrap between DIFFICULTY and BACK, stepping by one state, so the option states
    // must be consecutive from kDifficulty to kOptionBack.
    c.WK2 = state == menu::kDifficulty ? menu::kOptionBack : state - 1;
    return;
  }
  if (press == MenuPress::Down) {
    c.WK2 = state == menu::kOptionBack ? menu::kDifficulty : state + 1;
    return;
  }
  if (state == menu::kDifficulty) {
    if (press == MenuPress::Select) {
      MenuSound(g, kSoundCursor);
      // Cycles NORMAL, HARD, EASY and back to NORMAL; any other text becomes NORMAL.
      g.Difficulty = g.Difficulty == "NORMAL" ? "HARD" : g.Difficulty == "HARD" ? "EASY" : "NORMAL";
      // A choice made here outlives a replay watched afterwards.
      g.ReplayData[1].DifficultyText.clear();
    } else if (press == MenuPress::Back) {
      LeaveOptions(g, c);
    }
  } else if (OnButtonRow(state)) {
    // The press has already been assigned while decoding; BACK assigns it again,
    // so any button pressed on these rows simply becomes the row's button.
    if (press == MenuPress::Back && !c.WT1.empty()) AssignButton(g, c, c.WT1.back() - '0');
  } else if (press == MenuPress::Select || press == MenuPress::Back) {
    LeaveOptions(g, c);
  }
}

}  // namespace zk
