// The language the player reads the game in. Only what is drawn changes: the game
// keeps its own texts (and so its state, hashes and replays) in either language,
// and the drawing layer looks up the English of a text as it draws it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/language_choice.h"

namespace zk {

namespace lang {
enum class TextId : int;  // lang/lang_texts.h, made from assets/lang
}

// "ja" / "en"; anything else is no language (false).
bool ParseLanguage(std::string_view code, Language& out);
const char* LanguageCode(Language language);

// The language for a first start, from the player's locale (LC_ALL, LC_MESSAGES or
// LANG, the first one set): "ja..." reads Japanese, another language English; no
// locale, "C" or "POSIX" keeps the game's own Japanese.
Language LanguageFromLocale(std::string_view locale);

// A text of the tables in the language, as UTF-8 (window-font texts: the settings
// dialog, message boxes, notices, the help).
std::string_view UiText(Language language, lang::TextId id);

// A table text with its "%1", "%2", ... replaced by the values in turn (file names,
// reasons: what the game only knows when it says it).
std::string FillText(std::string_view text, std::initializer_list<std::string> values);

// The English of a game text (the game's single-byte code, as drawn), ready for the
// bitmap font: it starts with kLatinMark, which tells the glyph drawer the letters
// are Latin of both cases. Null when the tables have no such text (numbers, names,
// texts the same in both languages).
const std::string* EnglishGlyphText(std::string_view gameText);
inline constexpr char kLatinMark = '\x01';

}  // namespace zk
