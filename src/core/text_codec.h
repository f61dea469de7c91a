// Game texts are single-byte: ASCII plus the half-width katakana 0xA1-0xDF of the
// Japanese code page. Source files and stage scripts are UTF-8; these convert.
#pragma once

#include <string>
#include <string_view>

namespace zk {

// UTF-8 to game bytes. Half-width katakana U+FF61-U+FF9F become 0xA1-0xDF; other
// characters outside ASCII are kept as their UTF-8 bytes (window-font texts such as
// typed file names need them; the bitmap font draws nothing for them).
std::string GameText(std::string_view utf8);
// Length of the three- or four-byte UTF-8 sequence starting at byte i, or 1.
// Two-byte sequences are not recognised: their lead bytes 0xC2-0xDF are kana.
size_t Utf8SequenceLength(std::string_view text, size_t i);
// Game bytes to UTF-8 (the inverse of GameText).
std::string Utf8Text(std::string_view game);

}  // namespace zk
