// The glyph cells of the sprite sheet that the bitmap text cuts for a text, for
// checks that every glyph a text uses has ink.
#pragma once

#include <string>
#include <vector>

namespace zk::test {

struct Rect {
  int x, y, w, h;
};

// The cells the bitmap text cuts for a text, following the text drawer's rules.
inline std::vector<Rect> GlyphCells(const std::string& text, bool smallDigits) {
  std::vector<Rect> cells;
  int set = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch == '/' || ch == ':' || ch == ' ') continue;
    if (ch == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x89 &&
        static_cast<unsigned char>(text[i + 2]) == 0xAB) {  // "≫"
      cells.push_back({544, 104, 11, 8});
      i += 2;
    } else if (ch == '%')
      cells.push_back({608, 24, 6, 8});
    else if (ch == '&')
      cells.push_back({512, 0, 3, 8});
    else if (ch == '!')
      cells.push_back({518, 0, 5, 8});
    else if (ch == '?')
      cells.push_back({556, 104, 5, 7});
    else if (ch == '\\' && i + 1 < text.size()) {
      const Rect pics[] = {{616, 40, 70, 8},  {512, 104, 13, 8},  {525, 104, 8, 8},  {533, 104, 11, 8},
                           {616, 0, 133, 11}, {616, 11, 133, 11}, {616, 22, 133, 11}};
      int code = text[++i] - '0';
      if (code >= 0 && code <= 6) cells.push_back(pics[code]);
    } else if (ch >= '0' && ch <= '9') {
      int d = ch - '0';
      cells.push_back(smallDigits ? Rect{320 + 5 * d, 0, 5, 5} : Rect{512 + 6 * d, 112, 5, 7});
    } else if (ch == '-')
      set = 0;
    else if (ch == '+')
      set = 6;
    else if (ch >= 0xA1 && ch <= 0xDF) {
      int k = ch - 157;
      cells.push_back({512 + (k % 10) * 6, (k / 10 + set) * 8, 6, 8});
    } else if (ch == '*' && i + 2 < text.size()) {
      int nn = std::stoi(text.substr(i + 1, 2));
      cells.push_back({(nn - 1) * 12, set ? 776 : 768, 12, 8});
      i += 2;
    } else if (ch >= 'A') {
      int e = ch - 65;
      cells.push_back({572 + (e % 7) * 6, (e / 7) * 8, 6, 8});
    }
  }
  return cells;
}

}  // namespace zk::test
