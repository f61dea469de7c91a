/*
 * Turns a hand-drawn text icon source into PNG files at every size in kIconSizes, plus one SVG.
 * LoadIconArt parses the source into a map from drawn size to picture. IconAtSize builds each
 * wanted size from the largest drawn size that divides it, using whole-pixel enlargement. IconSvg
 * encodes the largest drawn picture as one rectangle per run of equal pixels. WriteIconSet calls
 * these steps in that order and stops at the first error.
 */
#include "icons.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/files.h"
#include "io/png_io.h"

namespace fs = std::filesystem;

namespace artgen {

namespace {

// Accepts exactly six hex digits in either case, so "ff8000" and "FF8000" both give 0xFF8000; on
// failure `out` is left untouched.
bool ParseHex(const std::string& s, uint32_t& out) {
  if (s.size() != 6) return false;
  uint32_t v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  out = v;
  return true;
}

}  // namespace

bool LoadIconArt(const std::string& path, std::map<int, IconPicture>& drawn, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read the icon source";
    return false;
  }
  std::map<char, uint32_t> colours;
  IconPicture* current = nullptr;
  // While rowsLeft is positive, every line is read as picture pixels, even an empty line or one
  // starting with '#', because the row check comes before the comment check.
  int rowsLeft = 0, lineNo = 0;
  auto fail = [&](const std::string& what) {
    error = path + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  std::string line;
  while (std::getline(in, line)) {
    ++lineNo;
    // Drops a trailing carriage return so files with CRLF line endings still pass the exact length
    // check.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (rowsLeft > 0) {
      if (static_cast<int>(line.size()) != current->size)
        return fail("picture line must be " + std::to_string(current->size) + " characters");
      for (char c : line) {
        if (c == '.') {
          current->px.push_back(0);
          continue;
        }
        auto it = colours.find(c);
        if (it == colours.end()) return fail(std::string("colour '") + c + "' is not defined");
        // Colours defined in the source get full alpha; '.' pixels stay 0, which is transparent. A
        // colour is usable in every icon read after its definition, and redefining a character
        // replaces its colour.
        current->px.push_back(0xFF000000u | it->second);
      }
      --rowsLeft;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "colour") {
      std::string key, hex, extra;
      uint32_t rgb = 0;
      if (!(words >> key >> hex) || key.size() != 1 || key[0] == '.' || !ParseHex(hex, rgb) || (words >> extra))
        return fail("expected: colour <char> <RRGGBB>");
      colours[key[0]] = rgb;
    } else if (word == "icon") {
      int size = 0;
      std::string extra;
      if (!(words >> size) || size < 1 || size > 256 || (words >> extra)) return fail("expected: icon <size>");
      if (drawn.count(size)) return fail("size " + std::to_string(size) + " is drawn twice");
      // Keeping a pointer into the map is valid, because inserting other sizes does not move
      // std::map elements.
      current = &drawn[size];
      current->size = size;
      current->px.reserve(static_cast<size_t>(size) * size);
      rowsLeft = size;
    } else {
      return fail("unknown line \"" + line + "\"");
    }
  }
  // A file that ends partway through a picture is rejected, even though that partial picture is
  // already in `drawn`.
  if (rowsLeft > 0) return fail("the picture ends " + std::to_string(rowsLeft) + " lines early");
  if (drawn.empty()) {
    error = path + ": no icon drawn";
    return false;
  }
  return true;
}

bool IconAtSize(const std::map<int, IconPicture>& drawn, int size, IconPicture& out) {
  const IconPicture* best = nullptr;
  for (const auto& [s, pic] : drawn)
    if (size % s == 0) best = &pic;  // ascending order: the last match is the largest
  if (!best) return false;
  const int f = size / best->size;
  out.size = size;
  out.px.assign(static_cast<size_t>(size) * size, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      out.px[static_cast<size_t>(y) * size + x] = best->px[static_cast<size_t>(y / f) * best->size + x / f];
  return true;
}

std::string IconSvg(const IconPicture& pic) {
  std::string svg;
  const std::string n = std::to_string(pic.size);
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n + "\" height=\"" + n + "\" viewBox=\"0 0 " + n + " " +
         n + "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < pic.size; ++y) {
    int x = 0;
    while (x < pic.size) {
      const uint32_t c = pic.px[static_cast<size_t>(y) * pic.size + x];
      int run = 1;
      while (x + run < pic.size && pic.px[static_cast<size_t>(y) * pic.size + x + run] == c) ++run;
      // Runs with zero alpha produce no rectangle, so transparent pixels stay empty in the SVG.
      if (c >> 24) {
        char fill[8];
        std::snprintf(fill, sizeof fill, "#%06x", c & 0xFFFFFFu);
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(run) +
               "\" height=\"1\" fill=\"" + fill + "\"/>\n";
      }
      x += run;
    }
  }
  svg += "</svg>\n";
  return svg;
}

bool WriteIconSet(const std::string& sourcePath, const std::string& name, const std::string& outDir,
                  std::string& error) {
  std::map<int, IconPicture> drawn;
  if (!LoadIconArt(sourcePath, drawn, error)) return false;
  std::error_code ec;
  // An error partway through leaves the PNGs already written for smaller sizes in place.
  for (int size : kIconSizes) {
    IconPicture pic;
    if (!IconAtSize(drawn, size, pic)) {
      error = sourcePath + ": no drawn size divides " + std::to_string(size);
      return false;
    }
    const fs::path dir = fs::path(outDir) / (std::to_string(size) + "x" + std::to_string(size));
    // The directory error is not checked here; a failed directory shows up as the PNG write error.
    fs::create_directories(dir, ec);
    if (!zk::WritePngPixels((dir / (name + ".png")).string(), size, size, pic.px.data(), &error)) return false;
  }
  const fs::path dir = fs::path(outDir) / "scalable";
  fs::create_directories(dir, ec);
  // The last map entry is the largest drawn size; LoadIconArt has already ensured the map is not
  // empty.
  return zk::WriteFileAtomically((dir / (name + ".svg")).string(), IconSvg(std::prev(drawn.end())->second), error);
}

}  // namespace artgen
