#include "game/initialize_game.h"

#include <algorithm>

#include "engine/chara.h"
#include "engine/sprite_rows.h"
#include "game/frame_loop.h"

namespace zk {

void InitializeGame(Game& g, std::shared_ptr<const GameAssets> assets) {
  g.InputScripted = kFalse;
  if (g.platform.clock) {
    g.HasPerfCounter = ToVBool(g.platform.clock->HasPerfCounter());
    g.TimerFrequency = g.platform.clock->Frequency();
  }
  g.DisplayScale = g.ScreenSize == 1 ? 1 : 2;
  g.DoubleSize = kFalse;
  if (g.DisplayMode == 3 && g.ScreenSize > 1) g.DoubleSize = kTrue;
  g.DisplayScale = 1;
  g.StageText = "0";
  g.Assets = std::move(assets);
  // Until a stage says otherwise, the background is white as far down as the
  // longest stage picture reaches.
  int longest = 240;
  if (g.Assets) longest = std::max(longest, g.Assets->TallestStagePicture());
  g.BackgroundStage = -1;
  g.BackgroundRows = longest + 2;
  g.BackgroundPictureRows = 0;
  if (g.Assets) {
    // Assets without sheets still give the drawing code a pair to draw from (an
    // empty one), so a game draws, and decides what drawing decides, as with sheets.
    static const SpriteSheets kNoSheets;
    const SpriteSheets& sheets = g.Assets->Sheets ? *g.Assets->Sheets : kNoSheets;
    g.WKchip = g.VerticalScreen ? &sheets.ChipR : &sheets.Chip;
    g.WKmsk = g.VerticalScreen ? &sheets.MskR : &sheets.MSK;
  }
  g.Score = 0;
  g.RandomState = 0.9876543f;
  g.RandomSeedLong = FixedSeedLong();
  g.DialogueActive = kFalse;
  FillSpriteTable(g.Sprite);
  MarkAllFree(g);
  g.KeyCodes = {90, 88, 67, 86};
  g.Difficulty = "NORMAL";
}

}  // namespace zk
