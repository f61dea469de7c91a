// The in-game question box (the test spawner asks for a behaviour number with it):
// a framed panel in the middle of the screen with the question and the answer
// typed so far, drawn with the bitmap font.
#pragma once

#include <string_view>

namespace zk {

struct Game;

void DrawPromptBox(Game& g, std::string_view prompt, std::string_view typed);

}  // namespace zk
