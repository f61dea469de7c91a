/*
 * Stores the play-aid switches and the practice progress as desktop settings, converting through
 * ReadAidSwitch, ReadPracticeProgress and the Practice...Text functions. Every write goes through
 * WriteIfChanged, so a value equal to the stored text never touches the file.
 */
#include "practice_settings.h"

#include "desktop_settings.h"

namespace zk {

namespace {

constexpr char kBossLifeBarKey[] = "boss_life_bar";
constexpr char kHitPointKey[] = "hit_point";
constexpr char kReachedKey[] = "practice_reached";
constexpr char kSeenKey[] = "practice_seen";

// Compares with the stored text first, so writing the same value succeeds without a write.
bool WriteIfChanged(const std::string& path, const char* key, const std::string& value, std::string& error) {
  if (ReadDesktopSetting(path, key) == value) return true;
  return WriteDesktopSetting(path, key, value, error);
}

}  // namespace

PlayAidSwitches ReadPlayAidSwitches(const std::string& iniPath) {
  return {ReadAidSwitch(ReadDesktopSetting(iniPath, kBossLifeBarKey)),
          ReadAidSwitch(ReadDesktopSetting(iniPath, kHitPointKey))};
}

bool WritePlayAidSwitches(const std::string& iniPath, const PlayAidSwitches& s, std::string& error) {
  return WriteIfChanged(iniPath, kBossLifeBarKey, s.bossLifeBar ? "1" : "0", error) &&
         WriteIfChanged(iniPath, kHitPointKey, s.hitPoint ? "1" : "0", error);
}

PracticeProgress ReadStoredProgress(const std::string& iniPath) {
  return ReadPracticeProgress(ReadDesktopSetting(iniPath, kReachedKey), ReadDesktopSetting(iniPath, kSeenKey));
}

bool StoreProgressOfGame(const std::string& iniPath, const Game& g, std::string& error) {
  const PracticeProgress stored = ReadStoredProgress(iniPath);
  const PracticeProgress merged = MergePracticeProgress(stored, ProgressOfGame(g));
  // When merging the game's progress leaves the stored progress as it was, both lines are left
  // untouched and this counts as success.
  if (merged == stored) return true;
  return WriteIfChanged(iniPath, kReachedKey, PracticeReachedText(merged), error) &&
         WriteIfChanged(iniPath, kSeenKey, PracticeSeenText(merged), error);
}

}  // namespace zk
