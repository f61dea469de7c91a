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
  std::string home;  // empty: the usual folder
  bool help = false;
};

extern const char* const kCommandLineHelp;

// Parses argv. Returns false with a message for an unknown option or a bad value.
// The automation options (--frames, --screenshot, --stats) imply --skip-launcher.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

}  // namespace zk
