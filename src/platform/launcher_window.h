// The settings dialog as a small window of its own, before the game window opens.
// What the choices mean and how they are stored is ui/launcher/launcher_dialog.h.
#pragma once

#include <string>

#include "core/language.h"
#include "ui/launcher/launcher_dialog.h"

namespace zk {

enum class LauncherOutcome {
  Start,        // START: saved, the game window opens with d
  Quit,         // the quit button, Esc or closing the window: saved, the program ends
  Unavailable,  // no window could be made here (no display, no OpenGL): nothing saved
};

// Shows the dialog for d until the player starts or quits. dataDir holds the
// preview pictures; settingsPath is config.cfg. On Unavailable, error says why.
// A failed save is reported in error too, with Start or Quit still returned.
// language: the dialog opens in it, and it holds the player's choice afterwards
// (the caller stores it; none: Japanese, not asked back).
LauncherOutcome RunLauncherWindow(LauncherDialog& d, const std::string& dataDir, const std::string& settingsPath,
                                  std::string* error, Language* language = nullptr);

}  // namespace zk
