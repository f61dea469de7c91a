// PNG reading and writing for pictures (sheets, stage pictures, screenshots).
#pragma once

#include <string>

#include "render/surface.h"

namespace zk {

// Reads an 8-bit RGB(A) or palette PNG. Returns false and fills error on failure.
bool ReadPng(const std::string& path, Surface& out, std::string* error = nullptr);
// Writes an RGB PNG through a temporary file that is renamed into place.
bool WritePng(const std::string& path, const Surface& s, std::string* error = nullptr);

}  // namespace zk
