// Shared drawing motifs of the procedural sprites.
#pragma once

#include "canvas.h"

namespace artgen {

inline constexpr double kPi = 3.14159265358979323846;

// An ellipse along an axis at angleDeg (screen degrees, y down): an outline, a body
// and a bright core, for bullets and shots.
void AxisBullet(Cell& c, double cx, double cy, double angleDeg, double halfLen, double halfWid, uint32_t rim,
                uint32_t body, uint32_t core);
// A four-pointed twinkle.
void Twinkle(Cell& c, double cx, double cy, double r, uint32_t col, uint32_t centre);
// A round bullet: dark outline, coloured body, white centre.
void RoundBullet(Cell& c, double cx, double cy, double r, uint32_t body, uint32_t core);

struct GirlLook {
  uint32_t hair, hairLight, dress, dressLight, wing, eye;
  int wings;  // 0 none, 1 insect wings, 2 feathered, 3 crystal
  bool crown, hat, horns;
};
// A small flying figure: head, hair, dress and wings, fitted to the cell around
// (cx, top) at the given height in pixels. flap 0..1 opens the wings.
void Girl(Cell& c, double cx, double top, double height, const GirlLook& look, double flap);

// Fire and smoke balls for explosions: t runs from 0 (flash) to 1 (gone).
void Blast(Cell& c, double cx, double cy, double maxR, double t, uint32_t hot, uint32_t warm, uint32_t cool,
           uint32_t seed);

}  // namespace artgen
