// zelka-kalden.ini: the desktop program's own small settings, "key=value" lines
// (soundfont=..., window_scale=...). The game's binary config.cfg is separate.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/language.h"

namespace zk {

inline constexpr char kDesktopSettingsFile[] = "zelka-kalden.ini";

// The value of key, or "" when the file or the key is missing.
std::string ReadDesktopSetting(const std::string& path, const std::string& key);
// Sets key to value, keeping every other line; the file is replaced as a whole.
// A file that cannot be read is not replaced: false, with error "" when that was
// already told (each refused file is told once a start).
bool WriteDesktopSetting(const std::string& path, const std::string& key, const std::string& value, std::string& error);

// Tells on stderr that the ini at path cannot be read (error says why) and is not
// used: once a start for each path, however often it is read. True when it had been
// told before.
bool TellDesktopSettingsRefused(const std::string& path, const std::string& error);

// ---- the language (language=ja or language=en)

// The player's locale: LC_ALL, LC_MESSAGES or LANG, the first one set ("" for none).
std::string LocaleFromEnvironment();
// The language to play in: commandLine (--lang) when given, for this run only; else
// the stored choice; else, on the first start, the locale's, stored so that the
// player's own choice stands from then on. A store that fails is told in error and
// the language is still used.
// mayStore false (a folder that cannot be written): the locale's choice is used
// for this run and nothing is tried.
Language DecideLanguage(const std::string& iniPath, const std::string& commandLine, const std::string& locale,
                        std::string* error, bool mayStore = true);
// Stores the settings dialog's choice.
bool StoreLanguage(const std::string& iniPath, Language language, std::string& error);
// Several keys at once, in one replacement of the file; an empty value removes
// its key. A file that would not change is not written (nor made).
bool WriteDesktopSettings(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values,
                          std::string& error);

}  // namespace zk
