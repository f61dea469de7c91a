// Player names on the board, and the escaping of anything shown in a page.
#pragma once

#include <string>

namespace zk::board {

inline constexpr int kMaxNameCharacters = 16;

// Checks a submitted name (UTF-8): 1 to 16 characters once in NFC, every one
// printable (no controls, formats, unassigned or private-use characters, no space
// but the plain one, and none at either end). On success out is the NFC form;
// otherwise the return value says what is wrong.
std::string CheckName(const std::string& name, std::string& out);

// Text for HTML element content and quoted attribute values.
std::string EscapeHtml(const std::string& text);

}  // namespace zk::board
