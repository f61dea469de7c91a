#include "core/game.h"

namespace zk {

Game::Game() = default;

void AddMissingStagePictures(GameAssets& assets) {
  for (const auto& [stage, text] : assets.StageScripts) {
    (void)text;
    if (!assets.StagePictures.count(stage)) assets.StagePictures[stage] = Surface(320, 4000, 0x101018);
  }
}

int Game::StageNumber() const {
  double v = Val(StageText);
  if (v < -2147483648.0 || v > 2147483647.0) return 0;
  return static_cast<int>(Int(v));
}

}  // namespace zk
