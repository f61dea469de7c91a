// Shared between the screens of the front end (behaviour 14): the menu states, the
// decoded presses and one drawing and one action routine per screen.
#pragma once

#include <string>
#include <string_view>

namespace zk {

struct Game;
struct CharaRecord;

// Menu states, kept in WK2. The main menu's REPLAY row sits between START and
// OPTION, hence the half.
namespace menu {
inline constexpr double kPrompt = 0;
inline constexpr double kStart = 1;
inline constexpr double kReplay = 1.5;
inline constexpr double kOption = 2;
inline constexpr double kExit = 3;
inline constexpr double kDifficulty = 4;
inline constexpr double kShotRow = 5;
inline constexpr double kSpecialRow = 6;
inline constexpr double kSlowRow = 7;
inline constexpr double kOptionBack = 8;
inline constexpr double kPlay = 9;
inline constexpr double kSave = 10;
inline constexpr double kLoad = 11;
inline constexpr double kReplayBack = 12;
inline constexpr double kSaveOk = 13;
inline constexpr double kSaveCancel = 14;
inline constexpr double kSaved = 15;
inline constexpr double kFileRow = 16;
inline constexpr double kFileBack = 17;
inline constexpr double kLoaded = 18;
inline constexpr double kClosing = 99;
}  // namespace menu

// What the input decoding makes of a fresh press.
enum class MenuPress { Select, Back, Up, Down, Left, Right };

// The default name offered by the save dialog.
inline constexpr const char* kDefaultReplayName = "ZelkaKaldenReplay";

// ---- shared helpers (front_end_input.cpp)
// Menu sounds: channel 5, never looping, played even with the effects switched off.
void MenuSound(Game& g, SoundId effect);
// Writes config.cfg through the platform (leaving OPTION, the replay menu).
void WriteSettings(Game& g);
// n(bit): the device button number of a function bit (1 -> 1, 2 -> 2, 4 -> 3, 8 -> 4).
int ButtonNumber(int bit);
// Decodes this frame's input into at most one fresh press, running the pending
// save step and the key assignment of the OPTION rows on the way. Returns false
// when nothing was pressed.
bool DecodeMenuInput(Game& g, int i, MenuPress& press);

// ---- title_menu.cpp: intro, prompt, main menu, closing
void RunIntro(Game& g, CharaRecord& c);
void DrawPromptScreen(Game& g, CharaRecord& c);
void DrawMainMenu(Game& g, CharaRecord& c);
void DrawClosingScreen(Game& g, CharaRecord& c);
void PromptAction(Game& g, int i, MenuPress press);
void MainMenuAction(Game& g, int i, MenuPress press);

// ---- option_menu.cpp
void DrawOptionMenu(Game& g, CharaRecord& c);
void OptionMenuAction(Game& g, int i, MenuPress press);
// A fresh press of device button k (1-4) on a button row gives that row's function to it.
void AssignButton(Game& g, CharaRecord& c, int k);

// ---- replay_menu.cpp: replay menu, save dialog, saved message, file list, loaded message
void DrawReplayMenu(Game& g, CharaRecord& c);
void DrawSaveDialog(Game& g, CharaRecord& c);
void DrawSavedMessage(Game& g, CharaRecord& c);
void DrawFileList(Game& g, CharaRecord& c);
void DrawLoadedMessage(Game& g, CharaRecord& c);
void ReplayMenuAction(Game& g, int i, MenuPress press);
void SaveDialogAction(Game& g, int i, MenuPress press);
void SavedMessageAction(Game& g, int i, MenuPress press);
void FileListAction(Game& g, int i, MenuPress press);
void LoadedMessageAction(Game& g, int i, MenuPress press);
// The save step: saves under the typed name and closes the dialog on success.
void RunSaveStep(Game& g, CharaRecord& c);

}  // namespace zk
