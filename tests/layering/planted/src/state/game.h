// A state header with one allowed and one upward include.
#pragma once

#include "base/numbers.h"
#include "state/chara_record.h"
#include "render/surface.h"
