// A steady frame allocates nothing: the table is fixed and slots are recycled.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "fixtures.h"

namespace {
// Counts every call to the global operator new in the test binary; relaxed ordering is enough for
// a plain tally.
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // A zero-byte request still takes one byte so that a distinct pointer comes back; on failure it
  // throws as the standard requires.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Both deletes use free, to match the malloc above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace zk {
namespace {

TEST(Allocation, SteadyFramesAllocateNothing) {
  test::TestGame t;
  t.AddStage(1, "stage,01,4000,0.5\njiki\n");
  t.Start(1);
  t.Frames(3);
  // Fills slots 1 to 600, every third one an enemy, spread over the field by the modular
  // positions.
  for (int i = 1; i <= 600; ++i)
    SpawnCharacter(t.g, i,
                   {.Kind = i % 3 == 0 ? kKindEnemy : kKindEffect,
                    .InUse = kTrue,
                    .Life = 5,
                    .AnimeNumber = kSpriteCapturedBullet,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = kTrue,
                    .AI = kAiIdle,
                    .x = static_cast<double>((i * 37) % 3000),
                    .Y = static_cast<double>((i * 53) % 2200)});
  t.Frames(2);
  // Reserved beforehand so the recorded sound list does not grow during the measured frames.
  t.sound.effects.reserve(10000);
  long before = g_allocations.load();
  auto* probe = new std::vector<int>(100);  // the counter itself must see allocations
  EXPECT_GT(g_allocations.load(), before);
  delete probe;
  before = g_allocations.load();
  // Thirty frames after the warm-up must add no allocations at all.
  t.Frames(30);
  EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace zk
