// PNG reading and writing for pictures (sheets, stage pictures, screenshots).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/raster.h"

namespace zk {

// Largest picture ReadPng accepts: a side and a pixel count.
inline constexpr uint32_t kMaxPngSide = 16384;
inline constexpr uint64_t kMaxPngPixels = 16u * 1024u * 1024u;
inline constexpr uint64_t kMaxPngFileBytes = 256u * 1024u * 1024u;

// Reads an 8-bit RGB(A) or palette PNG. Returns false and fills error on failure.

bool ReadPng(const std::string& path, Surface& out, std::string* error = nullptr);
// The same for the bytes of a PNG file; path only names it in messages.
bool ReadPngFromMemory(std::string_view bytes, const std::string& path, Surface& out, std::string* error = nullptr);
// The size a PNG file's header gives, without decoding it: false unless the file
// starts as a PNG does and the size is one ReadPng accepts (which may still find
// the rest of the file broken).
bool ReadPngSize(const std::string& path, int& width, int& height);
// Writes an RGB PNG through a temporary file that is renamed into place.
// Writes 0xAARRGGBB words as a PNG with alpha, through a temporary file renamed into
// place, so a failed write leaves the old file as it was.
bool WritePngPixels(const std::string& path, int width, int height, const uint32_t* argb, std::string* error = nullptr);
bool WritePng(const std::string& path, const Surface& s, std::string* error = nullptr);

}  // namespace zk
