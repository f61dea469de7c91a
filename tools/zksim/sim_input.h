// The input file of the headless runner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zk {

struct SimInputLine {
  int64_t frame = 0;    // 1-based
  bool isKey = false;   // "F KEY NAME"
  bool isText = false;  // "F TEXT WORD": typed into the replay file-name box
  int32_t dx = 0, dy = 0, buttons = 0;
  std::string key;  // key name for KEY lines, the typed word for TEXT lines
};

// Parses "F DX DY BUTTONS", "F KEY NAME" and "F TEXT WORD" lines; "#" starts a comment. Returns
// false with a message naming the line on a malformed line.
bool ParseSimInput(const std::string& text, std::vector<SimInputLine>& out, std::string& error);

}  // namespace zk
