#include "gfx/text.h"
#include "engine/chara.h"
#include "ui/front_end.h"
