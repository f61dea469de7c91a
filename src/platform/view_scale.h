// Putting a finished game picture into a window's pixels: the largest whole
// factor that fits, centred on black, optionally turned a quarter turn for a
// monitor stood on its side. Used when the window system takes our pixels
// directly (no graphics card), where a general-purpose scaler costs several
// times more than this.
#pragma once

#include <cstdint>
#include <string>

namespace zk {

class Surface;

// Where the scaled picture lands in an out_w x out_h window. x and y may be
// negative when even the factor 1 does not fit (the picture is then cut at the
// window's edges, keeping its centre).
struct ViewPlacement {
  int factor = 1;
  int x = 0, y = 0;  // top-left corner of the scaled picture
  int w = 0, h = 0;  // its size
};

// quarter_turn: the picture is shown turned a quarter turn anticlockwise, so a
// pic_w x pic_h picture takes pic_h x pic_w before scaling.
ViewPlacement PlaceView(int pic_w, int pic_h, int out_w, int out_h, bool quarter_turn);

// Writes the scaled picture into out (out_w x out_h pixels of 0x00RRGGBB, rows
// out_pitch pixels apart) and returns where it went. Only the picture's area is
// written; with clear_borders the rest of the window is made black as well.
ViewPlacement ScaleIntoView(const Surface& pic, uint32_t* out, int out_pitch, int out_w, int out_h, bool quarter_turn,
                            bool clear_borders);

// The remembered window scale (window_scale= of zelka-kalden.ini), counted in
// 320 x 240 pictures: a whole number from 1 to kMaxWindowScale, or 0 (choose one
// that fits) for anything else, an empty text, a sign, letters or a number too
// long to be a scale.
inline constexpr int kMaxWindowScale = 16;
int ParseWindowScale(const std::string& text);

// The window's factor for a view_w x view_h picture on a desktop whose usable
// area is usable_w x usable_h: the wanted factor, lowered until the window fits
// on the desktop (never below 1). An unknown desktop (0 x 0) leaves it as it is.
int FitWindowFactor(int wanted, int view_w, int view_h, int usable_w, int usable_h);

}  // namespace zk
