// The stage script interpreter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct Game;

// Runs the due lines of the current script (once per frame).
void RunStageScript(Game& g);
// Splits a script text into lines (CR LF; a lone LF is accepted too).
std::vector<std::string> SplitScriptLines(std::string_view text);
// Splits one line at ",".
std::vector<std::string_view> SplitFields(std::string_view line);

}  // namespace zk
