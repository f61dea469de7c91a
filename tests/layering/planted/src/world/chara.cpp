#include "world/chara.h"

#include "render/surface.h"
#include "state/game.h"
  #  include "host/frame_loop.h"
