#pragma once

#include <string>

#include "core/game.h"
#include "core/platform.h"
#include "sdl_window.h"

namespace zk {

// A modal one-line question over the current picture (the debug test spawner):
// Enter answers, Esc answers with nothing. The question also shows in the caption.
class SdlTextPrompt : public TextPrompt {
 public:
  explicit SdlTextPrompt(SdlWindow* window) : window_(window) {}
  std::string Ask(Game& g, const std::string& prompt) override;

 private:
  SdlWindow* window_;
  bool warned_ = false;
};

}  // namespace zk
