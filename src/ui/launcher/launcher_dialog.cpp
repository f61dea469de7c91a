#include "ui/launcher/launcher_dialog.h"

#include <filesystem>

#include "core/files.h"
#include "core/game.h"

namespace zk {

void ChooseDisplayMode(LauncherDialog& d, int mode) {
  d.mode = mode;
  // Full screen 320 x 240 cannot show a 640 x 480 picture.
  if (mode == 0) ChooseScreenSize(d, 0);
}

void ChooseScreenSize(LauncherDialog& d, int size) {
  d.size = size;
  if (size == 1 && d.mode == 0) d.mode = 1;
  // Scan lines only make sense on the doubled picture; the box is offered right
  // after the large size is chosen and withdrawn by any other size.
  d.scanLinesEnabled = size == 1;
}

LauncherDialog LoadLauncherDialog(uint8_t b0, uint8_t b1) {
  LauncherDialog d;
  // The mode buttons are one group: "640 x 480" is set after "window", so it wins
  // when a file has both bits.
  int mode = 0;
  if (b0 & 0x80) mode = 2;
  if (b0 & 0x40) mode = 1;
  ChooseDisplayMode(d, mode);
  ChooseScreenSize(d, (b0 & 0x20) ? 1 : 0);
  d.noEffectPictures = b0 & 0x10;
  d.noRealtimeEffects = b0 & 0x08;
  d.rateDetail = b0 & 0x04;
  d.frameSkip = b0 & 0x02;
  d.noMusic = b0 & 0x01;
  d.noSoundEffects = b1 & 0x80;
  d.scanLines = b1 & 0x40;
  d.debug = b1 & 0x01;
  return d;
}

int LauncherPreview(const LauncherDialog& d) {
  if (d.mode == 2) return 2;
  if (d.size == 0 && d.mode == 1) return 1;
  return 0;
}

std::array<uint8_t, 2> LauncherSaveBytes(const LauncherDialog& d, uint8_t oldByte1) {
  uint8_t b0 = 0;
  if (d.mode == 2) b0 |= 0x80;
  if (d.mode == 1) b0 |= 0x40;
  if (d.size == 1) b0 |= 0x20;
  if (d.noEffectPictures) b0 |= 0x10;
  if (d.noRealtimeEffects) b0 |= 0x08;
  if (d.rateDetail) b0 |= 0x04;
  if (d.frameSkip) b0 |= 0x02;
  if (d.noMusic) b0 |= 0x01;
  uint8_t b1 = oldByte1 & 0x3E;
  if (d.noSoundEffects) b1 |= 0x80;
  if (d.scanLines) b1 |= 0x40;
  if (d.debug) b1 |= 0x01;
  return {b0, b1};
}

bool SaveLauncherDialog(const std::string& path, const LauncherDialog& d, std::string* error) {
  // The game's bytes (up to 63) are kept; nothing past them means anything.
  std::string bytes, why;
  if (ReadPlayerFile(path, 64, TooLong::Cut, bytes, why) == ReadStatus::Refused) {
    if (error) *error = "Cannot read the settings file: " + why;
    return false;
  }
  if (bytes.size() < 2) bytes.resize(2, '\0');
  const auto saved = LauncherSaveBytes(d, static_cast<uint8_t>(bytes[1]));
  bytes[0] = static_cast<char>(saved[0]);
  bytes[1] = static_cast<char>(saved[1]);
  if (!WriteFileAtomically(path, bytes, why)) {
    if (error) *error = why;
    return false;
  }
  return true;
}

void ApplyLauncherDialog(Game& g, const LauncherDialog& d) {
  g.VerticalScreen = ToVBool(d.verticalScreen);
  g.ReduceCpu = ToVBool(d.reduceCpu);
  g.DisplayMode = d.mode + 1;
  g.ScreenSize = d.size == 1 ? (d.scanLines ? 3 : 2) : 1;
  g.NoEffectPictures = ToVBool(d.noEffectPictures);
  g.NoRealtimeEffects = ToVBool(d.noRealtimeEffects);
  g.RateDetailFlag = kTrue;  // the hidden rate box has no influence
  g.FrameSkipSetting = d.frameSkip ? 2 : 1;
  g.MusicOff = ToVBool(d.noMusic);
  g.SoundEffectsOff = ToVBool(d.noSoundEffects);
  g.DebugMode = d.debug;
}

}  // namespace zk
