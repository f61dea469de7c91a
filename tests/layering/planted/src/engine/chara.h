#pragma once
#include "core/game.h"
