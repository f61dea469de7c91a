// Window keys: pause, leave, the debug dump and the debug stage keys.
#pragma once

#include <string>

#include "core/key_codes.h"

namespace zk {

struct Game;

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
