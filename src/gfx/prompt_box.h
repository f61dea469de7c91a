// The in-game question box (the test spawner asks for a behaviour number with it):
// a framed panel in the middle of the screen with the question and the answer
// typed so far, drawn with the bitmap font.
#pragma once

#include <string_view>

namespace zk {

struct Game;

void DrawPromptBox(Game& g, std::string_view prompt, std::string_view typed);

// The answer line of the box on its own (the replay file-name box uses it too):
// the last maxChars characters of typed in capitals at (x, y), and, when cursor is
// set, a line under the place of the next character. Screen pixels.
void DrawTypedLine(Game& g, double x, double y, std::string_view typed, size_t maxChars, bool cursor);

}  // namespace zk
