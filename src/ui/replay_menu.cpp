// The replay menu: play back the buffer, save it under a typed name, load a file
// picked from a paged list of the replay files.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "audio/sound.h"
#include "core/game.h"
#include "core/key_codes.h"
#include "core/numbers.h"
#include "core/raster.h"
#include "core/text_codec.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "gfx/lines.h"
#include "gfx/prompt_box.h"
#include "gfx/text.h"
#include "replay/replay.h"
#include "ui/front_end.h"
#include "ui/front_end_internal.h"

namespace zk {

namespace {

// The keyboard keys of device buttons 1-4 (Z, X, C, V); they are switched off
// while a name is typed, so the letters do not press game buttons.
constexpr std::array<int32_t, 4> kButtonKeys = {90, 88, 67, 86};

// The file-name box: 153 x 19 pixels at (140, 178), under "ENTER FILE NAME".
constexpr double kBoxLeft = 140, kBoxTop = 178, kBoxWidth = 153, kBoxHeight = 19;
constexpr size_t kBoxChars = 24;   // characters shown (the end of a longer name)
constexpr size_t kNameLimit = 64;  // characters a name may have

// Window-font file names longer than this (in half-width units) are cut short
// so they stay inside the list's frame.
constexpr int kListNameUnits = 36;

const std::string& Kana(int which) {
  static const std::array<std::string, 12> texts = {
      GameText("≫ ｻｲｾｲ"),    GameText("≫ ﾎｿﾞﾝ"),       GameText("≫ ﾖﾐｺﾐ"),   GameText("≫ yﾙ"),
      GameText("ﾎｿﾞﾝｼﾏｼﾀw"), GameText("≫  yﾙ"),        GameText("yﾙ"),       GameText("+ﾉ-"),
      GameText("ﾖﾐｺﾐﾏｼﾀw"),  GameText("ﾘﾌﾟﾚｲｶﾞｱﾘﾏｾﾝ"), GameText("ﾂｶｴﾅｲﾓｼﾞ"), GameText("ﾅｶﾞｽｷﾞﾏｽ")};
  return texts[static_cast<size_t>(which)];
}
enum {
  kPlayChosen,
  kSaveChosen,
  kLoadChosen,
  kBackChosen,
  kSavedText,
  kBackRow,
  kBackWord,
  kOfWord,
  kLoadedText,
  kNothingToSave,
  kCharacterRefused,
  kNameTooLong
};

// Frames a note ("no replay", a typed character refused) stays on screen.
constexpr int32_t kNoteFrames = 90;

struct ReplayRow {
  double state;
  double y;
  const char* plain;
  int chosen;
};
const ReplayRow kReplayRows[] = {
    {menu::kPlay, 180, "   PLAY", kPlayChosen},
    {menu::kSave, 190, "   SAVE", kSaveChosen},
    {menu::kLoad, 200, "   LOAD", kLoadChosen},
    {menu::kReplayBack, 220, "   BACK", kBackChosen},
};

void BackToMainMenu(Game& g, CharaRecord& c) {
  MenuSound(g, kSoundConfirm);
  c.WK2 = menu::kStart;
  WriteSettings(g);
}

void OpenSaveDialog(Game& g) {
  g.ReplayNameBoxVisible = true;
  g.ReplayNameSelected = true;
  g.KeyCodes = {0, 0, 0, 0};
}

void HideSaveDialog(Game& g) {
  g.ReplayNameBoxVisible = false;
  g.ReplayNameSelected = false;
  g.KeyCodes = kButtonKeys;
}

void CloseSaveDialog(Game& g, CharaRecord& c) {
  MenuSound(g, kSoundConfirm);
  c.WK2 = menu::kSave;
  HideSaveDialog(g);
}

void BackToLoadRow(Game& g, CharaRecord& c) {
  MenuSound(g, kSoundConfirm);
  c.WK2 = menu::kLoad;
  c.WS2 = 0;
}

// The front-end character, or -1.
int FindFrontEnd(const Game& g) {
  for (int i = 0; i <= kCharaLast; ++i) {
    const CharaRecord& c = g.Chara.at_unchecked(i);
    if (c.InUse && c.AI == kAiFrontEnd) return i;
  }
  return -1;
}

// Number of names in the "/"-joined list, and the name at index k.
int NameCount(std::string_view list) {
  if (list.empty()) return 0;
  int n = 1;
  for (char ch : list) n += ch == '/' ? 1 : 0;
  return n;
}
std::string_view NameAt(std::string_view list, int k) {
  size_t start = 0;
  for (int n = 0; n < k; ++n) {
    const size_t slash = list.find('/', start);
    if (slash == std::string_view::npos) return {};
    start = slash + 1;
  }
  const size_t end = list.find('/', start);
  return list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// A name cut to fit the list's frame: half-width characters count one unit,
// others two.
std::string FitListName(std::string_view name) {
  int units = 0;
  size_t cut = 0;
  for (size_t i = 0; i < name.size(); i += Utf8SequenceLength(name, i)) {
    units += static_cast<unsigned char>(name[i]) < 0x80 ? 1 : 2;
    if (units <= kListNameUnits - 3) cut = i + Utf8SequenceLength(name, i);
  }
  if (units <= kListNameUnits) return std::string(name);
  return std::string(name.substr(0, cut)) + "...";
}

void DrawNameBox(Game& g, const CharaRecord& c) {
  const double s = g.DisplayScale;
  const double left = kBoxLeft * s, top = kBoxTop * s, width = kBoxWidth * s, height = kBoxHeight * s;
  const PenMode mode = g.DrawMode;
  const int32_t penWidth = g.DrawWidth;
  g.DrawMode = PenMode::Copy;
  g.DrawWidth = static_cast<int32_t>(s);
  DrawLine(g, left, top, left + width, top + height, 0x000000, 2);
  // The white line under the box and a bracket on either side of it.
  DrawLine(g, left, top + height, left + width, top + height, 0xFFFFFF, 0);
  for (const double x : {left - 4 * s, left + width + 4 * s}) {
    const double tip = x < left ? x + 3 * s : x - 3 * s;
    DrawLine(g, x, top + 3 * s, x, top + height - 3 * s, 0xFFFFFF, 0);
    DrawLine(g, x, top + 3 * s, tip, top + 3 * s, 0xFFFFFF, 0);
    DrawLine(g, x, top + height - 3 * s, tip, top + height - 3 * s, 0xFFFFFF, 0);
  }
  g.DrawMode = mode;
  g.DrawWidth = penWidth;
  const double textX = left + 3 * s, textY = top + 6 * s;
  const bool cursor = !g.ReplayNameSelected && static_cast<int64_t>(Int(c.WK1)) % 32 < 20;
  DrawTypedLine(g, textX, textY, g.ReplayNameText, kBoxChars, cursor);
  if (g.ReplayNameSelected && !g.ReplayNameText.empty()) {
    // A selected name is shown inverted: the first letter typed replaces it.
    const size_t shown = std::min(g.ReplayNameText.size(), kBoxChars);
    const int x1 = ToPixel(textX - 1), y1 = ToPixel(textY - 2);
    const int x2 = ToPixel(textX + 6.0 * static_cast<double>(shown)), y2 = ToPixel(textY + 9 * s);
    for (int y = std::max(0, y1); y < std::min(g.Screen.height(), y2); ++y) {
      uint32_t* row = g.Screen.row(y);
      for (int x = std::max(0, x1); x < std::min(g.Screen.width(), x2); ++x) row[x] ^= 0xFFFFFFu;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- replay menu

void DrawReplayMenu(Game& g, CharaRecord& c) {
  const double s = g.DisplayScale;
  DrawText(g, 70 * s, 150 * s, "REPLAY MENU");
  for (const ReplayRow& row : kReplayRows)
    DrawText(g, 120 * s, row.y * s, c.WK2 == row.state ? std::string_view(Kana(row.chosen)) : row.plain);
  // WL1 counts down the note that there is no game to save yet.
  if (c.WL1 > 0) {
    c.WL1 -= 1;
    if (c.WK2 == menu::kSave) DrawText(g, 180 * s, 190 * s, Kana(kNothingToSave));
  }
}

void ReplayMenuAction(Game& g, int i, MenuPress press) {
  CharaRecord& c = g.Chara[i];
  const double state = c.WK2;
  switch (press) {
    case MenuPress::Up: c.WK2 = state == menu::kPlay ? menu::kReplayBack : state - 1; break;
    case MenuPress::Down: c.WK2 = state == menu::kReplayBack ? menu::kPlay : state + 1; break;
    case MenuPress::Back: BackToMainMenu(g, c); break;
    case MenuPress::Select:
      if (state == menu::kPlay) {
        MenuSound(g, kSoundConfirm);
        StartReplayPlayback(g);
        c.InUse = kFalse;
      } else if (state == menu::kSave && !g.ReplayBufferFilled) {
        // Before any game (and with no replay loaded) the buffer is empty: saving
        // it would only make, or overwrite, a replay of nothing.
        MenuSound(g, kSoundCursor);
        c.WL1 = kNoteFrames;
      } else if (state == menu::kSave) {
        MenuSound(g, kSoundConfirm);
        c.WK2 = menu::kSaveOk;
        OpenSaveDialog(g);
      } else if (state == menu::kLoad) {
        c.WK2 = menu::kFileRow;
        c.WT2 = GetReplayList(g.ReplayFolder);
        MenuSound(g, kSoundConfirm);
      } else {
        BackToMainMenu(g, c);
      }
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- save dialog

void DrawSaveDialog(Game& g, CharaRecord& c) {
  const double s = g.DisplayScale;
  const bool onOk = c.WK2 == menu::kSaveOk;
  DrawText(g, 70 * s, 150 * s, "SAVE REPLAY");
  DrawText(g, 120 * s, 170 * s, "ENTER FILE NAME");
  DrawText(g, 120 * s, 200 * s, onOk ? GameText("≫  OK") : std::string("    OK"));
  DrawText(g, 120 * s, 210 * s, onOk ? std::string("    CANCEL") : GameText("≫  CANCEL"));
  if (g.ReplayNameBoxVisible) DrawNameBox(g, c);
  // WL1 counts down the note on a typed character that was not taken, WL2 says which.
  if (c.WL1 > 0) {
    c.WL1 -= 1;
    DrawText(g, 120 * s, 224 * s, Kana(c.WL2 == kNameTooLong ? kNameTooLong : kCharacterRefused));
  }
}

void SaveDialogAction(Game& g, int i, MenuPress press) {
  CharaRecord& c = g.Chara[i];
  if (press == MenuPress::Up || press == MenuPress::Down) {
    c.WK2 = c.WK2 == menu::kSaveOk ? menu::kSaveCancel : menu::kSaveOk;
  } else if (press == MenuPress::Select && c.WK2 == menu::kSaveOk) {
    MenuSound(g, kSoundConfirm);
    // The save runs at the start of the next frame's input decoding.
    g.ReplayNameBoxTag = "1";
  } else if (press == MenuPress::Select || press == MenuPress::Back) {
    CloseSaveDialog(g, c);
  }
}

void RunSaveStep(Game& g, CharaRecord& c) {
  g.ReplayNameBoxTag = "0";
  // A refused name, a declined overwrite or a failed write leave the dialog open
  // with the name as typed; the reason has been shown.
  if (!SaveReplay(g, g.ReplayNameText + kReplayExtension, g.ReplayFolder)) return;
  c.WK2 = menu::kSaved;
  HideSaveDialog(g);
  PlaySoundEffect(g, kSoundExtraLife, "6");
}

namespace {

// A finished save or load: the screen's title, what happened and the way back.
void DrawDoneMessage(Game& g, const char* title, int text) {
  const double s = g.DisplayScale;
  DrawText(g, 70 * s, 150 * s, title);
  DrawText(g, 120 * s, 180 * s, Kana(text));
  DrawText(g, 120 * s, 200 * s, Kana(kBackRow));
}

}  // namespace

void DrawSavedMessage(Game& g, CharaRecord&) { DrawDoneMessage(g, "SAVE REPLAY", kSavedText); }

void SavedMessageAction(Game& g, int i, MenuPress press) {
  if (press == MenuPress::Select || press == MenuPress::Back) CloseSaveDialog(g, g.Chara[i]);
}

void ReplayNameBoxTyped(Game& g, std::string_view utf8) {
  if (!g.ReplayNameBoxVisible) return;
  int refused = -1;
  for (size_t k = 0; k < utf8.size(); k += Utf8SequenceLength(utf8, k)) {
    const char ch = utf8[k];
    // The box draws with the bitmap font, so names are typed in plain ASCII;
    // characters no file name may hold are not taken at all, and the player is
    // told so at once rather than finding the name changed later.
    if (ch < 0x20 || ch > 0x7E || ch == '/' || ch == '\\') {
      refused = kCharacterRefused;
      continue;
    }
    if (g.ReplayNameSelected) {
      g.ReplayNameText.clear();
      g.ReplayNameSelected = false;
    }
    if (g.ReplayNameText.size() < kNameLimit)
      g.ReplayNameText.push_back(ch);
    else
      refused = kNameTooLong;
  }
  const int fe = FindFrontEnd(g);
  if (refused < 0 || fe < 0) return;
  MenuSound(g, kSoundCursor);
  g.Chara[fe].WL1 = kNoteFrames;
  g.Chara[fe].WL2 = refused;
}

bool ReplayNameBoxKey(Game& g, int key) {
  if (!g.ReplayNameBoxVisible) return false;
  const int fe = FindFrontEnd(g);
  if (key == kKeyEnter) {
    MenuSound(g, kSoundConfirm);
    // With the cursor on CANCEL, Enter acts as a select press there.
    g.ReplayNameBoxTag = fe >= 0 && g.Chara[fe].WK2 == menu::kSaveCancel ? "enter" : "1";
  } else if (key == kKeyEsc) {
    HideSaveDialog(g);
    if (fe >= 0) g.Chara[fe].WK2 = menu::kSave;
  } else if (key == kKeyBackspace) {
    if (g.ReplayNameSelected)
      g.ReplayNameText.clear();
    else if (!g.ReplayNameText.empty())
      g.ReplayNameText.pop_back();
    g.ReplayNameSelected = false;
  }
  return true;
}

// ---------------------------------------------------------------- file list

void DrawFileList(Game& g, CharaRecord& c) {
  const double s = g.DisplayScale;
  const int u = NameCount(c.WT2) - 1;
  const double page = Int(c.WS2 / 10.0);
  const PenMode mode = g.DrawMode;
  g.DrawMode = PenMode::Copy;
  DrawLine(g, 65 * s, 25, 315, 220, 0x000000, 2);
  DrawLine(g, 65 * s, 25, 315, 235, 0xFFFFFF, 1);
  g.DrawMode = mode;
  DrawText(g, 70 * s, 30 * s, "LOAD REPLAY");
  DrawText(g, 140 * s, 30 * s,
           "[PAGE " + FormatNumber(page + 1) + Kana(kOfWord) + FormatNumber(Int(u / 10.0) + 1) + "]");
  for (int j = 0; j <= 9; ++j) {
    const int k = static_cast<int>(page) * 10 + j;
    if (k <= u) DrawText(g, 90 * s, 50 + 15 * j, FitListName(NameAt(c.WT2, k)), true);
  }
  DrawText(g, 90 * s, 220 * s, Kana(kBackWord));
  const std::string_view cursor = "\xE2\x89\xAB";  // the menu cursor mark
  if (c.WK2 == menu::kFileRow)
    DrawText(g, 70 * s, std::fmod(Int(c.WS2), 10.0) * 15 + 53 * s, cursor);
  else
    DrawText(g, 70 * s, 220 * s, cursor);
}

void FileListAction(Game& g, int i, MenuPress press) {
  CharaRecord& c = g.Chara[i];
  const int u = NameCount(c.WT2) - 1;
  const double page = Int(c.WS2 / 10.0);
  if (c.WK2 == menu::kFileBack) {
    if (press == MenuPress::Select || press == MenuPress::Back) {
      BackToLoadRow(g, c);
    } else if (press == MenuPress::Down) {
      c.WS2 = static_cast<float>(page * 10);
      c.WK2 = menu::kFileRow;
    } else if (press == MenuPress::Up) {
      c.WS2 = static_cast<float>(page * 10 + 9);
      c.WK2 = menu::kFileRow;
    }
    return;
  }
  switch (press) {
    case MenuPress::Select:
      if (c.WS2 <= u) {
        // A file deleted since the list was made is reported by the load; the
        // message still follows.
        LoadReplay(g, std::string(NameAt(c.WT2, static_cast<int>(c.WS2))), g.ReplayFolder);
        MenuSound(g, kSoundConfirm);
        c.WK2 = menu::kLoaded;
      } else {
        MenuSound(g, kSoundCursor);
      }
      break;
    case MenuPress::Back: BackToLoadRow(g, c); break;
    case MenuPress::Down:
      c.WS2 += 1;
      if (std::fmod(c.WS2, 10.0) == 0) {
        c.WK2 = menu::kFileBack;
        c.WS2 -= 1;
      }
      break;
    case MenuPress::Up:
      if (std::fmod(Int(c.WS2), 10.0) != 0)
        c.WS2 -= 1;
      else
        c.WK2 = menu::kFileBack;
      break;
    case MenuPress::Right:
      if (Int(u / 10.0) > page) {
        c.WS2 += 10;
        MenuSound(g, kSoundCursor);
      }
      break;
    case MenuPress::Left:
      if (c.WS2 > 9) {
        c.WS2 -= 10;
        MenuSound(g, kSoundCursor);
      }
      break;
  }
}

void DrawLoadedMessage(Game& g, CharaRecord&) { DrawDoneMessage(g, "LOAD REPLAY", kLoadedText); }

void LoadedMessageAction(Game& g, int i, MenuPress press) {
  if (press == MenuPress::Select || press == MenuPress::Back) BackToLoadRow(g, g.Chara[i]);
}

}  // namespace zk
