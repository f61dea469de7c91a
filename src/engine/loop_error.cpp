#include "engine/loop_error.h"

#include "core/game.h"

namespace zk {

bool ReportLoopError(Game& g, const std::string& description) {
  if (g.platform.errors && g.platform.errors->OnLoopError(description) == ErrorHandler::Choice::Resume) return true;
  if (!g.platform.errors) return true;  // nobody to ask: keep going
  g.QuitRequested = true;
  return false;
}

}  // namespace zk
