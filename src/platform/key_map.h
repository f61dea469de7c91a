// SDL keys to the game's virtual key codes (the codes OnKeyDown and KeyCodes use).
#pragma once

#include <SDL.h>

namespace zk {

// 0 when the key has no code the game knows.
int VirtualKeyFor(SDL_Keycode key);

}  // namespace zk
