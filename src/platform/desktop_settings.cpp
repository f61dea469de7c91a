#include "desktop_settings.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sstream>

#include "core/files.h"

namespace zk {

namespace {

// A few short lines; anything longer is not a file the game wrote.
constexpr size_t kMaxIniBytes = 64 * 1024;

// Each setting is read where it is used, several times a start: a file that is
// refused is told once.
bool TellRefusedOnce(const std::string& path, const std::string& error) {
  static std::mutex lock;
  static std::set<std::string> told;
  const std::lock_guard<std::mutex> hold(lock);
  if (!told.insert(path).second) return true;
  std::fprintf(stderr, "zelka-kalden: %s; its settings are not used\n", error.c_str());
  return false;
}

}  // namespace

bool TellDesktopSettingsRefused(const std::string& path, const std::string& error) {
  return TellRefusedOnce(path, error);
}

std::string ReadDesktopSetting(const std::string& path, const std::string& key) {
  std::string text, error;
  const ReadStatus status = ReadPlayerFile(path, kMaxIniBytes, TooLong::Refuse, text, error);
  if (status == ReadStatus::Refused) (void)TellRefusedOnce(path, error);
  if (status != ReadStatus::Ok) return "";
  std::istringstream in(text);
  std::string line;
  const std::string prefix = key + "=";
  std::string found;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, prefix.size(), prefix) == 0) found = line.substr(prefix.size());
  }
  return found;
}

bool WriteDesktopSetting(const std::string& path, const std::string& key, const std::string& value,
                         std::string& error) {
  std::string text;
  // A missing file is simply empty; one that cannot be read is not replaced, since
  // that would lose whatever it holds.
  if (ReadPlayerFile(path, kMaxIniBytes, TooLong::Refuse, text, error) == ReadStatus::Refused) {
    // Already told when it was read: "" says there is nothing new to tell.
    if (TellRefusedOnce(path, error)) error.clear();
    return false;
  }
  std::istringstream in(text);
  std::string line, out;
  const std::string prefix = key + "=";
  bool written = false;
  while (std::getline(in, line)) {
    std::string bare = line;
    if (!bare.empty() && bare.back() == '\r') bare.pop_back();
    if (bare.compare(0, prefix.size(), prefix) == 0) {
      if (written) continue;
      out += prefix + value + "\n";
      written = true;
    } else {
      out += line + "\n";
    }
  }
  if (!written) out += prefix + value + "\n";
  return WriteFileAtomically(path, out, error);
}

bool WriteDesktopSettings(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values,
                          std::string& error) {
  std::string text;
  const ReadStatus status = ReadPlayerFile(path, kMaxIniBytes, TooLong::Refuse, text, error);
  if (status == ReadStatus::Refused) {
    // Already told when it was read: "" says there is nothing new to tell.
    if (TellRefusedOnce(path, error)) error.clear();
    return false;
  }
  std::istringstream in(text);
  std::string line, out;
  std::vector<bool> written(values.size(), false);
  while (std::getline(in, line)) {
    std::string bare = line;
    if (!bare.empty() && bare.back() == '\r') bare.pop_back();
    size_t k = 0;
    while (k < values.size() && bare.compare(0, values[k].first.size() + 1, values[k].first + "=") != 0) ++k;
    if (k == values.size()) {
      out += line + "\n";
    } else if (!written[k]) {
      written[k] = true;
      if (!values[k].second.empty()) out += values[k].first + "=" + values[k].second + "\n";
    }
  }
  for (size_t k = 0; k < values.size(); ++k)
    if (!written[k] && !values[k].second.empty()) out += values[k].first + "=" + values[k].second + "\n";
  if (out == text) return true;
  return WriteFileAtomically(path, out, error);
}

// ---- the language

std::string LocaleFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return v;
  }
  return "";
}

Language DecideLanguage(const std::string& iniPath, const std::string& commandLine, const std::string& locale,
                        std::string* error, bool mayStore) {
  Language language = Language::kJapanese;
  if (ParseLanguage(commandLine, language)) return language;
  if (ParseLanguage(ReadDesktopSetting(iniPath, "language"), language)) return language;
  language = LanguageFromLocale(locale);
  if (!mayStore) return language;
  std::string why;
  if (!StoreLanguage(iniPath, language, why) && error) *error = why;
  return language;
}

bool StoreLanguage(const std::string& iniPath, Language language, std::string& error) {
  return WriteDesktopSetting(iniPath, "language", LanguageCode(language), error);
}

}  // namespace zk
