// Worst frame of the stage-one boss fight: a whole duel, from the boss's entry to the
// hand-over, with the heroine under the boss firing her charged weapon (debug mode,
// so she lives through every attack). Each frame is timed on its own, in processor
// time of this thread so that other work on the machine does not count; the frames
// that load a stage are left out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <vector>

#include "engine/ids/behaviour_ids.h"
#include "fixtures.h"
#include "game/frame_loop.h"
#include "platform/headless/headless.h"

namespace zk {
namespace {

double ThreadMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

class UnderTheBoss : public InputSource {
 public:
  void PollController(Game& g) override {
    g.InputDX = g.InputDY = 0;
    g.InputButtons = 1;  // SLOW: charge and fire the secondary weapon
    for (int i = 1; i <= kCharaLast; ++i) {
      const CharaRecord& c = g.Chara[i];
      if (!c.InUse || c.AI != kAiBossDuel || c.WK1 >= 200) continue;
      const double dx = c.CenterX() - g.Chara[0].CenterX();
      if (std::abs(dx) > 60) g.InputDX = dx > 0 ? 1 : -1;
    }
  }
};

void BM_BossDuelWorstFrame(benchmark::State& state) {
  double worst = 0, total = 0;
  int worstFrame = 0, worstState = 0, frames = 0;
  std::vector<double> times;
  std::map<int, double> worstByState;  // boss state x 10 -> worst frame in it
  for (auto _ : state) {
    auto assets = test::MakeFixtureAssets(test::PlayStage("stage,01,4000,0.5\r\njiki\r\nsimple,3760,enemy,10,0,0\r\n"));
    assets->StageScripts[2] = "stage,02,4000,0.5\r\njiki\r\n";
    assets->StagePictures[2] = Surface(320, 4000, 0);
    Game g;
    UnderTheBoss input;
    g.platform.input = &input;
    test::StartFixtureStage(g, assets);
    g.DebugMode = true;
    for (int f = 0; f < 12000 && g.StageNumber() == 1; ++f) {
      double bossState = 0;
      for (int i = 1; i <= kCharaLast; ++i)
        if (g.Chara[i].InUse && g.Chara[i].AI == kAiBossDuel && g.Chara[i].WK1 < 200) bossState = g.Chara[i].WK1;
      const bool loading = g.StageChangeFlag != 0;
      const double t0 = ThreadMicroseconds();
      RunFrame(g);
      const double us = ThreadMicroseconds() - t0;
      if (loading) continue;
      times.push_back(us);
      double& w = worstByState[static_cast<int>(bossState * 10)];
      w = std::max(w, us);
      total += us;
      ++frames;
      if (us > worst) {
        worst = us;
        worstFrame = f;
        worstState = static_cast<int>(bossState * 10);
      }
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["p999_us"] = times.empty() ? 0 : times[times.size() * 999 / 1000];
  state.counters["over_1ms"] = static_cast<double>(times.end() - std::upper_bound(times.begin(), times.end(), 1000.0));
  state.counters["worst_us"] = worst;
  // The worst frame of each part of the fight: attacks (30-110) against the rest.
  double attacks = 0;
  for (const auto& [st, w] : worstByState)
    if (st >= 30 && st <= 110) attacks = std::max(attacks, w);
  state.counters["worst_attack_us"] = attacks;
  state.counters["mean_us"] = total / std::max(frames, 1);
  state.counters["worst_frame"] = worstFrame;
  state.counters["boss_state_x10"] = worstState;
}
BENCHMARK(BM_BossDuelWorstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk
