// One frame full of effects: updates and drawing of particles, lightning bolts and
// popups (and, in the second case, the line-drawn kill and laser effects).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/game.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "game/dispatch.h"
#include "game/initialize_game.h"
#include "gfx/draw_character.h"

namespace zk {
namespace {

// The sheets are built once, on the first call, and every later call hands a fresh GameAssets the
// same shared read-only 1280 x 1280 Chip and MSK surfaces, so each Scene costs no sheet
// allocation.
std::shared_ptr<GameAssets> BlankAssets() {
  static const std::shared_ptr<const SpriteSheets> sheets = [] {
    auto s = std::make_shared<SpriteSheets>();
    s->Chip = Surface(1280, 1280, 0x406080);
    s->MSK = Surface(1280, 1280, 0);
    return std::shared_ptr<const SpriteSheets>(std::move(s));
  }();
  auto a = std::make_shared<GameAssets>();
  a->Sheets = sheets;
  return a;
}

// Owns the game on the heap; `game` is declared before `g`, so the reference is bound after the
// game exists. `next` is the next free slot, starting at 1 because slot 0 holds the heroine.
struct Scene {
  std::unique_ptr<Game> game = std::make_unique<Game>();
  Game& g = *game;
  int next = 1;

  Scene() {
    InitializeGame(g, BlankAssets());
    g.DrawCounter = 1;
    // A fixed random state makes R() give the same positions on every run, so the layout of each
    // benchmark repeats.
    g.RandomState = 0.3333f;
    for (int row = 6; row <= 12; ++row) g.Sprite.SetSprite(row, 2, 4, 8, 8, 16 * row, 0);
    // The heroine is spawned with Kind player so Frame draws her, but Frame's update loop starts
    // at slot 1, so she is never updated.
    SpawnCharacter(g, 0,
                   {.Kind = kKindPlayer,
                    .InUse = kTrue,
                    .Life = 2000,
                    .AnimeNumber = kSpriteHeroine,
                    .AI = -2,
                    .x = 1440,
                    .Y = 1800,
                    .WK3 = 1});
  }
  // Slots are taken in order and never reused unless `next` is set back, as
  // BM_EffectsFrameWithFlashLines does.
  void Add(const SpawnParams& p) { SpawnCharacter(g, next++, p); }
  float R() { return NextRandom(g); }

  // Long-lived versions of the effects, so that every frame measured is alike.
  void Particles(int n) {
    // The sprite cycles through seven debris sprites (k % 7), and positions are spread over
    // 0..3100 by 0..2300 from the game's random stream.
    for (int k = 0; k < n; ++k)
      Add({.Kind = kKindEffect,
           .InUse = kTrue,
           .Life = 1,
           .Point = 1,
           .AnimeNumber = kSpriteDebris + k % 7,
           .AnimeLoop = kTrue,
           .AnimePattern = 1,
           .AnimeCount = 1,
           .AI = kAiParticle,
           .x = R() * 3100.0,
           .Y = R() * 2300.0,
           .WK1 = 0,
           .WK2 = 0,
           .WK3 = 1e9,
           .WS1 = 1.0f});
  }
  void Bolts(int n) {
    for (int k = 0; k < n; ++k)
      Add({.Kind = kKindEffect,
           .InUse = kTrue,
           .Life = 1000000000,
           .Point = 1,
           .AnimeLoop = kTrue,
           .AI = kAiLightning,
           .x = 200 + R() * 2800.0,
           .Y = 200 + R() * 2000.0});
  }
  void Popups(int n) {
    for (int k = 0; k < n; ++k)
      Add({.Kind = kKindEffect,
           .InUse = kTrue,
           .Life = 1000000000,
           .AI = k % 2 ? 36 : 11,
           .x = R() * 3000.0,
           .Y = R() * 2200.0,
           .WK1 = 8,
           .WK2 = 20,
           .WK3 = -2,
           .WT1 = "12345"});
  }
  void Trails(int n) {
    for (int k = 0; k < n; ++k)
      Add({.Kind = kKindEffect,
           .InUse = kTrue,
           .Life = 30,
           .Point = 1,
           .AnimeLoop = kTrue,
           .AI = kAiFlashLines,
           .x = 400 + R() * 2400.0,
           .Y = 400 + R() * 1600.0,
           .WK1 = 1600,
           .WK2 = 1200});
  }

  // The screen is cleared, every live slot from 1 is updated, and only then are effects and the
  // player drawn, so each drawing shows this frame's state.
  void Frame() {
    g.Screen.Fill(0);
    for (int i = 1; i <= kCharaLast; ++i)
      if (g.Chara.at_unchecked(i).InUse) UpdateCharacter(g, i);
    for (int i = 1; i <= kCharaLast; ++i) {
      const CharaRecord& c = g.Chara.at_unchecked(i);
      if (c.InUse && (c.Kind == kKindEffect || c.Kind == kKindPlayer)) DrawCharacter(g, i);
    }
  }
};

void BM_EffectsFrame(benchmark::State& state) {
  Scene s;
  // 300 + 20 + 50 effects fill slots 1 to 370.
  s.Particles(300);
  s.Bolts(20);
  s.Popups(50);
  for (auto _ : state) {
    s.Frame();
    benchmark::DoNotOptimize(s.g.Screen.data());
  }
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

// The same frame with 20 sets of flash lines wandering as after a volley of kills;
// they renew themselves every 50 frames.
void BM_EffectsFrameWithFlashLines(benchmark::State& state) {
  Scene s;
  s.Particles(300);
  s.Bolts(20);
  s.Popups(50);
  // Remembers the first trail slot (371 after the 370 effects above), so the trails can be
  // respawned into the same slots.
  const int first = s.next;
  s.Trails(20);
  int frame = 0;
  for (auto _ : state) {
    // Every 50th iteration, outside the timing, the trails are switched off, every unused
    // flash-line slot is marked free, and twenty new trails are spawned from `first` again.
    if (++frame % 50 == 0) {
      state.PauseTiming();
      for (int i = first; i < s.next; ++i) s.g.Chara[i].InUse = kFalse;
      for (int i = 1; i <= kCharaLast; ++i)
        if (!s.g.Chara[i].InUse && s.g.Chara[i].AI == kAiFlashLines) s.g.Chara[i].Kind = kKindFree;
      s.next = first;
      s.Trails(20);
      state.ResumeTiming();
    }
    s.Frame();
    benchmark::DoNotOptimize(s.g.Screen.data());
  }
}
BENCHMARK(BM_EffectsFrameWithFlashLines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk
