// The tables of texts (assets/lang/ja.txt, assets/lang/en.txt): every text a player
// reads, one line per text, keyed by an id that never changes:
//
//   screen.menu.start   "≫ ｽﾀｰﾄ"
//
// The build checks the tables against each other, against the dialogue source and
// against the sources that show them, and writes the header the game reads them from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialogue_source.h"

namespace zk::lang {

struct Entry {
  std::string id;
  std::string text;  // UTF-8, exactly as between the quotes
  int line = 0;
};

struct Table {
  std::vector<Entry> entries;
  std::string error;  // empty on success; otherwise "line N: what is wrong"
};

Table ParseTable(std::string_view source);

// What kind of text an id names, from its first word:
//   screen.  drawn in the bitmap font on the game picture (glyph markup)
//   page.    a dialogue page (glyph markup; page.<dialogue>.<K>)
//   window.  drawn in the window font: the settings dialog, message boxes, notices,
//            the command line's help (plain UTF-8)
enum class Kind { kScreen, kPage, kWindow, kUnknown };
Kind KindOf(std::string_view id);

// The identifier the C++ header uses: "screen.menu.start" -> "kScreenMenuStart".
std::string ConstantName(std::string_view id);

// Every check the build makes; returns one message per fault (empty when all hold).
//   sources: the text of every file that may show a text (C++ sources, stage scripts).
std::vector<std::string> CheckTables(const Table& ja, const Table& en,
                                     const std::vector<zk::dialogue::Dialogue>& dialogues,
                                     const std::vector<std::string>& sources);

// The header: the ids, and both tables in id order.
std::string GenerateHeader(const Table& ja, const Table& en);

}  // namespace zk::lang
