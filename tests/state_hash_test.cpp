// What the state hash counts: what play depends on, not the history of how a game
// reached it (a recorded game and its replay must end with the same hash).
#include <gtest/gtest.h>

#include <memory>

#include "core/game.h"
#include "game/state_hash.h"

namespace zk {
namespace {

TEST(StateHash, TheFlashCounterCountsOnlyWhileAFlashRuns) {
  auto a = std::make_unique<Game>();
  auto b = std::make_unique<Game>();
  // A game that came through the sorcery selection's flash, and its replay that
  // started at stage one directly: both flashes over, counters apart.
  a->TransitionCounter = 60;
  b->TransitionCounter = 0;
  EXPECT_EQ(HashGameState(*a), HashGameState(*b));
  // While a flash runs, its counter decides what is drawn next.
  a->TransitionLength = b->TransitionLength = 60;
  a->TransitionCounter = 10;
  b->TransitionCounter = 11;
  EXPECT_NE(HashGameState(*a), HashGameState(*b));
}

}  // namespace
}  // namespace zk
