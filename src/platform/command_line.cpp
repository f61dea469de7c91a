/*
 * Parses the desktop program's arguments into a CommandLine and lays the display and sound
 * overrides onto a Game. ParseCommandLine walks argv once, taking each option's value from the
 * next argument, and stops at the first problem with a message in error, reading nothing after it.
 * Checks that need the whole line, such as --submit needing --name, run after the walk.
 * ApplyCommandLineOverrides reads and changes the display and sound fields already in the Game, so
 * it acts on whatever values are there when it is called.
 */
#include "command_line.h"

#include "core/game.h"

namespace zk {

const char* const kCommandLineHelp =
    "usage: zelka-kalden [options] [FILE.zkr]\n"
    "Starts the settings dialog, then the game. With a replay file, plays it back at\n"
    "once and then goes on to the title.\n"
    "  --skip-launcher    start the game at once with the stored settings\n"
    "  --vertical         vertical-screen mode (for a monitor turned a quarter turn)\n"
    "  --reduce-cpu       give the processor a rest every frame (can slow the game)\n"
    "  --fullscreen       full screen for this run, whatever the settings say\n"
    "  --window           a window for this run, whatever the settings say\n"
    "  --no-music         no music for this run\n"
    "  --no-sound         no sound at all (effects and music) for this run\n"
    "  --home DIR         keep config.cfg, replays and LOG.csv in DIR\n"
    "  --data DIR         the game's data folder (also ZK_DATA_DIR)\n"
    "  --replay FILE      play the replay file FILE at once (as does a lone FILE.zkr)\n"
    "  --practice S[:A]   practise stage S (1-3), or its boss from attack A, with\n"
    "                     full hearts and power (the hi-score stays as it is)\n"
    "  --frames N         run N frames, then end the game as usual\n"
    "  --screenshot FILE  save the last shown frame as a PNG picture at the end\n"
    "  --stats            print frame intervals and CPU time at the end\n"
    "  --submit FILE.zkr --name NAME [--server URL]\n"
    "                     send a replay to an online score board (default\n"
    "                     http://127.0.0.1:8470) and print the score it verified\n"
    "  --version          print the version\n"
    "  --help             show this text\n"
    "--frames, --screenshot, --stats, --practice and a replay file imply --skip-launcher.\n"
    "SDL_GAMECONTROLLERCONFIG adds gamepad mappings, as does a gamecontrollerdb.txt\n"
    "in the data folder or the settings folder.\n";

namespace {

// The score board's options; value is null when the option came without one.
bool ParseSubmitOption(const std::string& option, const char* value, CommandLine& o, std::string& error) {
  // A null value means value() already set the error about the missing argument, so nothing more
  // is written; an empty one gets its own message.
  if (!value) return false;
  if (!*value) {
    error = option + " needs a value";
    return false;
  }
  // Any option other than --submit and --name lands in submitServer; the caller passes only these
  // three.
  std::string& field = option == "--submit" ? o.submit : option == "--name" ? o.submitName : o.submitServer;
  field = value;
  return true;
}

bool ParsePracticeOption(const char* text, CommandLine& o, std::string& error) {
  // Null again means the missing value was already reported.
  if (!text) return false;
  std::string why;
  if (!ParsePracticeChoice(text, o.practice, why)) {
    error = "--practice: " + why;
    return false;
  }
  o.skipLauncher = true;
  return true;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and advances i so the loop does not read it as an option; at the end
    // of argv it sets e.g. "--home needs a folder" and gives null.
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        error = a + " needs " + what;
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--frames") {
      const char* v = value("a whole number");
      if (!v) return false;
      const std::string s = v;
      // At most 12 digits keeps stoll in range; "0", "-3" and "+3" are refused.
      if (s.empty() || s.size() > 12 || s.find_first_not_of("0123456789") != std::string::npos || std::stoll(s) < 1) {
        error = "--frames needs a whole number above 0";
        return false;
      }
      o.frames = std::stoll(s);
      o.skipLauncher = true;
    } else if (a == "--screenshot") {
      const char* v = value("a file name");
      if (!v) return false;
      o.screenshot = v;
      o.skipLauncher = true;
    } else if (a == "--stats") {
      o.stats = true;
      o.skipLauncher = true;
    } else if (a == "--skip-launcher") {
      o.skipLauncher = true;
    } else if (a == "--vertical") {
      o.vertical = true;
    } else if (a == "--reduce-cpu") {
      o.reduceCpu = true;
    } else if (a == "--fullscreen" || a == "--window") {
      const auto d = a == "--window" ? CommandLine::Display::kWindow : CommandLine::Display::kFullScreen;
      // kStored means neither was given yet; repeating the same one is allowed, mixing the two is
      // not.
      if (o.display != CommandLine::Display::kStored && o.display != d) {
        error = "--fullscreen and --window cannot both be given";
        return false;
      }
      o.display = d;
    } else if (a == "--no-music") {
      o.noMusic = true;
    } else if (a == "--no-sound") {
      o.noSound = true;
    } else if (a == "--home") {
      const char* v = value("a folder");
      if (!v) return false;
      if (!*v) {
        error = "--home needs a folder";
        return false;
      }
      o.home = v;
    } else if (a == "--data") {
      const char* v = value("a folder");
      if (!v) return false;
      if (!*v) {
        error = "--data needs a folder";
        return false;
      }
      o.data = v;
    } else if (a == "--replay") {
      const char* v = value("a replay file");
      if (!v) return false;
      if (!*v || !o.replay.empty()) {
        error = !*v ? "--replay needs a file" : "only one replay file can be played";
        return false;
      }
      o.replay = v;
      o.skipLauncher = true;
    } else if (a == "--submit" || a == "--name" || a == "--server") {
      if (!ParseSubmitOption(a,
                             value(a == "--submit" ? "a replay file"
                                   : a == "--name" ? "a name"
                                                   : "an address"),
                             o, error))
        return false;
    } else if (a == "--practice") {
      if (!ParsePracticeOption(value("STAGE or STAGE:ATTACK"), o, error)) return false;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (!a.empty() && a[0] != '-') {
      if (!o.replay.empty()) {
        error = "only one replay file can be played (" + o.replay + ", " + a + ")";
        return false;
      }
      o.replay = a;
      o.skipLauncher = true;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  // --submit and --name go together, and --server needs --submit: "--name Ann" alone or "--server
  // URL" alone fails.
  if (o.submit.empty() != o.submitName.empty() || (!o.submitServer.empty() && o.submit.empty())) {
    error = "--submit FILE.zkr needs --name NAME (and --name and --server need --submit)";
    return false;
  }
  // A practice stage of 0 means no practice was asked for.
  if (o.practice.stage != 0 && !o.replay.empty()) {
    error = "--practice starts a practice; it cannot play a replay file too";
    return false;
  }
  return true;
}

void ApplyCommandLineOverrides(const CommandLine& o, Game& g) {
  // Display modes: 1 full screen 320 x 240, 2 full screen 640 x 480, 3 window. Full
  // screen keeps the game-screen size chosen: the large picture asks for 640 x 480.
  if (o.display == CommandLine::Display::kWindow) g.DisplayMode = 3;
  // Full screen changes only the window mode: mode 3 becomes 2 when ScreenSize is above 1, else 1;
  // modes 1 and 2 stay as they are.
  if (o.display == CommandLine::Display::kFullScreen && g.DisplayMode == 3) g.DisplayMode = g.ScreenSize > 1 ? 2 : 1;
  // No sound implies no music as well.
  if (o.noMusic || o.noSound) g.MusicOff = kTrue;
  if (o.noSound) g.SoundEffectsOff = kTrue;
}

}  // namespace zk
