// Costs of the bitmap text: the HUD drawn every frame, a screen full of typed
// dialogue, the pause screen and a line in the window font.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/game.h"
#include "core/raster.h"
#include "core/text_codec.h"
#include "game/initialize_game.h"
#include "game/keys.h"
#include "gfx/hud.h"
#include "gfx/text.h"
#include "io/system_font.h"

namespace {

// A sheet with something in every pixel, so every blit moves real data.
std::shared_ptr<zk::GameAssets> BenchAssets() {
  static const std::shared_ptr<zk::GameAssets> assets = [] {
    auto s = std::make_shared<zk::SpriteSheets>();
    s->Chip = zk::Surface(1280, 1280);
    for (int y = 0; y < 1280; ++y)
      for (int x = 0; x < 1280; ++x) s->Chip.set(x, y, (x * 7 + y * 13) % 3 == 0 ? 0xFFFFFF : 0x000000);
    s->MSK = zk::Surface(1280, 1280);
    auto a = std::make_shared<zk::GameAssets>();
    a->Sheets = std::move(s);
    return a;
  }();
  return assets;
}

std::unique_ptr<zk::Game> BenchGame() {
  auto g = std::make_unique<zk::Game>();
  zk::InitializeGame(*g, BenchAssets());
  zk::CharaRecord& p = g->Chara[0];
  p.InUse = zk::kTrue;
  p.Life = 2000;
  p.Point = 1999;
  p.Rate = 37;
  p.x = 1000;
  p.Y = 2000;
  g->Score = 123456;
  g->HiScore = 9876543;
  return g;
}

void BM_DrawHud(benchmark::State& state) {
  auto g = BenchGame();
  for (auto _ : state) {
    zk::DrawHud(*g);
    benchmark::DoNotOptimize(g->Screen.data());
  }
}
BENCHMARK(BM_DrawHud);

void BM_DrawDebugOverlay(benchmark::State& state) {
  auto g = BenchGame();
  for (auto _ : state) {
    zk::DrawDebugOverlay(*g);
    benchmark::DoNotOptimize(g->Screen.data());
  }
}
BENCHMARK(BM_DrawDebugOverlay);

// Nineteen lines of 50 characters, kana and letters, broken with "/": the whole
// 320 x 240 screen revealed at once.
std::string DialogueScreen() {
  const std::string kana = zk::GameText("ｺﾝﾆﾁﾊ+ｾｶｲ-ﾉ ﾓﾘﾃﾞ ｱｿﾎﾞｳ ");
  std::string text;
  for (int line = 0; line < 19; ++line) {
    std::string row;
    while (row.size() < 50) row += line % 2 ? kana : std::string("THE FOREST SPIRITS 12 ");
    row.resize(50);
    if (line) text += "/";
    text += row;
  }
  return text;
}

void BM_TypedDialogueScreen(benchmark::State& state) {
  auto g = BenchGame();
  const std::string text = DialogueScreen();
  const int count = static_cast<int>(text.size());
  for (auto _ : state) {
    zk::DrawTypingText(*g, 2, 2, text, count, true);
    benchmark::DoNotOptimize(g->Screen.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TypedDialogueScreen);

void BM_PauseScreen(benchmark::State& state) {
  auto g = BenchGame();
  g->StageText.assign(1, '1');  // a stage, not the title
  for (auto _ : state) {
    zk::DrawPauseScreen(*g);
    benchmark::DoNotOptimize(g->Screen.data());
  }
}
BENCHMARK(BM_PauseScreen);

void BM_WindowFontLine(benchmark::State& state) {
  zk::FreeTypeFont font(zk::DefaultWindowFontPath());
  if (!font.ok()) {
    state.SkipWithError("no window font installed");
    return;
  }
  auto g = BenchGame();
  g->platform.font = &font;
  const std::string name = "リプレイ_ZelkaKaldenReplay01.zkr";
  for (auto _ : state) {
    zk::DrawText(*g, 90, 50, name, true, false);
    benchmark::DoNotOptimize(g->Screen.data());
  }
}
BENCHMARK(BM_WindowFontLine);

}  // namespace
