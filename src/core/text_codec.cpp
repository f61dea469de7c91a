#include "core/text_codec.h"

namespace zk {

std::string GameText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c0 = static_cast<unsigned char>(s[i]);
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

size_t Utf8SequenceLength(std::string_view t, size_t i) {
  const unsigned char c = static_cast<unsigned char>(t[i]);
  if (c < 0xE0 || c > 0xF4) return 1;
  const size_t need = c >= 0xF0 ? 3 : 2;
  if (i + need >= t.size()) return 1;
  for (size_t k = 1; k <= need; ++k)
    if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) return 1;
  return need + 1;
}

std::string Utf8Text(std::string_view s) {
  // Character by character as the bitmap font reads game text: kana bytes become
  // half-width katakana, UTF-8 sequences of three or four bytes (typed file names)
  // pass through whole, ASCII stays, and any other byte becomes U+FFFD.
  std::string out;
  out.reserve(s.size() * 3);
  for (size_t i = 0; i < s.size();) {
    const size_t len = Utf8SequenceLength(s, i);
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (len > 1) {
      out.append(s.substr(i, len));
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c >= 0xA1 && c <= 0xDF) {
      const unsigned cp = c - 0xA1 + 0xFF61;
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.append("\xEF\xBF\xBD");
    }
    i += len;
  }
  return out;
}

}  // namespace zk
