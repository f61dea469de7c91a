// The title screen and its menus (behaviour 14), and the replay file-name box that
// the window feeds with typed text while the save dialog is open.
#pragma once

#include <string_view>

#include "core/key_codes.h"

namespace zk {

struct Game;

void UpdateFrontEnd(Game& g, int i);  // 14

// Typed text (UTF-8) for the file-name box; ignored while the box is hidden.
// Characters a replay name can never hold are dropped as they are typed.
void ReplayNameBoxTyped(Game& g, std::string_view utf8);
// A key pressed while the box has the keyboard: Enter confirms (saves, or closes
// the dialog when the cursor is on CANCEL), Esc closes the dialog, Backspace
// deletes. Other keys do nothing. Returns false when the box is hidden.
bool ReplayNameBoxKey(Game& g, int key);

}  // namespace zk
