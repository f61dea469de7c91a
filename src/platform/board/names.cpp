/*
 * Validates and normalises player names with ICU, and escapes text for HTML. CheckName turns the
 * UTF-8 name into UTF-16, puts it in NFC, checks the category of every code point while counting
 * them, then turns the NFC text back into UTF-8. A failure comes back as a non-empty message; an
 * accepted name comes back as an empty string, with out set.
 */
#include "names.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <vector>

namespace zk::board {

std::string CheckName(const std::string& name, std::string& out) {
  if (name.empty()) return "the name is empty";
  // A byte cap checked before any conversion; it bounds the ICU buffers below and gives the same
  // message as the character limit.
  if (name.size() > 256) return "the name is longer than 16 characters";
  UErrorCode err = U_ZERO_ERROR;
  // UTF-8 never has fewer bytes than the same text has UTF-16 units, so one unit per byte plus one
  // is enough.
  std::vector<UChar> utf16(name.size() + 1);
  int32_t length = 0;
  u_strFromUTF8(utf16.data(), static_cast<int32_t>(utf16.size()), &length, name.data(),
                static_cast<int32_t>(name.size()), &err);
  if (U_FAILURE(err)) return "the name is not valid UTF-8";
  const UNormalizer2* nfc = unorm2_getNFCInstance(&err);
  if (U_FAILURE(err)) return "the name cannot be checked (no Unicode data)";
  // Room for NFC to grow the text; a name that would need more fails as not normalisable.
  std::vector<UChar> normal(static_cast<size_t>(length) * 3 + 1);
  const int32_t n =
      unorm2_normalize(nfc, utf16.data(), length, normal.data(), static_cast<int32_t>(normal.size()), &err);
  if (U_FAILURE(err)) return "the name cannot be normalised";
  int characters = 0;
  UChar32 first = 0, last = 0;
  // Counts code points after NFC, so "e" followed by a combining acute counts as one character.
  for (int32_t k = 0; k < n;) {
    UChar32 c;
    U16_NEXT(normal.data(), k, n, c);
    const int8_t type = u_charType(c);
    switch (type) {
      case U_CONTROL_CHAR:
      case U_FORMAT_CHAR:
      case U_SURROGATE:
      case U_PRIVATE_USE_CHAR:
      case U_UNASSIGNED:
      case U_LINE_SEPARATOR:
      case U_PARAGRAPH_SEPARATOR: return "the name holds a character that cannot be shown";
      case U_SPACE_SEPARATOR:
        if (c != ' ') return "the name holds a space other than the plain one";
        break;
      default: break;
    }
    if (characters == 0) first = c;
    last = c;
    ++characters;
  }
  if (characters > kMaxNameCharacters) return "the name is longer than 16 characters";
  if (first == ' ' || last == ' ') return "the name starts or ends with a space";
  // Each UTF-16 unit yields at most three UTF-8 bytes and a surrogate pair four, so four per unit
  // always fits.
  std::vector<char> utf8(static_cast<size_t>(n) * 4 + 1);
  int32_t bytes = 0;
  u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &bytes, normal.data(), n, &err);
  if (U_FAILURE(err)) return "the name cannot be normalised";
  out.assign(utf8.data(), static_cast<size_t>(bytes));
  return "";
}

std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Works byte by byte; every escaped character is ASCII, so UTF-8 sequences pass through
  // unchanged. For example "<b>" becomes "&lt;b&gt;".
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace zk::board
