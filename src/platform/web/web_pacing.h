// Frame pacing in a web page. The desktop loop computes a frame, then waits on the
// clock until its show time (the previous show time plus 1/61 s times the frame-skip
// setting and the load factor) and shows it. A page cannot wait: it is called once
// per animation frame of the display (60, 120, 144 ... per second) and must return.
//
// So the page answers the loop's wait at once and keeps the schedule itself:
// - a frame is computed when the previous frame's show time has come (the desktop
//   computes the next frame right after showing one);
// - its wait ends at its show time, as on the desktop, as long as the animation
//   frame that runs it is less than one display interval past that time: the display
//   simply cannot show it earlier, so the game keeps its 61 frames a second on a 60 Hz
//   display by running two frames in about one animation frame in sixty;
// - when the page falls further behind (a busy machine, a frame that took too long),
//   the frame counts as shown when it ran, and the schedule goes on from there, as
//   the desktop's does after a late frame: the game slows down instead of racing to
//   catch up.
// Frames that are not shown (frame skip) do not wait and run at once. No more than
// kMaxFramesPerTick frames run in one animation frame, so a tab that was hidden for
// a while does not replay its absence.
#pragma once

#include <algorithm>

namespace zk {

class WebPacing {
 public:
  static constexpr int kMaxFramesPerTick = 8;
  // Times are in microseconds of the page's animation clock.
  static constexpr double kFirstInterval = 1e6 / 60.0;
  static constexpr double kMinInterval = 1e6 / 360.0;
  static constexpr double kMaxInterval = 1e6 / 30.0;

  // A new animation frame at time t.
  void BeginTick(double t) {
    if (lastTick_ >= 0 && t > lastTick_) {
      // The display's interval, smoothed so that one stall does not count as the
      // display's own rhythm.
      const double measured = std::clamp(t - lastTick_, kMinInterval, kMaxInterval);
      interval_ += (measured - interval_) / 8.0;
    }
    lastTick_ = t;
    tick_ = std::max(tick_, t);
  }

  // Whether one more frame runs in this animation frame: the previous frame's show
  // time (lastShowTime) has come.
  bool FrameDue(double lastShowTime, int ranThisTick) const {
    return ranThisTick < kMaxFramesPerTick && tick_ >= lastShowTime;
  }

  // The loop's wait for its show time: the frame counts as shown at that time when
  // this animation frame is less than one display interval past it, else (late) now.
  void Wait(double deadline) { now_ = std::max(now_, deadline >= tick_ - interval_ ? deadline : tick_); }
  double now() const { return now_; }
  double interval() const { return interval_; }

 private:
  double lastTick_ = -1;
  double tick_ = 0;
  double interval_ = kFirstInterval;
  double now_ = 0;
};

}  // namespace zk
