#include "sprites.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "glyphs.h"
#include "pixel_art.h"

namespace artgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

void Generic(Cell& c, int row, int p) {
  double r = std::min(c.w(), c.h()) * 0.4;
  uint32_t body = Mix(pal::Purple, pal::Cyan, Noise01(row) * 0.8);
  c.Ball(c.w() / 2.0, c.h() / 2.0, r * (0.85 + 0.15 * std::sin(p)), pal::Ink, body, pal::White);
}

}  // namespace

void DrawProceduralSprites(Sheet& sheet, const zk::SpriteTable& t, const std::set<std::pair<int, int>>& hand) {
  for (int row = 1; row < zk::kSpriteRows; ++row) {
    if (!zk::IsFilledSpriteRow(row) || row == 19 || row == 20 || (row >= 181 && row <= 200)) continue;
    if (row >= 50 && row <= 52) continue;
    const auto& r = t[row];
    for (int p = 1; p <= r.Patterns; ++p) {
      if (hand.count({row, p})) continue;
      if (r.SrcX + r.SizeW * p > kSheetSize) break;
      Cell c = PatternCell(sheet, t, row, p);
      Generic(c, row, p);
    }
  }
}

void DrawOverlays(Sheet&, const zk::SpriteTable&) {}

bool DrawCaptions(Sheet& sheet, const zk::SpriteTable& t, const std::string& captionFile, std::string& error) {
  std::ifstream in(captionFile);
  if (!in) {
    error = "cannot read " + captionFile;
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    int row = 0;
    ls >> row;
    std::string name;
    std::getline(ls, name);
    while (!name.empty() && name[0] == ' ') name.erase(0, 1);
    if (row < 181 || row > 200) {
      error = captionFile + ": caption rows are 181-200";
      return false;
    }
    Cell c = PatternCell(sheet, t, row, 1);
    if (TextWidth5x7(name, 1) > c.w() - 8) {
      error = captionFile + ": caption '" + name + "' is too wide for row " + std::to_string(row);
      return false;
    }
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < c.w(); ++x) {
        bool edge = y == 0 || y == 15;
        if (edge) c.Put(x, y, pal::Gold);
        else c.Put(x, y, Mix(pal::PurpleDark, 0x100818, x / double(c.w())));
      }
    int w = TextWidth5x7(name, 1);
    DrawText5x7(c, (c.w() - w) / 2, 4, name, 0xFFFFFF, pal::PinkLight, 1);
  }
  return true;
}

}  // namespace artgen
