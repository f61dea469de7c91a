// The sound names stand for the files the effects are made from: a name whose number
// has no source, or a source no name reaches, is a slip in the table.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "engine/ids/sound_ids.h"

namespace zk {
namespace {

TEST(SoundIds, EveryNameIsTheTwoDigitNumberOfOneSoundSource) {
  std::set<std::string> seen;
  for (std::string_view id : kAllSoundIds) {
    SCOPED_TRACE(std::string(id));
    ASSERT_EQ(id.size(), 2u);
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(id[0])) && std::isdigit(static_cast<unsigned char>(id[1])));
    EXPECT_TRUE(seen.insert(std::string(id)).second) << "named twice";
    EXPECT_TRUE(std::filesystem::exists(std::string(ZK_SOURCE_DIR) + "/assets/sfx/zkse" + std::string(id) + ".txt"));
  }
}

TEST(SoundIds, EverySoundSourceHasAName) {
  const std::set<std::string_view> named(std::begin(kAllSoundIds), std::end(kAllSoundIds));
  int sources = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ZK_SOURCE_DIR) + "/assets/sfx")) {
    const std::string name = entry.path().filename().string();
    if (name.size() != 10 || name.rfind("zkse", 0) != 0 || entry.path().extension() != ".txt") continue;
    ++sources;
    EXPECT_TRUE(named.count(std::string_view(name).substr(4, 2))) << name << " has no name in sound_ids.h";
  }
  EXPECT_GT(sources, 0);
}

}  // namespace
}  // namespace zk
