#include "glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "font5x7.h"

namespace artgen {
namespace {

constexpr uint32_t kInk = 0xFFFFFF;  // pure white: the XOR shadow pass then clears to black
using Bits8 = std::array<std::array<bool, 8>, 8>;

// Rasterises the 8-pixel Japanese font.
class MisakiFont {
 public:
  ~MisakiFont() {
    if (face_) FT_Done_Face(face_);
    if (lib_) FT_Done_FreeType(lib_);
  }
  bool Open(const std::string& path) {
    if (FT_Init_FreeType(&lib_)) return false;
    if (FT_New_Face(lib_, path.c_str(), 0, &face_)) return false;
    return FT_Set_Pixel_Sizes(face_, 0, 8) == 0;
  }
  bool Render(unsigned cp, Bits8& out) {
    out = {};
    if (!FT_Get_Char_Index(face_, cp)) return false;
    if (FT_Load_Char(face_, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) return false;
    const FT_GlyphSlot g = face_->glyph;
    for (unsigned r = 0; r < g->bitmap.rows; ++r)
      for (unsigned c = 0; c < g->bitmap.width; ++c) {
        bool on = (g->bitmap.buffer[r * g->bitmap.pitch + c / 8] >> (7 - c % 8)) & 1;
        int x = g->bitmap_left + static_cast<int>(c), y = 6 - g->bitmap_top + static_cast<int>(r);
        if (on && x >= 0 && x < 8 && y >= 0 && y < 8) out[y][x] = true;
      }
    return true;
  }

 private:
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
};

// The font's full-width glyphs are 7 columns of ink; the kana cells hold 6. Drop
// the column whose loss hurts least: a pixel with no inked neighbour in its row is
// lost (cost 1), and two strokes that would touch once the column is gone cost 2.
std::array<std::array<bool, 6>, 8> Squeeze(const Bits8& b) {
  int drop = 6, best = 1 << 30;
  const int order[] = {6, 0, 3, 2, 4, 1, 5};
  for (int c : order) {
    int cost = 0;
    for (int r = 0; r < 8; ++r) {
      bool left = c > 0 && b[r][c - 1], right = c < 6 && b[r][c + 1];
      if (b[r][c] && !left && !right) cost += 1;
      if (!b[r][c] && left && right) cost += 2;
    }
    if (cost < best) best = cost, drop = c;
  }
  std::array<std::array<bool, 6>, 8> out{};
  for (int r = 0; r < 8; ++r)
    for (int i = 0, c = 0; i < 6; ++i, ++c) {
      if (c == drop) ++c;
      out[r][i] = b[r][c];
    }
  return out;
}

void PutRows(Sheet& s, int x, int y, const char* const* rows, int n, uint32_t c) {
  if (!rows) return;  // a space
  for (int r = 0; r < n; ++r)
    for (int i = 0; rows[r][i]; ++i)
      if (rows[r][i] == '#') s.Put(x + i, y + r, c);
}

unsigned DecodeUtf8(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
  unsigned cp = c & (0x3F >> extra);
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}

// Hiragana and katakana in the order of the half-width katakana codes 0xA1-0xDF.
const char* kHiragana =
    "。「」、・をぁぃぅぇぉゃゅょっーあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりる"
    "れろわん゛゜";
const char* kKatakana =
    "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリル"
    "レロワン゛゜";

std::vector<unsigned> Codepoints(const std::string& s) {
  std::vector<unsigned> out;
  for (size_t i = 0; i < s.size();) out.push_back(DecodeUtf8(s, i));
  return out;
}

std::string Hex(unsigned v) {
  char b[16];
  std::snprintf(b, sizeof b, "%X", v);
  return b;
}

void DrawSqueezed(Sheet& s, MisakiFont& f, unsigned cp, int x, int y) {
  Bits8 b;
  f.Render(cp, b);
  auto q = Squeeze(b);
  for (int r = 0; r < 8; ++r)
    for (int i = 0; i < 6; ++i)
      if (q[r][i]) s.Put(x + i, y + r, kInk);
}

void DrawFull(Sheet& s, MisakiFont& f, unsigned cp, int x, int y) {
  Bits8 b;
  f.Render(cp, b);
  // 12 x 8 cell: the 8-pixel glyph sits with two columns of air on the left.
  for (int r = 0; r < 8; ++r)
    for (int i = 0; i < 8; ++i)
      if (b[r][i]) s.Put(x + 2 + i, y + r, kInk);
}

// Voicing marks follow their kana: the drawer steps back one pixel and advances only
// three, so their ink must sit in the first columns of the cell, at the top.
void DrawVoicing(Sheet& s, int x, int y, bool round) {
  static const char* kDaku[] = {"#.#", "#.#", "...."};
  static const char* kHandaku[] = {".#.", "#.#", ".#."};
  PutRows(s, x, y, round ? kHandaku : kDaku, 3, kInk);
}

}  // namespace

bool Glyph5x7Exists(char c) { return Glyph5x7(c) != nullptr; }

int TextWidth5x7(const std::string& text, int spacing) {
  return text.empty() ? 0 : static_cast<int>(text.size()) * (5 + spacing) - spacing;
}

void DrawText5x7(Cell& c, int x, int y, const std::string& text, uint32_t top, uint32_t bottom, int spacing) {
  for (char ch : text) {
    if (auto rows = Glyph5x7(ch)) {
      for (int r = 0; r < 7; ++r)
        for (int i = 0; i < 5; ++i)
          if (rows[r][i] == '#') c.Put(x + i, y + r, Mix(top, bottom, r / 6.0));
    }
    x += 5 + spacing;
  }
}

void DrawLabel(zk::Surface& s, int x, int y, const std::string& text, uint32_t rgb) {
  for (char ch : text) {
    char up = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
    if (auto rows = Glyph5x7(up)) {
      for (int r = 0; r < 7; ++r)
        for (int i = 0; i < 5; ++i)
          if (rows[r][i] == '#' && x + i >= 0 && y + r >= 0 && x + i < s.width() && y + r < s.height())
            s.set(x + i, y + r, rgb);
    }
    x += 6;
  }
}

bool DrawGlyphAtlas(Sheet& s, const std::string& fontPath, const std::string& glyphFile,
                    std::vector<GlyphLabel>& labels, std::string& error) {
  MisakiFont font;
  if (!font.Open(fontPath)) {
    error = "cannot open the bitmap font " + fontPath;
    return false;
  }
  auto hira = Codepoints(kHiragana), kata = Codepoints(kKatakana);
  // Kana: k = code - 157 for the codes 0xA1-0xDF (k 4-66).
  for (int set = 0; set < 2; ++set) {
    for (int k = 4; k <= 66; ++k) {
      int x = 512 + (k % 10) * 6, y = (k / 10 + (set ? 6 : 0)) * 8;
      // The two sets share the sheet row y 48: katakana k 4-6 fall on the cells of
      // hiragana ん and the voicing marks, which the texts need far more.
      if (set == 1 && k >= 4 && k <= 6) continue;
      unsigned cp = (set ? kata : hira)[k - 4];
      if (k == 65 || k == 66)
        DrawVoicing(s, x, y, k == 66);
      else
        DrawSqueezed(s, font, cp, x, y);
      labels.push_back({(set ? "K" : "H") + Hex(static_cast<unsigned>(k + 157)), x, y, 6, 8});
    }
  }
  // Katakana ノ doubles as a slash in number texts ("1ノ3"): give it a straight stroke.
  {
    int k = 0xC9 - 157, x = 512 + (k % 10) * 6, y = (k / 10 + 6) * 8;
    for (int yy = 0; yy < 8; ++yy)
      for (int xx = 0; xx < 6; ++xx) s.Clear(x + xx, y + yy);
    static const char* kSlash[] = {".....#", "....#.", "....#.", "...#..", "..#...", ".#....", "#.....", "......"};
    PutRows(s, x, y, kSlash, 8, kInk);
  }

  // Letter grid: e = code - 65 at (572 + (e mod 7) * 6, (e / 7) * 8).
  auto letterCell = [](int code, int& x, int& y) {
    int e = code - 65;
    x = 572 + (e % 7) * 6;
    y = (e / 7) * 8;
  };
  for (char c = 'A'; c <= 'Z'; ++c) {
    int x, y;
    letterCell(c, x, y);
    PutRows(s, x, y, Glyph5x7(c), 7, kInk);
    labels.push_back({std::string(1, c), x, y, 6, 8});
  }
  {
    int x, y;
    letterCell('[', x, y);
    PutRows(s, x, y, Glyph5x7('['), 7, kInk);
    labels.push_back({"[", x, y, 6, 8});
    letterCell(']', x, y);
    PutRows(s, x, y, Glyph5x7(']'), 7, kInk);
    labels.push_back({"]", x, y, 6, 8});
    // The "\" cell can never be reached as a letter (it is the picture escape); the
    // percent sign is cut from it.
    PutRows(s, 608, 24, Glyph5x7('%'), 7, kInk);
    labels.push_back({"%", 608, 24, 6, 8});
    // Heart of the life gauge.
    letterCell('v', x, y);
    static const char* kHeart[] = {"......", ".##.##", "######", "######", ".####.", "..##..", "......"};
    for (int r = 0; r < 7; ++r)
      for (int i = 0; i < 6; ++i)
        if (kHeart[r][i] == '#') s.Put(x + i, y + r, (r <= 2 && i == 1) ? 0xFFC8D8 : 0xFF3860);
    labels.push_back({"v HEART", x, y, 6, 8});
    // Ellipsis closing a sentence.
    letterCell('w', x, y);
    static const char* kDots[] = {"......", "......", "......", "......", "......", "#.#.#.", "......"};
    PutRows(s, x, y, kDots, 7, kInk);
    labels.push_back({"w ...", x, y, 6, 8});
  }

  // The Latin cells of the English texts: lower case with one row of descender, and
  // the signs of an English sentence. gfx/text.cpp reads them in this order, 22 to a
  // row from (616, 48), under the pause title, out of reach of every Japanese code.
  {
    static const char* kLatin[][8] = {
        {".....", ".....", ".###.", "....#", ".####", "#...#", ".####", "....."},  // a
        {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####.", "....."},  // b
        {".....", ".....", ".###.", "#....", "#....", "#....", ".###.", "....."},  // c
        {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####", "....."},  // d
        {".....", ".....", ".###.", "#...#", "#####", "#....", ".###.", "....."},  // e
        {"..##.", ".#...", "####.", ".#...", ".#...", ".#...", ".#...", "....."},  // f
        {".....", ".....", ".####", "#...#", "#...#", ".####", "....#", ".###."},  // g
        {"#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#", "....."},  // h
        {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###.", "....."},  // i
        {"...#.", ".....", "..##.", "...#.", "...#.", "...#.", "#..#.", ".##.."},  // j
        {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "....."},  // k
        {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###.", "....."},  // l
        {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#", "....."},  // m
        {".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#", "....."},  // n
        {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###.", "....."},  // o
        {".....", ".....", "####.", "#...#", "#...#", "####.", "#....", "#...."},  // p
        {".....", ".....", ".####", "#...#", "#...#", ".####", "....#", "....#"},  // q
        {".....", ".....", "#.##.", "##..#", "#....", "#....", "#....", "....."},  // r
        {".....", ".....", ".####", "#....", ".###.", "....#", "####.", "....."},  // s
        {".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##.", "....."},  // t
        {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#", "....."},  // u
        {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#..", "....."},  // v
        {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#.", "....."},  // w
        {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "....."},  // x
        {".....", ".....", "#...#", "#...#", "#...#", ".####", "....#", ".###."},  // y
        {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####", "....."},  // z
        {".....", ".....", ".....", ".....", ".....", ".....", "..#..", "....."},  // .
        {".....", ".....", ".....", ".....", ".....", ".....", "..#..", ".#..."},  // ,
        {"..#..", "..#..", ".....", ".....", ".....", ".....", ".....", "....."},  // '
        {".#.#.", ".#.#.", ".....", ".....", ".....", ".....", ".....", "....."},  // "
        {".....", ".....", "..#..", ".....", ".....", ".....", "..#..", ".#..."},  // ;
        {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#.", "....."},  // (
        {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#...", "....."},  // )
        {".....", ".....", ".....", ".....", ".###.", ".....", ".....", "....."},  // -
        {".##..", "#..#.", ".##..", ".#...", "#.#.#", "#..#.", ".##.#", "....."},  // &
    };
    static const char kLatinNames[] = "abcdefghijklmnopqrstuvwxyz.,'\";()-&";
    for (size_t n = 0; n < sizeof(kLatin) / sizeof(kLatin[0]); ++n) {
      const int x = 616 + static_cast<int>(n % 22) * 6, y = 48 + static_cast<int>(n / 22) * 8;
      PutRows(s, x, y, kLatin[n], 8, kInk);
      labels.push_back({std::string("L") + kLatinNames[n], x, y, 6, 8});
    }
  }

  // Kanji for the letter grid and the full-width cells come from the glyph list.
  std::ifstream in(glyphFile);
  if (!in) {
    error = "cannot read " + glyphFile;
    return false;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string kind, slot, ch;
    ls >> kind >> slot >> ch;
    if (ch.empty()) {
      error = glyphFile + ":" + std::to_string(lineNo) + ": expected '<kind> <slot> <character>'";
      return false;
    }
    size_t pos = 0;
    unsigned cp = DecodeUtf8(ch, pos);
    if (kind == "letter" && slot.size() == 1 && slot[0] >= '^' && slot[0] <= '~') {
      int x, y;
      letterCell(slot[0], x, y);
      DrawSqueezed(s, font, cp, x, y);
      labels.push_back({slot, x, y, 6, 8});
    } else if ((kind == "wide0" || kind == "wide6") && std::atoi(slot.c_str()) >= 1 && std::atoi(slot.c_str()) <= 77) {
      int nn = std::atoi(slot.c_str());
      int x = (nn - 1) * 12, y = kind == "wide0" ? 768 : 776;
      DrawFull(s, font, cp, x, y);
      labels.push_back({(kind == "wide0" ? "*" : "+*") + slot, x, y, 12, 8});
    } else {
      error = glyphFile + ":" + std::to_string(lineNo) + ": unknown glyph slot '" + kind + " " + slot + "'";
      return false;
    }
  }
  // Full-width cells of the katakana set not given a kanji hold two-digit numbers.
  for (int nn = 1; nn <= 77; ++nn) {
    int x = (nn - 1) * 12, y = 776;
    bool used = false;
    for (int yy = 0; yy < 8 && !used; ++yy)
      for (int xx = 0; xx < 12; ++xx)
        if (s.pic.at(x + xx, y + yy)) used = true;
    if (used) continue;
    PutRows(s, x + 1, y + 1, Digit5x5(nn / 10), 5, kInk);
    PutRows(s, x + 6, y + 1, Digit5x5(nn % 10), 5, kInk);
    if (nn % 10 == 0) labels.push_back({"+*" + std::to_string(nn), x, y, 12, 8});
  }

  // Digits.
  for (int d = 0; d < 10; ++d) {
    PutRows(s, 512 + 6 * d, 112, Glyph5x7(static_cast<char>('0' + d)), 7, kInk);
    labels.push_back({std::to_string(d), 512 + 6 * d, 112, 5, 7});
    PutRows(s, 320 + 5 * d, 0, Digit5x5(d), 5, kInk);
    labels.push_back({"S" + std::to_string(d), 320 + 5 * d, 0, 5, 5});
  }
  // Signs with cells of their own.
  static const char* kAmp[] = {"...", "...", "...", "##.",
                               "##.", "...", "...", "..."};  // a middle dot joining two words
  PutRows(s, 512, 0, kAmp, 8, kInk);
  labels.push_back({"&", 512, 0, 3, 8});
  static const char* kBang[] = {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#..", "....."};
  PutRows(s, 518, 0, kBang, 8, kInk);
  labels.push_back({"!", 518, 0, 5, 8});
  PutRows(s, 556, 104, Glyph5x7('?'), 7, kInk);
  labels.push_back({"?", 556, 104, 5, 7});
  static const char* kCursor[] = {"...........", "#...#......", ".#...#.....", "..#...#....",
                                  ".#...#.....", "#...#......", "...........", "..........."};
  for (int r = 0; r < 8; ++r)
    for (int i = 0; i < 11; ++i)
      if (kCursor[r][i] == '#') s.Put(544 + i, 104 + r, kInk);
  labels.push_back({">>", 544, 104, 11, 8});

  // Key caps: Esc, P, F4 as small white keys with the letters cut out, which reads
  // better at this size than outlined letters.
  auto keyCap = [&](int x, int w, const std::string& text) {
    for (int r = 0; r < 8; ++r)
      for (int i = 0; i < w; ++i) {
        bool corner = (r == 0 || r == 7) && (i == 0 || i == w - 1);
        if (!corner) s.Put(x + i, 104 + r, r == 7 ? 0xB0B0C0 : kInk);
      }
    int tw = static_cast<int>(text.size()) * 4 - 1;
    int tx = x + (w - tw) / 2;
    for (char c : text) {
      const char* const* rows = Glyph3x5(c);
      for (int r = 0; r < 5; ++r)
        for (int i = 0; i < 3; ++i)
          if (rows[r][i] == '#') s.Clear(tx + i, 105 + r);
      tx += 4;
    }
  };
  keyCap(512, 13, "Esc");
  labels.push_back({"ESC", 512, 104, 13, 8});
  keyCap(525, 8, "P");
  labels.push_back({"P KEY", 525, 104, 8, 8});
  keyCap(533, 11, "F4");
  labels.push_back({"F4", 533, 104, 11, 8});

  // Pause title (70 x 8).
  {
    const std::string word = "PAUSE";
    int x = 616 + (70 - (5 * 9 - 4)) / 2;
    for (char c : word) {
      PutRows(s, x, 40, Glyph5x7(c), 7, kInk);
      x += 9;
    }
    for (int i = 0; i < 11; ++i) {
      s.Put(616 + i, 43, kInk);
      s.Put(616 + 69 - i, 43, kInk);
    }
    labels.push_back({"PAUSE", 616, 40, 70, 8});
  }
  // Three wide pictures for dialogue (133 x 11): a divider, and two plates.
  {
    // divider: a thin line with a diamond in the middle
    for (int i = 4; i < 129; ++i) s.Put(616 + i, 5, Mix(0x4A5AC8, 0xC8FCFF, 1.0 - std::abs(i - 66) / 62.0));
    for (int d = 0; d <= 4; ++d)
      for (int i = -d; i <= d; ++i) s.Put(616 + 66 + i, 1 + d, 0xF0C040), s.Put(616 + 66 + i, 9 - d, 0xF0C040);
    labels.push_back({"4 DIVIDER", 616, 0, 133, 11});
    auto plate = [&](int y, const std::string& word, uint32_t edge, uint32_t fill) {
      for (int r = 0; r < 11; ++r)
        for (int i = 0; i < 133; ++i) {
          bool border = r == 0 || r == 10 || i == 0 || i == 132;
          if (border)
            s.Put(616 + i, y + r, edge);
          else if ((i + r) % 4 == 0)
            s.Put(616 + i, y + r, fill);
        }
      int w = TextWidth5x7(word, 2), x = 616 + (133 - w) / 2;
      for (int r = 1; r < 10; ++r)
        for (int i = x - 3; i < x + w + 3; ++i) s.Clear(i, y + r);
      for (char c : word) {
        PutRows(s, x, y + 2, Glyph5x7(c), 7, kInk);
        x += 7;
      }
    };
    plate(11, "WARNING", 0xFF3860, 0x8A1F3A);
    labels.push_back({"5 WARNING", 616, 11, 133, 11});
    plate(22, "STAGE CLEAR", 0xF0C040, 0x8A5A3A);
    labels.push_back({"6 CLEAR", 616, 22, 133, 11});
  }

  // Large font, A-Z: the small capitals doubled with a bold right edge. Pure white,
  // like every glyph, so that the XOR pass of the shadow clears to black.
  for (char c = 'A'; c <= 'Z'; ++c) {
    int e = c - 'A', x = 624 + (e % 7) * 16, y = 64 + (e / 7) * 16;
    const char* const* rows = Glyph5x7(c);
    for (int r = 0; r < 7; ++r)
      for (int i = 0; i < 5; ++i) {
        if (rows[r][i] != '#') continue;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 3; ++dx) {
            int py = 1 + r * 2 + dy;
            s.Put(x + 1 + i * 2 + dx, y + py, kInk);
          }
      }
    labels.push_back({std::string("BIG ") + c, x, y, 16, 16});
  }
  return true;
}

}  // namespace artgen
