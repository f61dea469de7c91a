// The settings dialog as a small window of its own, before the game window opens.
// What the choices mean and how they are stored is ui/launcher/launcher_dialog.h.
#pragma once

#include <string>
#include <vector>

#include "comfort_settings.h"
#include "ui/launcher/launcher_dialog.h"
#include "ui/launcher/practice_offer.h"

namespace zk {

enum class LauncherOutcome {
  Start,        // START: saved, the game window opens with d
  Quit,         // the quit button, Esc or closing the window: saved, the program ends
  Unavailable,  // no window could be made here (no display, no OpenGL): nothing saved
  Practice,     // a practice was chosen: saved, the game window opens with d and
                // starts the practice in extras->chosen
};

// The dialog's choices kept in zelka-kalden.ini rather than config.cfg: the
// play-aid switches, and the practice choice beside START, which offers the
// entries given (the list opens with one click, a second click on an entry starts
// it).
struct LauncherPlayExtras {
  bool bossLifeBar = true;
  bool hitPoint = true;
  std::vector<PracticeEntry> practice;
  PracticeChoice chosen;
};

// Shows the dialog for d until the player starts or quits. dataDir holds the
// preview pictures; settingsPath is config.cfg. On Unavailable, error says why.
// A failed save is reported in error too, with Start or Quit still returned.
// The comfort settings' page (levels, calm screen, keys): shown when comfort is
// given, and saved into iniPath with the dialog's bytes.
struct ComfortPage {
  ComfortSettings* comfort = nullptr;
  const char* iniPath = nullptr;
};
LauncherOutcome RunLauncherWindow(LauncherDialog& d, const std::string& dataDir, const std::string& settingsPath,
                                  std::string* error, ComfortPage comfortPage = {},
                                  LauncherPlayExtras* extras = nullptr);

}  // namespace zk
