#include "home_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
      // The build tree: the build folder, which git ignores, wherever the game
      // was started from.
      chosen = exeDir;
    } else {
      const char* xdg = std::getenv("XDG_DATA_HOME");
      if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        chosen = fs::path(xdg) / "zelka-kalden";
      } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
          error =
              "Neither XDG_DATA_HOME nor HOME is set: there is no folder for the settings and replays. "
              "Start the game with --home DIR to choose one.";
          return false;
        }
        chosen = fs::path(home) / ".local" / "share" / "zelka-kalden";
      }
    }
  }
  fs::create_directories(chosen, ec);
  std::error_code isDir;
  if (ec || !fs::is_directory(chosen, isDir)) {
    const std::string why = ec ? ec.message() : "it is not a folder";
    error = "Cannot make the folder " + chosen.string() + " for the settings and replays (" + why +
            "). Start the game with --home DIR to keep them in another folder.";
    return false;
  }
  folder = chosen.string();
  return true;
}

std::string FolderRefusesWrites(const std::string& folder) {
  // A file without a name: nothing is left behind, even if the game is killed.
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return "";
  }
  const int err = errno;
  if (err == EROFS || err == EACCES || err == EPERM || err == ENOSPC || err == EDQUOT) return std::strerror(err);
  // A file system without such files: the permission alone is asked.
  if (::access(folder.c_str(), W_OK) != 0) return std::strerror(errno);
  return "";
}

}  // namespace zk
