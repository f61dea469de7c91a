// Bitmap text: which sheet cell every character takes, where the cursor goes, the
// drop shadow, the large font, the typewriter reveal, and golden pictures of a few
// texts drawn from a made-up sheet.
#include "gfx/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "core/text_codec.h"
#include "text_test_support.h"

namespace zk {
namespace {

using test::BlockAssets;
using test::Probe;
using test::ProbeAssets;
using test::ProbeCode;
using test::ReadProbes;
using test::TextGame;

// One row of the probe table. The drawing lands on a fresh black screen, so each probe's screenX
// is the cursor plus one and its sheetX and sheetY name the cell that was taken, as ProbeSheet
// codes it. A lit pixel that is not a probe reads back as {x, -1, -1}, so stray drawing also fails
// the comparison.
struct ProbeCase {
  const char* name;
  std::string text;
  bool smallDigits;
  std::vector<Probe> expected;  // on the row below y = 20, text drawn at x = 10
};

// The cursor advances 6 for an ordinary cell. In "SCORE 0", S, C, O, R and E probe at 11, 17, 23,
// 29 and 35, and the space draws nothing. That puts the digit at 47. In the same way, the six
// characters of " .,(=@" draw nothing, and A appears at 11 + 6 * 6 = 47.
TEST(BitmapText, EachCharacterTakesItsCellAndAdvancesTheCursor) {
  const std::vector<ProbeCase> cases = {
      {"letters, space and a digit",
       "SCORE 0",
       false,
       {{11, 596, 16}, {17, 584, 0}, {23, 572, 16}, {29, 590, 16}, {35, 596, 0}, {47, 512, 112}}},
      {"kana in both sets, voiced marks, small kana, long vowels",
       GameText("ｶﾞ+ｶﾞ-ｯｰ+ｰｱ-｡"),
       false,
       {{11, 542, 16},
        {17, 542, 48},
        {20, 542, 64},
        {26, 542, 96},
        {29, 560, 8},
        {35, 566, 8},
        {42, 566, 56},
        {48, 512, 64},
        {55, 536, 0}}},
      {"full-width glyphs in both sets", "*50+*50-*06", false, {{11, 588, 768}, {23, 588, 776}, {35, 60, 768}}},
      {"key pictures", "\\1\\2\\3B", false, {{11, 512, 104}, {24, 525, 104}, {32, 533, 104}, {43, 578, 0}}},
      {"banner picture and an unknown picture code", "\\4X\\9A", false, {{11, 616, 0}, {144, 584, 24}, {150, 572, 0}}},
      {"cursor mark, percent, ampersand, exclamation, question",
       GameText("≫%&!?A"),
       false,
       {{11, 544, 104}, {23, 608, 24}, {29, 512, 0}, {32, 518, 0}, {37, 556, 104}, {43, 572, 0}}},
      {"grid past Z: wide codes advance 7",
       "^a~[A",
       false,
       {{11, 578, 32}, {18, 596, 32}, {25, 602, 64}, {32, 602, 24}, {38, 572, 0}}},
      {"characters below A draw nothing", " .,(=@A", false, {{47, 572, 0}}},
      {"small digits", "09", true, {{11, 320, 0}, {17, 365, 0}}},
      {"characters outside the sheet advance one cell", GameText("日A"), false, {{17, 572, 0}}},
      {"a star with one digit left", "*5", false, {{11, 48, 768}}},
      {"a star takes the next two characters whatever they are", "*ABC", false, {{23, 584, 0}}},
  };
  // Each case gets its own TextGame so that no probe from an earlier case is left on the screen.
  // Row 21 is the text's y of 20 plus one, where every cell origin lands.
  for (const auto& c : cases) {
    TextGame t(ProbeAssets());
    DrawText(t.g(), 10, 20, c.text, false, c.smallDigits);
    EXPECT_EQ(ReadProbes(t.g().Screen, 21), c.expected) << c.name;
  }
}

TEST(BitmapText, LineBreakColonAndPauseTitlePicture) {
  TextGame t(ProbeAssets());
  Game& g = t.g();
  // "/" returns the cursor to x = 10 and starts a new line.
  DrawText(g, 10, 20, "A/B:C", false, false);
  EXPECT_EQ(ReadProbes(g.Screen, 21), (std::vector<Probe>{{11, 572, 0}}));
  // The second line probes on row 33, so a line is 12 rows high. B sits at 11, and the colon takes
  // the next 6 columns like a cell, which puts C at 23.
  EXPECT_EQ(ReadProbes(g.Screen, 33), (std::vector<Probe>{{11, 578, 0}, {23, 584, 0}}));
  // The colon is two white points, not a cell.
  EXPECT_EQ(g.Screen.at(19, 34), 0xFFFFFFu);
  EXPECT_EQ(g.Screen.at(19, 38), 0xFFFFFFu);

  // "\0" does not move the cursor: the next cell lands on the picture's left part.
  TextGame u(ProbeAssets());
  DrawText(u.g(), 10, 20, "\\0B", false, false);
  // The pixel holds the bits of both cell origins, so the picture and B were both drawn at cursor
  // 10.
  EXPECT_EQ(u.g().Screen.at(11, 21), ProbeCode(616, 40) | ProbeCode(578, 0));
}

// X positions are rounded half to even before drawing: 10.5 gives 10, 11.5 gives 12 and -0.5 gives
// 0. The y of 20.5 rounds to 20, so the probe stays on row 21.
TEST(BitmapText, PositionsRoundHalfToEven) {
  for (auto [x, expectX] : std::vector<std::pair<double, int>>{{10.5, 10}, {11.5, 12}, {10.49, 10}, {-0.5, 0}}) {
    TextGame t(ProbeAssets());
    DrawText(t.g(), x, 20.5, "A", false, false);
    EXPECT_EQ(ReadProbes(t.g().Screen, 21), (std::vector<Probe>{{expectX + 1, 572, 0}})) << x;
  }
}

// The glyph pixel at (11, 21) gets a black shadow at (12, 22). The pixels before it and past the
// shadow keep the grey fill.
TEST(BitmapText, ShadowClearsTheGlyphOnePixelDownRight) {
  // A one-pixel white glyph for "A" and for the "\4" banner, over a grey screen.
  Surface sheet(1280, 1280, 0);
  sheet.set(572, 0, 0xFFFFFF);
  sheet.set(616, 0, 0xFFFFFF);
  TextGame t(sheet);
  Game& g = t.g();
  g.Screen.Fill(0x808080);
  DrawText(g, 10, 20, "A", false, false);
  EXPECT_EQ(g.Screen.at(11, 21), 0xFFFFFFu);
  EXPECT_EQ(g.Screen.at(12, 22), 0x000000u);
  EXPECT_EQ(g.Screen.at(10, 20), 0x808080u);
  EXPECT_EQ(g.Screen.at(13, 23), 0x808080u);
  // The banners have no shadow.
  DrawText(g, 100, 20, "\\4", false, false);
  EXPECT_EQ(g.Screen.at(101, 21), 0xFFFFFFu);
  EXPECT_EQ(g.Screen.at(102, 22), 0x808080u);
}

// The glyph bits are ORed in, so 0x8080C0 | 0x0000FF gives 0x8080FF. The shadow clears only those
// same bits one pixel down and right, so 0x8080C0 becomes 0x808000.
TEST(BitmapText, ShadowOfAColouredGlyphClearsOnlyItsBits) {
  Surface sheet(1280, 1280, 0);
  sheet.set(572, 0, 0x0000FF);
  TextGame t(sheet);
  t.g().Screen.Fill(0x8080C0);
  DrawText(t.g(), 10, 20, "A", false, false);
  EXPECT_EQ(t.g().Screen.at(11, 21), 0x8080FFu);
  EXPECT_EQ(t.g().Screen.at(12, 22), 0x808000u);
}

// With WKchip null no cell can be cut, so the only lit pixels are the colon's two white points.
TEST(BitmapText, WithoutASheetNothingButColonsIsDrawn) {
  TextGame t(ProbeAssets());
  t.g().WKchip = nullptr;
  DrawText(t.g(), 10, 20, "AB:", false, false);
  int lit = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) lit += t.g().Screen.at(x, y) != 0;
  EXPECT_EQ(lit, 2);
}

TEST(BigText, RevealsWithFourBlanksBeforeTheNewest) {
  struct Case {
    int count;
    std::vector<Probe> expected;
  };
  const std::vector<Case> cases = {
      {10, {{11, 624, 64}, {27, 640, 64}, {43, 656, 64}, {59, 672, 64}, {75, 688, 64}, {155, 656, 80}}},
      {3, {{43, 656, 64}}},
      {1, {{11, 624, 64}}},
      {0, {}},
      {-5, {}},
      {40,
       {{11, 624, 64},
        {27, 640, 64},
        {43, 656, 64},
        {59, 672, 64},
        {75, 688, 64},
        {91, 704, 64},
        {107, 720, 64},
        {123, 624, 80},
        {139, 640, 80},
        {155, 656, 80},
        {171, 672, 80},
        {187, 688, 80}}},
  };
  for (const auto& c : cases) {
    TextGame t(ProbeAssets());
    DrawBigText(t.g(), 10, 20, "ABCDEFGHIJKL", c.count);
    EXPECT_EQ(ReadProbes(t.g().Screen, 21), c.expected) << c.count;
  }
  // No markup and nothing for spaces or digits.
  TextGame t(ProbeAssets());
  // The space, the 9 and the "/" each advance 16 and draw nothing, so Z lands at 11 + 4 * 16 = 75.
  DrawBigText(t.g(), 10, 20, "A 9/Z", 99);
  EXPECT_EQ(ReadProbes(t.g().Screen, 21), (std::vector<Probe>{{11, 624, 64}, {75, 688, 112}}));
}

// The big shadow falls at (14, 24), three pixels right and down of the glyph pixel at (11, 21).
// Point (12, 22), where the small font's shadow would fall, stays grey.
TEST(BigText, ShadowUsesFourPixelOffset) {
  Surface sheet(1280, 1280, 0);
  sheet.set(624, 64, 0xFFFFFF);
  TextGame t(sheet);
  t.g().Screen.Fill(0x808080);
  DrawBigText(t.g(), 10, 20, "A", 1);
  EXPECT_EQ(t.g().Screen.at(11, 21), 0xFFFFFFu);
  EXPECT_EQ(t.g().Screen.at(14, 24), 0x000000u);
  EXPECT_EQ(t.g().Screen.at(12, 22), 0x808080u);
}

// Each case is checked against DrawText of a string drawn at (11, 21) with small digits, so the
// typed text is drawn one pixel right and down of its given position. For "A1B2C3D4" with count 8,
// the first eight characters are kept. The four before the newest become spaces, giving "A1B
// 4". Without newest, the last character is left off as well. A "/" inside the blanked span stays
// a "/" so that later lines keep their place.
TEST(TypingText, PassesTheRevealedPartToDrawText) {
  struct Case {
    std::string text;
    int count;
    bool newest;
    const char* expected;  // nullptr: nothing is drawn
  };
  const std::vector<Case> cases = {
      {"ABCDEFGHIJ", 3, true, nullptr},
      {"ABCDEFGHIJ", 4, false, ""},
      {"ABCDEFGHIJ", 5, false, ""},
      {"ABCDEFGHIJ", 4, true, "D"},
      {"ABCDEFGHIJ", 6, false, "A    "},
      {"ABCDEFGHIJ", 6, true, "A    F"},
      {"ABCDEFGH/JKLMN", 12, false, "ABCDEFG /  "},
      {"ABCDEFGH/JKLMN", 12, true, "ABCDEFG /  L"},
      {"ABCDEFGH/JKLMN", 9, true, "ABCD    //"},
      {"ABCDEFG/IJ", 12, true, "ABCDEFG  / "},
      {"/BCDE", 5, true, "/   E"},
      {"AB/C", 9, true, "AB/C    "},
      {"A1B2C3D4", 8, true, "A1B    4"},
  };
  // When expected is null, direct stays a black screen, so the typed screen must have nothing
  // drawn on it at all.
  for (const auto& c : cases) {
    TextGame typed(ProbeAssets());
    TextGame direct(ProbeAssets());
    DrawTypingText(typed.g(), 10, 20, c.text, c.count, c.newest);
    if (c.expected) DrawText(direct.g(), 11, 21, c.expected, false, true);
    EXPECT_TRUE(typed.g().Screen == direct.g().Screen) << c.text << " count " << c.count;
  }
  // Counting goes by characters: a three-byte character is one.
  TextGame typed(ProbeAssets());
  TextGame direct(ProbeAssets());
  // "≫ABCDEF" is seven characters, so count 7 reaches F and blanks B to E.
  DrawTypingText(typed.g(), 10, 20, GameText("≫ABCDEF"), 7, true);
  DrawText(direct.g(), 11, 21, GameText("≫A    F"), false, true);
  EXPECT_TRUE(typed.g().Screen == direct.g().Screen);
}

// ---- golden pictures from the block sheet --------------------------------------------

Game& GreyScreen(TextGame& t) {
  // The grey shows up the black last row and column of each block and the black shadows, which
  // would vanish on a black screen.
  t.g().Screen.Fill(0x505050);
  return t.g();
}

// The lines are 12 rows apart. The three-line text at y = 76 fills rows 76, 88 and 100, which is
// why the pictures start at y = 112.
TEST(TextGolden, GlyphTexts) {
  TextGame t(BlockAssets());
  Game& g = GreyScreen(t);
  DrawText(g, 4, 4, GameText("ｱｲｳｴｵ ｶﾞｷﾞｸﾞ ﾊﾟﾋﾟ ｬｭｮｯ ｰ｡､"), false, false);
  DrawText(g, 4, 16, GameText("+ｱｲｳｴｵ ｶﾞｷﾞｸﾞ ﾊﾟﾋﾟ ｬｭｮｯ ｰ-ﾝ"), false, false);
  DrawText(g, 4, 28, "SCORE 0123456789 RATE 42", false, false);
  DrawText(g, 4, 40, "SMALL 0123456789", false, true);
  DrawText(g, 4, 52, "*01*02*50+*01*03-*77", false, false);
  DrawText(g, 4, 64, GameText("≫%&!? :[]^_`az{|}~ v w y"), false, false);
  DrawText(g, 4, 76, "LINE ONE/LINE TWO/LINE THREE", false, false);
  DrawText(g, 4, 112, "\\0", false, false);
  DrawText(g, 80, 112, "\\1\\2\\3X", false, false);
  DrawText(g, 4, 124, "\\4", false, false);
  DrawText(g, 4, 136, "\\5/\\6", false, false);
  EXPECT_TRUE(test::MatchesGolden(g.Screen, "text_glyphs"));
}

// The big-font lines are 20 rows apart to fit their 16-pixel cells. Each typed text holds a "/"
// and so takes two 12-row lines, hence steps of 26. A count of 40 shows the whole text.
TEST(TextGolden, BigFontAndTypewriter) {
  TextGame t(BlockAssets());
  Game& g = GreyScreen(t);
  DrawBigText(g, 4, 4, "ABCDEFGHIJKLMNOPQRST", 20);
  DrawBigText(g, 4, 24, "UVWXYZ", 6);
  DrawBigText(g, 4, 44, "ABCDEFGHIJKL", 10);
  const std::string line = GameText("ｺﾝﾆﾁﾊ +ｾｶｲ-/SECOND LINE 123");
  int y = 70;
  for (int count : {3, 6, 9, 12, 16, 40}) {
    DrawTypingText(g, 4, y, line, count, true);
    y += 26;
  }
  EXPECT_TRUE(test::MatchesGolden(g.Screen, "text_big_typing"));
}

}  // namespace
}  // namespace zk
