/*
 * Shows the desktop error boxes: the loop's OK/Cancel box, whose answer decides whether the game
 * ends, and the start-up box. Both print the description to stderr first and put a line in the box
 * language above it.
 */
#include "sdl_error_box.h"

#include <cstdio>

#include "lang/lang_texts.h"
#include "message_box.h"

namespace zk {

namespace {

const char kTitle[] = "ZELKA KALDEN";

}  // namespace

ErrorHandler::Choice SdlErrorBox::OnLoopError(const std::string& description) {
  std::fprintf(stderr, "zelka-kalden: error: %s\n", description.c_str());
  const std::string text =
      std::string(UiText(BoxLanguage(), lang::TextId::kWindowBoxErrorRunning)) + "\n" + description;
  // Return picks OK (id 1) and Escape picks Cancel (id 2); only id 2 resumes.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Cancel"},
  };
  const SDL_MessageBoxData box = {
      SDL_MESSAGEBOX_ERROR, window_ ? window_->window() : nullptr, kTitle, text.c_str(), 2, buttons, nullptr};
  int pressed = 0;
  bool interrupted = false;
  const int shown = ShowMessageBoxEndingWithGame(box, &pressed, &interrupted);
  // An interrupted box ends the game, as OK would.
  if (interrupted) return Choice::End;
  if (shown != 0) {
    // Without a way to ask, end as the default button would.
    std::fprintf(stderr, "zelka-kalden: (no message box: %s) ending the game\n", SDL_GetError());
    return Choice::End;
  }
  // Any answer but Cancel ends the game, including a pressed value still at 0.
  return pressed == 2 ? Choice::Resume : Choice::End;
}

void ShowStartError(SDL_Window* parent, const std::string& description) {
  std::fprintf(stderr, "zelka-kalden: cannot start: %s\n", description.c_str());
  const std::string text =
      std::string(UiText(BoxLanguage(), lang::TextId::kWindowBoxErrorStarting)) + "\n" + description;
  ShowSimpleMessageBoxEndingWithGame(SDL_MESSAGEBOX_ERROR, kTitle, text.c_str(), parent);
}

}  // namespace zk
