// Hand-drawn sprites kept as text: one character per pixel, palettes given in the
// same file.
//
//   # comment
//   colour <char> <RRGGBB>       ('.' is always transparent)
//   sprite <row> <pattern>       followed by SizeH lines of SizeW characters
//   mirror <row> <pattern> <from-row> <from-pattern>   (left-right mirror)
//   copy <row> <pattern> <from-row> <from-pattern>
//
// Sizes come from the sprite table, so a picture that does not fit its row is an
// error, not a silent crop.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "canvas.h"
#include "engine/sprite_rows.h"

namespace artgen {

// Draws every sprite of one file. drawn collects the (row, pattern) pairs drawn.
bool LoadPixelArt(const std::string& path, const zk::SpriteTable& table, Sheet& sheet,
                  std::set<std::pair<int, int>>& drawn, std::string& error);

Cell PatternCell(Sheet& sheet, const zk::SpriteTable& table, int row, int pattern);

}  // namespace artgen
