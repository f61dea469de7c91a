/*
 * Shows the replay questions and notices as SDL message boxes over the game window, or with no
 * parent when there is no window.
 */
#include "sdl_replay_dialogs.h"

#include <SDL.h>

#include <cstdio>

#include "message_box.h"

namespace zk {

bool SdlReplayDialogs::AskYesNo(const std::string& text, const std::string& caption) {
  // Yes is id 1 on Return and No is id 2 on Escape; only id 1 answers yes.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "No"},
  };
  const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION,
                                  window_ ? window_->window() : nullptr,
                                  caption.c_str(),
                                  text.c_str(),
                                  2,
                                  buttons,
                                  nullptr};
  int pressed = 0;
  bool interrupted = false;
  // Without a way to ask, nothing is overwritten.
  if (ShowMessageBoxEndingWithGame(box, &pressed, &interrupted) != 0 || interrupted) return false;
  return pressed == 1;
}

void SdlReplayDialogs::Tell(const std::string& text, const std::string& caption) {
  // The notice also goes to stderr, so it is kept even when no box can be shown.
  std::fprintf(stderr, "zelka-kalden: %s\n", text.c_str());
  ShowSimpleMessageBoxEndingWithGame(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(),
                                     window_ ? window_->window() : nullptr);
}

}  // namespace zk
