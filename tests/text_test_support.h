// Shared pieces of the text, HUD and pause tests: made-up glyph sheets that do not
// depend on the game's art, a game set up to draw with them, and golden pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/game.h"
#include "core/raster.h"
#include "game/initialize_game.h"
#include "io/png_io.h"

namespace zk::test {

struct CellRect {
  int x, y, w, h;
};

// Every glyph cell and picture the bitmap text can cut from the sheet.
inline std::vector<CellRect> AllGlyphCells() {
  std::vector<CellRect> cells;
  for (int row = 0; row < 13; ++row)  // kana, both sets (k up to 66, set 6 adds six rows)
    for (int i = 0; i < 10; ++i) cells.push_back({512 + i * 6, row * 8, 6, 8});
  for (int row = 0; row < 9; ++row)  // letter grid "A" ... "~" and a little beyond
    for (int i = 0; i < 7; ++i) cells.push_back({572 + i * 6, row * 8, 6, 8});
  for (int d = 0; d < 10; ++d) cells.push_back({512 + 6 * d, 112, 5, 7});
  for (int d = 0; d < 10; ++d) cells.push_back({320 + 5 * d, 0, 5, 5});
  for (int nn = 1; nn <= 77; ++nn) {
    cells.push_back({(nn - 1) * 12, 768, 12, 8});
    cells.push_back({(nn - 1) * 12, 776, 12, 8});
  }
  for (CellRect c :
       {CellRect{544, 104, 11, 8}, CellRect{608, 24, 6, 8}, CellRect{512, 0, 3, 8}, CellRect{518, 0, 5, 8},
        CellRect{556, 104, 5, 7}, CellRect{616, 40, 70, 8}, CellRect{512, 104, 13, 8}, CellRect{525, 104, 8, 8},
        CellRect{533, 104, 11, 8}, CellRect{616, 0, 133, 11}, CellRect{616, 11, 133, 11}, CellRect{616, 22, 133, 11}})
    cells.push_back(c);
  for (int n = 0; n < 44; ++n)  // Latin cells of the English texts
    cells.push_back({616 + (n % 22) * 6, 48 + (n / 22) * 8, 6, 8});
  for (int row = 0; row < 9; ++row)  // large font
    for (int i = 0; i < 7; ++i) cells.push_back({624 + i * 16, 64 + row * 16, 16, 16});
  return cells;
}

// A sheet of distinguishable blocks: each cell is filled with a colour made from its
// position, leaving its last column and row black, with a white top-left pixel.
inline const Surface& BlockSheet() {
  static const Surface sheet = [] {
    Surface s(1280, 1280, 0);
    for (const CellRect& c : AllGlyphCells()) {
      const uint32_t h = static_cast<uint32_t>(c.x) * 73856093u ^ static_cast<uint32_t>(c.y) * 19349663u;
      const uint32_t colour =
          ((0x40 + (h & 0x7F)) << 16) | ((0x40 + ((h >> 8) & 0x7F)) << 8) | (0x40 + ((h >> 16) & 0x7F));
      for (int y = c.y; y < c.y + c.h - 1; ++y)
        for (int x = c.x; x < c.x + c.w - 1; ++x) s.set(x, y, colour);
      s.set(c.x, c.y, 0xFFFFFF);
    }
    return s;
  }();
  return sheet;
}

// Probe colour of a sheet position: a marker bit, then x and y.
inline uint32_t ProbeCode(int x, int y) {
  return 0x800000u | (static_cast<uint32_t>(x) << 11) | static_cast<uint32_t>(y);
}

// A sheet that is black except for one pixel at every cell origin, coloured with
// the origin's position. A drawn cell then leaves exactly one pixel on the row
// below the text's y: at the cursor + 1, telling which cell was taken.
inline const Surface& ProbeSheet() {
  static const Surface sheet = [] {
    Surface s(1280, 1280, 0);
    for (const CellRect& c : AllGlyphCells()) s.set(c.x, c.y, ProbeCode(c.x, c.y));
    return s;
  }();
  return sheet;
}

struct Probe {
  int screenX, sheetX, sheetY;
  bool operator==(const Probe& o) const { return screenX == o.screenX && sheetX == o.sheetX && sheetY == o.sheetY; }
};
inline std::ostream& operator<<(std::ostream& os, const Probe& p) {
  return os << "{" << p.screenX << ", " << p.sheetX << ", " << p.sheetY << "}";
}

// Decodes the probe pixels on one screen row.
inline std::vector<Probe> ReadProbes(const Surface& screen, int row) {
  std::vector<Probe> out;
  for (int x = 0; x < screen.width(); ++x) {
    const uint32_t p = screen.at(x, row);
    if (p & 0x800000u)
      out.push_back({x, static_cast<int>((p >> 11) & 0x7FF), static_cast<int>(p & 0x7FF)});
    else if (p != 0)
      out.push_back({x, -1, -1});
  }
  return out;
}

// Assets whose sheet is the given picture (the mask stays black).
inline std::shared_ptr<GameAssets> SheetAssets(const Surface& sheet) {
  auto sheets = std::make_shared<SpriteSheets>();
  sheets->Chip = sheet;
  sheets->MSK = Surface(1280, 1280, 0);
  auto assets = std::make_shared<GameAssets>();
  assets->Sheets = std::move(sheets);
  return assets;
}
inline std::shared_ptr<GameAssets> ProbeAssets() {
  static const std::shared_ptr<GameAssets> assets = SheetAssets(ProbeSheet());
  return assets;
}
inline std::shared_ptr<GameAssets> BlockAssets() {
  static const std::shared_ptr<GameAssets> assets = SheetAssets(BlockSheet());
  return assets;
}

// A game drawing with the given assets' sheet, on a black screen.
struct TextGame {
  std::unique_ptr<Game> game = std::make_unique<Game>();
  explicit TextGame(std::shared_ptr<GameAssets> assets) {
    InitializeGame(*game, std::move(assets));
    game->Screen.Fill(0);
  }
  explicit TextGame(const Surface& sheet) : TextGame(SheetAssets(sheet)) {}
  Game& g() { return *game; }
};

// Compares a picture with tests/golden/<name>.png exactly. On a mismatch it writes
// golden-out/<name>.actual.png and golden-out/<name>.diff.png (changed pixels red
// over a dimmed copy) beside the test's working folder. ZK_UPDATE_GOLDEN=1 rewrites
// the golden picture instead.
inline ::testing::AssertionResult MatchesGolden(const Surface& actual, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path golden = fs::path(ZK_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
  const char* update = std::getenv("ZK_UPDATE_GOLDEN");
  std::string error;
  if (update && std::string(update) == "1") {
    std::error_code ec;
    fs::create_directories(golden.parent_path(), ec);
    if (!WritePng(golden.string(), actual, &error)) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess() << "rewrote " << golden;
  }
  Surface expected;
  if (!ReadPng(golden.string(), expected, &error))
    return ::testing::AssertionFailure() << "no golden picture " << golden << " (" << error
                                         << "); run the test with ZK_UPDATE_GOLDEN=1 to make it";
  if (expected == actual) return ::testing::AssertionSuccess();

  std::error_code ec;
  fs::create_directories("golden-out", ec);
  const std::string actualPath = "golden-out/" + name + ".actual.png";
  const std::string diffPath = "golden-out/" + name + ".diff.png";
  WritePng(actualPath, actual);
  auto failure = ::testing::AssertionFailure();
  if (expected.width() != actual.width() || expected.height() != actual.height())
    return failure << name << ": size " << actual.width() << "x" << actual.height() << ", golden " << expected.width()
                   << "x" << expected.height() << "; actual picture in " << actualPath;
  Surface diff(actual.width(), actual.height());
  int changed = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x) {
      if (actual.at(x, y) != expected.at(x, y)) {
        diff.set(x, y, 0xFF0000);
        if (changed++ == 0) firstX = x, firstY = y;
      } else {
        diff.set(x, y, (actual.at(x, y) >> 2) & 0x3F3F3F);
      }
    }
  WritePng(diffPath, diff);
  return failure << name << ": " << changed << " pixels differ, the first at (" << firstX << ", " << firstY << "); see "
                 << actualPath << " and " << diffPath;
}

}  // namespace zk::test
