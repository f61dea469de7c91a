// Putting a finished game picture into a window's pixels: the largest whole
// factor that fits, centred on black, optionally turned a quarter turn for a
// monitor stood on its side. Used when the window system takes our pixels
// directly (no graphics card), where a general-purpose scaler costs several
// times more than this.
#pragma once

#include <cstdint>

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

}  // namespace zk
