/*
 * Reads the dialogue source line by line into named dialogues, each a list of pages that hold a
 * speaker digit, a text and a gloss. The first bad line stops the parse with a "line N: ..."
 * message. The parsed list then feeds two outputs: FillPlaceholders splices whole runner texts or
 * single page texts into a stage script, and GenerateHeader writes one string constant per
 * dialogue. Find looks dialogues up by name with a linear search, and the parser refuses a
 * repeated name, so each lookup finds the only match.
 */
#include "dialogue_source.h"

#include <cctype>
#include <sstream>

namespace zk::dialogue {
namespace {

// Only spaces, tabs and carriage returns are stripped, and only at the ends; a line holding
// nothing else becomes empty and the parser skips it.
std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

// For example "stage1-boss" passes, while "1st" fails on its first character and "a b" fails on
// the space.
bool ValidName(std::string_view n) {
  if (n.empty() || !std::isalpha(static_cast<unsigned char>(n[0]))) return false;
  for (char ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_') return false;
  return true;
}

const Dialogue* Find(const std::vector<Dialogue>& ds, std::string_view name) {
  for (const auto& d : ds)
    if (d.name == name) return &d;
  return nullptr;
}

}  // namespace

ParseResult ParseDialogueSource(std::string_view source) {
  ParseResult r;
  std::istringstream in{std::string(source)};
  std::string raw;
  int line = 0;
  // The returned result keeps whatever dialogues were parsed before the error.
  auto fail = [&](const std::string& what) {
    r.error = "line " + std::to_string(line) + ": " + what;
    return r;
  };
  // True while the newest page has no gloss; checking it before each [name], each @ page and at
  // the end gives every page a gloss.
  auto needs_gloss = [&]() {
    return !r.dialogues.empty() && !r.dialogues.back().pages.empty() && r.dialogues.back().pages.back().gloss.empty();
  };
  while (std::getline(in, raw)) {
    ++line;
    std::string s = Trim(raw);
    if (s.empty() || s[0] == '#') continue;
    if (s[0] == '[') {
      if (needs_gloss()) return fail("the page before has no gloss (a line starting with \"=\")");
      if (s.back() != ']') return fail("a dialogue name is written [name]");
      std::string name = s.substr(1, s.size() - 2);
      if (!ValidName(name)) return fail("\"" + name + "\" is not a usable name (letters, digits, - and _)");
      if (Find(r.dialogues, name)) return fail("dialogue \"" + name + "\" is defined twice");
      // The header's line is kept so the "has no pages" check after the loop can point at it.
      r.dialogues.push_back({name, line, {}});
      continue;
    }
    if (r.dialogues.empty()) return fail("text before the first [name]");
    Dialogue& d = r.dialogues.back();
    if (s[0] == '@') {
      if (needs_gloss()) return fail("the page before has no gloss (a line starting with \"=\")");
      // For "@3 Hello" the speaker is 3 and the text is "Hello": one space after the digit is
      // dropped.
      if (s.size() < 2 || s[1] < '1' || s[1] > '6') return fail("a page starts with @ and a speaker from 1 to 6");
      std::string text = s.substr(2);
      if (!text.empty() && text[0] == ' ') text.erase(0, 1);
      // The page text is later spliced into stage scripts, so these characters are refused here.
      for (char ch : text) {
        if (ch == ',') return fail("\",\" would split the stage-script line; use \"､\"");
        if (ch == '\'') return fail("\"'\" would start a comment in a stage script");
        if (ch == '@') return fail("\"@\" inside a page would start another page");
      }
      d.pages.push_back({s[1] - '0', text, ""});
      continue;
    }
    if (s[0] == '=') {
      // A second "=" line for the same page fails here, because that page's gloss is already set.
      if (d.pages.empty() || !d.pages.back().gloss.empty()) return fail("a gloss belongs right after its page");
      std::string gloss = Trim(std::string_view(s).substr(1));
      if (gloss.empty()) return fail("empty gloss");
      d.pages.back().gloss = gloss;
      continue;
    }
    return fail("a line is a [name], an @page, an = gloss or a # comment");
  }
  if (needs_gloss()) {
    r.error = "line " + std::to_string(line) + ": the last page has no gloss";
    return r;
  }
  // Empty dialogues are caught only once the whole file is read.
  for (const auto& d : r.dialogues)
    if (d.pages.empty()) {
      r.error = "line " + std::to_string(d.line) + ": dialogue \"" + d.name + "\" has no pages";
      return r;
    }
  return r;
}

std::string RunnerText(const Dialogue& d) {
  std::string out;
  // Pages (1, "Hi") and (2, "Yo") give "@1Hi@2Yo", with no space after the speaker digit.
  for (const auto& p : d.pages) out += "@" + std::to_string(p.speaker) + p.text;
  return out;
}

// Separators are dropped and the next character is uppercased, so "a_b-c" gives "kABC".
std::string ConstantName(std::string_view name) {
  std::string out = "k";
  bool up = true;
  for (char ch : name) {
    if (ch == '-' || ch == '_') {
      up = true;
      continue;
    }
    out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
    up = false;
  }
  return out;
}

std::string FillPlaceholders(std::string_view script, const std::vector<Dialogue>& dialogues, std::string& error) {
  error.clear();
  std::string out;
  size_t pos = 0;
  while (pos < script.size()) {
    // Text outside braces is copied as it is; each "{" runs to the next "}".
    size_t open = script.find('{', pos);
    if (open == std::string_view::npos) {
      out.append(script.substr(pos));
      break;
    }
    out.append(script.substr(pos, open - pos));
    size_t close = script.find('}', open);
    if (close == std::string_view::npos) {
      error = "an unclosed \"{\"";
      return {};
    }
    std::string_view body = script.substr(open + 1, close - open - 1);
    // The rfind at 0 is a prefix test, and substr(9) is the name after "dialogue:".
    if (body.rfind("dialogue:", 0) == 0) {
      const Dialogue* d = Find(dialogues, body.substr(9));
      if (!d) {
        error = "no dialogue \"" + std::string(body.substr(9)) + "\"";
        return {};
      }
      out += RunnerText(*d);
    } else if (body.rfind("page:", 0) == 0) {
      std::string_view rest = body.substr(5);
      // The last colon splits the name from the number, so "{page:intro:2}" asks for page 2 of
      // "intro".
      size_t colon = rest.rfind(':');
      const Dialogue* d = colon == std::string_view::npos ? nullptr : Find(dialogues, rest.substr(0, colon));
      int k = 0;
      if (d) {
        for (char ch : rest.substr(colon + 1))
          k = std::isdigit(static_cast<unsigned char>(ch)) ? k * 10 + (ch - '0') : -1;
      }
      // A non-digit makes k negative, and it stays negative; an empty number leaves k at 0. Both
      // are refused, like a page past the end.
      if (!d || k < 1 || k > static_cast<int>(d->pages.size())) {
        error = "no page \"" + std::string(rest) + "\"";
        return {};
      }
      out += d->pages[k - 1].text;
    } else {
      error = "unknown placeholder {" + std::string(body) + "}";
      return {};
    }
    pos = close + 1;
  }
  return out;
}

std::string GenerateHeader(const std::vector<Dialogue>& dialogues) {
  std::string out =
      "// Generated from assets/dialogue/dialogue.txt by dialoguegen. Edit that file.\n"
      "// Each constant is a runner text (UTF-8): \"@\", the speaker and the page, per page.\n"
      "#pragma once\n\n#include <string_view>\n\nnamespace zk::dialogue {\n\n";
  for (const auto& d : dialogues) {
    out += "inline constexpr std::string_view " + ConstantName(d.name) + " =\n";
    for (const auto& p : d.pages) {
      // Each page becomes its own literal under its gloss comment; the adjacent literals join into
      // one constant.
      out += "    // " + p.gloss + "\n    \"@" + std::to_string(p.speaker);
      for (unsigned char ch : p.text) {
        if (ch == '"' || ch == '\\') {
          out += '\\';
          out += static_cast<char>(ch);
        } else if (ch < 0x20 || ch >= 0x80) {
          static const char* hex = "0123456789abcdef";
          out += "\\x";
          out += hex[ch >> 4];
          out += hex[ch & 15];
          out += "\"\"";  // ends the escape so a following hex digit stays a character
        } else {
          out += static_cast<char>(ch);
        }
      }
      out += "\"\n";
    }
    // The semicolon closes the declaration after the last page's literal.
    out += "    ;\n\n";
  }
  out += "}  // namespace zk::dialogue\n";
  return out;
}

}  // namespace zk::dialogue
