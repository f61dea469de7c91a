// Frame cost of the engine core: update and draw with many characters, the slot
// search on a full table, and script interpretation.
#include <benchmark/benchmark.h>

#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/stage_script.h"
#include "fixtures.h"

namespace zk {
namespace {

using test::TestGame;

// A stage with `count` live 16 x 16 characters drifting across the screen.
void SetUpCrowd(TestGame& t, int count) {
  // Only a stage header is loaded; two frames run before the crowd is placed.
  t.AddStage(1, "stage,01,4000,0.5\n");
  t.Start(1);
  t.Frames(2);
  for (int i = 1; i <= count; ++i) {
    // Positions are spread by steps of 37 and 53. For i = 100, x = 3700 % 3040 = 660 and Y = 5300
    // % 2240 = 820. WK1 runs from -3 to 3 and WK2 from -2 to 2; odd slots are effects, even ones
    // bullets.
    SpawnCharacter(t.g, i,
                   {.Kind = i % 2 ? kKindEffect : kKindBullet,
                    .InUse = kTrue,
                    .Life = 1,
                    .AnimeNumber = kSpriteCapturedBullet,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .AI = kAiIdle,
                    .x = static_cast<double>((i * 37) % 3040),
                    .Y = static_cast<double>((i * 53) % 2240),
                    .WK1 = static_cast<double>((i % 7) - 3),
                    .WK2 = static_cast<double>((i % 5) - 2)});
    t.g.Chara[i].PlayerHantei = 0;  // keep the load factor out of it
  }
}

// Moves each character by its WK1/WK2 and wraps it around the screen. For example, x = 3202 goes
// past 3200 and becomes 3202 - 3360 = -158.
void Drift(Game& g, int count) {
  for (int i = 1; i <= count; ++i) {
    CharaRecord& c = g.Chara.at_unchecked(i);
    c.x += c.WK1;
    c.Y += c.WK2;
    if (c.x < -160) c.x += 3360;
    if (c.x > 3200) c.x -= 3360;
    if (c.Y < -160) c.Y += 2560;
    if (c.Y > 2400) c.Y -= 2560;
  }
}

void BM_Frame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TestGame t;
  SetUpCrowd(t, count);
  for (auto _ : state) {
    Drift(t.g, count);
    RunFrame(t.g);
    benchmark::DoNotOptimize(t.g.Screen.data());
  }
  state.counters["live"] = count;
}
// Measures an empty table, 500 characters and 1502 characters.
BENCHMARK(BM_Frame)->Arg(0)->Arg(500)->Arg(1502)->Unit(benchmark::kMicrosecond);

void BM_FindFreeSlotFullTable(benchmark::State& state) {
  TestGame t;
  // Slots 1 to 1501 are filled before timing, so the search must walk past all of them.
  for (int i = 1; i <= 1501; ++i)
    SpawnCharacter(t.g, i, {.Kind = kKindBullet, .InUse = kTrue, .AnimeNumber = kSpriteDirectedBullet});
  for (auto _ : state) benchmark::DoNotOptimize(FindFreeSlot(t.g, 1, false, false));
}
BENCHMARK(BM_FindFreeSlotFullTable)->Unit(benchmark::kMicrosecond);

void BM_ScriptInterpretation(benchmark::State& state) {
  // 200 due spawn lines of both forms, interpreted in one frame.
  std::string script = "stage,01,4000,0\n";
  for (int i = 0; i < 100; ++i) {
    script += "enemy,4000,150,150,31,1,1,1,0,1,26,0,320,-640,20,2,20,6'note\n";
    script += "simple,4000,enemy,26,-5000,-5000\n";
  }
  TestGame t;
  t.AddStage(1, script);
  for (auto _ : state) {
    // The restart, a first frame and the freeing of every slot stay untimed. Only RunStageScript
    // is measured, and the freed slots leave room for its 200 spawns.
    state.PauseTiming();
    t.Start(1);
    t.Frames(1);
    for (int i = 1; i <= kCharaLast; ++i) t.g.Chara[i].InUse = 0, t.g.Chara[i].Kind = kKindFree;
    state.ResumeTiming();
    RunStageScript(t.g);
  }
  // Counts 200 script lines per iteration, so items per second reads as lines interpreted per
  // second.
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_ScriptInterpretation)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk
