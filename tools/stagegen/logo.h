// Text rasterised into a coverage mask (0 … 1 per pixel).
#pragma once

#include <string>
#include <vector>

namespace stagegen {

struct Mask {
  int w = 0, h = 0;
  int originX = 0;   // left edge of the ink relative to the pen start
  int baseline = 0;  // row of the baseline
  std::vector<float> a;
  float At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
    return a[static_cast<size_t>(y) * w + x];
  }
};

// Throws std::runtime_error when the font cannot be used. tracking adds pixels
// between letters.
Mask RenderTextMask(const std::string& fontPath, const std::string& text, int pixelSize, int tracking);

}  // namespace stagegen
