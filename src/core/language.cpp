/*
 * Maps codes and locales to the two languages, looks up table texts, fills "%n" placeholders and
 * finds the English bitmap-font text for a game text. That English is found by keying a map on
 * each row's Japanese in game code.
 */
#include "core/language.h"

#include <string>
#include <unordered_map>

#include "core/text_codec.h"
#include "lang/lang_texts.h"

namespace zk {

bool ParseLanguage(std::string_view code, Language& out) {
  if (code == "ja") {
    out = Language::kJapanese;
    return true;
  }
  if (code == "en") {
    out = Language::kEnglish;
    return true;
  }
  return false;
}

const char* LanguageCode(Language language) { return language == Language::kEnglish ? "en" : "ja"; }

Language LanguageFromLocale(std::string_view locale) {
  // "C.UTF-8" counts as no locale; "ja_JP.UTF-8" reads Japanese, "de_DE" English.
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return Language::kJapanese;
  return locale.rfind("ja", 0) == 0 ? Language::kJapanese : Language::kEnglish;
}

std::string_view UiText(Language language, lang::TextId id) {
  const lang::TextRow& row = lang::kTexts[static_cast<int>(id)];
  return language == Language::kEnglish ? row.en : row.ja;
}

std::string FillText(std::string_view text, std::initializer_list<std::string> values) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // "%2" gives k = 1; a character below '1' wraps to a huge size_t, so a '%' without a matching
    // value is copied. FillText("%1/%3", {"a","b"}) gives "a/%3".
    const size_t k = i + 1 < text.size() ? static_cast<size_t>(text[i + 1] - '1') : values.size();
    if (text[i] == '%' && k < values.size()) {
      out += *(values.begin() + k);
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

const std::string* EnglishGlyphText(std::string_view gameText) {
  // Built once from the tables; read only afterwards, so games side by side share it.
  static const std::unordered_map<std::string, std::string> english = [] {
    std::unordered_map<std::string, std::string> m;
    for (const lang::TextRow& row : lang::kTexts) {
      if (row.id.rfind("window.", 0) == 0) continue;
      // emplace keeps the first row when two rows share the same Japanese.
      m.emplace(GameText(row.ja), kLatinMark + GameText(row.en));
    }
    return m;
  }();
  // A text already starting with kLatinMark is English already, so it gets no lookup.
  if (gameText.empty() || gameText[0] == kLatinMark) return nullptr;
  auto it = english.find(std::string(gameText));
  return it == english.end() ? nullptr : &it->second;
}

}  // namespace zk
