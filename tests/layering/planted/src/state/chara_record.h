#pragma once

#include <vector>

#include "base/numbers.h"
