// The game window on SDL2.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/platform.h"
#include "core/raster.h"
#include "sdl_input.h"

namespace zk {

struct FrameStats {
  std::vector<double> intervalsMs;  // between successive shown frames
};

// The game window: shows finished frames, takes the caption and delivers events.
class SdlWindow : public Presenter {
 public:
  SdlWindow() = default;
  ~SdlWindow() override;
  // Opens the window for the display mode in g (DisplayMode, ScreenSize) and sets
  // DoubleSize. Returns false with error when no window can be made.
  bool Open(Game& g, Clock& clock, std::string* error);
  void Show(Game& g) override;
  void SetCaption(const std::string& text) override;
  void ProcessEvents(Game& g) override;

  // Window icon and the game's own mouse pointer, from the data folder when present.
  void LoadIconAndCursor(const std::string& dataDir);
  void UseGameCursor();
  void ToggleFullScreen();
  // The window's whole-number scale, counted in 320 x 240 pictures: 0 (before Open)
  // picks the largest that fits comfortably on the desktop. The player can resize the window;
  // the picture then takes the largest whole factor that fits, centred on black.
  void SetPreferredScale(int scale) { scale_ = scale; }
  int windowScale() const { return scale_; }
  // Vertical-screen mode: the picture is shown turned a quarter turn, as a player
  // with a monitor stood on its side sees it.
  void SetVertical(bool on) { vertical_ = on; }
  // Runs after the window's events on every ProcessEvents (the music's end check).
  void SetBetweenFrames(std::function<void()> f) { betweenFrames_ = std::move(f); }
  // The input whose devices come and go with the window's events; a pad's Start
  // then pauses and resumes (P) and its Back does what Esc does.
  void SetInput(SdlInput* input) { input_ = input; }
  // A short line or two across the foot of the picture for a few seconds (a
  // failed save, music off for lack of a font, the keyboard needed for a name).
  // Drawn with the window font, or without one with the game's own letters (in
  // capitals, as they are); it is always printed on stderr as well.
  void SetNoticeFont(TextRenderer* font) { noticeFont_ = font; }
  void ShowNotice(const std::string& text, double seconds = 8.0);
  const std::string& notice() const { return notice_; }
  SDL_Window* window() const { return window_; }

  // A picture the same as the one already in the window is not handed to the
  // window system again (the title and menus stand still most of the time).
  // Every frame is still paced and counted.
  void SetSkipUnchangedPictures(bool on) { skipUnchanged_ = on; }
  int64_t skippedPictures() const { return skipped_; }

  // Keeps a copy of every shown frame (for --screenshot) and the intervals (--stats).
  void KeepLastFrame(bool on) { keepLast_ = on; }
  void RecordIntervals(bool on) {
    recordIntervals_ = on;
    stats_.intervalsMs.clear();
    lastShow_ = -1;
  }
  const Surface& lastFrame() const { return last_; }
  const FrameStats& stats() const { return stats_; }
  int64_t shownFrames() const { return shown_; }
  const std::string& rendererName() const { return rendererName_; }

 private:
  void UpdateLogicalSize(int w, int h);
  void ShowDirect(const Surface& frame);
  void ShowThroughRenderer(const Surface& frame);
  void ResizeToScale();
  // After a switch to full screen: the window's real size, where no window manager
  // made it full screen.
  void FitFullScreen();
  int ComfortableScale(int w, int h) const;
  int FittedFactor(int factor, int viewW, int viewH) const;
  const Surface& WithNotice(Game& g, const Surface& frame);
  void DrawNoticeInGameLetters(Game& g, const std::vector<std::string>& lines, int k);
  // Whether g's picture is the one the window already shows (reduce-CPU mode).
  bool AlreadyShown(const Game& g) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* cursor_ = nullptr;
  int texW_ = 0, texH_ = 0;
  // Frames go straight into the window's own pixels (no renderer): see Open.
  bool direct_ = false;
  bool clearNext_ = true;
  const SDL_Surface* lastSurface_ = nullptr;
  int lastW_ = 0, lastH_ = 0;
  bool fullScreen_ = false;
  int realW_ = 0, realH_ = 0;  // the window's real size where SDL believes another; 0: SDL's
  bool vertical_ = false;
  int scale_ = 0;
  bool textInput_ = false;  // SDL text input is on (the file-name box is open)
  Clock* clock_ = nullptr;
  bool keepLast_ = false, recordIntervals_ = false;
  Surface last_;
  std::function<void()> betweenFrames_;
  SdlInput* input_ = nullptr;
  TextRenderer* noticeFont_ = nullptr;
  std::string notice_;
  uint64_t noticeUntil_ = 0;
  Surface noticeFrame_;
  bool nameBoxHintShown_ = false;
  std::string rendererName_;
  FrameStats stats_;
  double lastShow_ = -1;
  int64_t shown_ = 0;
  bool skipUnchanged_ = false;
  Surface shownScreen_;  // the 320 x 240 picture last handed over, when skipping
  bool shownDouble_ = false;
  int shownScreenSize_ = 0;
  bool shownNotice_ = false;
  int64_t skipped_ = 0;
};

// An SDL surface from one of our pictures (0x00RRGGBB); null on failure.
SDL_Surface* ToSdlSurface(const Surface& s);

}  // namespace zk
