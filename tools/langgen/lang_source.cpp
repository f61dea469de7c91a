#include "lang_source.h"

#include <algorithm>
#include <map>
#include <set>

namespace zk::lang {

namespace {

bool IdCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

std::string At(const Entry& e, const std::string& file) { return file + ":" + std::to_string(e.line) + ": " + e.id; }

// The picture codes ("\0" ... "\6") of a glyph text, in order: both languages must
// show the same key caps and plates.
std::string PictureCodes(std::string_view t) {
  std::string codes;
  for (size_t i = 0; i + 1 < t.size(); ++i)
    if (t[i] == '\\') codes.push_back(t[++i]);
  return codes;
}

// What the Latin side of the bitmap font can draw (see gfx/text.cpp): letters of
// both cases, digits, the signs below, "/" breaking the line, "\N" pictures, "^c"
// the Japanese letter-grid cell of c (the heart "^v", the dots "^w", the note "^x")
// and the cursor mark.
std::string LatinFault(std::string_view t) {
  static const std::string_view kSigns = " .,'\"!?:;-()&%/";
  for (size_t i = 0; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) continue;
    if (kSigns.find(static_cast<char>(c)) != std::string_view::npos) continue;
    if (c == '\\' || c == '^') {
      if (i + 1 >= t.size()) return std::string("a lone '") + static_cast<char>(c) + "' at the end";
      const char n = t[++i];
      if (c == '\\' && (n < '0' || n > '6')) return std::string("unknown picture code \\") + n;
      if (c == '^' && (n < '[' || n > '~')) return std::string("'^") + n + "' is no letter-grid cell";
      continue;
    }
    if (t.substr(i, 3) == "\xE2\x89\xAB") {  // the cursor mark
      i += 2;
      continue;
    }
    return "the bitmap font has no glyph for '" + std::string(1, static_cast<char>(c)) + "' (byte " +
           std::to_string(c) + ")";
  }
  return {};
}

int Lines(std::string_view t) { return 1 + static_cast<int>(std::count(t.begin(), t.end(), '/')); }

bool ValidUtf8(std::string_view t) {
  for (size_t i = 0; i < t.size();) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > t.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(t[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

// A source shows a text when it holds it as written, or as a C++ literal writes it
// (backslashes doubled).
bool Shown(const std::string& text, const std::vector<std::string>& sources) {
  std::string escaped;
  for (char c : text) {
    if (c == '\\') escaped.push_back('\\');
    escaped.push_back(c);
  }
  for (const std::string& s : sources)
    if (s.find("\"" + escaped) != std::string::npos || s.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

Table ParseTable(std::string_view source) {
  Table t;
  int lineNo = 0;
  size_t at = 0;
  while (at < source.size()) {
    size_t end = source.find('\n', at);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    size_t i = 0;
    while (i < line.size() && IdCharacter(line[i])) ++i;
    const std::string id(line.substr(0, i));
    const size_t open = line.find('"', i);
    const size_t close = line.rfind('"');
    if (id.empty() || open == std::string_view::npos || close == open ||
        line.substr(i, open - i).find_first_not_of(" \t") != std::string_view::npos || close != line.size() - 1) {
      t.error = "line " + std::to_string(lineNo) + ": expected 'id \"text\"'";
      return t;
    }
    t.entries.push_back({id, std::string(line.substr(open + 1, close - open - 1)), lineNo});
  }
  return t;
}

Kind KindOf(std::string_view id) {
  if (id.rfind("screen.", 0) == 0) return Kind::kScreen;
  if (id.rfind("page.", 0) == 0) return Kind::kPage;
  if (id.rfind("window.", 0) == 0) return Kind::kWindow;
  return Kind::kUnknown;
}

std::string ConstantName(std::string_view id) {
  std::string out = "k";
  bool up = true;
  for (char c : id) {
    if (c == '.' || c == '-' || c == '_') {
      up = true;
      continue;
    }
    out.push_back(up && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    up = false;
  }
  return out;
}

std::vector<std::string> CheckTables(const Table& ja, const Table& en,
                                     const std::vector<zk::dialogue::Dialogue>& dialogues,
                                     const std::vector<std::string>& sources) {
  std::vector<std::string> faults;
  std::map<std::string, const Entry*> jaById, enById;
  for (const auto& [table, byId, file] : {std::tuple{&ja, &jaById, "ja.txt"}, std::tuple{&en, &enById, "en.txt"}})
    for (const Entry& e : table->entries) {
      if (KindOf(e.id) == Kind::kUnknown)
        faults.push_back(At(e, file) + ": an id starts with screen., page. or window.");
      if (!byId->emplace(e.id, &e).second) faults.push_back(At(e, file) + ": the id is given twice");
      if (!ValidUtf8(e.text)) faults.push_back(At(e, file) + ": the text is not UTF-8");
    }
  for (const auto& [id, e] : jaById)
    if (!enById.count(id)) faults.push_back(At(*e, "ja.txt") + ": missing from en.txt");
  for (const auto& [id, e] : enById)
    if (!jaById.count(id)) faults.push_back(At(*e, "en.txt") + ": missing from ja.txt");

  // Dialogue pages: one id per page of the dialogue source, holding that page.
  std::set<std::string> pageIds;
  for (const auto& d : dialogues)
    for (size_t k = 0; k < d.pages.size(); ++k) {
      const std::string id = "page." + d.name + "." + std::to_string(k + 1);
      pageIds.insert(id);
      auto it = jaById.find(id);
      if (it == jaById.end())
        faults.push_back("ja.txt: no " + id + " for page " + std::to_string(k + 1) + " of [" + d.name + "]");
      else if (it->second->text != d.pages[k].text)
        faults.push_back(At(*it->second, "ja.txt") + ": differs from the dialogue source");
    }

  // Glyph texts are looked up by their Japanese text where they are drawn: one text,
  // one English.
  std::map<std::string, const Entry*> byJapanese;
  for (const Entry& e : ja.entries) {
    const Kind kind = KindOf(e.id);
    if (kind == Kind::kPage && !pageIds.count(e.id)) faults.push_back(At(e, "ja.txt") + ": no such dialogue page");
    if (kind == Kind::kScreen) {
      const bool named = std::any_of(sources.begin(), sources.end(), [&](const std::string& s) {
        return s.find("TextId::" + ConstantName(e.id)) != std::string::npos;
      });
      if (!named && !Shown(e.text, sources)) faults.push_back(At(e, "ja.txt") + ": unused (no source shows this text)");
    }
    if (kind == Kind::kWindow) {
      const bool named = std::any_of(sources.begin(), sources.end(), [&](const std::string& s) {
        return s.find("TextId::" + ConstantName(e.id)) != std::string::npos;
      });
      if (!named) faults.push_back(At(e, "ja.txt") + ": unused (no source names TextId::" + ConstantName(e.id) + ")");
    }
    auto enIt = enById.find(e.id);
    if (enIt == enById.end() || kind == Kind::kWindow || kind == Kind::kUnknown) continue;
    const Entry& english = *enIt->second;
    auto [prior, fresh] = byJapanese.emplace(e.text, &english);
    if (!fresh && prior->second->text != english.text)
      faults.push_back(At(e, "ja.txt") + ": the same Japanese as " + prior->second->id + " with another English");
    if (PictureCodes(e.text) != PictureCodes(english.text))
      faults.push_back(At(english, "en.txt") + ": the key caps and plates (\\N) differ from the Japanese");
    if (std::string why = LatinFault(english.text); !why.empty()) faults.push_back(At(english, "en.txt") + ": " + why);
    if (kind == Kind::kPage && Lines(english.text) > 5)
      faults.push_back(At(english, "en.txt") + ": more than five lines on a page");
    if (Lines(english.text) != Lines(e.text) && kind == Kind::kScreen)
      faults.push_back(At(english, "en.txt") + ": a screen text keeps its number of lines");
  }
  return faults;
}

std::string GenerateHeader(const Table& ja, const Table& en) {
  std::map<std::string, std::string> english;
  for (const Entry& e : en.entries) english[e.id] = e.text;
  auto literal = [](const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
      if (c == '\n') {
        out += "\\n";
        continue;
      }
      if (c == '\\' || c == '"') out.push_back('\\');
      out.push_back(c);
    }
    return out + "\"";
  };
  // Window texts may run over several lines: "\n" in the table breaks one.
  auto lines = [](const Entry& e, std::string text) {
    if (KindOf(e.id) != Kind::kWindow) return text;
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
      text.replace(at, 2, "\n");
    return text;
  };
  std::string out =
      "// Generated from assets/lang/ja.txt and en.txt by langgen; do not edit.\n"
      "#pragma once\n\n#include <string_view>\n\nnamespace zk::lang {\n\n"
      "enum class TextId : int {\n";
  for (const Entry& e : ja.entries) out += "  " + ConstantName(e.id) + ",\n";
  out += "};\n\ninline constexpr int kTextCount = " + std::to_string(ja.entries.size()) + ";\n\n";
  out += "struct TextRow {\n  std::string_view id;\n  std::string_view ja;\n  std::string_view en;\n};\n\n";
  out += "inline constexpr TextRow kTexts[kTextCount] = {\n";
  for (const Entry& e : ja.entries)
    out +=
        "    {" + literal(e.id) + ", " + literal(lines(e, e.text)) + ", " + literal(lines(e, english[e.id])) + "},\n";
  out += "};\n\n}  // namespace zk::lang\n";
  return out;
}

}  // namespace zk::lang
