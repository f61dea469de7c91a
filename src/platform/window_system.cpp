/*
 * Answers questions about a window straight from the X server, using the display and window
 * handles SDL reports for it. Each call first gets those handles through X11Of. Where the window
 * is not on X11, or the build has no X library, the size and placement calls return false and the
 * window-manager check returns true.
 */
#include "window_system.h"

#include <SDL_syswm.h>

#ifdef ZK_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace zk {

#ifdef ZK_HAVE_X11
namespace {
bool X11Of(SDL_Window* window, Display*& display, ::Window& w) {
  SDL_SysWMinfo wm;
  // SDL_GetWindowWMInfo needs the caller's compiled SDL version in wm.version before it will fill
  // the structure.
  SDL_VERSION(&wm.version);
  if (!window || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
  display = wm.info.x11.display;
  w = wm.info.x11.window;
  return display != nullptr;
}
}  // namespace

bool RealWindowSize(SDL_Window* window, int& w, int& h) {
  Display* display = nullptr;
  ::Window xw = 0;
  if (!X11Of(window, display, xw)) return false;
  // Waits until the server has handled every request sent so far, so the attributes reflect a
  // resize made just before.
  XSync(display, False);
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, xw, &a)) return false;
  w = a.width;
  h = a.height;
  return true;
}

bool WindowManagerRuns(SDL_Window* window) {
  Display* display = nullptr;
  ::Window xw = 0;
  if (!X11Of(window, display, xw)) return true;
  // None means no client ever created this atom, so no window manager can have set it on the root
  // window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads at most one 32-bit item of the root window's property; the window manager counts as
  // running when the property exists and holds at least one item.
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                                        &format, &count, &after, &data);
  const bool runs = status == Success && type != None && count > 0;
  if (data) XFree(data);
  return runs;
}

bool PlaceRealWindow(SDL_Window* window, int x, int y, int w, int h) {
  Display* display = nullptr;
  ::Window xw = 0;
  if (!X11Of(window, display, xw)) return false;
  XMoveResizeWindow(display, xw, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XRaiseWindow(display, xw);
  // The move and raise are done on the server before the call returns, so a following size query
  // sees them.
  XSync(display, False);
  return true;
}
#else
bool RealWindowSize(SDL_Window*, int&, int&) { return false; }
bool WindowManagerRuns(SDL_Window*) { return true; }
bool PlaceRealWindow(SDL_Window*, int, int, int, int) { return false; }
#endif

}  // namespace zk
