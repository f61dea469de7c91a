// What the window system itself says about a window, where SDL may be wrong.
#pragma once

#include <SDL.h>

namespace zk {

// The size the X server gives the window (true), or false where that cannot be
// asked (not X, or no X library at build time).
bool RealWindowSize(SDL_Window* window, int& w, int& h);
// Whether a window manager that follows the desktop standards runs (it makes
// windows full screen; without one nobody does). True where it cannot be asked.
bool WindowManagerRuns(SDL_Window* window);
// Moves and sizes the X window itself (a full screen that no window manager made
// full screen). False where it cannot be done.
bool PlaceRealWindow(SDL_Window* window, int x, int y, int w, int h);

}  // namespace zk
