#include "gfx/prompt_box.h"

#include <string>

#include "core/game.h"
#include "core/raster.h"
#include "gfx/lines.h"
#include "gfx/text.h"

namespace zk {

namespace {

// The bitmap font keeps lower-case codes for kanji, so typed answers are shown in
// capitals; the cursor is a line, as "_" is a kanji cell too.
std::string Capitals(std::string_view t) {
  std::string u(t);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

}  // namespace

void DrawPromptBox(Game& g, std::string_view prompt, std::string_view typed) {
  const double s = g.DisplayScale;
  // Drawn with the copy pen whatever the frame uses, then the pen is put back.
  const PenMode mode = g.DrawMode;
  const int32_t width = g.DrawWidth;
  g.DrawMode = PenMode::Copy;
  g.DrawWidth = static_cast<int32_t>(s);
  DrawLine(g, 60 * s, 90 * s, 260 * s, 150 * s, 0x000000, 2);
  DrawLine(g, 60 * s, 90 * s, 260 * s, 150 * s, 0xFFFFFF, 1);
  DrawLine(g, 70 * s, 128 * s, 250 * s, 140 * s, 0xFFFFFF, 1);
  g.DrawMode = mode;
  g.DrawWidth = width;
  DrawText(g, 72 * s, 102 * s, Capitals(prompt));
  DrawTypedLine(g, 73 * s, 130 * s, typed, 28, true);
}

void DrawTypedLine(Game& g, double x, double y, std::string_view typed, size_t maxChars, bool cursor) {
  const std::string shown = Capitals(typed.size() > maxChars ? typed.substr(typed.size() - maxChars) : typed);
  if (cursor) {
    const PenMode mode = g.DrawMode;
    const int32_t width = g.DrawWidth;
    g.DrawMode = PenMode::Copy;
    g.DrawWidth = static_cast<int32_t>(g.DisplayScale);
    const double cursorX = x + 1 + 6.0 * static_cast<double>(shown.size());
    DrawLine(g, cursorX, y + 8, cursorX + 5, y + 8, 0xFFFFFF, 0);
    g.DrawMode = mode;
    g.DrawWidth = width;
  }
  DrawText(g, x, y, shown);
}

}  // namespace zk
