#include "ui/launcher/config.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/files.h"
#include "core/game.h"
#include "core/numbers.h"
#include "replay/replay_file.h"

namespace zk {

namespace {

// The Special button's stored values 1 and 2 are exchanged, the Shot button's 1
// and 4, so an all-zero file gives Slow 1, Special 2, Shot 4. The exchange is its
// own inverse and is used for both directions.
int32_t SwapSpecial(int32_t v) { return v == 1 ? 2 : v == 2 ? 1 : v; }
int32_t SwapShot(int32_t v) { return v == 1 ? 4 : v == 4 ? 1 : v; }

// The 2-bit field that holds a button bit: its base-2 logarithm. A value outside
// 1, 2, 4, 8 cannot be stored; its highest bit is used, kept inside the field.
int Log2Field(int32_t v) {
  int n = 0;
  uint32_t u = static_cast<uint32_t>(v);
  while (u > 1) {
    u >>= 1;
    ++n;
  }
  return n & 3;
}

}  // namespace

void LoadSettings(Game& g, const ConfigImage& image) {
  g.ConfigBytes = image;
  const uint8_t b1 = image[1], b2 = image[2];
  g.SorceryChoice[0] = ((b1 >> 4) & 3) + 1;
  g.SorceryChoice[1] = ((b1 >> 3) & 1) + 1;
  g.SorceryChoice[2] = ((b1 >> 1) & 3) + 1;
  // The fields can name a fourth primary and a fourth option (one flipped bit does
  // it); the game offers no such thing. Played, the value would be recorded in the
  // replay, which then could not be loaded again: it becomes the first choice, as a
  // fresh file gives, and the next save writes it so.
  if (g.SorceryChoice[0] > kSorceryPrimaryChoices) g.SorceryChoice[0] = 1;
  if (g.SorceryChoice[1] > kSorcerySecondaryChoices) g.SorceryChoice[1] = 1;
  if (g.SorceryChoice[2] > kSorceryOptionChoices) g.SorceryChoice[2] = 1;
  g.SlowButton = 1 << ((b2 >> 6) & 3);
  g.SpecialButton = SwapSpecial(1 << ((b2 >> 4) & 3));
  g.ShotButton = SwapShot(1 << ((b2 >> 2) & 3));
  g.Difficulty = (b2 & 2) ? "HARD" : "NORMAL";
  g.HiScore = static_cast<int32_t>(static_cast<uint32_t>(image[8]) | (static_cast<uint32_t>(image[9]) << 8) |
                                   (static_cast<uint32_t>(image[10]) << 16) | (static_cast<uint32_t>(image[11]) << 24));
}

ConfigImage SaveSettings(Game& g) {
  ConfigImage& b = g.ConfigBytes;
  int byte1 = b[1] & 0xC1;
  // While a replay plays, the player's own choices are parked: those are saved.
  const std::array<int32_t, 3>& choice =
      g.ParkedSorceryChoice == std::array<int32_t, 3>{} ? g.SorceryChoice : g.ParkedSorceryChoice;
  // Each choice only counts when one has been made; a value too large for its field
  // is kept inside the field rather than spilling into the neighbouring bits.
  if (choice[0] > 0) byte1 |= ((choice[0] - 1) & 3) << 4;
  if (choice[1] > 0) byte1 |= ((choice[1] - 1) & 1) << 3;
  if (choice[2] > 0) byte1 |= ((choice[2] - 1) & 3) << 1;
  b[1] = static_cast<uint8_t>(byte1);
  b[2] = static_cast<uint8_t>(Log2Field(g.SlowButton) * 64 + Log2Field(SwapSpecial(g.SpecialButton)) * 16 +
                              Log2Field(SwapShot(g.ShotButton)) * 4 + (g.Difficulty == "HARD" ? 2 : 0));
  b[3] = 0;
  const uint32_t hi = static_cast<uint32_t>(g.HiScore);
  b[8] = static_cast<uint8_t>(hi);
  b[9] = static_cast<uint8_t>(hi >> 8);
  b[10] = static_cast<uint8_t>(hi >> 16);
  b[11] = static_cast<uint8_t>(hi >> 24);
  return b;
}

void ApplyLauncherOptions(Game& g, const ConfigImage& image) {
  const uint8_t b0 = image[0], b1 = image[1];
  // The dialog sets "window" from bit 7 and then "full screen 640 x 480" from bit 6;
  // they are one group of option buttons, so the later one wins when both are set.
  g.DisplayMode = (b0 & 0x40) ? 2 : (b0 & 0x80) ? 3 : 1;
  const bool large = (b0 & 0x20) != 0;
  const bool scanLines = (b1 & 0x40) != 0;
  g.ScreenSize = large ? (scanLines ? 3 : 2) : 1;
  g.NoEffectPictures = ToVBool(b0 & 0x10);
  g.NoRealtimeEffects = ToVBool(b0 & 0x08);
  g.RateDetailFlag = kTrue;  // the dialog's hidden rate box has no influence
  g.FrameSkipSetting = (b0 & 0x02) ? 2 : 1;
  g.MusicOff = ToVBool(b0 & 0x01);
  g.SoundEffectsOff = ToVBool(b1 & 0x80);
  g.DebugMode = (b1 & 0x01) != 0;
  // Neither the CPU-saving nor the vertical-screen choice is stored.
  g.VerticalScreen = kFalse;
  g.ReduceCpu = kFalse;
}

bool ReadConfigFile(const std::string& path, ConfigImage& image, std::string* error) {
  image.fill(0);
  // Only the first bytes mean anything; whatever follows is never read.
  std::string bytes, why;
  const ReadStatus status = ReadPlayerFile(path, image.size(), TooLong::Cut, bytes, why);
  if (status == ReadStatus::Missing) return true;
  if (status == ReadStatus::Refused) {
    if (error) *error = "Cannot read the settings file: " + why;
    return false;
  }
  std::copy(bytes.begin(), bytes.end(), image.begin());
  return true;
}

bool WriteConfigFile(const std::string& path, const ConfigImage& image, std::string* error) {
  // Bytes 15-63 are read by the game but written by nobody we know of: keep them
  // as they are. Anything past byte 63 means nothing and is dropped, so a huge
  // old file is never read or copied again.
  std::string old, why;
  const ReadStatus status = ReadPlayerFile(path, image.size(), TooLong::Cut, old, why);
  if (status == ReadStatus::Refused) {
    if (error) *error = "Cannot save the settings file: " + why;
    return false;
  }
  std::string bytes(reinterpret_cast<const char*>(image.data()), kConfigSavedBytes);
  if (old.size() > static_cast<size_t>(kConfigSavedBytes)) bytes.append(old, kConfigSavedBytes);
  if (!WriteFileAtomically(path, bytes, why)) {
    if (error) *error = "Cannot save the settings file: " + why;
    return false;
  }
  return true;
}

bool IsOwnSavedFile(std::string_view name) {
  const std::string_view ext = kReplayFileExtension;
  return name == kConfigFileName || name == kIniFileName ||
         (name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext);
}

std::vector<std::string> RemoveStaleSaves(const std::string& folder) {
  return RemoveStaleTemporaryFiles(folder, IsOwnSavedFile);
}

void FileSettingsStore::Save(Game& g) {
  // The hi-score another copy of the game may have stored meanwhile.
  ConfigImage stored;
  if (ReadConfigFile(path_, stored, nullptr)) {
    const int32_t storedHi =
        static_cast<int32_t>(static_cast<uint32_t>(stored[8]) | (static_cast<uint32_t>(stored[9]) << 8) |
                             (static_cast<uint32_t>(stored[10]) << 16) | (static_cast<uint32_t>(stored[11]) << 24));
    if (storedHi > g.HiScore) g.HiScore = storedHi;
  }
  std::string error;
  if (WriteConfigFile(path_, SaveSettings(g), &error)) {
    lastError_.clear();
    told_ = false;
    return;
  }
  std::error_code ec;
  const std::string where = std::filesystem::absolute(path_, ec).string();
  lastError_ = "The settings (hi-score, keys, difficulty) could not be saved in " + (ec ? path_ : where) + ". " +
               error + ". The game goes on and tries again at the next save.";
  if (!told_ && onFailure) onFailure(lastError_);
  told_ = true;
}

}  // namespace zk
