// The message window's page, drawn over every character on a dark panel.
#pragma once

#include "core/game.h"

namespace zk {

// Draws the page the message window left in g.DialoguePage this frame (if any) and
// clears it: a dark see-through panel behind the name and the text, the rule under
// the name, the name in the large font and the page revealed up to its count.
void DrawDialoguePage(Game& g);

// Darkens the rectangle (x1, y1)-(x2, y2), edges included, to a quarter of its
// brightness, leaving the four corner pixels as they were (a rounded panel).
void DarkenPanel(Surface& s, int x1, int y1, int x2, int y2);

}  // namespace zk
