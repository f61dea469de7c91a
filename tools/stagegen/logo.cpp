// Text rasterised with FreeType into a coverage mask, for the title logo.
#include "logo.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace stagegen {

Mask RenderTextMask(const std::string& fontPath, const std::string& text, int pixelSize, int tracking) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("cannot start FreeType");
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) {
    FT_Done_FreeType(lib);
    throw std::runtime_error("cannot open the logo font " + fontPath);
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  // FreeType size metrics are 26.6 fixed point, so shifting right by 6 gives whole pixels; the
  // descender is negative and is negated into a positive depth below the baseline.
  const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));

  // First pass measures, second pass draws.
  Mask m;
  for (int pass = 0; pass < 2; ++pass) {
    int penX = 0;
    FT_UInt prev = 0;
    // Crossed sentinels so the first inked glyph sets both bounds; if no glyph has ink they stay
    // crossed and the mask ends up zero pixels wide.
    int minX = 1 << 30, maxX = -(1 << 30);
    for (char ch : text) {
      // Each byte of the string is looked up as its own code point from 0 to 255.
      const FT_UInt gi = FT_Get_Char_Index(face, static_cast<unsigned char>(ch));
      if (prev && gi && FT_HAS_KERNING(face)) {
        FT_Vector k;
        FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &k);
        penX += static_cast<int>(k.x >> 6);
      }
      // A glyph that fails to load is skipped without moving the pen and without becoming the left
      // partner for the next kerning lookup.
      if (FT_Load_Glyph(face, gi, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot g = face->glyph;
      const int gx = penX + g->bitmap_left;
      const int gy = ascent - g->bitmap_top;
      if (pass == 0) {
        if (g->bitmap.width > 0) {
          minX = std::min(minX, gx);
          maxX = std::max(maxX, gx + static_cast<int>(g->bitmap.width));
        }
      } else {
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
          for (unsigned col = 0; col < g->bitmap.width; ++col) {
            // Columns are shifted by originX so the leftmost ink lands in column 0, and rows count
            // down from the ascent line; pixels outside the mask are clipped.
            const int x = gx + static_cast<int>(col) - m.originX, y = gy + static_cast<int>(r);
            if (x < 0 || y < 0 || x >= m.w || y >= m.h) continue;
            // Rows are stepped by pitch rather than width, since a FreeType bitmap row can be
            // padded past its width.
            const float v = g->bitmap.buffer[r * g->bitmap.pitch + col] / 255.0f;
            float& a = m.a[static_cast<size_t>(y) * m.w + x];
            // Where glyphs overlap after kerning, the larger coverage wins instead of summing.
            a = std::max(a, v);
          }
      }
      // Tracking follows every glyph except a space, including the last one; that trailing gap has
      // no ink and does not widen the mask.
      penX += static_cast<int>(g->advance.x >> 6) + (ch == ' ' ? 0 : tracking);
      prev = gi;
    }
    if (pass == 0) {
      if (minX > maxX) minX = maxX = 0;
      m.originX = minX;
      m.w = maxX - minX;
      m.h = ascent + descent;
      m.baseline = ascent;
      m.a.assign(static_cast<size_t>(m.w) * m.h, 0.0f);
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return m;
}

}  // namespace stagegen
