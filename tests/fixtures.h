// Small fixtures shared by the engine tests: a game with headless platform parts,
// a sheet whose sprite patterns are solid distinguishable colours, and scripts.
#pragma once

#include <memory>
#include <string>

#include "base/text_codec.h"
#include "host/frame_loop.h"
#include "host/headless.h"
#include "host/initialize_game.h"
#include "state/game.h"
#include "world/sprite_table.h"

namespace zk::test {

// The colour a fixture sheet gives pattern `pattern` of sprite row `row`.
inline uint32_t FixtureColour(int row, int pattern) {
  return 0x808080u | (static_cast<uint32_t>(row * 37 % 128) << 16) | (static_cast<uint32_t>(pattern * 11 % 128) << 8) |
         static_cast<uint32_t>(row % 128);
}

// Sheets where every filled sprite row's patterns are solid colours (opaque in the
// mask), everything else transparent. Stage pictures are plain grey of the given
// heights. Scripts are set by the caller.
inline std::shared_ptr<GameAssets> MakeFixtureAssets() {
  auto a = std::make_shared<GameAssets>();
  a->Chip.Resize(1280, 1280, 0);
  a->MSK.Resize(1280, 1280, 0xFFFFFF);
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
