// Desktop icons kept as text: one character per pixel, drawn by hand at a few
// sizes. Each size a desktop asks for is the largest drawn size that divides it,
// enlarged by that whole factor, so every icon stays as crisp as the sprites.
//
//   # comment
//   colour <char> <RRGGBB>       ('.' is always transparent)
//   icon <size>                  followed by <size> lines of <size> characters
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace artgen {

// 0xAARRGGBB per pixel, row by row.
struct IconPicture {
  int size = 0;
  std::vector<uint32_t> px;
};

// The sizes written for a desktop's icon theme.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256, 512};

// Reads every drawn size of one icon source. Errors name the file and line.
bool LoadIconArt(const std::string& path, std::map<int, IconPicture>& drawn, std::string& error);

// The icon at `size` pixels: the largest drawn size that divides it, enlarged by
// whole factors. False when no drawn size divides it.
bool IconAtSize(const std::map<int, IconPicture>& drawn, int size, IconPicture& out);

// The largest drawn picture as SVG: one square per run of equal pixels, edges kept
// sharp, so that it scales as the same pixel art.
std::string IconSvg(const IconPicture& pic);

// Writes <out>/<N>x<N>/<name>.png for every size in kIconSizes and
// <out>/scalable/<name>.svg.
bool WriteIconSet(const std::string& sourcePath, const std::string& name, const std::string& outDir,
                  std::string& error);

}  // namespace artgen
