// The settings file config.cfg: launcher options, key assignment, difficulty,
// equipment choices and the hi-score, packed into a few bytes.
//
// The launcher owns byte 0 and bits 7, 6 and 0 of byte 1; the game owns the rest of
// bytes 1-14. Either side rewrites only its own bits, so both can share the file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform.h"

namespace zk {

struct Game;

using ConfigImage = std::array<uint8_t, 64>;

// The number of bytes the game writes back (0-14).
inline constexpr int kConfigSavedBytes = 15;

// Copies image into g.ConfigBytes and sets SorceryChoice, the three button bits,
// Difficulty and HiScore from it.
void LoadSettings(Game& g, const ConfigImage& image);
// Folds the game's settings into g.ConfigBytes (the launcher's bits stay as read)
// and returns the updated image; its first kConfigSavedBytes bytes go to the file.
ConfigImage SaveSettings(Game& g);

// Sets the launcher's option globals from bytes 0-1 (display mode, screen size with
// scan lines, performance and sound switches, the debug switch). Until the launcher
// dialog exists the game starts with the options stored here.
void ApplyLauncherOptions(Game& g, const ConfigImage& image);

// The files the game keeps in the player's folder: settings, the desktop program's
// ini file, and replays (any name ending in ".zkr").
inline constexpr char kConfigFileName[] = "config.cfg";
inline constexpr char kIniFileName[] = "zelka-kalden.ini";
inline constexpr char kReplayFileExtension[] = ".zkr";
bool IsOwnSavedFile(std::string_view name);
// Removes the temporary files that saves of the files above, cut short by a crash
// or a kill, left in folder. Returns the names removed.
std::vector<std::string> RemoveStaleSaves(const std::string& folder);

// Reads up to 64 bytes of path; a missing or short file reads as zeros past its end.
// Returns false (with error) when the file exists but cannot be read, or is not a
// regular file (a pipe or a device is never opened for reading).
bool ReadConfigFile(const std::string& path, ConfigImage& image, std::string* error);
// Writes bytes 0-14 of image to path through a temporary file renamed into place.
// Bytes 15-63 of the old file are kept; anything past byte 63 is dropped.
bool WriteConfigFile(const std::string& path, const ConfigImage& image, std::string* error);

// Saves to a config file on request of the frame loop (title load, death, menus)
// and at shutdown.
//
// A failed save must not stop the game: it would stop the title from loading, and
// the next frame would try again for ever. So a failure is not thrown; it is told
// once through onFailure (in words for the player: what, why, where) and kept in
// lastError(); the next save simply tries again, and a failure after a success is
// told again. Nothing on disk changes when a save fails.
//
// Another copy of the game may have saved a better hi-score since this one read
// the file: the stored hi-score is read again before every save and never lowered
// (the game's own HiScore is raised to it).
class FileSettingsStore : public SettingsStore {
 public:
  explicit FileSettingsStore(std::string path) : path_(std::move(path)) {}
  void Save(Game& g) override;
  const std::string& path() const { return path_; }
  // "" after a successful save.
  const std::string& lastError() const { return lastError_; }
  std::function<void(const std::string&)> onFailure;

 private:
  std::string path_;
  std::string lastError_;
  bool told_ = false;
};

}  // namespace zk
