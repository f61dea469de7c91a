// Worst frame of the stage-two waves, attacks and familiars: each behaviour runs on
// the test stage as the test spawner runs it (re-created whenever it is gone), and
// the column waves also all together. Every frame is timed, update and draw, in CPU
// time of the running thread.
//
// The game is deterministic, so frame k of one run does exactly the work of frame k
// of the next. On a shared machine a single run mostly measures the neighbours; the
// figures here take, for every frame, the least of several identical runs, and then
// the worst frame of that.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <time.h>

#include "engine/ids/behaviour_ids.h"
#include "fixtures.h"

namespace zk {
namespace {

using test::TestGame;

constexpr int kFrames = 600;
constexpr int kRuns = 5;

double ThreadMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

void MeasureFrames(benchmark::State& state, const std::function<void(TestGame&)>& setUp) {
  std::vector<double> least(kFrames, 1e30);
  int live = 0;
  for (int run = 0; run < kRuns; ++run) {
    TestGame t;
    setUp(t);
    t.Frames(2);  // the stage load and the heroine's placing are not this family's cost
    for (int f = 0; f < kFrames; ++f) {
      // The heroine takes her hits but never falls: her death and the game-over
      // screen are not what is measured here.
      t.g.Chara[0].Life = 2000;
      const double start = ThreadMicros();
      RunFrame(t.g);
      least[f] = std::min(least[f], ThreadMicros() - start);
      if (run == 0) {
        int n = 0;
        for (int i = 0; i <= kCharaLast; ++i) n += t.g.Chara[i].InUse ? 1 : 0;
        live = std::max(live, n);
      }
    }
  }
  const auto worst = std::max_element(least.begin(), least.end());
  double total = 0;
  for (double us : least) total += us;
  state.counters["worst_us"] = *worst;
  state.counters["worst_at"] = static_cast<double>(worst - least.begin());
  state.counters["mean_us"] = total / kFrames;
  state.counters["most_live"] = live;
}

void BM_StageTwoBehaviourWorstFrame(benchmark::State& state) {
  const int ai = static_cast<int>(state.range(0));
  const bool hard = state.range(1) != 0;
  for (auto _ : state) {
    FixedPrompt prompt;
    MeasureFrames(state, [&](TestGame& t) {
      prompt = FixedPrompt({std::to_string(ai)});
      t.g.platform.prompt = &prompt;
      t.g.Difficulty = hard ? "HARD" : "NORMAL";
      t.AddStage(100, "stage,100,480,0\njiki\nsimple,240,player,999,-5000,-5000\n", 480);
      t.Start(100);
    });
  }
}
BENCHMARK(BM_StageTwoBehaviourWorstFrame)
    ->ArgsProduct({{kAiDiverColumnWave, kAiBurstDiver, kAiGunshipColumnWave, kAiSpiralGunship, kAiAimedShooter,
                    kAiShooterColumnWave, kAiBouncingFamiliar, kAiBossAttackOne, kAiSmallFamiliar, kAiLargeFamiliar,
                    kAiBossAttackTwo, kAiOrbitOrb, kAiRingOrb},
                   {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The three column waves at once, as a busy stretch of the stage might hold them.
void BM_ColumnWavesTogetherWorstFrame(benchmark::State& state) {
  const bool hard = state.range(0) != 0;
  for (auto _ : state) {
    MeasureFrames(state, [&](TestGame& t) {
      t.g.Difficulty = hard ? "HARD" : "NORMAL";
      t.AddStage(2,
                 "stage,02,4000,0.5\njiki\n"
                 "simple,3755,player,73,-5000,-5000\n"
                 "simple,3700,player,76,-5000,-5000\n"
                 "simple,3650,player,71,-5000,-5000\n");
      t.Start(2);
    });
  }
}
BENCHMARK(BM_ColumnWavesTogetherWorstFrame)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk
