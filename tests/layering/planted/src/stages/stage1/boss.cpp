#include "stages/stage1/boss.h"
#include "waves.h"
#include "ui/front_end.h"
