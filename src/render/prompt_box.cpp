#include "render/prompt_box.h"

#include <string>

#include "host/game.h"
#include "render/lines.h"
#include "render/text.h"
#include "render/surface.h"

namespace zk {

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
  DrawText(g, 72 * s, 102 * s, prompt);
  // The answer shows its last 28 characters and a cursor.
  std::string shown(typed.size() > 28 ? typed.substr(typed.size() - 28) : typed);
  shown += '_';
  DrawText(g, 73 * s, 130 * s, shown);
}

}  // namespace zk
