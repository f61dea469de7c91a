#include "home_folder.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace zk {

bool ChooseHomeFolder(const std::string& exePath, const std::string& explicitHome, std::string& folder,
                      std::string& error) {
  std::error_code ec;
  fs::path chosen;
  if (!explicitHome.empty()) {
    chosen = explicitHome;
  } else {
    const fs::path exeDir = fs::path(exePath).parent_path();
    if (!exeDir.empty() && fs::is_directory(exeDir / "data", ec)) {
      folder.clear();
      return true;
    }
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
      chosen = fs::path(xdg) / "zelka-kalden";
    } else {
      const char* home = std::getenv("HOME");
      if (!home || !*home) {
        error = "Neither XDG_DATA_HOME nor HOME is set: no folder for the settings and replays (use --home).";
        return false;
      }
      chosen = fs::path(home) / ".local" / "share" / "zelka-kalden";
    }
  }
  fs::create_directories(chosen, ec);
  if (!fs::is_directory(chosen, ec)) {
    error = "Cannot make the folder " + chosen.string() + " for the settings and replays.";
    return false;
  }
  folder = chosen.string();
  return true;
}

}  // namespace zk
