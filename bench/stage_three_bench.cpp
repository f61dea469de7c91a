// Worst frames of stage three: the whole stage script with SHOT held (per difficulty),
// and crowds of each stage-three behaviour, timed frame by frame (update and draw).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "fixtures.h"

namespace zk {
namespace {

using test::TestGame;

std::string StageThreeScript() {
  std::ifstream in(std::string(ZK_SOURCE_DIR) + "/assets/stages/stage3.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

double ThreadMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The processor time of one frame in microseconds: on a shared machine the wall
// clock would mostly measure the other programs.
double TimedFrame(Game& g) {
  const double t0 = ThreadMicros();
  RunFrame(g);
  benchmark::DoNotOptimize(g.Screen.data());
  return ThreadMicros() - t0;
}

void BM_StageThreeWorstFrame(benchmark::State& state) {
  static const char* kDifficulty[] = {"EASY", "NORMAL", "HARD"};
  const std::string script = StageThreeScript();
  double worst = 0, total = 0, worstAt = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    TestGame t;
    t.assets->StageScripts[3] = script;
    t.assets->StagePictures[3] = Surface(320, 4000, 0x404040);
    t.g.Difficulty = kDifficulty[state.range(0)];
    t.g.DebugMode = true;  // she cannot be hit, so the whole stage is played
    t.input.Add(1, 0, 0, 4);
    t.Start(3);
    t.Frames(2);  // the stage load and the heroine's placing are not play
    // Up to the last boss, placed at row 200.
    for (int f = 3; f < 7130; ++f) {
      const double us = TimedFrame(t.g);
      if (us > worst) worstAt = f;
      worst = std::max(worst, us);
      total += us;
      ++frames;
    }
  }
  state.counters["worst_us"] = worst;
  state.counters["worst_frame"] = worstAt;
  state.counters["mean_us"] = total / static_cast<double>(frames);
}
BENCHMARK(BM_StageThreeWorstFrame)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// Many of one behaviour at once (the turrets come with the carriers, the extra-life
// drops with big fairies shot down on the first frame).
void BM_StageThreeCrowdWorstFrame(benchmark::State& state) {
  const BehaviourId ai = BehaviourNumber(static_cast<int32_t>(state.range(0)));
  double worst = 0;
  for (auto _ : state) {
    TestGame t;
    t.AddStage(3, "stage,03,4000,0.5\njiki\n");
    t.g.Difficulty = "HARD";
    t.g.DebugMode = true;
    t.Start(3);
    t.Frames(2);
    auto place = [&](int kind, BehaviourId behaviour, double x, double y) {
      int32_t slot = 0;
      SpawnSimple(t.g, kind, behaviour, x, y, kSpriteNone, 0, 0, false, slot);
      return slot;
    };
    int count = 0;
    switch (ai) {
      case kAiRisingCarrier: count = 8; break;
      case kAiCarrierWave: count = 2; break;
      case kAiArcFairy: count = 40; break;
      case kAiBigFairy: count = 3; break;
      case kAiBigFairySpawner: count = 1; break;
      case kAiLifeItemDrop: count = 2; break;  // two shot down in the same frame
      case kAiEndingCaption: count = 1; break;
      default: break;
    }
    for (int k = 0; k < count; ++k) {
      if (ai == kAiRisingCarrier) {
        place(kKindEnemy, ai, 320.0 * k, 0);
      } else if (ai == kAiLifeItemDrop) {
        const int b = place(kKindEnemy, kAiBigFairy, -5000, -5000);
        t.g.Chara[b].NextAI = kAiLifeItemDrop;
      } else {
        place(ai == kAiBigFairySpawner || ai == kAiEndingCaption ? kKindPlayer : kKindEnemy, ai, -5000, -5000);
      }
    }
    for (int f = 0; f < 700; ++f) {
      if (ai == kAiLifeItemDrop && f == 3)
        for (int i = 1; i <= kCharaLast; ++i)
          if (t.g.Chara[i].InUse && t.g.Chara[i].AI == kAiBigFairy) t.g.Chara[i].Life = -1;
      worst = std::max(worst, TimedFrame(t.g));
    }
  }
  state.counters["worst_us"] = worst;
}
BENCHMARK(BM_StageThreeCrowdWorstFrame)
    ->Arg(kAiRisingCarrier)
    ->Arg(kAiCarrierWave)
    ->Arg(kAiArcFairy)
    ->Arg(kAiBigFairy)
    ->Arg(kAiBigFairySpawner)
    ->Arg(kAiLifeItemDrop)
    ->Arg(kAiEndingCaption)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk
