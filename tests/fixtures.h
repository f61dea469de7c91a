// Small fixtures shared by the engine and play tests: a game with headless platform
// parts, a sheet whose sprite patterns are solid distinguishable colours (or a blank
// one), and scripts.
#pragma once

#include <memory>
#include <string>

#include "core/text_codec.h"
#include "game/frame_loop.h"
#include "platform/headless/headless.h"
#include "game/initialize_game.h"
#include "core/game.h"
#include "engine/sprite_rows.h"

namespace zk::test {

// The colour a fixture sheet gives pattern `pattern` of sprite row `row`.
inline uint32_t FixtureColour(int row, int pattern) {
  return 0x808080u | (static_cast<uint32_t>(row * 37 % 128) << 16) | (static_cast<uint32_t>(pattern * 11 % 128) << 8) |
         static_cast<uint32_t>(row % 128);
}

// Stage 1 of the small play world (tests of the heroine, enemy fire and replays):
// the stage line and the heroine; everything else is placed by the tests themselves.
inline constexpr const char* kFixtureStageOne = "stage,01,4000,1\r\njiki\r\n";

struct FixtureAssetOptions {
  // Every filled sprite row's patterns as solid colours (FixtureColour), opaque in
  // the mask; false leaves the sheet blank, everything transparent.
  bool colouredSprites = true;
  // When not empty: stage 1 with this script (game bytes, as given) and a plain dark
  // picture 4000 high. Otherwise no stages; callers add their own (TestGame::AddStage).
  std::string stageOneScript;
};

// The play world's assets: a blank sheet and stage 1 with the given script.
inline FixtureAssetOptions PlayStage(const std::string& stageOneScript = kFixtureStageOne) {
  return {.colouredSprites = false, .stageOneScript = stageOneScript};
}

// Sheets (upright and turned alike) and, when asked for, stage 1.
inline std::shared_ptr<GameAssets> MakeFixtureAssets(const FixtureAssetOptions& options = {}) {
  auto a = std::make_shared<GameAssets>();
  a->Chip.Resize(1280, 1280, 0);
  a->MSK.Resize(1280, 1280, 0xFFFFFF);
  if (options.colouredSprites) {
    SpriteTable t;
    FillSpriteTable(t);
    for (int row = 1; row < kSpriteRows; ++row) {
      const SpriteRow& r = t[row];
      if (r.SizeW <= 0 || r.SizeH <= 0) continue;
      for (int k = 1; k <= r.Patterns && k <= 16; ++k) {
        const int x0 = r.SrcX + r.SizeW * (k - 1);
        for (int y = r.SrcY; y < r.SrcY + r.SizeH && y < 1280; ++y)
          for (int x = x0; x < x0 + r.SizeW && x < 1280; ++x) {
            a->Chip.set(x, y, FixtureColour(row, k));
            a->MSK.set(x, y, 0);
          }
      }
    }
    a->Chip.set(0, 0, 0);
    a->MSK.set(0, 0, 0xFFFFFF);
    a->ChipR = a->Chip;
    a->MskR = a->MSK;
  }
  if (!options.stageOneScript.empty()) {
    a->StagePictures[1] = Surface(320, 4000, 0x202020);
    a->StageScripts[1] = options.stageOneScript;
  }
  return a;
}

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
      if (c == '\n') text += "\r\n";
      else text += c;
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

}  // namespace zk::test
