// Where the player's files live: config.cfg, zelka-kalden.ini, replays and LOG.csv.
#pragma once

#include <string>

namespace zk {

// Run from the build tree (a data folder next to the executable) the game keeps its
// files in the build folder beside itself, so a game started from the repository's
// root leaves nothing there. Installed, it cannot write beside itself and uses
// $XDG_DATA_HOME/zelka-kalden (~/.local/share/zelka-kalden). An explicit folder
// (--home) wins. Returns the folder to use; false with a message (the system's
// reason and the hint to use --home) when the folder cannot be made.
bool ChooseHomeFolder(const std::string& exePath, const std::string& explicitHome, std::string& folder,
                      std::string& error);

// Why nothing can be saved in folder (the system's reason), or "" when a file can be
// made there. Leaves nothing behind.
std::string FolderRefusesWrites(const std::string& folder);

}  // namespace zk
