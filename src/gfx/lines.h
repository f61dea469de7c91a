// Vector drawing into the frame being composed: lines, boxes, arcs, the screen
// flash and the queued box. All of it honours the window's pen mode and width and,
// in vertical-screen mode, maps points the way sprites are mapped.
#pragma once

#include <cstdint>

namespace zk {

struct Game;

// style 1 = box outline, 2 = filled box, anything else = a line. Screen pixels.
void DrawLine(Game& g, double x1, double y1, double x2, double y2, int32_t colour, int style);
// Arc from start to end (radians, counter-clockwise). Nothing with NoRealtimeEffects.
void DrawCircle(Game& g, double cx, double cy, double radius, int32_t colour, double start = 0, double end = 0,
                double aspect = 1);
double ScreenRowFor(const Game& g, double v);
void DrawTransition(Game& g);
void QueueBox(Game& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, bool drawNow);

// Pen state helpers.
void SetPen(Game& g, int mode, int width);

}  // namespace zk
