/*
 * Converts between UTF-8 and a byte form in which halfwidth katakana U+FF61 to U+FF9F take single
 * bytes 0xA1 to 0xDF. GameText narrows them and Utf8Text widens them back; every other byte passes
 * through as it is.
 */
#include "base/text_codec.h"

namespace zk {

std::string GameText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c0 = static_cast<unsigned char>(s[i]);
    // A three-byte sequence starting with 0xEF is decoded without checking its continuation bytes,
    // and only halfwidth results are mapped: EF BD B1 (U+FF71) becomes 0xB1.
    if (c0 == 0xEF && i + 2 < s.size()) {
      unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
      unsigned char c2 = static_cast<unsigned char>(s[i + 2]);
      unsigned cp = ((c0 & 0x0Fu) << 12) | ((c1 & 0x3Fu) << 6) | (c2 & 0x3Fu);
      if (cp >= 0xFF61 && cp <= 0xFF9F) {
        out.push_back(static_cast<char>(cp - 0xFF61 + 0xA1));
        i += 2;
        continue;
      }
    }
    out.push_back(static_cast<char>(c0));
  }
  return out;
}

std::string Utf8Text(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 3);
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    bool lone = c >= 0xA1 && c <= 0xDF;
    if (lone) {
      // A byte in the kana range is a kana unless it starts a valid UTF-8 sequence
      // that GameText left alone (texts typed by the user).
      int need = (c & 0xE0) == 0xC0 ? 1 : ((c & 0xF0) == 0xE0 ? 2 : 0);
      // Within 0xA1 to 0xDF, only 0xC0 to 0xDF can start a sequence needing one continuation byte,
      // so 0xA1 to 0xBF always become kana.
      bool utf8 = need > 0 && i + need < s.size() + 0;
      for (int k = 1; utf8 && k <= need; ++k)
        utf8 = i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
      if (!utf8) {
        // This reverses the GameText mapping, so 0xB1 becomes U+FF71 and is written as EF BD B1.
        unsigned cp = c - 0xA1 + 0xFF61;
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        continue;
      }
    }
    out.push_back(static_cast<char>(c));
  }
  return out;
}

}  // namespace zk
