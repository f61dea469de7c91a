// Worst frame of the stage-two waves, attacks and familiars: each behaviour runs on
// the test stage as the test spawner runs it (re-created whenever it is gone), and
// the column waves also all together; every frame is timed, update and draw.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "fixtures.h"
#include "world/behaviour_ids.h"

namespace zk {
namespace {

using test::TestGame;

constexpr int kFrames = 600;

void RunTimed(benchmark::State& state, TestGame& t) {
  double worst = 0, total = 0;
  int live = 0;
  for (int f = 0; f < kFrames; ++f) {
    const auto start = std::chrono::steady_clock::now();
    RunFrame(t.g);
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    worst = std::max(worst, us);
    total += us;
    int n = 0;
    for (int i = 0; i <= kCharaLast; ++i) n += t.g.Chara[i].InUse ? 1 : 0;
    live = std::max(live, n);
  }
  state.counters["worst_us"] = benchmark::Counter(worst, benchmark::Counter::kAvgIterations);
  state.counters["mean_us"] = benchmark::Counter(total / kFrames, benchmark::Counter::kAvgIterations);
  state.counters["most_live"] = benchmark::Counter(live, benchmark::Counter::kAvgIterations);
}

void BM_StageTwoBehaviourWorstFrame(benchmark::State& state) {
  const int ai = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TestGame t;
    FixedPrompt prompt({std::to_string(ai)});
    t.g.platform.prompt = &prompt;
    t.g.Difficulty = state.range(1) ? "HARD" : "NORMAL";
    t.AddStage(100, "stage,100,480,0\njiki\nsimple,240,player,999,-5000,-5000\n", 480);
    t.Start(100);
    state.ResumeTiming();
    RunTimed(state, t);
  }
}
BENCHMARK(BM_StageTwoBehaviourWorstFrame)
    ->ArgsProduct({{kAiDiverColumnWave, kAiBurstDiver, kAiGunshipColumnWave, kAiSpiralGunship, kAiAimedShooter,
                    kAiShooterColumnWave, kAiBouncingFamiliar, kAiBossAttackOne, kAiSmallFamiliar, kAiLargeFamiliar,
                    kAiBossAttackTwo, kAiOrbitOrb, kAiRingOrb},
                   {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The three column waves at once, on HARD, over a long stretch.
void BM_ColumnWavesTogetherWorstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TestGame t;
    t.g.Difficulty = "HARD";
    t.AddStage(2,
               "stage,02,4000,0.5\njiki\n"
               "simple,3755,player,71,-5000,-5000\n"
               "simple,3755,player,73,-5000,-5000\n"
               "simple,3755,player,76,-5000,-5000\n"
               "simple,3700,player,73,-5000,-5000\n");
    t.Start(2);
    state.ResumeTiming();
    RunTimed(state, t);
  }
}
BENCHMARK(BM_ColumnWavesTogetherWorstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk
