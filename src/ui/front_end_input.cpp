// The front end's frame (behaviour 14) and the input decoding every menu shares.
#include <string>

#include "audio/sound.h"
#include "core/game.h"
#include "engine/chara.h"
#include "engine/ids/sound_ids.h"
#include "ui/front_end.h"
#include "ui/front_end_internal.h"

namespace zk {

void MenuSound(Game& g, SoundId effect) { PlaySoundEffect(g, effect, "5"); }

void WriteSettings(Game& g) {
  if (g.platform.settings) g.platform.settings->Save(g);
}

int ButtonNumber(int bit) {
  switch (bit) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 8: return 4;
    default: return 0;
  }
}

namespace {

std::string LastSymbol(const std::string& memory) { return memory.empty() ? "" : memory.substr(memory.size() - 1); }

std::string Fresh(int bit) { return "0" + std::to_string(ButtonNumber(bit)); }

bool OnButtonRow(double state) {
  return state == menu::kShotRow || state == menu::kSpecialRow || state == menu::kSlowRow;
}

void DrawScreen(Game& g, CharaRecord& c) {
  const double state = c.WK2;
  if (state == menu::kPrompt) {
    DrawPromptScreen(g, c);
  } else if (state >= menu::kStart && state <= menu::kExit) {
    DrawMainMenu(g, c);
  } else if (state >= menu::kDifficulty && state <= menu::kOptionBack) {
    DrawOptionMenu(g, c);
  } else if (state >= menu::kPlay && state <= menu::kReplayBack) {
    DrawReplayMenu(g, c);
  } else if (state == menu::kSaveOk || state == menu::kSaveCancel) {
    DrawSaveDialog(g, c);
  } else if (state == menu::kSaved) {
    DrawSavedMessage(g, c);
  } else if (state == menu::kFileRow || state == menu::kFileBack) {
    DrawFileList(g, c);
  } else if (state == menu::kLoaded) {
    DrawLoadedMessage(g, c);
  } else if (state == menu::kClosing) {
    DrawClosingScreen(g, c);
  }
}

void Act(Game& g, int i, MenuPress press) {
  const double state = g.Chara[i].WK2;
  // Everywhere past the prompt a fresh up or down sounds, even where the cursor
  // cannot move.
  if (state != menu::kPrompt && (press == MenuPress::Up || press == MenuPress::Down)) MenuSound(g, kSoundCursor);
  if (state == menu::kPrompt) {
    PromptAction(g, i, press);
  } else if (state >= menu::kStart && state <= menu::kExit) {
    MainMenuAction(g, i, press);
  } else if (state >= menu::kDifficulty && state <= menu::kOptionBack) {
    OptionMenuAction(g, i, press);
  } else if (state >= menu::kPlay && state <= menu::kReplayBack) {
    ReplayMenuAction(g, i, press);
  } else if (state == menu::kSaveOk || state == menu::kSaveCancel) {
    SaveDialogAction(g, i, press);
  } else if (state == menu::kSaved) {
    SavedMessageAction(g, i, press);
  } else if (state == menu::kFileRow || state == menu::kFileBack) {
    FileListAction(g, i, press);
  } else if (state == menu::kLoaded) {
    LoadedMessageAction(g, i, press);
  }
}

}  // namespace

bool DecodeMenuInput(Game& g, int i, MenuPress& press) {
  CharaRecord& c = g.Chara[i];
  const int dx = g.InputDX, dy = g.InputDY;
  int b = g.InputButtons;
  if (g.ReplayNameBoxTag == "1") RunSaveStep(g, c);
  // On the difficulty row left and right cycle the difficulty like a SLOW press.
  if (c.WK2 == menu::kDifficulty && dx != 0) b = g.SlowButton;
  const bool enter = g.ReplayNameBoxTag == "enter";
  if (!(enter || (b & 15) != 0 || dy != 0 || dx != 0)) {
    c.WT1 = LastSymbol(c.WT1) + "0";
    return false;
  }
  // The memory holds the previous symbol and this one: a press counts only right
  // after a frame without input, so a held button or direction acts once.
  if ((b & 15) != 0) {
    for (int bit = 1; bit <= 8; bit *= 2) {
      if ((b & bit) == 0) continue;
      c.WT1 = LastSymbol(c.WT1) + std::to_string(ButtonNumber(bit));
      if (c.WT1[0] == '0' && OnButtonRow(c.WK2)) AssignButton(g, c, ButtonNumber(bit));
    }
  } else if (dy != 0) {
    c.WT1 = LastSymbol(c.WT1) + (dy == 1 ? "D" : "U");
  } else if (dx != 0) {
    c.WT1 = LastSymbol(c.WT1) + (dx == 1 ? "R" : "L");
  }
  if (enter) {
    c.WT1 = Fresh(g.SlowButton);
    g.ReplayNameBoxTag = "0";
  }
  if (c.WT1 == Fresh(g.SlowButton) || c.WT1 == Fresh(g.ShotButton)) {
    g.ReplayNameBoxTag = "0";
    press = MenuPress::Select;
  } else if (c.WT1 == Fresh(g.SpecialButton)) {
    press = MenuPress::Back;
  } else if (c.WT1 == "0U") {
    press = MenuPress::Up;
  } else if (c.WT1 == "0D") {
    press = MenuPress::Down;
  } else if (c.WT1 == "0L") {
    press = MenuPress::Left;
  } else if (c.WT1 == "0R") {
    press = MenuPress::Right;
  } else {
    return false;
  }
  return true;
}

void UpdateFrontEnd(Game& g, int i) {
  // WK1 prompt blink, WK2 menu state, WK3 intro frame, WS1 intro length,
  // WS2 file-list cursor, WT1 input memory, WT2 replay file list ("/"-joined)
  CharaRecord& c = g.Chara[i];
  if (g.ReduceCpu && g.platform.clock) g.platform.clock->SleepMs(3);
  c.WS1 = 100;
  if (c.WK3 < c.WS1) {
    RunIntro(g, c);
    return;
  }
  c.WK1 += 1;
  g.FontItalic = false;
  g.FontSize = 8 * g.DisplayScale;
  DrawScreen(g, c);
  MenuPress press;
  if (DecodeMenuInput(g, i, press)) Act(g, i, press);
}

}  // namespace zk
