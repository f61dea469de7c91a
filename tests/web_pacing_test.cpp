// Frame pacing of the browser edition: the page runs the frame loop from the
// display's animation frames and must keep the desktop's rhythm (61 frames a second,
// frame skip, slow-down under load, no race to catch up after a stall).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/game.h"
#include "game/frame_loop.h"
#include "platform/web/web_pacing.h"

namespace zk {
namespace {

// The page's loop around the frame loop's pacing step (PaceAndShow): frames run
// while they are due; each shown frame waits for NextShowTime.
struct Page {
  Page(int drawThreshold, float loadFactor) {
    g.HasPerfCounter = kTrue;
    g.TimerFrequency = 1e6;
    g.DrawThreshold = drawThreshold;
    g.LoadFactor = loadFactor;
  }
  void Tick(double t) {
    pacing.BeginTick(t);
    int ran = 0;
    while (pacing.FrameDue(g.LastShowTime, ran)) {
      ++frames;
      if (g.DrawCounter >= g.DrawThreshold) {
        pacing.Wait(NextShowTime(g));
        g.LastShowTime = pacing.now();
        g.DrawCounter = 0;
        ++shown;
      }
      g.DrawCounter += 1;
      ++ran;
    }
    mostInOneTick = std::max(mostInOneTick, ran);
  }
  // Animation frames every 1/hz s from start for seconds.
  void Run(double hz, double start, double seconds) {
    for (double t = start; t < start + seconds * 1e6; t += 1e6 / hz) Tick(t);
  }
  Game g;
  WebPacing pacing;
  int frames = 0, shown = 0, mostInOneTick = 0;
};

TEST(WebPacing, KeepsSixtyOneFramesASecondOnCommonDisplays) {
  struct Case {
    double hz;
    int mostPerTick;
  };
  for (const Case c : {Case{60, 2}, Case{75, 1}, Case{120, 1}, Case{144, 1}}) {
    Page p(1, 1.0f);
    p.Run(c.hz, 1e6, 1.0);  // settle
    p.mostInOneTick = 0;
    const int before = p.shown;
    p.Run(c.hz, 2e6, 10.0);
    EXPECT_NEAR(p.shown - before, 610, 1) << c.hz << " Hz";
    EXPECT_LE(p.mostInOneTick, c.mostPerTick) << c.hz << " Hz";
  }
}

TEST(WebPacing, FrameSkipShowsEverySecondFrameAtFullSpeed) {
  Page p(2, 1.0f);
  p.Run(60, 1e6, 1.0);
  const int frames = p.frames, shown = p.shown;
  p.Run(60, 2e6, 10.0);
  EXPECT_NEAR(p.frames - frames, 610, 2);
  EXPECT_NEAR(p.shown - shown, 305, 1);
}

TEST(WebPacing, LoadSlowsTheGameDown) {
  Page p(1, 1.78125f);
  p.Run(60, 1e6, 1.0);
  const int shown = p.shown;
  p.Run(60, 2e6, 10.0);
  EXPECT_NEAR(p.shown - shown, 610 / 1.78125, 2);
}

TEST(WebPacing, AStallSlowsDownInsteadOfRacingToCatchUp) {
  for (const double stallMs : {50.0, 500.0, 5000.0}) {
    Page p(1, 1.0f);
    p.Run(60, 1e6, 2.0);
    p.mostInOneTick = 0;
    const double resume = 3e6 + stallMs * 1000;
    // The second after the stall runs about a second's worth of frames, not the
    // ones the stall missed as well (30 for half a second).
    const int frames = p.frames;
    p.Run(60, resume, 1.0);
    EXPECT_LE(p.frames - frames, 64) << stallMs << " ms";
    EXPECT_LE(p.mostInOneTick, 3) << stallMs << " ms";
    // Then the rhythm is back.
    const int shown = p.shown;
    p.Run(60, resume + 1e6, 10.0);
    EXPECT_NEAR(p.shown - shown, 610, 1) << stallMs << " ms";
  }
}

TEST(WebPacing, AHiddenPageRunsABoundedNumberOfFrames) {
  // Frame skip makes frames that do not wait; even so, one animation frame after a
  // long absence runs no more than the bound.
  Page p(2, 1.0f);
  p.Run(60, 1e6, 1.0);
  p.Tick(60e6);
  EXPECT_LE(p.mostInOneTick, WebPacing::kMaxFramesPerTick);
}

}  // namespace
}  // namespace zk
