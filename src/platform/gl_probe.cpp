/*
 * Answers two questions about how the game can draw: whether an SDL renderer's OpenGL is drawn by
 * the processor, judged by its renderer string, and whether an X11 display offers direct rendering
 * at all, asked before any OpenGL renderer is made.
 */
#include "gl_probe.h"

#include <SDL_syswm.h>

#include <cstring>
#include <string>

#ifdef ZK_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace zk {

bool IsEmulatedGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  const unsigned char* r = getString(0x1F01);  // GL_RENDERER
  if (!r) return false;
  const std::string name(reinterpret_cast<const char*>(r));
  return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
         name.find("Software Rasterizer") != std::string::npos || name.find("swrast") != std::string::npos;
}

bool MayDrawWithGraphicsCard(SDL_Window* window) {
#ifndef ZK_HAVE_X11
  (void)window;
  return true;
#else
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  // Any other window system, or a window SDL cannot describe, gets true: the renderer is then made
  // and asked with IsEmulatedGl.
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return true;
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(wm.info.x11.display, "DRI3", &opcode, &event, &error) ||
         XQueryExtension(wm.info.x11.display, "DRI2", &opcode, &event, &error);
#endif
}

}  // namespace zk
