#include "engine/chara.h"
#include "core/game.h"
  #include "game/frame_loop.h"
