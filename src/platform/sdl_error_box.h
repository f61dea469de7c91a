#pragma once

#include <SDL.h>

#include <string>

#include "core/platform.h"
#include "sdl_window.h"

namespace zk {

// The loop's error box: OK ends the game, Cancel goes on.
class SdlErrorBox : public ErrorHandler {
 public:
  explicit SdlErrorBox(SdlWindow* window) : window_(window) {}
  Choice OnLoopError(const std::string& description) override;

 private:
  SdlWindow* window_;
};

// The box shown when the game cannot start (OK only).
void ShowStartError(SDL_Window* parent, const std::string& description);

}  // namespace zk
