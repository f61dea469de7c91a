// planted: core reaching up into engine
#pragma once
#include "engine/chara.h"
