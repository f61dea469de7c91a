// Background copy and character drawing.
#pragma once

#include "engine/ids/sprite_ids.h"

namespace zk {

struct Game;

// Copies the visible part of the stage picture (shown frames only) and advances
// the scroll (unpaused frames only).
void DrawBackground(Game& g);
// Draws character i with its rings, hit flash and animation step.
void DrawCharacter(Game& g, int i);
// The plain masked blit of pattern 1 of a sprite row at a world position.
void DrawSpriteAt(Game& g, SpriteId row, double x, double y);
// One animation step of character i (after its blit, unpaused frames only).
void AnimationStep(Game& g, int i);

}  // namespace zk
