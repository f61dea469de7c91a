// Window keys: pause, leave, the debug dump and the debug stage keys.
#pragma once

#include <string>

namespace zk {

struct Game;

// Virtual key codes the window forwards.
enum KeyCode : int {
  kKeyEnter = 13,
  kKeyEsc = 27,
  kKeyD = 68,
  kKeyL = 76,
  kKeyN = 78,
  kKeyP = 80,
  kKeyS = 83,
  kKeyF4 = 115,
};

// The window lost the focus: a running game pauses as P pauses it; a paused game
// stays paused (it never resumes by itself). The file-name box keeps its state.
void PauseOnFocusLoss(Game& g);
void OnKeyDown(Game& g, int key);
void DrawPauseOverlay(Game& g);
// The overlay and its texts, drawn by the frame loop every paused frame.
void DrawPauseScreen(Game& g);
// Writes the character dump (LOG.csv format) to path. Returns false on failure.
bool WriteCharacterDump(const Game& g, const std::string& path);

}  // namespace zk
