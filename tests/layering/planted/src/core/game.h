// allowed: core includes only core
#pragma once
#include "core/numbers.h"
#include "surface.h"
