// Procedural sprites: everything not drawn by hand in assets/art/sprites.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "canvas.h"
#include "engine/sprite_rows.h"

namespace artgen {

// Draws every pattern of every filled row that is not in handDrawn. Fails for a
// pattern that neither the hand-drawn files nor this code provide.
bool DrawProceduralSprites(Sheet& sheet, const zk::SpriteTable& table, const std::set<std::pair<int, int>>& handDrawn,
                           std::string& error);
// Additions drawn over finished sprites (sparkles under the heroine's feet...).
void DrawOverlays(Sheet& sheet, const zk::SpriteTable& table);
// Speaker portraits (row 20), their window masks (row 19) and the boss cut-ins.
void DrawPortraits(Sheet& sheet, const zk::SpriteTable& table);
// Sets the mask sheet under the portraits: row 19's solid and striped window
// shapes under portraits 1-4 and solid shapes under 5-8. Run after everything else.
void DrawPortraitMasks(Sheet& sheet, const zk::SpriteTable& table);
// The attack-name plates of rows 181-200. Names are read from the caption file.
bool DrawCaptions(Sheet& sheet, const zk::SpriteTable& table, const std::string& captionFile, std::string& error);

}  // namespace artgen
