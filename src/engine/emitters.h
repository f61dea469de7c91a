// Shot and bullet emitters: every enemy bullet is created through these.
#pragma once

#include <cstdint>

#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"

namespace zk {

struct Game;

// One bullet at angle degrees (0 right, 90 down) from centre (cx, cy).
void FireBullet(Game& g, double speed, SpriteId sprite, int32_t cx, int32_t cy, double angle);
// One bullet aimed at (tx, ty); tx = ty = -5120 means the player (written back).
void FireAimed(Game& g, double speed, SpriteId sprite, int32_t cx, int32_t cy, double spread, int32_t& tx, int32_t& ty);
// One bullet toward the player plus angleOffset; sx/sy = -512 stand for x/y (written back).
void FireAtPlayer(Game& g, double speed, SpriteId sprite, double x, double y, double angleOffset, int32_t& sx,
                  int32_t& sy);
// A character with the common defaults; slot = 0 asks for a search (the slot is written back).
void SpawnSimple(Game& g, int32_t kind, BehaviourId ai, double x, double y, SpriteId sprite, int32_t life,
                 int32_t point, bool shotHantei, int32_t& slot);

}  // namespace zk
