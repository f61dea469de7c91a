// A base header that reaches up into the world.
#pragma once

#include "base/numbers.h"
#include "world/chara.h"
