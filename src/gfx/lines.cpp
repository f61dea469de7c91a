/*
 * Draws vectors into g.Screen: lines, boxes and arcs in the current pen, the full-screen
 * transition flash, and a box queued for a later call. In vertical-screen mode, points first pass
 * through MapVertical, which places them the way DrawCharacter places turned sprites.
 */
#include "gfx/lines.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/numbers.h"
#include "core/raster.h"

namespace zk {

namespace {

void MapVertical(const Game& g, double& px, double& py) {
  // For example, y 60 becomes x 240, and the old x goes through ScreenRowFor.
  double nx = (240.0 - py) * 4.0 / 3.0;
  double ny = ScreenRowFor(g, px);
  px = nx;
  py = ny;
}

}  // namespace

double ScreenRowFor(const Game& g, double v) {
  const CharaRecord& p = g.Chara[0];
  // For example, v 100 with the player's centre at 1600 gives 95 - 32 = 63.
  return 0.95 * v - 0.02 * (p.x + p.Width / 2.0);
}

void SetPen(Game& g, int mode, int width) {
  // Mode 9 is AND, 13 is copy, and anything else is OR.
  g.DrawMode = mode == 9 ? PenMode::And : (mode == 13 ? PenMode::Copy : PenMode::Or);
  g.DrawWidth = width;
}

void DrawLine(Game& g, double x1, double y1, double x2, double y2, int32_t colour, int style) {
  if (g.VerticalScreen) {
    MapVertical(g, x1, y1);
    MapVertical(g, x2, y2);
  }
  uint32_t rgb = FromGameColor(static_cast<uint32_t>(colour));
  if (style == 1)
    RasterRect(g.Screen, ToPixel(x1), ToPixel(y1), ToPixel(x2), ToPixel(y2), rgb, g.DrawMode, g.DrawWidth);
  else if (style == 2)
    RasterFillRect(g.Screen, ToPixel(x1), ToPixel(y1), ToPixel(x2), ToPixel(y2), rgb, g.DrawMode);
  else
    RasterLine(g.Screen, ToPixel(x1), ToPixel(y1), ToPixel(x2), ToPixel(y2), rgb, g.DrawMode, g.DrawWidth);
}

void DrawCircle(Game& g, double cx, double cy, double radius, int32_t colour, double start, double end, double aspect) {
  if (g.VerticalScreen) {
    MapVertical(g, cx, cy);
    // Turned arcs lose any ellipse: the radius shrinks to three quarters, and angles above 1
    // radian drop by 1.
    if (aspect != 1) {
      radius *= 0.75;
      aspect = 1;
    }
    if (start > 1) start -= 1;
    if (end > 1) end -= 1;
  }
  if (g.NoRealtimeEffects) return;
  RasterArc(g.Screen, cx, cy, radius, start, end, aspect, FromGameColor(static_cast<uint32_t>(colour)), g.DrawMode,
            g.DrawWidth);
}

void DrawTransition(Game& g) {
  const int32_t t = g.TransitionCounter;
  const int32_t L = g.TransitionLength;
  int32_t colour;
  const double half = L / 2.0;
  // In the first half the 0xFF0000 part stays full while the 0x00FF00 part falls. For example, L
  // 20 and t 5 give Int(127.5) = 127, so the colour is 128 * 256 + 0xFF0000. In the second half
  // only the 0xFF0000 part remains, and it falls to 0.
  if (t / static_cast<double>(L) > 0.5)
    colour = static_cast<int32_t>((255 - Int((t - half) / half * 255.0)) * 65536.0);
  else
    colour = static_cast<int32_t>((255 - Int(t / half * 255.0)) * 256.0 + 0xFF0000);
  if (g.Paused) colour = 0;
  if (t == 0 && !g.Paused) colour = 0xFFFFFF;
  if (g.CalmFlashes) {
    // A calm screen fades in from black instead: the picture is ANDed with a grey
    // that brightens over the flash's length.
    const uint32_t level = static_cast<uint32_t>(std::clamp(t * 255 / std::max(1, L), 0, 255));
    // For example, L 20 and t 10 give level 127, which is grey 0x7F7F7F.
    RasterFillRect(g.Screen, 0, 0, 320, 240, level * 0x010101u, PenMode::And);
  } else {
    RasterFillRect(g.Screen, 0, 0, 320, 240, FromGameColor(static_cast<uint32_t>(colour)), g.DrawMode);
  }
  if (!g.Paused) {
    g.TransitionCounter = t + 1;
    // Reaching the length ends the transition by setting TransitionLength to zero.
    if (g.TransitionCounter >= L) g.TransitionLength = 0;
  }
}

void QueueBox(Game& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, bool drawNow) {
  // A deferred call stores the box and replaces any earlier one. A drawNow call ignores its own
  // arguments and fills only the stored box, once.
  if (!drawNow) {
    g.QueuedBox = QueuedBoxState{x1, y1, x2, y2, colour, 1};
    return;
  }
  if (g.QueuedBox.pending) {
    const QueuedBoxState& b = g.QueuedBox;
    RasterFillRect(g.Screen, b.x1, b.y1, b.x2, b.y2, FromGameColor(static_cast<uint32_t>(b.colour)), g.DrawMode);
    g.QueuedBox.pending = 0;
  }
}

}  // namespace zk
