// The game's own small Latin letters and digits: 5 x 7 capitals and digits, 5 x 5
// small digits and 3 x 5 key-cap letters. '#' is ink.
#pragma once

namespace artgen {

// Returns 7 rows of 5 characters for 'A'-'Z', '0'-'9' and a few signs, or nullptr.
const char* const* Glyph5x7(char c);
// 5 rows of 5 characters for '0'-'9'.
const char* const* Digit5x5(int d);
// 5 rows of 3 characters for a few capitals and digits used on key caps.
const char* const* Glyph3x5(char c);

}  // namespace artgen
