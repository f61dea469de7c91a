// Message boxes that end with the game. The box runs in a child process (the SDL
// library forks one to draw it, or starts a dialog program); while it is open a
// termination request (SIGTERM, Ctrl+C) closes it and ends the game, and a game
// that is killed takes its box along.
#pragma once

#include <SDL.h>

#include <string>

namespace zk {

// text with its lines broken at spaces (or, in a word too long for a line, anywhere)
// so no line is wider than columns half-width characters; a full-width character
// counts two. A message box is as wide as its longest line: a long reason on one
// line would run off the game's window.
std::string WrapForMessageBox(const std::string& text, size_t columns = 64);

// SDL_ShowMessageBox with the above, the message wrapped as WrapForMessageBox does. *interrupted tells that a
// termination request closed the box: *pressed is then meaningless, and the request is queued again as SDL_QUIT for the
// frame loop.
int ShowMessageBoxEndingWithGame(const SDL_MessageBoxData& data, int* pressed, bool* interrupted);
// The same for a box with one OK button.
void ShowSimpleMessageBoxEndingWithGame(Uint32 flags, const char* title, const char* text, SDL_Window* parent,
                                        bool* interrupted = nullptr);

}  // namespace zk
