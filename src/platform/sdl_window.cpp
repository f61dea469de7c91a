#include "sdl_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>

#include "engine/loop_error.h"
#include "game/frame_loop.h"
#include "game/keys.h"
#include "gfx/text.h"
#include "gl_probe.h"
#include "io/png_io.h"
#include "key_bindings.h"
#include "key_map.h"
#include "startup_log.h"
#include "ui/front_end.h"
#include "view_scale.h"
#include "window_system.h"

namespace zk {

SDL_Surface* ToSdlSurface(const Surface& s) {
  if (s.empty()) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s.width(), s.height(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_LockSurface(out);
  for (int y = 0; y < s.height(); ++y) {
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
    const uint32_t* src = s.row(y);
    for (int x = 0; x < s.width(); ++x) dst[x] = 0xFF000000u | src[x];
  }
  SDL_UnlockSurface(out);
  return out;
}

SdlWindow::~SdlWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (cursor_) SDL_FreeCursor(cursor_);
}

bool SdlWindow::Open(Game& g, Clock& clock, std::string* error) {
  clock_ = &clock;
  if (g.DisplayMode == 3) {
    g.DoubleSize = ToVBool(g.ScreenSize > 1);
  } else {
    // Full screen: the desktop keeps its own mode and the frame is scaled up on a
    // black ground, which stands in for switching the display to 320 x 240 or
    // 640 x 480 and for the black backdrop around a smaller picture. A 320 x 240
    // mode always "exists" this way, so only full screen 640 x 480 with the large
    // game size gets the 2x stretch, as the mode search would give it.
    const bool small320Mode = g.DisplayMode == 1;
    if (g.ScreenSize == 1) {
      g.ScreenSize = 2;  // not used further except for the scan-line test
      g.DoubleSize = kFalse;
    } else {
      g.DoubleSize = ToVBool(!small320Mode);
    }
    fullScreen_ = true;
  }
  const int w = g.DoubleSize ? 640 : 320, h = g.DoubleSize ? 480 : 240;
  const int viewW = vertical_ ? h : w, viewH = vertical_ ? w : h;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  if (fullScreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (scale_ < 1) scale_ = ComfortableScale(viewW, viewH) * w / 320;
  // A remembered scale is fitted to the desktop of today: a window larger than
  // the desktop would put its title bar out of reach.
  const int factor = FittedFactor(std::max(1, scale_ * 320 / w), viewW, viewH);
  scale_ = factor * w / 320;
  window_ = SDL_CreateWindow("ZELKA KALDEN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, viewW * factor,
                             viewH * factor, flags);
  if (!window_) {
    if (error) *error = std::string("Cannot open the game window: ") + SDL_GetError();
    return false;
  }
  // No vertical sync: the frame loop paces itself at 61 frames per second.
  // OpenGL drawn by the processor costs far more than handing the finished
  // picture to the window system directly; a renderer named in SDL_RENDER_DRIVER
  // is always used.
  const bool rendererAsked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (rendererAsked || MayDrawWithGraphicsCard(window_)) {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ && !rendererAsked && IsEmulatedGl(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (!renderer_) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a graphics card the picture is scaled straight into the window's
    // own pixels: SDL's software renderer would clear, copy and scale it through
    // a general-purpose path, several times the cost.
    const SDL_Surface* s = SDL_GetWindowSurface(window_);
    direct_ = s && s->format->BytesPerPixel == 4 && s->format->Rmask == 0xFF0000u && s->format->Gmask == 0xFF00u &&
              s->format->Bmask == 0xFFu;
    if (direct_) {
      rendererName_ = "window-surface";
      texW_ = w;
      texH_ = h;
      ResizeToScale();
      SDL_ShowWindow(window_);
      FitFullScreen();
      SDL_StopTextInput();
      textInput_ = false;
      return true;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    if (error) *error = std::string("Cannot draw into the game window: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) rendererName_ = info.name;
  UpdateLogicalSize(w, h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_ShowWindow(window_);
  FitFullScreen();
  SDL_RenderPresent(renderer_);
  // Typed text is wanted only while the replay file-name box is open.
  SDL_StopTextInput();
  textInput_ = false;
  return true;
}

int SdlWindow::ComfortableScale(int w, int h) const {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return 1;
  // Leave room for the window frame, the panels and a little desktop around it.
  const int k = std::min(usable.w * 85 / 100 / w, usable.h * 85 / 100 / h);
  return std::max(1, k);
}

int SdlWindow::FittedFactor(int factor, int viewW, int viewH) const {
  SDL_Rect usable{0, 0, 0, 0};
  const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
  return FitWindowFactor(factor, viewW, viewH, usable.w, usable.h);
}

void SdlWindow::ResizeToScale() {
  if (!window_ || fullScreen_ || texW_ <= 0) return;
  const int viewW = vertical_ ? texH_ : texW_, viewH = vertical_ ? texW_ : texH_;
  // The scale counts in 320 x 240 pictures; a 640 x 480 one takes half the factor.
  const int factor = FittedFactor(std::max(1, scale_ * 320 / texW_), viewW, viewH);
  SDL_SetWindowSize(window_, viewW * factor, viewH * factor);
}

void SdlWindow::FitFullScreen() {
  realW_ = realH_ = 0;
  // A window manager makes the window full screen in its own time: its size is
  // then its business.
  if (!window_ || !fullScreen_ || WindowManagerRuns(window_)) return;
  int sw = 0, sh = 0, rw = 0, rh = 0;
  SDL_GetWindowSize(window_, &sw, &sh);
  if (!RealWindowSize(window_, rw, rh) || (rw == sw && rh == sh)) return;
  // Without a window manager nobody makes the window full screen: SDL takes the
  // switch as done, but the window keeps its size, and a picture made for the
  // display would be cut off. The window is made to cover the display here;
  // where even that is refused, the picture fits into the window as it is.
  SDL_Rect b{0, 0, sw, sh};
  SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &b);
  PlaceRealWindow(window_, b.x, b.y, sw, sh);
  if (RealWindowSize(window_, rw, rh) && (rw != sw || rh != sh)) {
    realW_ = std::min(rw, sw);
    realH_ = std::min(rh, sh);
  }
  std::fprintf(stderr, "zelka-kalden: full screen without a window manager: the window was %s\n",
               realW_ ? "left as it is; the picture fits into it" : "made to cover the display");
  clearNext_ = true;
}

void SdlWindow::UpdateLogicalSize(int w, int h) {
  const bool changed = texW_ != w || texH_ != h;
  if (direct_) {
    texW_ = w;
    texH_ = h;
    clearNext_ = true;
    if (changed) ResizeToScale();
    return;
  }
  if (texture_ && changed) {
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  if (!texture_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    texW_ = w;
    texH_ = h;
  }
  // The largest whole factor that fits, centred on black.
  SDL_RenderSetLogicalSize(renderer_, vertical_ ? h : w, vertical_ ? w : h);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  if (changed) ResizeToScale();
}

void SdlWindow::Show(Game& g) {
  // Before the frame loop has made its first stretch (the start-up line) the
  // large picture is made here, so the window keeps one size.
  if (g.DoubleSize && (g.Screen2x.width() != 2 * g.Screen.width() || g.Screen2x.height() != 2 * g.Screen.height()))
    Stretch2x(g.Screen, g.Screen2x);
  const Surface& frame = WithNotice(g, g.DoubleSize ? g.Screen2x : g.Screen);
  if (frame.width() != texW_ || frame.height() != texH_) UpdateLogicalSize(frame.width(), frame.height());
  if (AlreadyShown(g)) {
    ++skipped_;
  } else {
    if (direct_) {
      ShowDirect(frame);
    } else {
      ShowThroughRenderer(frame);
    }
    if (skipUnchanged_) {
      shownScreen_ = g.Screen;
      shownDouble_ = g.DoubleSize != 0;
      shownScreenSize_ = g.ScreenSize;
      shownNotice_ = !notice_.empty();
    }
  }
  if (++shown_ == 1) StartupStep("first picture shown");
  if (keepLast_) last_ = frame;
  if (recordIntervals_ && clock_) {
    const double now = clock_->Now();
    if (lastShow_ >= 0) stats_.intervalsMs.push_back((now - lastShow_) * 1000.0 / clock_->Frequency());
    lastShow_ = now;
  }
}

bool SdlWindow::AlreadyShown(const Game& g) const {
  // The large picture and its scan lines are made from the small one, so the
  // small one tells. A notice, or one that has just gone, is always drawn; so is
  // anything after the window was resized, uncovered or switched.
  if (!skipUnchanged_ || clearNext_ || shownNotice_ || !notice_.empty()) return false;
  if ((g.DoubleSize != 0) != shownDouble_ || g.ScreenSize != shownScreenSize_) return false;
  const Surface& s = g.Screen;
  if (s.empty() || s.width() != shownScreen_.width() || s.height() != shownScreen_.height()) return false;
  return std::memcmp(s.data(), shownScreen_.data(), sizeof(uint32_t) * size_t(s.width()) * size_t(s.height())) == 0;
}

void SdlWindow::ShowNotice(const std::string& text, double seconds) {
  std::fprintf(stderr, "zelka-kalden: %s\n", text.c_str());
  notice_ = text;
  noticeUntil_ = SDL_GetTicks64() + static_cast<uint64_t>(seconds * 1000.0);
}

const Surface& SdlWindow::WithNotice(Game& g, const Surface& frame) {
  if (notice_.empty() || frame.empty()) return frame;
  if (SDL_GetTicks64() >= noticeUntil_) {
    notice_.clear();
    return frame;
  }
  // Drawn on a copy: the game's own picture stays as the game made it.
  noticeFrame_ = frame;
  const int k = frame.width() >= 640 ? 2 : 1;
  std::vector<std::string> lines;
  for (size_t at = 0; at <= notice_.size();) {
    const size_t nl = notice_.find('\n', at);
    lines.push_back(notice_.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  if (!noticeFont_) {
    DrawNoticeInGameLetters(g, lines, k);
    return noticeFrame_;
  }
  const int lineH = 11 * k;
  const int top = frame.height() - lineH * static_cast<int>(lines.size()) - 2 * k;
  for (int y = std::max(0, top); y < frame.height(); ++y) {
    uint32_t* row = noticeFrame_.row(y);
    std::fill(row, row + frame.width(), 0u);
  }
  for (size_t i = 0; i < lines.size(); ++i)
    noticeFont_->DrawUtf8(noticeFrame_, 3 * k, top + k + lineH * static_cast<int>(i), lines[i], 0xFFFF80, 7.0 * k,
                          false);
  return noticeFrame_;
}

void SdlWindow::DrawNoticeInGameLetters(Game& g, const std::vector<std::string>& lines, int k) {
  // The game's letters are capitals, digits and a few signs, 6 pixels wide; a few
  // characters are markup to the game's text. Everything else is a blank, and the
  // lines are broken to fit the 320-pixel picture.
  constexpr size_t kWidth = 52;
  std::vector<std::string> shown;
  for (const std::string& line : lines) {
    std::string plain;
    for (size_t i = 0; i < line.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (c >= 0x80) {
        if ((c & 0xC0) != 0x80) plain += ' ';  // one blank for a character of several bytes
        continue;
      }
      if (c >= 'a' && c <= 'z') {
        plain += static_cast<char>(c - 'a' + 'A');
      } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' || c == '!' || c == '?' || c == '%' ||
                 c == '&' || c == '.' || c == ',' || c == '(' || c == ')') {
        plain += static_cast<char>(c);
      } else {
        plain += ' ';
      }
    }
    while (plain.size() > kWidth) {
      size_t cut = plain.rfind(' ', kWidth);
      if (cut == std::string::npos || cut == 0) cut = kWidth;
      shown.push_back(plain.substr(0, cut));
      plain.erase(0, cut + (plain[cut] == ' ' ? 1 : 0));
    }
    shown.push_back(plain);
  }
  // The letters are drawn by the game's own text routine into a strip of their
  // own (put in place of the game's picture for the moment), then copied in.
  const int lineH = 10;
  const int stripH = lineH * static_cast<int>(shown.size()) + 3;
  Surface strip(320, stripH, 0);
  std::swap(g.Screen, strip);
  for (size_t i = 0; i < shown.size(); ++i) DrawText(g, 2, 1 + lineH * static_cast<double>(i), shown[i]);
  std::swap(g.Screen, strip);
  const int top = noticeFrame_.height() - stripH * k;
  for (int y = std::max(0, top); y < noticeFrame_.height(); ++y) {
    uint32_t* row = noticeFrame_.row(y);
    const uint32_t* from = strip.row((y - top) / k);
    for (int x = 0; x < noticeFrame_.width(); ++x) row[x] = x / k < strip.width() ? from[x / k] : 0u;
  }
}

void SdlWindow::ShowDirect(const Surface& frame) {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s) return;
  // A new or resized window surface starts with nothing in it: its borders are
  // blackened once, after which only the picture's own area is written.
  const bool clear = clearNext_ || s != lastSurface_ || s->w != lastW_ || s->h != lastH_;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  const int outW = realW_ > 0 ? std::min(realW_, s->w) : s->w, outH = realH_ > 0 ? std::min(realH_, s->h) : s->h;
  const ViewPlacement p =
      ScaleIntoView(frame, static_cast<uint32_t*>(s->pixels), s->pitch / 4, outW, outH, vertical_, clear);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (clear) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_Rect r{std::max(0, p.x), std::max(0, p.y), 0, 0};
    r.w = std::min(s->w, p.x + p.w) - r.x;
    r.h = std::min(s->h, p.y + p.h) - r.y;
    if (r.w > 0 && r.h > 0) SDL_UpdateWindowSurfaceRects(window_, &r, 1);
  }
  clearNext_ = false;
  lastSurface_ = s;
  lastW_ = s->w;
  lastH_ = s->h;
}

void SdlWindow::ShowThroughRenderer(const Surface& frame) {
  if (texture_) SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.width() * 4);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_) {
    if (vertical_) {
      // The game draws the world's top at the picture's right edge; a monitor
      // stood on its side puts that edge on top, so the picture turns a quarter
      // turn anticlockwise about its centre.
      const SDL_Rect dst{(texH_ - texW_) / 2, (texW_ - texH_) / 2, texW_, texH_};
      SDL_RenderCopyEx(renderer_, texture_, nullptr, &dst, -90.0, nullptr, SDL_FLIP_NONE);
    } else {
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    }
  }
  SDL_RenderPresent(renderer_);
  clearNext_ = false;
}

void SdlWindow::SetCaption(const std::string& text) {
  if (window_) SDL_SetWindowTitle(window_, text.c_str());
}

void SdlWindow::ToggleFullScreen() {
  if (!window_) return;
  fullScreen_ = !fullScreen_;
  clearNext_ = true;
  SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  FitFullScreen();
  if (!fullScreen_) {
    ResizeToScale();
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

void SdlWindow::ProcessEvents(Game& g) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: g.QuitRequested = true; break;
      case SDL_WINDOWEVENT:
        // A window the player resized keeps the whole factor that now fits, and the
        // game remembers it for the next start.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullScreen_ && texW_ > 0 && texH_ > 0) {
          const int viewW = vertical_ ? texH_ : texW_, viewH = vertical_ ? texW_ : texH_;
          scale_ = std::max(1, std::min(e.window.data1 / viewW, e.window.data2 / viewH)) * texW_ / 320;
        }
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
          clearNext_ = true;
        // A player who turns to another window finds the game paused, as P
        // leaves it; it waits for P (or Start) to go on. Only this window's own
        // loss counts: the settings dialog, closed just before the game window
        // opened, leaves its focus loss in the queue.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && window_ && e.window.windowID == SDL_GetWindowID(window_)) {
          try {
            const bool wasPaused = g.Paused;
            PauseOnFocusLoss(g);
            if (!wasPaused && g.Paused) std::fprintf(stderr, "zelka-kalden: paused: the game window lost the focus\n");
          } catch (const std::exception& ex) { ReportLoopError(g, ex.what()); }
        }
        break;
      case SDL_JOYDEVICEADDED:
      case SDL_JOYDEVICEREMOVED:
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
        if (input_ && input_->HandleDeviceEvent(e)) {
          if (input_->state().JoyId >= 0)
            std::fprintf(stderr, "zelka-kalden: joystick: %s\n", input_->DeviceName().c_str());
          else
            std::fprintf(stderr, "zelka-kalden: the joystick went; the keyboard goes on\n");
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN: {
        // Start pauses and resumes; Back does what Esc does. In the file-name box
        // they save and cancel, as Enter and Esc do there.
        const int vk = e.cbutton.button == SDL_CONTROLLER_BUTTON_START  ? kKeyP
                       : e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK ? kKeyEsc
                                                                        : 0;
        if (vk == 0 || !input_ || e.cbutton.which != input_->instanceId()) break;
        try {
          if (g.ReplayNameBoxVisible)
            ReplayNameBoxKey(g, vk == kKeyP ? kKeyEnter : kKeyEsc);
          else
            OnKeyDown(g, vk);
        } catch (const std::exception& ex) { ReportLoopError(g, ex.what()); }
        break;
      }
      case SDL_KEYDOWN: {
        const SDL_Keycode key = e.key.keysym.sym;
        if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
          if (!e.key.repeat) ToggleFullScreen();
          break;
        }
        // The keys the player chose stand in for the game's; the file-name box
        // edits with the keyboard as it is.
        const int vk = g.ReplayNameBoxVisible ? VirtualKeyFor(key) : ActiveKeyBindings().GameKeyFor(key);
        if (vk == 0) break;
        try {
          // The open file-name box takes the keyboard; only Backspace repeats.
          if (g.ReplayNameBoxVisible) {
            if (!e.key.repeat || vk == kKeyBackspace) ReplayNameBoxKey(g, vk);
            break;
          }
          OnKeyDown(g, vk);
        } catch (const std::exception& ex) { ReportLoopError(g, ex.what()); }
        break;
      }
      case SDL_TEXTINPUT: ReplayNameBoxTyped(g, e.text.text); break;
      default: break;
    }
  }
  if (g.ReplayNameBoxVisible != textInput_) {
    textInput_ = g.ReplayNameBoxVisible;
    if (textInput_)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
    // A pad cannot type: say once that the name is typed on the keyboard.
    if (textInput_ && input_ && input_->state().JoyId >= 0 && !nameBoxHintShown_) {
      nameBoxHintShown_ = true;
      ShowNotice("Type the replay's name on the keyboard.\nEnter or Start saves, Esc or Back cancels.", 10.0);
    }
  }
  if (betweenFrames_) betweenFrames_();
}

void SdlWindow::LoadIconAndCursor(const std::string& dataDir) {
  if (dataDir.empty() || !window_) return;
  namespace fs = std::filesystem;
  const fs::path pictures = fs::path(dataDir) / "pictures";
  std::error_code ec;
  Surface pic;
  if (fs::exists(pictures / "icon.png", ec)) {
    std::string error;
    if (ReadPng((pictures / "icon.png").string(), pic, &error)) {
      if (SDL_Surface* s = ToSdlSurface(pic)) {
        SDL_SetWindowIcon(window_, s);
        SDL_FreeSurface(s);
      }
    } else {
      std::fprintf(stderr, "zelka-kalden: window icon not used: %s\n", error.c_str());
    }
  }
  if (fs::exists(pictures / "cursor.png", ec)) {
    std::string error;
    if (!ReadPng((pictures / "cursor.png").string(), pic, &error)) {
      std::fprintf(stderr, "zelka-kalden: mouse pointer not used: %s\n", error.c_str());
      return;
    }
    int hx = 0, hy = 0;
    std::ifstream hot(pictures / "cursor.txt");
    if (hot && !(hot >> hx >> hy)) hx = hy = 0;
    if (hx < 0 || hx >= pic.width()) hx = 0;
    if (hy < 0 || hy >= pic.height()) hy = 0;
    // The pointer picture is drawn on black: black is transparent.
    SDL_Surface* s = ToSdlSurface(pic);
    if (!s) return;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
      auto* p = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x)
        if ((p[x] & 0xFFFFFFu) == 0) p[x] = 0;
    }
    SDL_UnlockSurface(s);
    cursor_ = SDL_CreateColorCursor(s, hx, hy);
    SDL_FreeSurface(s);
  }
}

void SdlWindow::UseGameCursor() {
  if (cursor_) SDL_SetCursor(cursor_);
}

}  // namespace zk
