// Worst frame of a whole stage-two run on the defeat path: the build's stage script,
// debug mode, SHOT and SLOW held, from the first line to the hand-over to stage
// three. Every frame is timed, update and draw; the boss and its marker, the time
// limit, captions, dialogues and the defeat's explosions are all in it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "fixtures.h"
#include "io/assets_loader.h"

namespace zk {
namespace {

void BM_StageTwoDefeatRunWorstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    test::TestGame t;
    std::vector<std::string> problems;
    LoadStageScripts(std::string(ZK_BUILD_DATA_DIR) + "/stages", *t.assets, problems);
    t.assets->StagePictures[2] = Surface(320, 4000, 0x406080);
    t.assets->StageScripts[3] = "stage,03,4000,0.5\r\njiki\r\n";
    t.assets->StagePictures[3] = Surface(320, 4000, 0x406080);
    t.g.DebugMode = kTrue;
    t.g.Difficulty = state.range(0) ? "HARD" : "NORMAL";
    t.g.SorceryChoice = {1, 2, 1};
    t.g.Chara[0].Life = 2000;
    t.Start(2);
    t.input.Add(1, 0, 0, 5);
    state.ResumeTiming();
    double worst = 0, total = 0;
    int frames = 0;
    while (frames < 30000 && t.g.StageText == "2") {
      const auto start = std::chrono::steady_clock::now();
      RunFrame(t.g);
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      worst = std::max(worst, us);
      total += us;
      ++frames;
    }
    state.counters["worst_us"] = worst;
    state.counters["mean_us"] = total / std::max(frames, 1);
    state.counters["frames"] = frames;
    state.counters["ended_in_stage_3"] = t.g.StageText == "3" ? 1 : 0;
  }
}
BENCHMARK(BM_StageTwoDefeatRunWorstFrame)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk
