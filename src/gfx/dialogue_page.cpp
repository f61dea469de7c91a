#include "gfx/dialogue_page.h"

#include <algorithm>

#include "core/numbers.h"
#include "core/raster.h"
#include "gfx/lines.h"
#include "gfx/text.h"

namespace zk {

void DarkenPanel(Surface& s, int x1, int y1, int x2, int y2) {
  // A quarter of the background is left: white letters read over the brightest
  // cloud, and the play behind stays visible. The four corner pixels are kept.
  RasterDarken(s, x1, y1, x2, y2);
}

void DrawDialoguePage(Game& g) {
  DialoguePageDraw& page = g.DialoguePage;
  if (!page.pending) return;
  page.pending = false;
  const double s = g.DisplayScale;
  // The panel reaches from the name to the right edge and below the page's last line
  // (lines are 12 pixels apart, letters 8 high with their shadow).
  const std::string_view shown = InLanguage(g, page.text);
  const int lines = 1 + static_cast<int>(std::count(shown.begin(), shown.end(), '/'));
  DarkenPanel(g.Screen, CLng(66 * s), CLng(2 * s), CLng(317 * s), CLng((35 + 12 * lines + 2) * s));
  const PenMode mode = g.DrawMode;
  SetPen(g, 13, g.DrawWidth);
  // The white rule under the name, with a black shadow.
  DrawLine(g, 71 * s, 31 * s, Int(271.5 * s), Int(31.5 * s), 0x000000, 2);
  DrawLine(g, 70 * s, 30 * s, Int(270.5 * s), Int(30.5 * s), 0xFFFFFF, 2);
  if (!page.name.empty()) DrawBigText(g, 70 * s, 5 * s, page.name, page.count);
  DrawTypingText(g, 70 * s, 35 * s, page.text, page.count, page.showNewest);
  g.DrawMode = mode;
}

}  // namespace zk
