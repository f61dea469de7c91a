// The desktop program's command line.
#pragma once

#include <string>

namespace zk {

struct CommandLine {
  long long frames = 0;  // 0: until the game ends
  std::string screenshot;
  bool stats = false;
  bool skipLauncher = false;
  bool vertical = false;
  bool reduceCpu = false;
  std::string home;      // empty: the usual folder
  std::string data;      // empty: ZK_DATA_DIR, else found next to the program
  std::string replay;    // a replay file to play at once ("" for none)
  std::string language;  // --lang: "ja" or "en" for this run ("": the stored choice)
  bool help = false;
  bool version = false;
};

extern const char* const kCommandLineHelp;
// The help in the language of the tables (kCommandLineHelp is its Japanese side).
const char* CommandLineHelp(bool english);

// Parses argv. Returns false with a message for an unknown option or a bad value.
// The automation options (--frames, --screenshot, --stats) and a replay file imply
// --skip-launcher. A lone argument that is not an option is a replay file to play
// (the desktop's file manager starts the game with one).
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

}  // namespace zk
