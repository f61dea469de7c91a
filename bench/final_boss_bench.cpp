// The heaviest frames of the game: the final boss's closing circle with its 500-bullet
// burst, its spirals of emitters and needles, and its fireball volleys, each run
// through the real frame loop (update, draw, HUD, hit test). Every iteration is one
// frame; "worst_us" is the slowest frame seen in processor time of this thread (so
// other programs on a busy machine do not count), "load" the highest slow-down factor
// (above 1 once 500 or more characters can hit or be hit), "live" the most
// characters at once. Target: the worst frame under 1000 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "bosses/boss_framework.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "fixtures.h"

namespace zk {
namespace {

using test::TestGame;

constexpr int kBoss = 5;

// Brings the stage-three boss to the start of attack k (the opening dialogue read at
// once), the heroine low on the screen and unhurt.
void StartAttack(TestGame& t, int k, const char* difficulty) {
  t.g.Difficulty = difficulty;
  t.g.platform.sound = nullptr;  // as headless: a recorder would only grow its list
  t.AddStage(3, "stage,03,4000,0.5\njiki\n");
  t.Start(3);
  t.Frames(3);
  int32_t s = kBoss;
  SpawnSimple(t.g, kKindEnemy, kAiStageThreeBoss, -5000, -5000, kSpriteNone, 0, 0, false, s);
  CharaRecord& b = t.g.Chara[kBoss];
  for (int n = 0; n < 3000; ++n) {
    if (static_cast<int>(b.WK1) == kBossOpeningDialogue && b.WL6 > 0) t.g.Chara[b.WL6].InUse = kFalse;
    if (static_cast<int>(b.WK1) == kBossIntroduction && b.WS2 == 0) b.WK2 = k - 1;
    if (static_cast<int>(b.WK1) == kBossAttack) break;
    t.Frames(1);
  }
}

double ThreadMicroseconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

void Frame(TestGame& t) {
  CharaRecord& p = t.g.Chara[0];
  p.Life = 2000;  // keep her alive and every bullet harmful
  p.WS3 = 0;
  p.x = 1440;
  p.Y = 2000;
  t.g.Chara[kBoss].Life = 7200;  // the attack never ends
  RunFrame(t.g);
}

void BM_FinalBossAttack(benchmark::State& state) {
  static const char* const kDifficulty[] = {"EASY", "NORMAL", "HARD"};
  const int attack = static_cast<int>(state.range(0));
  TestGame t;
  StartAttack(t, attack, kDifficulty[state.range(1)]);
  double worst = 0;
  float load = 1;
  int live = 0;
  for (auto _ : state) {
    const double start = ThreadMicroseconds();
    Frame(t);
    worst = std::max(worst, ThreadMicroseconds() - start);
    load = std::max(load, t.g.LoadFactor);
    int n = 0;
    for (int i = 0; i <= kCharaLast; ++i) n += t.g.Chara.at_unchecked(i).InUse ? 1 : 0;
    live = std::max(live, n);
  }
  state.counters["worst_us"] = worst;
  state.counters["load"] = load;
  state.counters["live"] = live;
}
// Attack four's cycle is 240 + 120 + 1 + 120 frames, so 2000 frames hold four bursts.
BENCHMARK(BM_FinalBossAttack)
    ->ArgsProduct({{1, 2, 3, 4, 5}, {0, 1, 2}})
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// The burst frame alone, repeated from the same state: the table as it stands on
// the frame before the burst is put back before every iteration.
void BM_FiveHundredBulletBurstFrame(benchmark::State& state) {
  TestGame t;
  StartAttack(t, 4, state.range(0) ? "HARD" : "NORMAL");
  int circle = -1;
  for (int n = 0; n < 1000; ++n) {
    circle = t.g.Chara[kBoss].WL5;
    if (circle > 0 && t.g.Chara[circle].WK1 == 3) break;
    Frame(t);
  }
  const CharaTable saved = t.g.Chara;
  const float random = t.g.RandomState;
  const double position = t.g.StagePosition;
  int bullets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    t.g.Chara = saved;
    t.g.RandomState = random;
    t.g.StagePosition = position;
    state.ResumeTiming();
    Frame(t);
    benchmark::DoNotOptimize(t.g.Screen.data());
  }
  for (int i = 1; i <= kCharaLast; ++i) bullets += t.g.Chara[i].InUse && t.g.Chara[i].AI == kAiProjectile;
  state.counters["bullets"] = bullets;
  state.counters["load"] = t.g.LoadFactor;
}
BENCHMARK(BM_FiveHundredBulletBurstFrame)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk
