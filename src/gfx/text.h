// Bitmap text drawn from the glyph cells of the sprite sheet.
#pragma once

#include <string>
#include <string_view>

namespace zk {

struct Game;

// x, y: screen pixels of the first cell's top-left corner. Texts are in the game's
// single-byte code (half-width katakana 0xA1-0xDF); see core/text_codec.h.
void DrawText(Game& g, double x, double y, std::string_view text, bool windowFont = false, bool smallDigits = false);
// The text as the player reads it: in Japanese the text itself; in English its
// English from the tables (marked for the Latin cells of the font), or the text
// itself when the tables have none (numbers, names, English already).
std::string_view InLanguage(const Game& g, std::string_view text);
// Characters of a glyph text (its Latin mark not counted).
int GlyphCharacters(std::string_view text);
// How far a text of shownLength characters is typed when its original, of
// originalLength, would be typed to count: the same pace, the same last frame.
int TypedCount(int count, int originalLength, int shownLength);

void DrawBigText(Game& g, double x, double y, std::string_view text, int count);
void DrawTypingText(Game& g, double x, double y, std::string_view text, int count, bool showNewest);

}  // namespace zk
