// The bitmap font on the picture sheet: kana, letters, digits, signs, key caps and
// the large font, each at the fixed place the text drawer cuts it from.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace artgen {

struct GlyphLabel {
  std::string label;  // what the cell shows, for the contact sheet (ASCII)
  int x, y, w, h;
};

// Draws every glyph. fontPath is the 8-pixel Japanese bitmap font the kana and kanji
// are rasterised from; glyphFile assigns kanji to the letter-grid and full-width
// cells. Returns false with a message when a file cannot be read.
bool DrawGlyphAtlas(Sheet& sheet, const std::string& fontPath, const std::string& glyphFile,
                    std::vector<GlyphLabel>& labels, std::string& error);

// Small label text for review pictures (capitals, digits, a few signs), 6 px advance.
void DrawLabel(zk::Surface& s, int x, int y, const std::string& text, uint32_t rgb);

// Renders text in the 5 x 7 capitals onto a cell (used by the caption banners).
bool Glyph5x7Exists(char c);
int TextWidth5x7(const std::string& text, int spacing);
void DrawText5x7(Cell& c, int x, int y, const std::string& text, uint32_t top, uint32_t bottom, int spacing);

}  // namespace artgen
