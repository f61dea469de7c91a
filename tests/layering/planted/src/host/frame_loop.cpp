#include "host/frame_loop.h"
#include "frontend/front_end.h"
#include "world/chara.h"
#include "render/surface.h"
