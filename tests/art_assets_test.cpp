// Checks of the generated sprite sheets against the sprite table and the texts the
// game draws: geometry, mask rules, the turned pair and the glyph atlas.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/raster.h"
#include "core/text_codec.h"
#include "engine/sprite_rows.h"
#include "glyph_cells.h"
#include "io/png_io.h"

namespace {

constexpr int kSheet = 1280;

using zk::test::GlyphCells;
using zk::test::Rect;

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class ArtAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    zk::FillSpriteTable(table_);
    const std::string dir = ZK_BUILD_DATA_DIR "/pictures/";
    std::string err;
    loaded_ = zk::ReadPng(dir + "chip.png", chip_, &err) && zk::ReadPng(dir + "msk.png", msk_, &err) &&
              zk::ReadPng(dir + "chipr.png", chipr_, &err) && zk::ReadPng(dir + "mskr.png", mskr_, &err);
    error_ = err;
  }
  void SetUp() override { ASSERT_TRUE(loaded_) << error_; }

  static bool Opaque(int x, int y) { return msk_.at(x, y) == 0; }
  static Rect PatternRect(int row, int p) {
    const auto& r = table_[row];
    return {r.SrcX + r.SizeW * (p - 1), r.SrcY, r.SizeW, r.SizeH};
  }
  // Patterns of a row that lie on the sheet (row 20 declares more than fit).
  static int PatternsOnSheet(int row) {
    const auto& r = table_[row];
    int n = r.Patterns;
    while (n > 0 && r.SrcX + r.SizeW * n > kSheet) --n;
    return n;
  }
  static bool HasInk(const Rect& c) {
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x)
        if (chip_.at(x, y) != 0) return true;
    return false;
  }

  static inline zk::SpriteTable table_;
  static inline zk::Surface chip_, msk_, chipr_, mskr_;
  static inline bool loaded_ = false;
  static inline std::string error_;
};

TEST_F(ArtAssets, TableFillsTheListedRowsPlusTheStageOneTiles) {
  int filled = 0;
  for (int row = 0; row < zk::kSpriteRows; ++row) {
    const auto& r = table_[row];
    bool hasGeometry = r.Patterns > 0 && r.SizeW > 0 && r.SizeH > 0;
    EXPECT_EQ(hasGeometry, zk::IsFilledSpriteRow(row)) << "row " << row;
    filled += hasGeometry;
  }
  EXPECT_EQ(filled, 122);  // the 119 start-up rows and the tiles 39-41
  for (int row : {39, 40, 41}) {
    EXPECT_TRUE(zk::IsFilledSpriteRow(row));
    EXPECT_EQ(table_[row].SizeW, 64);  // five tiles span the 320-pixel screen
    EXPECT_EQ(table_[row].SizeH, 72);  // rows 720 units apart meet without a gap
  }
  for (int row : {1, 21, 25, 27, 38, 47, 49, 115, 179}) EXPECT_FALSE(zk::IsFilledSpriteRow(row)) << row;
}

TEST_F(ArtAssets, RowsOtherCodeReliesOnKeepTheirGeometry) {
  struct Fixed {
    int row, interval, patterns, w, h, x, y;
  };
  const Fixed fixed[] = {
      {0, 100, 1, 1, 1, 0, 0},         {4, 0, 12, 16, 16, 128, 304},    {5, 0, 12, 16, 16, 128, 320},
      {18, 0, 12, 16, 16, 128, 288},   {114, 0, 12, 16, 16, 128, 336},  {19, 1, 4, 64, 128, 752, 0},
      {20, 1, 16, 64, 128, 752, 0},    {42, 2, 5, 16, 16, 352, 208},    {56, 3, 16, 8, 8, 224, 744},
      {57, 3, 16, 8, 8, 224, 736},     {65, 1, 1, 176, 192, 928, 704},  {67, 1, 1, 176, 192, 1104, 704},
      {70, 1, 1, 16, 32, 112, 0},      {85, 2, 8, 64, 64, 320, 288},    {100, 4, 4, 16, 32, 128, 0},
      {103, 9999, 37, 16, 16, 0, 352}, {180, 25, 11, 16, 16, 288, 480}, {181, 1, 1, 128, 16, 624, 704},
      {182, 1, 1, 128, 16, 624, 720},  {183, 1, 1, 128, 16, 624, 736},  {184, 1, 1, 152, 16, 768, 704},
      {188, 1, 1, 152, 16, 768, 816},  {200, 1, 1, 152, 16, 768, 1008},
  };
  for (const auto& f : fixed) {
    const auto& r = table_[f.row];
    EXPECT_EQ(r.Interval, f.interval) << f.row;
    EXPECT_EQ(r.Patterns, f.patterns) << f.row;
    EXPECT_EQ(r.SizeW, f.w) << f.row;
    EXPECT_EQ(r.SizeH, f.h) << f.row;
    EXPECT_EQ(r.SrcX, f.x) << f.row;
    EXPECT_EQ(r.SrcY, f.y) << f.row;
  }
  for (int row = 189; row <= 199; ++row) EXPECT_EQ(table_[row].SrcY, 816 + 16 * (row - 188));
  // Pictures set over another row without a new box must keep that row's size.
  for (int row : {98, 99}) {
    EXPECT_EQ(table_[row].SizeW, 16);
    EXPECT_EQ(table_[row].SizeH, 32);
    EXPECT_EQ(table_[row].Patterns, 4);
  }
  for (int row : {58, 84}) {
    EXPECT_EQ(table_[row].SizeW, 64);
    EXPECT_EQ(table_[row].SizeH, 64);
  }
  EXPECT_GE(table_[9].Patterns, 10);  // exploding familiars vanish at pattern 10
  // Branch pieces are placed one far-row height above the screen and then may be
  // switched to a nearer row: no nearer row may be taller, or it pops in.
  for (int far : {43, 44, 45, 46})
    for (int nearer : {61, 62, 63, 64, 65, 66, 67, 68}) EXPECT_LE(table_[nearer].SizeH, table_[far].SizeH);
  for (int row : {3, 81, 82}) EXPECT_EQ(table_[row].SizeW, 32) << "bosses are centred for 32 px";
  for (int row : {50, 51, 52}) EXPECT_LE(table_[row].SizeW, 160) << "cut-ins wait out of sight at x -160";
}

TEST_F(ArtAssets, StripsLieOnTheSheetAndDoNotOverlapEachOtherOrTheGlyphs) {
  EXPECT_EQ(chip_.width(), kSheet);
  EXPECT_EQ(chip_.height(), kSheet);
  for (const zk::Surface* s : {&msk_, &chipr_, &mskr_}) {
    EXPECT_EQ(s->width(), kSheet);
    EXPECT_EQ(s->height(), kSheet);
  }
  std::vector<std::pair<int, Rect>> strips;
  for (int row = 0; row < zk::kSpriteRows; ++row) {
    if (!zk::IsFilledSpriteRow(row)) continue;
    const auto& r = table_[row];
    int n = row == 20 ? 8 : r.Patterns;  // row 20: only patterns 1-8 exist on the sheet
    Rect strip{r.SrcX, r.SrcY, r.SizeW * n, r.SizeH};
    EXPECT_TRUE(strip.x >= 0 && strip.y >= 0 && strip.x + strip.w <= kSheet && strip.y + strip.h <= kSheet)
        << "row " << row;
    strips.push_back({row, strip});
  }
  const Rect glyphs[] = {{512, 0, 240, 128}, {320, 0, 50, 5}, {0, 768, 924, 16}};
  for (size_t i = 0; i < strips.size(); ++i) {
    for (const auto& g : glyphs) EXPECT_FALSE(Overlap(strips[i].second, g)) << "row " << strips[i].first;
    for (size_t j = i + 1; j < strips.size(); ++j) {
      int a = strips[i].first, b = strips[j].first;
      if ((a == 19 && b == 20) || (a == 20 && b == 19)) continue;  // masks and portraits share cells
      EXPECT_FALSE(Overlap(strips[i].second, strips[j].second)) << "rows " << a << " and " << b;
    }
  }
}

TEST_F(ArtAssets, MaskAndPictureAgree) {
  EXPECT_EQ(chip_.at(0, 0), 0u) << "row 0 is blitted for every character without a picture";
  EXPECT_EQ(msk_.at(0, 0), 0xFFFFFFu);
  const Rect portraits = PatternRect(19, 1);
  int bad = 0;
  for (int y = 0; y < kSheet; ++y)
    for (int x = 0; x < kSheet; ++x) {
      uint32_t m = msk_.at(x, y);
      if (m != 0 && m != 0xFFFFFF) ++bad;  // masks are black or white only
      // Portraits 1-4 lie under row 19's striped masks: there the rule holds for the
      // solid silhouette of pattern 1.
      if (y < 128 && x >= 752 && x < 1008) m = msk_.at(portraits.x + (x - 752) % 64, y);
      if (m == 0xFFFFFF && chip_.at(x, y) != 0) ++bad;
    }
  EXPECT_EQ(bad, 0);
}

TEST_F(ArtAssets, PortraitMasksAlternateSolidAndStriped) {
  auto opaqueCount = [](int p) {
    Rect r = PatternRect(19, p);
    int n = 0;
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) n += Opaque(r.x + x, r.y + y);
    return n;
  };
  int solid = opaqueCount(1), striped = opaqueCount(2);
  EXPECT_GT(solid, 64 * 128 / 2);
  EXPECT_EQ(opaqueCount(3), solid);
  EXPECT_EQ(opaqueCount(4), striped);
  EXPECT_GT(striped, solid / 3);
  EXPECT_LT(striped, solid * 2 / 3);
  Rect a = PatternRect(19, 1), b = PatternRect(19, 2);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 64; ++x)
      if (Opaque(b.x + x, b.y + y)) { ASSERT_TRUE(Opaque(a.x + x, a.y + y)) << "stripes stay inside the window"; }
}

TEST_F(ArtAssets, EveryPatternOnTheSheetHasAPicture) {
  for (int row = 1; row < zk::kSpriteRows; ++row) {
    if (!zk::IsFilledSpriteRow(row)) continue;
    for (int p = 1; p <= PatternsOnSheet(row); ++p) {
      Rect r = PatternRect(row, p);
      int opaque = 0;
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) opaque += Opaque(x, y);
      EXPECT_GT(opaque, 0) << "row " << row << " pattern " << p;
    }
  }
}

// The emitters choose pattern k of rows 4, 5, 18 and 114 for headings in
// (15(k-1), 15k] degrees, folded to 0-180 with y down the screen; the bullet drawn
// in pattern k must lie along that sector.
TEST_F(ArtAssets, DirectionPatternsPointAlongTheirSectors) {
  for (int row : {4, 5, 18, 114}) {
    for (int k = 1; k <= 12; ++k) {
      Rect r = PatternRect(row, k);
      double n = 0, mx = 0, my = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          if (Opaque(r.x + x, r.y + y)) n += 1, mx += x, my += y;
      ASSERT_GT(n, 0);
      mx /= n, my /= n;
      double sxx = 0, syy = 0, sxy = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          if (Opaque(r.x + x, r.y + y)) {
            sxx += (x - mx) * (x - mx), syy += (y - my) * (y - my), sxy += (x - mx) * (y - my);
          }
      double axis = 0.5 * std::atan2(2 * sxy, sxx - syy) * 180.0 / 3.14159265358979;
      if (axis < 0) axis += 180;
      double want = 15.0 * k - 7.5;
      double diff = std::fabs(axis - want);
      diff = std::min(diff, 180 - diff);
      EXPECT_LT(diff, 9.0) << "row " << row << " pattern " << k << " axis " << axis;
    }
  }
}

// The vertical screen blits (SizeH x SizeW) from column 1280 - SrcY - SizeH and row
// SrcX + SizeW (pattern - 1) of the turned sheets; that must show the upright
// pattern turned a quarter to the right.
TEST_F(ArtAssets, TurnedSheetsMatchTheVerticalBlit) {
  for (int row = 0; row < zk::kSpriteRows; ++row) {
    if (!zk::IsFilledSpriteRow(row)) continue;
    const auto& r = table_[row];
    for (int p = 1; p <= PatternsOnSheet(row); ++p) {
      int col = kSheet - r.SrcY - r.SizeH, srow = r.SrcX + r.SizeW * (p - 1);
      for (int dy = 0; dy < r.SizeW; ++dy)
        for (int dx = 0; dx < r.SizeH; ++dx) {
          int ux = srow + dy, uy = r.SrcY + r.SizeH - 1 - dx;
          ASSERT_EQ(chipr_.at(col + dx, srow + dy), chip_.at(ux, uy)) << "row " << row << " pattern " << p;
          ASSERT_EQ(mskr_.at(col + dx, srow + dy), msk_.at(ux, uy)) << "row " << row << " pattern " << p;
        }
    }
  }
  // And the whole sheet, glyphs included.
  for (int y = 0; y < kSheet; y += 7)
    for (int x = 0; x < kSheet; ++x) ASSERT_EQ(chipr_.at(x, y), chip_.at(y, kSheet - 1 - x));
}

TEST_F(ArtAssets, EveryGlyphTheGameTextsUseHasInk) {
  struct T {
    const char8_t* text;
    bool small;
  };
  const T texts[] = {
      {u8"SCORE 0123456789       HI SCORE 9876543210", false},
      {u8"RATE 1230", false},
      {u8"LIFE vvv", true},
      {u8"POWER 100%", false},
      {u8"TIME 119", false},
      {u8"ｼｮｳｼﾞｮｷﾄｳﾁｭｳw", false},
      {u8"+ﾉ", false},
      {u8"COMPLETEv", false},
      {u8"\\0", false},
      {u8"\\2ｦzｽﾄ､+ｹﾞｰﾑ-ﾆyﾘﾏｽ｡", false},
      {u8"\\3ｶ\\1ｦzｽﾄ､+ｹﾞｰﾑ-ｦｼｭｳﾘｮｳｼﾏｽ｡", false},
      {u8"\\3ｶ\\1ｦzｽﾄ､+ﾀｲﾄﾙ-ｶﾞﾒﾝﾆyﾘﾏｽ｡", false},
      {u8"G A M E   O V E R", false},
      {u8"PRESS SHOT BUTTON", false},
      {u8"MENU", false},
      {u8"≫ ｽﾀｰﾄ", false},
      {u8"≫ ﾘﾌﾟﾚｲ", false},
      {u8"≫ ｾｯﾃｲ", false},
      {u8"≫ ｵﾜﾙ", false},
      {u8"NOW CLOSING...", false},
      {u8"OPTION DIFFICULTY EASY NORMAL HARD KEY CONFIG", false},
      {u8"ﾅﾝｲﾄﾞ", false},
      {u8"+ｷｰ-ﾜﾘｱﾃ", false},
      {u8"≫ ｺｳｹﾞｷmn  +ﾎﾞﾀﾝ- 1234", false},
      {u8"≫ *06+*03     ﾎﾞﾀﾝ- ", false},
      {u8"≫ +ｽﾛ-ｰ&+ﾋﾞ-ｰ+ﾑ ﾎﾞﾀﾝ- ", false},
      {u8"≫ yﾙ", false},
      {u8"REPLAY MENU PLAY SAVE LOAD BACK", false},
      {u8"≫ ｻｲｾｲ ≫ ﾎｿﾞﾝ ≫ ﾖﾐｺﾐ", false},
      {u8"SAVE REPLAY ENTER FILE NAME OK CANCEL", false},
      {u8"ﾎｿﾞﾝｼﾏｼﾀw", false},
      {u8"ﾖﾐｺﾐﾏｼﾀw", false},
      {u8"LOAD REPLAY [PAGE 1+ﾉ-3]", false},
      {u8"ﾃｷﾉｶｽﾞ12", true},
      {u8"ﾀﾏ34", true},
      {u8"+ｷｬﾗｸﾀ-ｽｳ56", true},
      {u8"ｶﾞﾒﾝﾉｵｵｷｻ640X480", true},
      {u8"FPS 60+ﾉ60", true},
      {u8"ｿｳﾋﾞ789", true},
      {u8"SHIELD2000 POWER1999", true},
      {u8"+ﾀｲﾏｰ QPC GET TIME", true},
      {u8"+ｽｸﾛｰﾙ05ﾉ-ｲﾁ3760", true},
      {u8"P  R  E  S  E  N  T  S", true},
      {u8"SELECT PRIMARY SORCERY/MAINLY USE THIS", true},
      {u8"SELECT SECONDARY SORCERY/USE AS POWER SHOT", true},
      {u8"TYPE:WIDE SHOT/WIDE/BASIC SORCERY", true},
      {u8"TYPE:CONCENTRATION SHOT/HIGHPOWER AND HIGHSPEED", true},
      {u8"ILLUSION LASER/NARROW AND HIGHPOWER/ONLY ONE TARGET/OPTIMIZED SORCERY", true},
      {u8"MAGIC NAPALM/SPREAD AFTER IMPACT/ADVANCED SORCERY", true},
  };
  for (const auto& t : texts) {
    std::string game = zk::GameText(reinterpret_cast<const char*>(t.text));
    auto cells = GlyphCells(game, t.small);
    EXPECT_FALSE(cells.empty()) << reinterpret_cast<const char*>(t.text);
    for (const auto& c : cells)
      EXPECT_TRUE(HasInk(c)) << reinterpret_cast<const char*>(t.text) << ": empty cell at " << c.x << "," << c.y;
  }
}

TEST_F(ArtAssets, WholeFontHasInk) {
  // Both kana sets in full, for dialogue. Katakana 4-6 share their cells with
  // hiragana ん and the voicing marks, which are drawn there.
  for (int k = 4; k <= 66; ++k)
    for (int set : {0, 6}) EXPECT_TRUE(HasInk({512 + (k % 10) * 6, (k / 10 + set) * 8, 6, 8})) << k << " " << set;
  for (int e = 0; e < 26; ++e) {
    EXPECT_TRUE(HasInk({572 + (e % 7) * 6, (e / 7) * 8, 6, 8})) << char('A' + e);
    EXPECT_TRUE(HasInk({624 + (e % 7) * 16, 64 + (e / 7) * 16, 16, 16})) << "large " << char('A' + e);
  }
  for (int d = 0; d < 10; ++d) {
    EXPECT_TRUE(HasInk({512 + 6 * d, 112, 5, 7}));
    EXPECT_TRUE(HasInk({320 + 5 * d, 0, 5, 5}));
  }
  // The voicing marks overlap the kana before them: the drawer steps back one
  // pixel and advances three, so their ink must stay in the first four columns.
  for (int k : {65, 66})
    for (int y = 0; y < 8; ++y)
      for (int x = 4; x < 6; ++x) EXPECT_EQ(chip_.at(512 + (k % 10) * 6 + x, (k / 10) * 8 + y), 0u) << k;
  // The life gauge's heart is not white like the letters.
  bool coloured = false;
  for (int y = 56; y < 64; ++y)
    for (int x = 596; x < 602; ++x) coloured |= chip_.at(x, y) != 0 && chip_.at(x, y) != 0xFFFFFF;
  EXPECT_TRUE(coloured);
}

}  // namespace
