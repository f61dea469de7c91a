// Renders sample game texts with the sheet's glyphs, as the game's text drawer
// would, so the contact sheet shows how texts read at their real size.
#pragma once

#include <string>

#include "core/raster.h"
#include "engine/sprite_rows.h"

namespace artgen {

// Draws game text (single-byte code) at (x, y) with the drop shadow.
void PreviewText(zk::Surface& dst, const zk::Surface& chip, int x, int y, const std::string& text, bool smallDigits);
void PreviewBigText(zk::Surface& dst, const zk::Surface& chip, int x, int y, const std::string& text);
// A 320 x 240 panel of sample texts over a dim background.
zk::Surface TextSamples(const zk::Surface& chip);
// A made-up play screen: sprites blitted through their masks over a stage-like
// ground, with the HUD, to judge readability at the real size.
zk::Surface MockScreen(const zk::Surface& chip, const zk::Surface& msk, const zk::SpriteTable& t);

}  // namespace artgen
