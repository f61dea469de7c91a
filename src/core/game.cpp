#include "core/game.h"

namespace zk {

Game::Game() = default;

int Game::StageNumber() const {
  double v = Val(StageText);
  if (v < -2147483648.0 || v > 2147483647.0) return 0;
  return static_cast<int>(Int(v));
}

}  // namespace zk
