// Generates the sprite sheet, its mask, the quarter-turned pair for the vertical
// screen, and a labelled contact sheet for review. Everything is drawn from code and
// from the text sources in assets/art, so the pictures are reproducible.
//
// usage: zk_artgen <art source dir> <font file> <output dir>
//        zk_artgen --icons <icon source> <name> <icon theme dir>   (see icons.h)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "canvas.h"
#include "engine/sprite_rows.h"
#include "glyphs.h"
#include "icons.h"
#include "io/png_io.h"
#include "pixel_art.h"
#include "preview.h"
#include "sprites.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

// Upright pixel (u, v) lands at (1279 - v, u): the vertical-screen blit reads
// column 1280 - SrcY - SizeH and row SrcX of the turned sheet.
zk::Surface Turn(const zk::Surface& up) {
  zk::Surface r(kSheetSize, kSheetSize, 0);
  for (int ry = 0; ry < kSheetSize; ++ry)
    for (int rx = 0; rx < kSheetSize; ++rx) r.set(rx, ry, up.at(ry, kSheetSize - 1 - rx));
  return r;
}

void Checker(zk::Surface& s, int x, int y, int w, int h) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) s.set(x + i, y + j, ((i / 4 + j / 4) & 1) ? 0x303040 : 0x24242f);
}

// Every sprite row with its number, then every glyph cell enlarged and labelled.
zk::Surface ContactSheet(const Sheet& sh, const zk::SpriteTable& t, const std::vector<GlyphLabel>& glyphs) {
  const int W = 1640;
  struct Item {
    int row, scale, w, h;
  };
  std::vector<Item> items;
  for (int row = 0; row < zk::kSpriteRows; ++row) {
    if (!zk::IsFilledSpriteRow(row)) continue;
    const auto& r = t[row];
    int patterns = r.Patterns;
    while (patterns > 1 && r.SrcX + r.SizeW * patterns > kSheetSize) --patterns;  // only those on the sheet
    int scale = (r.SizeH <= 16 && r.SizeW * patterns <= 300) ? 2 : 1;
    int w = std::max(r.SizeW * patterns * scale + (patterns - 1) * 2, 40);
    items.push_back({row, scale, w, r.SizeH * scale + 12});
  }
  // Lay out in shelves.
  std::vector<std::pair<int, int>> pos;
  int x = 8, y = 8, shelf = 0;
  for (auto& it : items) {
    if (x + it.w > W - 8) x = 8, y += shelf + 8, shelf = 0;
    pos.push_back({x, y});
    x += it.w + 12;
    shelf = std::max(shelf, it.h);
  }
  int glyphTop = y + shelf + 24;
  const int gs = 3;
  // Glyphs in shelves too.
  std::vector<std::pair<int, int>> gpos;
  int gx = 8, gy = glyphTop + 14, gshelf = 0;
  for (auto& g : glyphs) {
    int w = std::max(g.w * gs, static_cast<int>(g.label.size()) * 6) + 6;
    if (gx + w > W - 8) gx = 8, gy += gshelf + 6, gshelf = 0;
    gpos.push_back({gx, gy});
    gx += w;
    gshelf = std::max(gshelf, g.h * gs + 10);
  }
  int textTop = gy + gshelf + 24;
  int H = textTop + 14 + 488 + 8;
  zk::Surface out(W, H, 0x101018);
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& it = items[i];
    const auto& r = t[it.row];
    auto [px, py] = pos[i];
    DrawLabel(out, px, py, std::to_string(it.row), 0xF0C040);
    int patterns = (it.w - 0 + 2) / (r.SizeW * it.scale + 2);
    patterns = std::min(patterns, r.Patterns);
    while (patterns > 1 && r.SrcX + r.SizeW * patterns > kSheetSize) --patterns;
    for (int p = 0; p < patterns; ++p) {
      int ox = px + p * (r.SizeW * it.scale + 2), oy = py + 10;
      Checker(out, ox, oy, r.SizeW * it.scale, r.SizeH * it.scale);
      for (int yy = 0; yy < r.SizeH * it.scale; ++yy)
        for (int xx = 0; xx < r.SizeW * it.scale; ++xx) {
          int sx = r.SrcX + r.SizeW * p + xx / it.scale, sy = r.SrcY + yy / it.scale;
          if (sx >= kSheetSize || sy >= kSheetSize) continue;
          // Row 19 is a mask: shown as a silhouette. Row 20 shares its cells, so its
          // pictures are shown without the striped masks.
          if (it.row == 19)
            out.set(ox + xx, oy + yy, sh.mask.at(sx, sy) ? 0x24242f : 0xD0D0E0);
          else if (it.row == 20 ? sh.pic.at(sx, sy) != 0 : sh.mask.at(sx, sy) == 0)
            out.set(ox + xx, oy + yy, sh.pic.at(sx, sy));
        }
    }
  }
  DrawLabel(out, 8, glyphTop, "GLYPHS", 0xF0C040);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const auto& g = glyphs[i];
    auto [px, py] = gpos[i];
    for (int yy = 0; yy < g.h * gs; ++yy)
      for (int xx = 0; xx < g.w * gs; ++xx)
        out.set(px + xx, py + yy,
                sh.pic.at(g.x + xx / gs, g.y + yy / gs) ? sh.pic.at(g.x + xx / gs, g.y + yy / gs) : 0x282838);
    DrawLabel(out, px, py + g.h * gs + 2, g.label, 0x9090A0);
  }
  // Sample texts at their real size and doubled.
  DrawLabel(out, 8, textTop, "TEXTS AT 1X AND 2X, A MOCK PLAY SCREEN", 0xF0C040);
  zk::Surface mock = MockScreen(sh.pic, sh.mask, t);
  zk::Blit(out, 8, textTop + 14 + 240 + 8, 320, 240, mock, 0, 0, zk::Rop::Copy);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) out.set(344 + 640 + 8 + x, textTop + 14 + y, mock.at(x / 2, y / 2));
  zk::Surface panel = TextSamples(sh.pic);
  zk::Blit(out, 8, textTop + 14, 320, 240, panel, 0, 0, zk::Rop::Copy);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) out.set(344 + x, textTop + 14 + y, panel.at(x / 2, y / 2));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--icons") {
    std::string error;
    if (!WriteIconSet(argv[2], argv[3], argv[4], error)) {
      std::fprintf(stderr, "zk_artgen: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: zk_artgen <art source dir> <font file> <output dir>\n"
                 "       zk_artgen --icons <icon source> <name> <icon theme dir>\n");
    return 2;
  }
  const fs::path src = argv[1], out = argv[3];
  const std::string font = argv[2];
  zk::SpriteTable table;
  zk::FillSpriteTable(table);
  Sheet sheet;
  std::string error;

  // Hand-drawn sprites first, in file-name order; procedural art fills the rest.
  std::set<std::pair<int, int>> hand;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(src / "sprites", ec))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  if (ec) {
    std::fprintf(stderr, "zk_artgen: cannot list %s: %s\n", (src / "sprites").c_str(), ec.message().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files)
    if (!LoadPixelArt(f.string(), table, sheet, hand, error)) {
      std::fprintf(stderr, "zk_artgen: %s\n", error.c_str());
      return 1;
    }
  if (!DrawProceduralSprites(sheet, table, hand, error)) {
    std::fprintf(stderr, "zk_artgen: %s\n", error.c_str());
    return 1;
  }
  DrawPortraits(sheet, table);
  DrawOverlays(sheet, table);
  if (!DrawCaptions(sheet, table, (src / "captions.txt").string(), error)) {
    std::fprintf(stderr, "zk_artgen: %s\n", error.c_str());
    return 1;
  }
  std::vector<GlyphLabel> glyphs;
  if (!DrawGlyphAtlas(sheet, font, (src / "glyphs.txt").string(), glyphs, error)) {
    std::fprintf(stderr, "zk_artgen: %s\n", error.c_str());
    return 1;
  }
  // Row 0 is blitted for every character without a picture: keep it transparent.
  sheet.Clear(0, 0);
  // The mask is black under every coloured pixel, glyphs included (the mask there is
  // never read, but one rule for the whole sheet is easier to check).
  for (int y = 0; y < kSheetSize; ++y)
    for (int x = 0; x < kSheetSize; ++x)
      if (sheet.pic.at(x, y)) sheet.mask.set(x, y, 0);
  DrawPortraitMasks(sheet, table);

  fs::create_directories(out, ec);
  struct Job {
    const char* name;
    zk::Surface pic;
  };
  std::vector<Job> jobs;
  jobs.push_back({"chip.png", sheet.pic});
  jobs.push_back({"msk.png", sheet.mask});
  jobs.push_back({"chipr.png", Turn(sheet.pic)});
  jobs.push_back({"mskr.png", Turn(sheet.mask)});
  jobs.push_back({"contact_sheet.png", ContactSheet(sheet, table, glyphs)});
  for (const auto& j : jobs)
    if (!zk::WritePng((out / j.name).string(), j.pic, &error)) {
      std::fprintf(stderr, "zk_artgen: %s\n", error.c_str());
      return 1;
    }
  return 0;
}
