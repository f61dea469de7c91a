#pragma once
#include "gfx/text.h"
