/*
 * Reads, writes and applies the desktop comfort settings kept as key=value lines in the ini.
 * Reading turns the file into a map once, then parses each known key from it; a value that fails
 * keeps its default and adds a message to problems, and key names go to KeyBindings::FromNames.
 * Writing builds one value per key, empty at the default, for WriteDesktopSettings.
 */
#include "comfort_settings.h"

#include <array>
#include <map>
#include <sstream>

#include "core/files.h"
#include "core/game.h"
#include "desktop_settings.h"

namespace zk {

namespace {

// A level in whole percent, 0 to 100; "" keeps the default.
bool ParsePercent(const std::string& text, int& out) {
  // At most three digits, so stoi cannot overflow; a sign, a space or "101" is refused and the
  // field keeps its default.
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const int v = std::stoi(text);
  if (v > 100) return false;
  out = v;
  return true;
}

// Only exactly "0" or "1"; "true" or " 1" is refused.
bool ParseSwitch(const std::string& text, bool& out) {
  if (text != "0" && text != "1") return false;
  out = text == "1";
  return true;
}

// Every "key=value" line of the ini, the last one of a key winning; read once.
std::map<std::string, std::string> ReadIniLines(const std::string& path, std::vector<std::string>& problems) {
  std::map<std::string, std::string> values;
  std::string text, error;
  // A file over 64 KiB is refused and reported as a problem; any other status that is not Ok
  // returns an empty map without a message, so every default holds.
  const ReadStatus status = ReadPlayerFile(path, 64 * 1024, TooLong::Refuse, text, error);
  if (status == ReadStatus::Refused) problems.push_back(error + "; its settings are not used");
  if (status != ReadStatus::Ok) return values;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Drops the carriage return of Windows line ends so values compare as written.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    // The key is everything before the first '=', untrimmed: "a=b=c" sets a to "b=c", and
    // "music_volume = 50" is a different key; lines without '=' are skipped.
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

}  // namespace

ComfortSettings ReadComfortSettings(const std::string& path, std::vector<std::string>& problems) {
  ComfortSettings s;
  const std::map<std::string, std::string> ini = ReadIniLines(path, problems);
  auto value = [&](const char* key) {
    const auto it = ini.find(key);
    return it == ini.end() ? std::string() : it->second;
  };
  // An empty or absent value is never parsed, so it keeps the default without a message.
  auto read = [&](const char* key, auto parse, auto& field, const char* expected) {
    const std::string v = value(key);
    if (!v.empty() && !parse(v, field))
      problems.push_back(std::string(key) + "=" + v + " in " + path + " is not " + expected + "; the default is used");
  };
  read("music_volume", ParsePercent, s.musicVolume, "a level from 0 to 100");
  read("effects_volume", ParsePercent, s.effectsVolume, "a level from 0 to 100");
  read("calm_shake", ParseSwitch, s.calmShake, "0 or 1");
  read("calm_flashes", ParseSwitch, s.calmFlashes, "0 or 1");
  std::array<std::string, kKeyActionCount> names;
  for (size_t i = 0; i < names.size(); ++i) names[i] = value(kKeyActions[i].iniKey);
  std::vector<std::string> keyProblems;
  s.keys = KeyBindings::FromNames(names, keyProblems);
  for (const std::string& p : keyProblems) problems.push_back(p + " in " + path + "; the usual keys are used");
  return s;
}

bool WriteComfortSettings(const std::string& path, const ComfortSettings& s, std::string& error) {
  const ComfortSettings d;
  // A value equal to the default becomes empty, e.g. 100 gives "" and 80 gives "80"; a switch that
  // is off is empty too.
  auto percent = [](int v, int def) { return v == def ? std::string() : std::to_string(v); };
  auto flag = [](bool v) { return v ? std::string("1") : std::string(); };
  std::vector<std::pair<std::string, std::string>> values = {
      {"music_volume", percent(s.musicVolume, d.musicVolume)},
      {"effects_volume", percent(s.effectsVolume, d.effectsVolume)},
      {"calm_shake", flag(s.calmShake)},
      {"calm_flashes", flag(s.calmFlashes)},
  };
  for (size_t i = 0; i < kKeyActions.size(); ++i) {
    const SDL_Keycode key = s.keys.key(kKeyActions[i].action);
    // A key left at the action's default key is written empty as well.
    values.emplace_back(kKeyActions[i].iniKey, key == kKeyActions[i].defaultKey ? std::string() : KeyDisplayName(key));
  }
  return WriteDesktopSettings(path, values, error);
}

// Only the calm switches reach the Game here; volumes and keys are not set by this call.
void ApplyComfortSettings(Game& g, const ComfortSettings& s) {
  g.CalmShake = s.calmShake;
  g.CalmFlashes = s.calmFlashes;
}

}  // namespace zk
