// zelka-kalden.ini: the desktop program's own small settings, "key=value" lines
// (soundfont=..., window_scale=...). The game's binary config.cfg is separate.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zk {

inline constexpr char kDesktopSettingsFile[] = "zelka-kalden.ini";

// The value of key, or "" when the file or the key is missing.
std::string ReadDesktopSetting(const std::string& path, const std::string& key);
// Sets key to value, keeping every other line; the file is replaced as a whole.
// A file that cannot be read is not replaced: false, with error "" when that was
// already told (each refused file is told once a start).
bool WriteDesktopSetting(const std::string& path, const std::string& key, const std::string& value, std::string& error);

// Several keys at once, in one replacement of the file; an empty value removes
// its key. A file that would not change is not written (nor made).
bool WriteDesktopSettings(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values,
                          std::string& error);

}  // namespace zk
