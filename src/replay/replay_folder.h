// The replay menu's replay files in the player's folder: names, saving with the
// overwrite question, loading, the list. Problems are told through the replay
// dialogs in the words the menu shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zk {

struct Game;

inline constexpr const char* kReplayExtension = ".zkr";

// Checks a name typed for a replay file: a plain file name in the working folder.
// Returns an empty text when it is fine, otherwise why it is refused.
std::string CheckReplayFileName(std::string_view name);

// The replay menu's operations on files of the working folder (folder "." unless
// a test points elsewhere). name includes the ".zkr" extension.
// SaveReplay: false when the name is refused, the user declines to overwrite or
// the file cannot be written (the last two leave everything as it was).
bool SaveReplay(Game& g, const std::string& name, const std::string& folder = ".");
// LoadReplay: false when the file is missing, refused or malformed; the buffer is
// then unchanged. The reason is shown through the dialogs.
bool LoadReplay(Game& g, const std::string& name, const std::string& folder = ".");
// Names of the replay files of the folder, sorted, joined with "/". At most
// kMaxListedReplays names (a hundred pages of the list) are read.
inline constexpr size_t kMaxListedReplays = 1000;
std::string GetReplayList(const std::string& folder = ".");

}  // namespace zk
