// Telling OpenGL drawn by a graphics card from OpenGL drawn by the processor. The
// game window hands its pictures to the window system directly when there is no
// graphics card: processor-drawn OpenGL costs far more than that.
#pragma once

#include <SDL.h>

namespace zk {

// Whether an OpenGL renderer runs on a software rasteriser (no graphics card, or
// a virtual display).
bool IsEmulatedGl(SDL_Renderer* renderer);

// False when the window's display cannot draw OpenGL with a graphics card at all:
// an X server without direct rendering (DRI2 or DRI3), such as a virtual display
// (Xvfb) or a remote one. Then no OpenGL renderer need be made to find out, which
// costs a third of a second and some 40 MB. True elsewhere: the renderer is made
// and asked with IsEmulatedGl.
bool MayDrawWithGraphicsCard(SDL_Window* window);

}  // namespace zk
