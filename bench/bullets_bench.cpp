// A heavy frame of enemy fire: 1500 bullets moving under behaviour 9 and the
// heroine's hit test against all of them. The update pass of such a frame has to
// stay well inside the frame time (target: under 0.3 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/game.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "fixtures.h"
#include "game/dispatch.h"
#include "game/hit_test.h"

namespace {

constexpr int kBullets = 1500;
constexpr int kFramesBeforeReset = 500;

void PlaceBullets(zk::Game& g) {
  for (int k = 0; k < kBullets; ++k) {
    const int slot = k + 1;
    const double x = 200 + (k % 50) * 36;
    const double y = 200 + (k / 50) * 40;
    const float r1 = zk::NextRandom(g), r2 = zk::NextRandom(g);
    // Slow enough to stay on screen until the next reset; three speed texts as
    // three kinds of turrets would write them.
    zk::SpawnCharacter(g, slot,
                       {.Kind = zk::kKindBullet,
                        .InUse = zk::kTrue,
                        .Life = 1,
                        .Point = 1,
                        .AnimeNumber = zk::kSpriteDirectedBullet,
                        .AnimeLoop = zk::kFalse,
                        .AnimePattern = 1,
                        .AnimeCount = 0,
                        .AI = zk::kAiProjectile,
                        .x = x,
                        .Y = y,
                        .WK1 = (r1 - 0.5),
                        .WK2 = (r2 - 0.5),
                        .WT1 = k % 3 == 0 ? "8" : (k % 3 == 1 ? "12" : "4.5"),
                        .WT2 = "0"});
  }
}

// The frame loop's update pass followed by the hit test.
void UpdatePassAndHitTest(zk::Game& g) {
  for (int i = 0; i <= zk::kCharaLast; ++i) {
    zk::CharaRecord& c = g.Chara.at_unchecked(i);
    if (c.Kind == zk::kKindDead)
      c.Kind = zk::kKindFree;
    else if (c.InUse == 0 && c.Kind != zk::kKindFree)
      c.Kind = zk::kKindDead;
    if (c.InUse) zk::UpdateCharacter(g, i);
  }
  zk::PlayerHitTest(g);
}

void BM_UpdatePassWith1500Bullets(benchmark::State& state) {
  zk::Game g;
  zk::test::PlaceHeroine(g);
  g.Chara[0].x = 3000;  // in a corner, out of the stream
  g.Chara[0].Y = 2200;
  PlaceBullets(g);
  std::vector<zk::CharaRecord> start(kBullets);
  for (int k = 0; k < kBullets; ++k) start[static_cast<size_t>(k)] = g.Chara[k + 1];
  int frames = 0;
  for (auto _ : state) {
    if (++frames == kFramesBeforeReset) {
      state.PauseTiming();
      for (int k = 0; k < kBullets; ++k) g.Chara[k + 1] = start[static_cast<size_t>(k)];
      frames = 0;
      state.ResumeTiming();
    }
    UpdatePassAndHitTest(g);
    benchmark::ClobberMemory();
  }
  int live = 0;
  for (int i = 1; i <= zk::kCharaLast; ++i) live += g.Chara[i].InUse && g.Chara[i].PlayerHantei;
  state.counters["live_bullets"] = live;
  if (live != kBullets || g.Chara[0].Life != 2000) state.SkipWithError("the bullets did not survive the frames");
}
BENCHMARK(BM_UpdatePassWith1500Bullets)->Unit(benchmark::kMicrosecond);

}  // namespace
