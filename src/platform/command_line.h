// The desktop program's command line.
#pragma once

#include <string>

#include "core/practice.h"

namespace zk {

struct Game;

struct CommandLine {
  long long frames = 0;  // 0: until the game ends
  std::string screenshot;
  bool stats = false;
  bool skipLauncher = false;
  bool vertical = false;
  bool reduceCpu = false;
  std::string home;         // empty: the usual folder
  std::string data;         // empty: ZK_DATA_DIR, else found next to the program
  std::string replay;       // a replay file to play at once ("" for none)
  PracticeChoice practice;  // --practice S[:A]; stage 0 for none
  // --submit FILE --name NAME [--server URL]: send a replay to a score board.
  std::string submit;
  std::string submitName;
  std::string submitServer;
  bool help = false;
  bool version = false;
  // For this run only, over the stored choice (and the settings dialog's).
  enum class Display { kStored, kFullScreen, kWindow } display = Display::kStored;
  bool noMusic = false;
  bool noSound = false;  // neither effects nor music
};

extern const char* const kCommandLineHelp;

// Parses argv. Returns false with a message for an unknown option or a bad value.
// The automation options (--frames, --screenshot, --stats) and a replay file imply
// --skip-launcher. A lone argument that is not an option is a replay file to play
// (the desktop's file manager starts the game with one). --practice starts a
// practice at once (any stage or attack, reached or not).
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

// The run's overrides (--fullscreen, --window, --no-music, --no-sound) on the
// options the game starts with. Nothing is stored.
void ApplyCommandLineOverrides(const CommandLine& o, Game& g);

}  // namespace zk
