// The stage script interpreter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct Game;

// The longest stage a "stage" line may ask for, in picture rows: far more than any
// stage picture, and small enough that the work picture (322 x (length + 2)) and
// every row computed from the length stay well inside their types.
inline constexpr int32_t kMaxStageLength = 32000;

// Places the heroine in slot 0 as the script's "jiki" line does: full life, at the
// start position.
void SpawnHeroine(Game& g);
// Runs the due lines of the current script (once per frame).
void RunStageScript(Game& g);
// What stops a script from running as written: the first line (counted from 1)
// that cannot be read, or where its end cannot be reached. Reads every line with
// the interpreter's own conversions, without running anything.
struct ScriptCheck {
  int line = 0;
  std::string problem;  // "" when the script is sound
  bool ok() const { return problem.empty(); }
};
ScriptCheck CheckStageScript(std::string_view text);

// Splits a script text into lines (CR LF; a lone LF is accepted too).
std::vector<std::string> SplitScriptLines(std::string_view text);
// Splits one line at ",".
std::vector<std::string_view> SplitFields(std::string_view line);

}  // namespace zk
