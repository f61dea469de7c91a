// Bitmap text drawn from the glyph cells of the sprite sheet.
#pragma once

#include <string>
#include <string_view>

namespace zk {

struct Game;

// x, y: screen pixels of the first cell's top-left corner. Texts are in the game's
// single-byte code (half-width katakana 0xA1-0xDF); see core/text_codec.h.
void DrawText(Game& g, double x, double y, std::string_view text, bool windowFont = false, bool smallDigits = false);
void DrawBigText(Game& g, double x, double y, std::string_view text, int count);
void DrawTypingText(Game& g, double x, double y, std::string_view text, int count, bool showNewest);

}  // namespace zk
