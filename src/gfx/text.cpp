#include "gfx/text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/raster.h"
#include "core/text_codec.h"

namespace zk {

namespace {

constexpr std::string_view kCursorMark = "\xE2\x89\xAB";  // "≫" in UTF-8

// One glyph cell from the sheet with its drop shadow: erasing the glyph's pixels at
// the shadow offset leaves them black there (what an OR and then an XOR would), then the glyph is ORed one pixel
// down-right of the cursor. Negative source coordinates draw nothing.
void Cell(Game& g, int cx, int y, int sx, int sy, int w, int h, int shadow = 2) {
  if (!g.WKchip || sx < 0 || sy < 0) return;
  const Surface& chip = *g.WKchip;
  if (shadow > 0) { Blit(g.Screen, cx + shadow, y + shadow, w, h, chip, sx, sy, Rop::Erase); }
  Blit(g.Screen, cx + 1, y + 1, w, h, chip, sx, sy, Rop::Or);
}

// Floor division and the matching remainder sign rule of the sheet formulas:
// the remainder keeps the sign of e, the row index rounds down.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The Latin cells the English texts add to the font: lower-case letters and the
// signs an English sentence needs, 22 to a row from (616, 48) under the pause
// title, where no code of a Japanese text can reach (tools/artgen draws them).
constexpr std::string_view kLatinCells = "abcdefghijklmnopqrstuvwxyz.,'\";()-&";
constexpr int kLatinCellX = 616, kLatinCellY = 48, kLatinCellsPerRow = 22;

// One character of an English text (see kLatinMark): capitals, digits and the signs
// the Japanese side has keep their cells; lower-case letters and English signs have
// cells of their own; "^c" shows the letter-grid cell of c (the heart, the dots, the
// note). Returns false for what the caller draws as in Japanese ("/", "\", ":", ...).
bool DrawLatinCharacter(Game& g, int& cx, int y, std::string_view t, size_t& i) {
  const char ch = t[i];
  if (ch == '^' && i + 1 < t.size()) {
    const int e = static_cast<int>(static_cast<unsigned char>(t[i + 1])) - 65;
    Cell(g, cx, y, 572 + (e % 7) * 6, FloorDiv(e, 7) * 8, 6, 8);
    cx += 7;
    i += 2;
    return true;
  }
  const size_t n = kLatinCells.find(ch);
  if (n == std::string_view::npos || ch == '\0') return false;
  Cell(g, cx, y, kLatinCellX + static_cast<int>(n % kLatinCellsPerRow) * 6,
       kLatinCellY + static_cast<int>(n / kLatinCellsPerRow) * 8, 6, 8);
  cx += 6;
  ++i;
  return true;
}

void DrawGlyphText(Game& g, int x, int y, std::string_view t, bool smallDigits) {
  int cx = x;
  int set = 0;
  size_t i = 0;
  const bool latin = !t.empty() && t[0] == kLatinMark;
  if (latin) i = 1;
  while (i < t.size()) {
    if (latin && DrawLatinCharacter(g, cx, y, t, i)) continue;
    const size_t len = Utf8SequenceLength(t, i);
    if (len > 1) {
      if (t.substr(i, len) == kCursorMark) {
        Cell(g, cx, y, 544, 104, 11, 8);
        cx += 12;
      } else {
        cx += 6;  // no cell on the sheet
      }
      i += len;
      continue;
    }
    const unsigned char ch = static_cast<unsigned char>(t[i++]);
    switch (ch) {
      case '/':
        y += 12;
        cx = x;
        continue;
      case ':':
        PlotPixel(g.Screen, cx + 3, y + 2, 0xFFFFFF, g.DrawMode);
        PlotPixel(g.Screen, cx + 3, y + 6, 0xFFFFFF, g.DrawMode);
        cx += 6;
        continue;
      case '%':
        Cell(g, cx, y, 608, 24, 6, 8);
        cx += 6;
        continue;
      case '&':
        Cell(g, cx, y, 512, 0, 3, 8);
        cx += 3;
        continue;
      case '!':
        Cell(g, cx, y, 518, 0, 5, 8);
        cx += 5;
        continue;
      case '?':
        Cell(g, cx, y, 556, 104, 5, 7);
        cx += 6;
        continue;
      case '\\': {
        if (i >= t.size()) continue;
        const size_t codeLen = Utf8SequenceLength(t, i);
        const char code = codeLen == 1 ? t[i] : '\0';
        i += codeLen;
        switch (code) {
          case '0': Cell(g, cx, y, 616, 40, 70, 8); break;
          case '1':
            Cell(g, cx, y, 512, 104, 13, 8);
            cx += 13;
            break;
          case '2':
            Cell(g, cx, y, 525, 104, 8, 8);
            cx += 8;
            break;
          case '3':
            Cell(g, cx, y, 533, 104, 11, 8);
            cx += 11;
            break;
          case '4':
            Cell(g, cx, y, 616, 0, 133, 11, 0);
            cx += 133;
            break;
          case '5':
            Cell(g, cx, y, 616, 11, 133, 11, 0);
            cx += 133;
            break;
          case '6':
            Cell(g, cx, y, 616, 22, 133, 11, 0);
            cx += 133;
            break;
          default: break;  // no picture for this code
        }
        continue;
      }
      case '-': set = 0; continue;
      case '+': set = 6; continue;
      case '*': {
        // The next two characters are the glyph number ("*06" is 6).
        const size_t start = i;
        for (int n = 0; n < 2 && i < t.size(); ++n) i += Utf8SequenceLength(t, i);
        const double nn = Val(t.substr(start, i - start));
        const double col = (nn - 1) * 12;
        if (col >= 0 && col < 1e6)
          Cell(g, cx, y, static_cast<int>(RoundHalfEven(col)), static_cast<int>(Int(set * 1.4 + 768)), 12, 8);
        cx += 12;
        continue;
      }
      default: break;
    }
    if (ch >= '0' && ch <= '9') {
      const int d = ch - '0';
      if (smallDigits)
        Cell(g, cx, y, 320 + 5 * d, 0, 5, 5);
      else
        Cell(g, cx, y, 512 + 6 * d, 112, 5, 7);
      cx += 6;
    } else if (ch >= 0xA1 && ch <= 0xDF) {
      // Half-width katakana; k is the code page value less 157 ("｡" is 4).
      const int k = ch - 157;
      const bool mark = k == 65 || k == 66;  // voiced and semi-voiced marks overlap the kana before
      if (mark) cx -= 1;
      Cell(g, cx, y, 512 + (k % 10) * 6, (k / 10 + set) * 8, 6, 8);
      int advance = 7;
      if (k >= 10 && k <= 18) advance -= 1;  // small kana
      if (mark) advance -= 4;
      if (k == 19 && set == 6) advance -= 1;
      cx += advance;
    } else {
      // Letter grid: "A" is cell 0; the grid goes on past "Z" with brackets and
      // kanji. Characters below "A" have no cell.
      const int e = static_cast<int>(ch) - 65;
      if (e >= 0) Cell(g, cx, y, 572 + (e % 7) * 6, FloorDiv(e, 7) * 8, 6, 8);
      cx += ch >= '^' && ch <= '~' ? 7 : 6;
    }
  }
}

// Game text to UTF-8 for the window font (see Utf8Text).
std::string WindowFontUtf8(std::string_view text) { return Utf8Text(text); }

void DrawWindowFontText(Game& g, double x, double y, std::string_view text) {
  TextRenderer* font = g.platform.font;
  // The font rasterises outside the surface's own operations: skip it here.
  if (!font || text.empty() || g.Screen.pixelWorkSkipped()) return;
  const std::string utf8 = WindowFontUtf8(text);
  const int ix = ToPixel(x), iy = ToPixel(y);
  font->DrawUtf8(g.Screen, ix + 1, iy + 1, utf8, 0x000000, g.FontSize, g.FontItalic);
  font->DrawUtf8(g.Screen, ix, iy, utf8, 0xFFFFFF, g.FontSize, g.FontItalic);
}

}  // namespace

std::string_view InLanguage(const Game& g, std::string_view text) {
  if (g.TextLanguage == Language::kJapanese) return text;
  const std::string* english = EnglishGlyphText(text);
  return english ? std::string_view(*english) : text;
}

int GlyphCharacters(std::string_view text) {
  int n = 0;
  for (size_t i = (!text.empty() && text[0] == kLatinMark) ? 1 : 0; i < text.size(); i += Utf8SequenceLength(text, i))
    ++n;
  return n;
}

int TypedCount(int count, int originalLength, int shownLength) {
  // The page takes as long as the original: the shown text is revealed at the same
  // pace across it, and the few frames past the end (the last letters' blank
  // lead-in) stay the same.
  if (originalLength <= 0 || count >= originalLength) return count + shownLength - originalLength;
  return static_cast<int>(static_cast<int64_t>(count) * shownLength / originalLength);
}

void DrawText(Game& g, double x, double y, std::string_view text, bool windowFont, bool smallDigits) {
  // Text changes nothing but pixels.
  if (g.Screen.pixelWorkSkipped()) return;
  if (windowFont)
    DrawWindowFontText(g, x, y, text);
  else
    DrawGlyphText(g, ToPixel(x), ToPixel(y), InLanguage(g, text), smallDigits);
}

void DrawBigText(Game& g, double x, double y, std::string_view text, int count) {
  if (count < 0) count = 0;
  int cx = ToPixel(x);
  const int iy = ToPixel(y);
  size_t i = 0;
  for (int pos = 1; pos <= count && i < text.size(); ++pos) {
    const size_t len = Utf8SequenceLength(text, i);
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    i += len;
    // The four characters before the newest one are still blank.
    const bool blank = pos >= count - 4 && pos <= count - 1;
    // The large font only has A-Z (and what follows them); characters below "A"
    // would pick pieces of unrelated cells, so they draw nothing, as in glyph text.
    const int e = static_cast<int>(ch) - 65;
    if (!blank && len == 1 && e >= 0) Cell(g, cx, iy, 624 + (e % 7) * 16, 64 + FloorDiv(e, 7) * 16, 16, 16, 4);
    cx += 16;
  }
}

void DrawTypingText(Game& g, double x, double y, std::string_view original, int count, bool showNewest) {
  std::string_view text = InLanguage(g, original);
  if (text.data() != original.data()) {
    count = TypedCount(count, GlyphCharacters(original), GlyphCharacters(text));
    text.remove_prefix(1);  // the Latin mark goes back on in front of what is shown
  }
  const bool latin = text.data() != original.data();
  if (count < 4) return;
  // Byte offsets of the first count characters (h); offsets[n] is h's end.
  thread_local std::vector<size_t> offsets;
  offsets.clear();
  size_t i = 0;
  while (static_cast<int>(offsets.size()) < count && i < text.size()) {
    offsets.push_back(i);
    i += Utf8SequenceLength(text, i);
  }
  const int n = static_cast<int>(offsets.size());
  offsets.push_back(i);
  auto prefix = [&](int chars) { return text.substr(0, offsets[std::max(0, std::min(chars, n))]); };
  auto charAt = [&](int pos) { return text.substr(offsets[pos - 1], offsets[pos] - offsets[pos - 1]); };

  // Position (1-based) of a "/" at or after count - 4, only once five characters are due.
  int p = 0;
  if (count >= 5)
    for (int pos = count - 4; pos <= n && p == 0; ++pos)
      if (pos >= 1 && charAt(pos) == "/") p = pos;

  thread_local std::string s;
  s.clear();
  if (latin) s.push_back(kLatinMark);
  if (p > 0) {
    s.append(prefix(count - 5));
    s.append(static_cast<size_t>(p - n + 4), ' ');
    s.push_back('/');
    if (p != n) s.append(static_cast<size_t>(n - p - 1), ' ');
  } else if (count > 5) {
    s.append(prefix(count - 5));
    s.append(4, ' ');
  }
  if (showNewest && count <= n) s.append(charAt(count));
  // Drawn as it stands: a part of a text is never looked up in the tables.
  if (!g.Screen.pixelWorkSkipped()) DrawGlyphText(g, ToPixel(x + 1), ToPixel(y + 1), s, true);
}

}  // namespace zk
