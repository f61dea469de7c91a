// The test world, shared by the tests, the benchmarks and the fuzz targets: sprite
// sheets made once per process, assets around them, a game on headless platform
// parts (TestGame), and the heroine placed as a stage script places her.
//
// The sheets are 26 MB and the tests build hundreds of games, so every game of a
// process draws from the same two immutable sets (coloured or blank); a test that
// needs a sheet of its own makes a SpriteSheets and sets GameAssets::Sheets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/game.h"
#include "core/text_codec.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/sprite_rows.h"
#include "engine/stage_script.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "platform/headless/headless.h"

namespace zk::test {

// The colour the coloured sheets give pattern `pattern` of sprite row `row`.
inline uint32_t FixtureColour(int row, int pattern) {
  return 0x808080u | (static_cast<uint32_t>(row * 37 % 128) << 16) | (static_cast<uint32_t>(pattern * 11 % 128) << 8) |
         static_cast<uint32_t>(row % 128);
}

// Sheets whose filled sprite rows show each pattern (up to 16) as a solid
// FixtureColour, opaque in the mask; pixel (0, 0) stays transparent. The turned
// pair is the same pictures. Made on first use, then shared.
inline std::shared_ptr<const SpriteSheets> ColouredSheets() {
  static const std::shared_ptr<const SpriteSheets> sheets = [] {
    auto s = std::make_shared<SpriteSheets>();
    s->Chip.Resize(1280, 1280, 0);
    s->MSK.Resize(1280, 1280, 0xFFFFFF);
    SpriteTable t;
    FillSpriteTable(t);
    for (int row = 1; row < kSpriteRows; ++row) {
      const SpriteRow& r = t[row];
      if (r.SizeW <= 0 || r.SizeH <= 0) continue;
      for (int k = 1; k <= r.Patterns && k <= 16; ++k) {
        const int x0 = r.SrcX + r.SizeW * (k - 1);
        for (int y = r.SrcY; y < r.SrcY + r.SizeH && y < 1280; ++y)
          for (int x = x0; x < x0 + r.SizeW && x < 1280; ++x) {
            s->Chip.set(x, y, FixtureColour(row, k));
            s->MSK.set(x, y, 0);
          }
      }
    }
    s->Chip.set(0, 0, 0);
    s->MSK.set(0, 0, 0xFFFFFF);
    s->ChipR = s->Chip;
    s->MskR = s->MSK;
    return std::shared_ptr<const SpriteSheets>(std::move(s));
  }();
  return sheets;
}

// Blank sheets, upright and turned: every sprite transparent.
inline std::shared_ptr<const SpriteSheets> BlankSheets() {
  static const std::shared_ptr<const SpriteSheets> sheets = [] {
    auto s = std::make_shared<SpriteSheets>();
    s->Chip = Surface(1280, 1280, 0);
    s->MSK = Surface(1280, 1280, 0xFFFFFF);
    s->ChipR = s->Chip;
    s->MskR = s->MSK;
    return std::shared_ptr<const SpriteSheets>(std::move(s));
  }();
  return sheets;
}

// Stage 1 of the small play world (tests of the heroine, enemy fire and replays):
// the stage line and the heroine; everything else is placed by the tests themselves.
inline constexpr const char* kFixtureStageOne = "stage,01,4000,1\r\njiki\r\n";

struct FixtureAssetOptions {
  // The coloured sheets; false: the blank ones.
  bool colouredSprites = true;
  // When not empty: stage 1 with this script (game bytes, as given) and a plain dark
  // picture 4000 high. Otherwise no stages; callers add their own (TestGame::AddStage).
  std::string stageOneScript;
};

// The play world's assets: blank sheets and stage 1 with the given script.
inline FixtureAssetOptions PlayStage(const std::string& stageOneScript = kFixtureStageOne) {
  return {.colouredSprites = false, .stageOneScript = stageOneScript};
}

// Assets on the shared sheets with, when asked for, stage 1. Each call gives assets
// of their own, so a test may add stages without touching another test's.
inline std::shared_ptr<GameAssets> MakeFixtureAssets(const FixtureAssetOptions& options = {}) {
  auto a = std::make_shared<GameAssets>();
  a->Sheets = options.colouredSprites ? ColouredSheets() : BlankSheets();
  if (!options.stageOneScript.empty()) {
    a->StagePictures[1] = Surface(320, 4000, 0x202020);
    a->StageScripts[1] = options.stageOneScript;
  }
  return a;
}

// Blank sheets and no stages.
inline std::shared_ptr<GameAssets> BlankAssets() { return MakeFixtureAssets({.colouredSprites = false}); }

// For long runs whose checks read the game state only (whole fights, whole stages):
// the pixel work is skipped while everything the drawing decides still happens, so
// the states are the same frame for frame (FastMode.SkippingPixelsLeavesEveryFrameTheSame).
inline void SkipPixels(Game& g) {
  g.Screen.SetPixelWorkSkipped(true);
  g.Screen2x.SetPixelWorkSkipped(true);
}

// A game on headless platform parts, run through the real frame loop.
struct TestGame {
  Game g;
  VirtualClock clock;
  ScriptedInput input;
  HeadlessPresenter presenter;
  FixedErrorPolicy errors{ErrorHandler::Choice::Resume};
  RecordingSound sound;
  std::shared_ptr<GameAssets> assets;

  explicit TestGame(std::shared_ptr<GameAssets> a = MakeFixtureAssets()) : assets(std::move(a)) {
    g.platform.clock = &clock;
    g.platform.input = &input;
    g.platform.presenter = &presenter;
    g.platform.errors = &errors;
    g.platform.sound = &sound;
    InitializeGame(g, assets);
  }
  // Adds a script (UTF-8 text, lines separated by "\n"; CR LF is added) and its
  // stage picture of the given height.
  void AddStage(int stage, const std::string& script, int pictureHeight = 4000, uint32_t colour = 0x406080) {
    std::string text;
    for (char c : script) {
      if (c == '\n')
        text += "\r\n";
      else
        text += c;
    }
    assets->StageScripts[stage] = GameText(text);
    assets->StagePictures[stage] = Surface(320, pictureHeight, colour);
  }
  // Starts play and loads the stage at the next frame.
  void Start(int stage) {
    StartOfPlay(g);
    g.StageText = std::to_string(stage);
    g.StageChangeFlag = kTrue;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) RunFrame(g);
  }
};

// A game about to load stage 1 of the given assets: its first frame loads the
// stage, the second places the heroine. Attach the platform pointers first.
inline void StartFixtureStage(Game& g, std::shared_ptr<const GameAssets> assets) {
  InitializeGame(g, std::move(assets));
  StartOfPlay(g);
  g.StageText = "1";
  g.StageChangeFlag = kTrue;
}

// A bare table (no assets) with the heroine in slot 0, for tests that call one
// routine at a time.
inline void PlaceHeroine(Game& g, const char* stage = "1") {
  InitializeGame(g, nullptr);
  g.StageText = stage;
  g.BulletSpeedFactor = 10000;
  g.RandomState = 0.3333f;
  SpawnHeroine(g);
  g.ActionHistory.clear();
  g.FrameCounter = 0;
  g.InputFlags.fill(0);
}

}  // namespace zk::test
