#include "game/frame_loop.h"
#include "ui/front_end.h"
#include "stages/stage1/boss.h"
#include "dialogue/dialogue_texts.h"
