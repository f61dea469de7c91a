#pragma once

#include <string>

#include "core/platform.h"
#include "sdl_window.h"

namespace zk {

// The replay file questions (overwrite?) and notices, as message boxes.
class SdlReplayDialogs : public ReplayDialogs {
 public:
  explicit SdlReplayDialogs(SdlWindow* window) : window_(window) {}
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  void Tell(const std::string& text, const std::string& caption) override;

 private:
  SdlWindow* window_;
};

}  // namespace zk
