#include "io/png_io.h"

#include "core/files.h"

#include <new>

#include <png.h>

#include "core/files.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace zk {

bool ReadPng(const std::string& path, Surface& out, std::string* error) {
  // A file far larger than any picture the game uses is not read into memory.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxPngFileBytes) {
    if (error) *error = path + ": a file of " + std::to_string(size) + " bytes is too large for a picture";
    return false;
  }
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    if (error) *error = path + (std::filesystem::exists(path, ec) ? ": cannot read the file" : ": no such file");
    return false;
  }
  return ReadPngFromMemory(bytes, path, out, error);
}

bool ReadPngSize(const std::string& path, int& width, int& height) {
  // The signature, then the IHDR chunk: its length (13), its name, width, height.
  unsigned char head[24] = {};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static constexpr unsigned char kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                               0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  if (std::memcmp(head, kStart, sizeof kStart) != 0) return false;
  auto big = [&](int at) {
    return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3];
  };
  const uint32_t w = big(16), h = big(20);
  if (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide || uint64_t(w) * h > kMaxPngPixels) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool ReadPngFromMemory(std::string_view bytes, const std::string& path, Surface& out, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    if (error) *error = path + ": " + image.message;
    return false;
  }
  // The game's largest pictures are the 1280 x 1280 sheets and stage pictures a few
  // thousand rows long. A header that claims far more is refused before anything
  // is allocated for it.
  if (image.width == 0 || image.height == 0 || image.width > kMaxPngSide || image.height > kMaxPngSide ||
      static_cast<uint64_t>(image.width) * image.height > kMaxPngPixels) {
    if (error)
      *error = path + ": a picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               " pixels is too large (at most " + std::to_string(kMaxPngSide) + " on a side and " +
               std::to_string(kMaxPngPixels) + " pixels)";
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  try {
    // Decoded once, into the picture that keeps it (no cleared buffer, no copy);
    // `out` changes only when the whole picture was read.
    Surface picture;
    picture.ResizeForOverwrite(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, picture.data(), 0, nullptr)) {
      if (error) *error = path + ": " + image.message;
      png_image_free(&image);
      return false;
    }
    uint32_t* p = picture.data();
    const size_t n = static_cast<size_t>(image.width) * image.height;
    for (size_t i = 0; i < n; ++i) p[i] &= 0xFFFFFFu;  // the pictures keep no alpha
    out = std::move(picture);
  } catch (const std::bad_alloc&) {
    png_image_free(&image);
    if (error)
      *error = path + ": not enough memory for a picture of " + std::to_string(image.width) + " x " +
               std::to_string(image.height) + " pixels";
    return false;
  }
  return true;
}

bool WritePngPixels(const std::string& path, int width, int height, const uint32_t* argb, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  // Encoded in memory, then written through a temporary file renamed into place.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, argb, 0, nullptr)) {
    if (error) *error = path + ": " + image.message;
    return false;
  }
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, argb, 0, nullptr)) {
    if (error) *error = path + ": " + image.message;
    return false;
  }
  bytes.resize(size);
  std::string why;
  if (!WriteFileAtomically(path, bytes, why)) {
    if (error) *error = why;
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const Surface& s, std::string* error) {
  std::vector<uint32_t> buf(s.data(), s.data() + static_cast<size_t>(s.width()) * s.height());
  for (auto& p : buf) p |= 0xFF000000u;
  return WritePngPixels(path, s.width(), s.height(), buf.data(), error);
}

}  // namespace zk
