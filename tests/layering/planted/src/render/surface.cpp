#include "render/surface.h"
#include "surface_detail.h"
#include "io/png_io.h"
