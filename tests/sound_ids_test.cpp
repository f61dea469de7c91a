// The sound names stand for the files the effects are made from: a name whose number
// has no source, or a source no name reaches, is a slip in the table.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <type_traits>

#include "audio/sound.h"
#include "core/game.h"
#include "engine/chara.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "gfx/draw_character.h"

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

// Behaviour, sprite and sound ids are types at the functions that take them: a bare
// number (or text, for a sound) written where one belongs does not build. These
// fail to build, rather than to run, when a signature goes back to a plain number.
static_assert(!std::is_convertible_v<int, BehaviourId> && !std::is_convertible_v<int, SpriteId>);
static_assert(!std::is_convertible_v<const char*, SoundId> && !std::is_convertible_v<std::string_view, SoundId>);
static_assert(!std::is_invocable_v<decltype(&SetAnime), Game&, int, int>);
static_assert(std::is_invocable_v<decltype(&SetAnime), Game&, int, SpriteId>);
static_assert(!std::is_invocable_v<decltype(&DrawSpriteAt), Game&, int, double, double>);
static_assert(!std::is_invocable_v<decltype(&FireBullet), Game&, double, int, int32_t, int32_t, double>);
static_assert(!std::is_invocable_v<decltype(&SpawnSimple), Game&, int32_t, int, double, double, SpriteId, int32_t,
                                   int32_t, bool, int32_t&>);
static_assert(!std::is_invocable_v<decltype(&SpawnSimple), Game&, int32_t, BehaviourId, double, double, int, int32_t,
                                   int32_t, bool, int32_t&>);
static_assert(!std::is_invocable_v<decltype(&PlaySoundEffect), Game&, const char*, std::string_view, bool>);
static_assert(std::is_invocable_v<decltype(&PlaySoundEffect), Game&, SoundId, std::string_view, bool>);

}  // namespace
}  // namespace zk
