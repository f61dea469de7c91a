#pragma once
#include "state/game.h"
