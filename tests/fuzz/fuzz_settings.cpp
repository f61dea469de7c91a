// The settings file: whatever its bytes, loading it and saving it again keeps the
// launcher's bits as they were, and a second load and save changes nothing more.
#include <algorithm>
#include <memory>

#include "core/game.h"
#include "fuzz_target.h"
#include "ui/launcher/config.h"

ZK_FUZZ_TARGET(settings) {
  // As ReadConfigFile reads it: the first 64 bytes, zeros past the end.
  zk::ConfigImage image{};
  std::copy_n(data, std::min(size, image.size()), image.begin());
  static auto g = std::make_unique<zk::Game>();
  zk::ApplyLauncherOptions(*g, image);
  zk::LoadSettings(*g, image);
  const zk::ConfigImage once = zk::SaveSettings(*g);
  zk::fuzz::Check(once[0] == image[0], "byte 0 belongs to the launcher");
  zk::fuzz::Check((once[1] & 0xC1) == (image[1] & 0xC1), "bits 7, 6 and 0 of byte 1 belong to the launcher");
  zk::fuzz::Check(std::equal(once.begin() + zk::kConfigSavedBytes, once.end(), image.begin() + zk::kConfigSavedBytes),
                  "bytes past the saved ones are kept");
  zk::LoadSettings(*g, once);
  const zk::ConfigImage twice = zk::SaveSettings(*g);
  zk::fuzz::Check(once == twice, "saving loaded settings again must not change them");
  return 0;
}
