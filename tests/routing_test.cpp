// Behaviour routing, checked by running it: every row of the behaviour table
// (engine/ids/behaviour_ids.h) reaches its routine through the dispatch, every row
// names its own behaviour's routine, and every other number does nothing.
//
// Each number is run twice from the same start: once through UpdateCharacter, once
// by calling the routine its row names. The two worlds must end alike, and the
// routine must change its world within a few updates, so a dispatch that loses a row
// or a routine that does nothing shows as a difference.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "actors/dialogue.h"
#include "actors/effects.h"
#include "actors/heroine/aura.h"
#include "actors/heroine/magic_shot.h"
#include "actors/heroine/player.h"
#include "actors/items.h"
#include "actors/line_effects.h"
#include "actors/projectiles.h"
#include "bosses/boss_caption.h"
#include "bosses/boss_marker.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "fixtures.h"
#include "game/dispatch.h"
#include "game/state_hash.h"
#include "stages/common/column_waves.h"
#include "stages/ending/ending.h"
#include "stages/stage1/boss.h"
#include "stages/stage1/enemies.h"
#include "stages/stage1/waves.h"
#include "stages/stage2/attacks.h"
#include "stages/stage2/boss.h"
#include "stages/stage3/boss.h"
#include "stages/stage3/enemies.h"
#include "stages/test_stage/test_stage.h"
#include "ui/front_end.h"
#include "ui/selection_screen.h"

namespace zk {
namespace {

using Routine = void (*)(Game&, int);

struct Route {
  BehaviourId ai;
  Routine routine;
};

// Every row of the behaviour table and the routine it names.
constexpr Route kRoutes[] = {
#define ZK_ROUTE(name, number, routine, family) {name, routine},
    ZK_BEHAVIOURS(ZK_ROUTE)
#undef ZK_ROUTE
};

// The heroine in slot 0 and, in slot `slot`, a fresh record running behaviour `ai`
// at its rate ceiling and with life above zero, so the update's common work (life
// check, rate ageing) leaves it alone and only the routine changes it.
void Place(test::TestGame& t, int ai, int slot) {
  t.g.StageText = "100";
  t.g.RandomState = 0.3333f;
  t.g.BulletSpeedFactor = 10000;
  SpawnCharacter(t.g, 0,
                 {.Kind = kKindPlayer,
                  .InUse = kTrue,
                  .Life = 2000,
                  .AnimeNumber = kSpriteHeroine,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .AI = kAiPlayer,
                  .x = 1500,
                  .Y = 2000,
                  .WK3 = 1.0});
  if (slot == 0) return;
  // (The laser's controller holds its segments' slots; without one it is a segment
  // and waits.)
  SpawnCharacter(t.g, slot,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 100,
                  .AnimeNumber = kSpriteDirectedBullet,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .AI = ai,
                  .x = 1000,
                  .Y = 1000,
                  .WK1 = ai == kAiLaser ? 7.0 : 0.0,
                  .WK2 = 10,
                  .WK3 = 15,
                  .WS1 = 10,
                  .WS2 = 10,
                  .WS3 = 10,
                  .WT1 = "10"});
  t.g.Chara[slot].Rate = 10000;
  // Two routines wait for something of their own: the caption banner sets itself up
  // from life 0, and the test spawner keeps alive the number in its NextAI.
  if (ai == kAiCaptionBanner) t.g.Chara[slot].Life = 0;
  if (ai == kAiTestSpawner) t.g.Chara[slot].NextAI = kAiIdle;
}

TEST(BehaviourRouting, TheTableListsEveryNumberOnce) {
  std::set<int> numbers;
  std::set<std::string> names;
  for (const BehaviourRow& row : kBehaviourTable) {
    EXPECT_TRUE(numbers.insert(row.id).second) << "listed twice: " << row.id;
    EXPECT_TRUE(names.insert(row.name).second) << "listed twice: " << row.name;
  }
  EXPECT_EQ(numbers.size(), std::size(kAllBehaviourIds));
}

// A row names the routine of its own behaviour: kAiName runs BehaviourName (the
// heroine and the front end are updated by UpdatePlayer and UpdateFrontEnd). A row
// copied from its neighbour and left pointing at the neighbour's routine shows here.
TEST(BehaviourRouting, EveryRowNamesItsOwnRoutine) {
  for (const BehaviourRow& row : kBehaviourTable) {
    const std::string name = row.name;
    ASSERT_EQ(name.rfind("kAi", 0), 0u) << name;
    const std::string own = name.substr(3);
    const std::string expected = (own == "Player" || own == "FrontEnd") ? "Update" + own : "Behaviour" + own;
    EXPECT_EQ(row.routine, expected) << name;
  }
}

// Up to this many updates for a routine to show that it ran: some wait a frame or
// two before they do anything visible in the state.
constexpr int kUpdatesToShow = 8;

TEST(BehaviourRouting, EveryNumberReachesItsOwnRoutine) {
  const auto assets = test::MakeFixtureAssets();
  for (const Route& r : kRoutes) {
    SCOPED_TRACE("behaviour " + std::to_string(r.ai));
    const int slot = r.ai == kAiPlayer ? 0 : 5;
    test::TestGame dispatched(assets), direct(assets);
    Place(dispatched, r.ai, slot);
    Place(direct, r.ai, slot);
    const uint64_t start = HashGameState(direct.g);
    bool changed = false, same = true;
    for (int n = 1; n <= kUpdatesToShow && !changed && same; ++n) {
      UpdateCharacter(dispatched.g, slot);
      r.routine(direct.g, slot);
      same = HashGameState(dispatched.g) == HashGameState(direct.g) &&
             dispatched.sound.effects.size() == direct.sound.effects.size();
      EXPECT_TRUE(same) << "dispatched and direct worlds differ after " << n << " updates";
      changed = HashGameState(direct.g) != start;
    }
    if (!same) continue;
    if (r.ai == kAiIdle)
      EXPECT_FALSE(changed) << "standing still changed the world";
    else
      EXPECT_TRUE(changed) << "the routine changed nothing in " << kUpdatesToShow
                           << " updates, so the comparison shows nothing; give it another start";
  }
}

// A character with a number nobody owns stays exactly as it was, and so does the
// rest of the world: every number from -20 to 1100 that is not listed.
TEST(BehaviourRouting, UnownedNumbersDoNothing) {
  const std::set<int> owned(std::begin(kAllBehaviourIds), std::end(kAllBehaviourIds));
  test::TestGame t(test::MakeFixtureAssets());
  int tried = 0;
  for (int ai = -20; ai <= 1100; ++ai) {
    if (owned.count(ai)) continue;
    SCOPED_TRACE(ai);
    Place(t, ai, 5);
    t.g.Chara[5].Kind = kKindEnemy;
    const uint64_t before = HashGameState(t.g);
    UpdateCharacter(t.g, 5);
    ASSERT_EQ(HashGameState(t.g), before);
    ++tried;
  }
  EXPECT_EQ(tried, 1121 - static_cast<int>(owned.size()));
}

}  // namespace
}  // namespace zk
