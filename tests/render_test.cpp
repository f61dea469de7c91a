// The software surface, vector drawing and character drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "core/raster.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "fixtures.h"
#include "gfx/draw_character.h"
#include "gfx/lines.h"

namespace zk {
namespace {

using test::FixtureColour;
using test::TestGame;

int CountColour(const Surface& s, uint32_t c) {
  int n = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) n += s.at(x, y) == c;
  return n;
}

TEST(Surface, RasterOperations) {
  Surface src(2, 1);
  src.set(0, 0, 0xF0F0F0);
  src.set(1, 0, 0x0F0F0F);
  struct Case {
    Rop rop;
    uint32_t out0, out1;
  };
  for (auto c :
       {Case{Rop::Copy, 0xF0F0F0, 0x0F0F0F}, Case{Rop::And, 0x303030, 0x030303}, Case{Rop::Or, 0xF3F3F3, 0x3F3F3F},
        Case{Rop::Xor, 0xC3C3C3, 0x3C3C3C}, Case{Rop::MergePaint, 0x3F3F3F, 0xF3F3F3}}) {
    Surface dst(2, 1, 0x333333);
    Blit(dst, 0, 0, 2, 1, src, 0, 0, c.rop);
    EXPECT_EQ(dst.at(0, 0), c.out0) << static_cast<int>(c.rop);
    EXPECT_EQ(dst.at(1, 0), c.out1) << static_cast<int>(c.rop);
  }
}

TEST(Surface, BlitsClipAtEveryEdge) {
  Surface src(4, 4, 0xFFFFFF);
  struct Case {
    int dx, dy, sx, sy, expected;
  };
  // Destination partly off each edge, source partly off its picture, fully outside.
  for (auto c : {Case{-2, 0, 0, 0, 8}, Case{8, 0, 0, 0, 8}, Case{0, -3, 0, 0, 4}, Case{0, 9, 0, 0, 4},
                 Case{-1, -1, 0, 0, 9}, Case{9, 9, 0, 0, 1}, Case{0, 0, -2, 0, 8}, Case{0, 0, 0, 3, 4},
                 Case{0, 0, -4, 0, 0}, Case{10, 0, 0, 0, 0}, Case{0, 0, 0, -8, 0}}) {
    Surface dst(10, 10);
    Blit(dst, c.dx, c.dy, 4, 4, src, c.sx, c.sy, Rop::Copy);
    EXPECT_EQ(CountColour(dst, 0xFFFFFF), c.expected) << c.dx << "," << c.dy << " from " << c.sx << "," << c.sy;
  }
}

TEST(Surface, CopyOntoItselfReadsTheSourceFirst) {
  Surface s(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) s.set(x, y, static_cast<uint32_t>(y * 4 + x));
  Blit(s, 0, 0, 4, 4, s, 1, 1, Rop::Copy);  // shift up-left
  EXPECT_EQ(s.at(0, 0), 5u);
  EXPECT_EQ(s.at(2, 2), 15u);
  EXPECT_EQ(s.at(3, 3), 15u);               // outside the source: unchanged
  Blit(s, 1, 1, 3, 3, s, 0, 0, Rop::Copy);  // shift down-right
  EXPECT_EQ(s.at(1, 1), 5u);
  EXPECT_EQ(s.at(3, 3), 15u);
}

// A sprite is drawn in one pass over the screen; its pixels are those of the mask
// blit followed by the picture blit, at every edge and with the hit flash, and
// with sheets of different sizes (which clip apart).
TEST(Surface, SpritePassGivesTheTwoBlitsPixels) {
  uint32_t seed = 99;
  auto noise = [&](Surface& s) {
    // Whole 32-bit values: the top byte must never reach the screen.
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) s.row(y)[x] = seed = seed * 1664525u + 1013904223u;
  };
  Surface mask(64, 48), picture(64, 48), shortPicture(64, 40), screen(40, 30);
  noise(mask);
  noise(picture);
  noise(shortPicture);
  noise(screen);
  struct Case {
    int dx, dy, w, h, sx, sy;
  };
  const Case cases[] = {{5, 6, 16, 12, 3, 4},   {-7, -3, 16, 12, 0, 0}, {30, 25, 16, 12, 10, 10}, {0, 0, 64, 48, 0, 0},
                        {4, 4, 16, 12, 56, 40}, {4, 4, 16, 12, -5, -6}, {4, 4, 0, 12, 0, 0},      {4, 4, 16, -2, 0, 0},
                        {45, 2, 8, 8, 0, 0},    {2, 2, 33, 17, 31, 29}};
  for (const Surface* pic : {&picture, &shortPicture}) {
    for (const Case& c : cases) {
      for (bool flash : {false, true}) {
        Surface expected = screen, got = screen;
        Blit(expected, c.dx, c.dy, c.w, c.h, mask, c.sx, c.sy, flash ? Rop::MergePaint : Rop::And);
        Blit(expected, c.dx, c.dy, c.w, c.h, *pic, c.sx, c.sy, Rop::Or);
        BlitSprite(got, c.dx, c.dy, c.w, c.h, mask, *pic, c.sx, c.sy, flash);
        EXPECT_TRUE(got == expected) << c.dx << "," << c.dy << " " << c.w << "x" << c.h << " from " << c.sx << ","
                                     << c.sy << (flash ? " flash" : "") << (pic == &shortPicture ? " short" : "");
      }
    }
  }
  // A screen whose pixel work is skipped stays as it is.
  Surface skipped = screen;
  skipped.SetPixelWorkSkipped(true);
  BlitSprite(skipped, 0, 0, 16, 16, mask, picture, 0, 0, false);
  skipped.SetPixelWorkSkipped(false);
  EXPECT_TRUE(skipped == screen);
}

TEST(Vector, LinesAndBoxesIncludeBothEnds) {
  TestGame t;
  Game& g = t.g;
  g.Screen.Fill(0);
  SetPen(g, 13, 1);
  DrawLine(g, 0, 144, 320, 174, 0xFFFFFF, 2);
  int rows = 0;
  for (int y = 0; y < 240; ++y) rows += g.Screen.at(5, y) != 0;
  EXPECT_EQ(rows, 31);
  g.Screen.Fill(0);
  DrawLine(g, 10, 10, 20, 10, 0x0000FF, 0);
  EXPECT_EQ(CountColour(g.Screen, FromGameColor(0x0000FF)), 11);
  EXPECT_EQ(g.Screen.at(10, 10), 0xFF0000u);  // 0x0000FF in the game's order is red
  g.Screen.Fill(0);
  DrawLine(g, 10, 10, 14, 13, 0xFFFFFF, 1);
  EXPECT_EQ(CountColour(g.Screen, 0xFFFFFF), 5 * 2 + 2 * 2);
  // AND pen keeps only the red channel of what is under the band.
  g.Screen.Fill(0x808080);
  SetPen(g, 9, 1);
  DrawLine(g, 0, 0, 319, 239, 255, 2);
  EXPECT_EQ(g.Screen.at(100, 100), 0x800000u);
  SetPen(g, 15, 3);
  g.Screen.Fill(0);
  DrawLine(g, 50, 50, 60, 50, 0x00FF00, 0);
  EXPECT_EQ(g.Screen.at(55, 49), 0x00FF00u);  // three pixels wide
  EXPECT_EQ(g.Screen.at(55, 51), 0x00FF00u);
  EXPECT_EQ(g.Screen.at(55, 53), 0u);
}

TEST(Vector, CirclesHonourTheRealtimeEffectsSwitch) {
  TestGame t;
  Game& g = t.g;
  g.Screen.Fill(0);
  DrawCircle(g, 100, 100, 20, 0xFFFFFF);
  const int full = CountColour(g.Screen, 0xFFFFFF);
  EXPECT_GT(full, 100);
  EXPECT_EQ(g.Screen.at(120, 100), 0xFFFFFFu);
  EXPECT_EQ(g.Screen.at(100, 80), 0xFFFFFFu);
  g.Screen.Fill(0);
  g.NoRealtimeEffects = kTrue;
  DrawCircle(g, 100, 100, 20, 0xFFFFFF);
  EXPECT_EQ(CountColour(g.Screen, 0xFFFFFF), 0);
  DrawLine(g, 0, 0, 5, 0, 0xFFFFFF, 0);
  EXPECT_EQ(CountColour(g.Screen, 0xFFFFFF), 6);
}

TEST(Vector, TransitionFlashColours) {
  TestGame t;
  Game& g = t.g;
  g.TransitionLength = 60;
  g.TransitionCounter = 0;
  SetPen(g, 13, 1);
  struct Step {
    int counter;
    uint32_t colour;
  };
  auto colourAt = [&](int counter) {
    g.TransitionCounter = counter;
    g.TransitionLength = 60;
    DrawTransition(g);
    return ToGameColor(g.Screen.at(0, 0));
  };
  EXPECT_EQ(colourAt(0), 0xFFFFFFu);
  EXPECT_EQ(colourAt(15), 0xFF0000u + 128 * 256);
  EXPECT_EQ(colourAt(45), 128u * 65536);
  colourAt(59);
  EXPECT_EQ(g.TransitionLength, 0);
  g.Paused = kTrue;
  EXPECT_EQ(colourAt(10), 0u);
  EXPECT_EQ(g.TransitionCounter, 10);
}

TEST(Vector, OnlyTheLastQueuedBoxIsDrawn) {
  TestGame t;
  Game& g = t.g;
  g.Screen.Fill(0);
  QueueBox(g, 0, 0, 9, 9, 0x0000FF, false);
  QueueBox(g, 20, 20, 29, 29, 0x00FF00, false);
  QueueBox(g, 0, 0, 0, 0, 0, true);
  EXPECT_EQ(CountColour(g.Screen, 0x00FF00), 100);
  EXPECT_EQ(g.Screen.at(5, 5), 0u);
  QueueBox(g, 0, 0, 0, 0, 0, true);  // nothing pending any more
  EXPECT_EQ(CountColour(g.Screen, 0x00FF00), 100);
}

// A fixture character on row 100 (16 x 32) at a world position.
int Place(Game& g, int slot, double x, double y, int row = 100) {
  SpawnCharacter(g, slot,
                 {.Kind = kKindPlayer,
                  .InUse = kTrue,
                  .AnimeNumber = row,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 0,
                  .AI = kAiIdle,
                  .x = x,
                  .Y = y});
  return slot;
}

TEST(DrawCharacter, VisibilityAtTheLeftEdge) {
  TestGame t;
  Game& g = t.g;
  g.DrawCounter = 1;
  g.Screen.Fill(0);
  Place(g, 5, -160, 100);
  DrawCharacter(g, 5);
  EXPECT_EQ(CountColour(g.Screen, FixtureColour(100, 1)), 0);
  Place(g, 5, -150, 100);
  DrawCharacter(g, 5);
  EXPECT_EQ(CountColour(g.Screen, FixtureColour(100, 1)), 32);  // one column of 32 pixels
}

TEST(DrawCharacter, HitFlashSequence) {
  TestGame t;
  Game& g = t.g;
  g.DrawCounter = 1;
  g.Screen.Fill(0x101010);
  Place(g, 5, 1000, 1000);
  g.Chara[5].AnimeCount = -100000;  // hold pattern 1
  g.Chara[5].HitFlash = 1;
  DrawCharacter(g, 5);
  EXPECT_EQ(g.Screen.at(101, 101), 0xFFFFFFu);  // the silhouette turns white
  EXPECT_EQ(g.Chara[5].HitFlash, -5);
  for (int i = 0; i < 5; ++i) DrawCharacter(g, 5);
  EXPECT_EQ(g.Chara[5].HitFlash, 0);
  EXPECT_EQ(g.Screen.at(101, 101), FixtureColour(100, 1));
  g.Chara[5].HitFlash = 3;
  g.Paused = kTrue;
  DrawCharacter(g, 5);
  EXPECT_EQ(g.Chara[5].HitFlash, 3);
}

TEST(DrawCharacter, AnimationRules) {
  TestGame t;
  Game& g = t.g;
  g.DrawCounter = 1;
  // Row 180 is one-shot: removed after its last pattern, even when looping.
  Place(g, 5, 1000, 1000, 180);
  g.Chara[5].AnimePattern = 11;
  g.Chara[5].AnimeCount = 25;
  DrawCharacter(g, 5);
  EXPECT_EQ(g.Chara[5].InUse, 0);
  EXPECT_EQ(g.Chara[5].AnimePattern, 1);
  // Interval 0 with AnimeCount 0 holds its pattern; with 1 it steps every frame.
  Place(g, 6, 1000, 1000, 4);
  g.Chara[6].AnimePattern = 7;
  for (int i = 0; i < 3; ++i) DrawCharacter(g, 6);
  EXPECT_EQ(g.Chara[6].AnimePattern, 7);
  g.Chara[6].AnimeCount = 1;
  DrawCharacter(g, 6);
  EXPECT_EQ(g.Chara[6].AnimePattern, 8);
  // A pattern beyond the row's count is drawn as the last one.
  Place(g, 7, 1000, 1000, 0);
  g.Chara[7].AnimePattern = 5;
  DrawCharacter(g, 7);
  EXPECT_EQ(g.Chara[7].AnimePattern, 1);
  // Non-looping rows stay on their last pattern.
  Place(g, 8, 1000, 1000, 100);
  g.Chara[8].AnimeLoop = 0;
  g.Chara[8].AnimePattern = 4;
  g.Chara[8].AnimeCount = 4;
  DrawCharacter(g, 8);
  EXPECT_EQ(g.Chara[8].AnimePattern, 4);
  // Frames that are not shown still animate.
  g.DrawCounter = 0;
  g.DrawThreshold = 2;
  g.Chara[8].AnimeLoop = kTrue;
  g.Chara[8].AnimeCount = 4;
  DrawCharacter(g, 8);
  EXPECT_EQ(g.Chara[8].AnimePattern, 1);
}

TEST(DrawCharacter, EnemyTimeGauge) {
  // The time arc's angle follows Int(RateBase - Rate/2): full when fresh.
  for (int rate : {0, 120}) {
    TestGame t;
    Game& g = t.g;
    g.DrawCounter = 1;
    g.Screen.Fill(0);
    SpawnCharacter(g, 5,
                   {.Kind = kKindEnemy,
                    .InUse = kTrue,
                    .Life = 150,
                    .AnimeNumber = kSpriteNone,
                    .AI = kAiIdle,
                    .x = 1600,
                    .Y = 1200});
    g.Chara[5].Width = 700;
    g.Chara[5].Height = 700;  // radius 1400/35 + 2 = 42 around (195, 156)
    g.Chara[5].Rate = rate;
    DrawCharacter(g, 5);
    const uint32_t blue = FromGameColor(CLng(100 * 2.55) * 65536u);
    if (rate == 0) {
      // Full blue circle: right, top, left and bottom.
      EXPECT_EQ(g.Screen.at(195 + 42, 156), blue);
      EXPECT_EQ(g.Screen.at(195, 156 - 42), blue);
      EXPECT_EQ(g.Screen.at(195 - 42, 156), blue);
      EXPECT_EQ(g.Screen.at(195, 156 + 42), blue);
    } else {
      // g = 84: from straight up counter-clockwise through 302.4 degrees; the
      // stretch just right of the top stays empty and the colour mixes in red.
      const uint32_t c = FromGameColor(CLng(16 * 2.55) + CLng(84 * 2.55) * 65536u);
      EXPECT_EQ(g.Screen.at(195 - 42, 156), c);
      EXPECT_EQ(g.Screen.at(195, 156 + 42), c);
      EXPECT_EQ(g.Screen.at(195 + 42, 156), c);
      const int ex = 195 + static_cast<int>(std::lround(42 * std::cos(60 * 3.14159265 / 180)));
      const int ey = 156 - static_cast<int>(std::lround(42 * std::sin(60 * 3.14159265 / 180)));
      EXPECT_EQ(g.Screen.at(ex, ey), 0u);
    }
  }
}

TEST(DrawCharacter, PlayerPowerRing) {
  for (int point : {2000 - 3, 1000 - 3}) {
    TestGame t;
    Game& g = t.g;
    g.DrawCounter = 1;
    g.Screen.Fill(0);
    Place(g, 0, 1600, 1200);
    g.Chara[0].Point = point;
    g.Chara[0].Width = 0;
    g.Chara[0].Height = 0;
    g.Chara[0].AnimeNumber = kSpriteNone;
    DrawCharacter(g, 0);
    EXPECT_EQ(g.Chara[0].Point, point + 3);
    int lit = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) lit += g.Screen.at(x, y) != 0;
    if (point + 3 == 2000) {
      EXPECT_LE(lit, 1);  // a full gauge shows no ring (only the 1-pixel row-0 picture)
    } else {
      // Half a ring, on the left: from straight up counter-clockwise to straight down.
      EXPECT_NE(g.Screen.at(160 - 5, 121), 0u);
      EXPECT_EQ(g.Screen.at(160 + 5, 121), 0u);
    }
  }
}

TEST(DrawCharacter, PortraitMaskFollowsTheScroll) {
  TestGame t;
  Game& g = t.g;
  g.DrawCounter = 1;
  g.Screen.Fill(0x202020);
  Place(g, 5, 0, 0, 20);
  g.Chara[5].WK1 = 3;
  g.StagePosition = 6;  // mask pattern 6 mod 4 = 2 of row 19
  // Make the chosen mask pattern transparent in its left half (on a copy: the
  // shared sheets stay as they are).
  Surface msk = *g.WKmsk;
  const SpriteRow& m19 = g.Sprite[kSpritePortraitMasks];
  for (int y = m19.SrcY; y < m19.SrcY + 128; ++y)
    for (int x = 0; x < 32; ++x) msk.set(m19.SrcX + m19.SizeW * 2 + x, y, 0xFFFFFF);
  g.WKmsk = &msk;
  DrawCharacter(g, 5);
  // Left half: the picture ORed onto the untouched background; right half: masked.
  EXPECT_EQ(g.Screen.at(40, 10), FixtureColour(20, 3));
  EXPECT_EQ(g.Screen.at(10, 10), 0x202020u | FixtureColour(20, 3));
}

TEST(DrawCharacter, VerticalScreenTransposesTheBlit) {
  TestGame t;
  Game& g = t.g;
  g.VerticalScreen = kTrue;
  g.DrawCounter = 1;
  g.Screen.Fill(0);
  // Rotated fixture sheet: paint the transposed rectangle of row 100 pattern 1.
  const SpriteRow& r = g.Sprite[kSpriteHeroine];
  Surface chip(1280, 1280, 0);
  Surface msk(1280, 1280, 0xFFFFFF);
  for (int y = r.SrcX; y < r.SrcX + r.SizeW; ++y)
    for (int x = 1280 - r.SrcY - r.SizeH; x < 1280 - r.SrcY; ++x) {
      chip.set(x, y, 0x00FF00);
      msk.set(x, y, 0);
    }
  g.WKchip = &chip;
  g.WKmsk = &msk;
  Place(g, 5, 1000, 1000);
  g.Chara[0].x = 0;
  g.Chara[0].Width = 0;
  DrawCharacter(g, 5);
  // 32 x 16 on screen at ((240 - 100 - 32) * 4/3 + 32/6, 0.95 * 100).
  EXPECT_EQ(CountColour(g.Screen, 0x00FF00), 32 * 16);
  EXPECT_EQ(g.Screen.at(149, 95), 0x00FF00u);
}

}  // namespace
}  // namespace zk
