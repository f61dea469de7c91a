/*
 * Turns the headless runner's input file into SimInputLine records, one for each line that has
 * fields, and stops at the first malformed line.
 */
#include "sim_input.h"

#include <sstream>

namespace zk {

bool ParseSimInput(const std::string& text, std::vector<SimInputLine>& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // number counts every line read, blank and comment lines too, so an error names the line by its
  // place in the file.
  while (std::getline(in, line)) {
    ++number;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::string first;
    if (!(fields >> first)) continue;
    SimInputLine l;
    try {
      size_t used = 0;
      l.frame = std::stoll(first, &used);
      // The whole first field must be a frame number of 1 or more, so "12x" or "0" is refused.
      if (used != first.size() || l.frame < 1) throw std::invalid_argument("frame");
      std::string second;
      if (!(fields >> second)) throw std::invalid_argument("fields");
      if (second == "KEY" || second == "TEXT") {
        l.isKey = second == "KEY";
        l.isText = second == "TEXT";
        if (!(fields >> l.key)) throw std::invalid_argument("key");
      } else {
        l.dx = std::stoi(second, &used);
        if (used != second.size()) throw std::invalid_argument("dx");
        if (!(fields >> l.dy >> l.buttons)) throw std::invalid_argument("fields");
      }
      std::string extra;
      // Anything after the expected fields makes the line malformed.
      if (fields >> extra) throw std::invalid_argument("extra");
    } catch (const std::exception&) {
      error = "input line " + std::to_string(number) +
              " is not \"F DX DY BUTTONS\", \"F KEY NAME\" or \"F TEXT WORD\": " + line;
      return false;
    }
    out.push_back(l);
  }
  return true;
}

}  // namespace zk
