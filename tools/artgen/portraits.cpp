#include <cmath>

#include "pixel_art.h"
#include "sprites.h"

namespace artgen {

void DrawPortraits(Sheet& sheet, const zk::SpriteTable& t) {
  for (int p = 1; p <= 8; ++p) {
    Cell c = PatternCell(sheet, t, 20, p);
    c.Rect(2, 2, 60, 124, Mix(pal::BlueDark, pal::Purple, p / 8.0));
  }
  for (int p = 50; p <= 52; ++p) {
    Cell c = PatternCell(sheet, t, p, 1);
    c.Ellipse(80, 120, 70, 110, pal::Skin);
  }
}

}  // namespace artgen
