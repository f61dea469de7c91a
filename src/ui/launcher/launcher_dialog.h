// The settings dialog shown before the game window: its choices, the rules between
// them, and the two bytes of config.cfg it owns (byte 0, and bits 7, 6 and 0 of
// byte 1). The window that shows it lives in the desktop program; everything it
// decides is here, so it can be tested without a display.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zk {

struct Game;

struct LauncherDialog {
  // Display mode: 0 full screen 320 x 240, 1 full screen 640 x 480, 2 window.
  int mode = 0;
  // Game-screen size: 0 320 x 240, 1 640 x 480.
  int size = 0;
  bool scanLines = false;          // GUSU
  bool scanLinesEnabled = false;   // GUSU can be ticked only right after size 1 was chosen
  bool noEffectPictures = false;   // Check1
  bool noRealtimeEffects = false;  // Check2
  bool rateDetail = false;         // Check3 (hidden; kept as read)
  bool frameSkip = false;          // Check4
  bool noMusic = false;            // Check5
  bool noSoundEffects = false;     // Check6
  bool debug = false;              // DBG (hidden; kept as read)
  bool reduceCpu = false;          // chkRestCPU, never stored
  bool verticalScreen = false;     // ChkRMode, never stored
};

// Choosing a display mode or a size applies the rules between the options.
void ChooseDisplayMode(LauncherDialog& d, int mode);
void ChooseScreenSize(LauncherDialog& d, int size);

// The dialog as it opens on the first bytes of the settings file (missing bytes
// read as zero).
LauncherDialog LoadLauncherDialog(uint8_t byte0, uint8_t byte1);

// The preview picture for the current choices: 0, 1 or 2 (gazo1 ... gazo3).
int LauncherPreview(const LauncherDialog& d);

// Bytes 0 and 1 after the dialog saves: byte 0 is all the dialog's, byte 1 keeps the
// game's bits (mask 0x3E) of oldByte1.
std::array<uint8_t, 2> LauncherSaveBytes(const LauncherDialog& d, uint8_t oldByte1);

// Writes bytes 0 and 1 into the settings file at path, creating it (two bytes long)
// when missing and keeping every other byte. The file is replaced as a whole, so a
// failed write leaves the old one. Returns false with a message on failure.
bool SaveLauncherDialog(const std::string& path, const LauncherDialog& d, std::string* error);

// START: the option globals of the game from the dialog.
void ApplyLauncherDialog(Game& g, const LauncherDialog& d);

}  // namespace zk
