/*
 * Draws game text with glyphs cut from the chip sheet and builds two preview panels from it.
 * PreviewText walks the string byte by byte and turns each byte or escape into a blit from a fixed
 * spot on the chip sheet, then moves the pen right by that glyph's advance. The '+' and '-' bytes
 * switch a row offset that later kana and '*' glyphs use until it is switched back. TextSamples
 * and MockScreen paint a background and then call PreviewText on strings passed through
 * zk::GameText. MockScreen also blits sprites through the mask sheet.
 */
#include "preview.h"

#include "canvas.h"
#include "core/text_codec.h"

namespace artgen {
namespace {

void Copy(zk::Surface& dst, int dx, int dy, int w, int h, const zk::Surface& src, int sx, int sy, zk::Rop rop) {
  if (sx < 0 || sy < 0) return;  // cells left of "A" draw nothing
  zk::Blit(dst, dx, dy, w, h, src, sx, sy, rop);
}

// An Or and then an Xor of the same glyph at the offset leave d & ~g where the ops are bitwise,
// cutting a dark copy of the glyph into the background. The glyph is then Or'd at (x+1, y+1), so
// the shadow shows off pixels down and right.
void Shadowed(zk::Surface& dst, const zk::Surface& chip, int x, int y, int w, int h, int sx, int sy, int off) {
  Copy(dst, x + off, y + off, w, h, chip, sx, sy, zk::Rop::Or);
  Copy(dst, x + off, y + off, w, h, chip, sx, sy, zk::Rop::Xor);
  Copy(dst, x + 1, y + 1, w, h, chip, sx, sy, zk::Rop::Or);
}

}  // namespace

void PreviewText(zk::Surface& dst, const zk::Surface& chip, int x, int y, const std::string& text, bool small) {
  // cx is the pen position on the current line. set is a glyph-row offset, 0 or 6, chosen by '-'
  // and '+'.
  int cx = x, set = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch == '/') {
      y += 12, cx = x;
    } else if (ch == ':') {
      zk::PlotPixel(dst, cx + 3, y + 2, 0xFFFFFF, zk::PenMode::Copy);
      zk::PlotPixel(dst, cx + 3, y + 6, 0xFFFFFF, zk::PenMode::Copy);
      cx += 6;
    } else if (ch == 0xE2 && i + 2 < text.size()) {  // "≫"
      Shadowed(dst, chip, cx, y, 11, 8, 544, 104, 2);
      cx += 12, i += 2;
    } else if (ch == '%') {
      Shadowed(dst, chip, cx, y, 6, 8, 608, 24, 2), cx += 6;
    } else if (ch == '&') {
      Shadowed(dst, chip, cx, y, 3, 8, 512, 0, 2), cx += 3;
    } else if (ch == '!') {
      Shadowed(dst, chip, cx, y, 5, 8, 518, 0, 2), cx += 5;
    } else if (ch == '?') {
      Shadowed(dst, chip, cx, y, 5, 7, 556, 104, 2), cx += 6;
    } else if (ch == '\\' && i + 1 < text.size()) {
      // A backslash and the next byte form one code. Codes 1 to 3 are short shadowed glyph strips,
      // and codes 4 to 6 are 133 x 11 strips taken 11 pixels apart and drawn without a shadow.
      char code = text[++i];
      if (code == '0') Shadowed(dst, chip, cx, y, 70, 8, 616, 40, 2);
      if (code == '1') Shadowed(dst, chip, cx, y, 13, 8, 512, 104, 2), cx += 13;
      if (code == '2') Shadowed(dst, chip, cx, y, 8, 8, 525, 104, 2), cx += 8;
      if (code == '3') Shadowed(dst, chip, cx, y, 11, 8, 533, 104, 2), cx += 11;
      if (code >= '4' && code <= '6')
        Copy(dst, cx + 1, y + 1, 133, 11, chip, 616, (code - '4') * 11, zk::Rop::Or), cx += 133;
    } else if (ch >= '0' && ch <= '9') {
      int d = ch - '0';
      // small selects the 5 x 5 digit strip at x = 320 + 5d. Otherwise digits are 5 x 7 at x = 512
      // + 6d. Both kinds advance 6.
      if (small)
        Shadowed(dst, chip, cx, y, 5, 5, 320 + 5 * d, 0, 2);
      else
        Shadowed(dst, chip, cx, y, 5, 7, 512 + 6 * d, 112, 2);
      cx += 6;
    } else if (ch == '-') {
      // '-' and '+' draw nothing. They only pick the glyph rows used by later kana and '*' glyphs.
      set = 0;
    } else if (ch == '+') {
      set = 6;
    } else if (ch >= 0xA1 && ch <= 0xDF) {
      // Bytes 0xA1 to 0xDF map to k from 4 to 66, read as a grid 10 glyphs wide. For example, 0xA1
      // gives k 4, so the glyph is at x 536 and y set*8. With set 6, the glyph is taken 48 pixels
      // lower.
      int k = ch - 157;
      if (k == 65 || k == 66) cx -= 1;
      Shadowed(dst, chip, cx, y, 6, 8, 512 + (k % 10) * 6, (k / 10 + set) * 8, 2);
      cx += 7;
      // Narrower advances for certain k values: 10 to 18 advance 6, 65 and 66 shift 1 pixel left
      // before drawing and advance 2, and k 19 in set 6 advances 6.
      if (k >= 10 && k <= 18) cx -= 1;
      if (k == 65 || k == 66) cx -= 4;
      if (k == 19 && set == 6) cx -= 1;
    } else if (ch == '*' && i + 2 < text.size()) {
      // '*' plus two digits picks a 12-pixel glyph, so "*06" gives nn 6 and x 60. The y is 768, or
      // 776 while set is non-zero.
      int nn = (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
      Shadowed(dst, chip, cx, y, 12, 8, (nn - 1) * 12, set ? 776 : 768, 2);
      cx += 12, i += 2;
    } else {
      // Bytes from 'A' upward index a grid 7 glyphs wide at x 572, so 'A' is at (572, 0) and 'H'
      // at (572, 8). Bytes below 'A' draw nothing and only advance the pen.
      int e = static_cast<int>(ch) - 65;
      if (e >= 0) Shadowed(dst, chip, cx, y, 6, 8, 572 + (e % 7) * 6, (e / 7) * 8, 2);
      cx += (ch >= '^' && ch <= '~') ? 7 : 6;
    }
  }
}

void PreviewBigText(zk::Surface& dst, const zk::Surface& chip, int x, int y, const std::string& text) {
  for (char ch : text) {
    int e = ch - 65;
    // Only 'A' to 'Z' draw, from a 16 x 16 grid 7 wide with a 4-pixel shadow. Every character,
    // drawn or not, advances 16.
    if (e >= 0 && e < 26) Shadowed(dst, chip, x, y, 16, 16, 624 + (e % 7) * 16, 64 + (e / 7) * 16, 4);
    x += 16;
  }
}

zk::Surface TextSamples(const zk::Surface& chip) {
  zk::Surface s(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) s.set(x, y, Mix(0x3a5a4a, 0x5a4a7a, (x + y) / 560.0));
  // u8 literals are char8_t arrays, so they are reinterpreted as char for GameText.
  auto T = [&](int x, int y, const char8_t* t, bool small = false) {
    PreviewText(s, chip, x, y, zk::GameText(reinterpret_cast<const char*>(t)), small);
  };
  T(5, 5, u8"SCORE       4200       HI SCORE      12340");
  T(5, 14, u8"RATE   30");
  T(5, 26, u8"TIME    119");
  T(10, 225, u8"LIFE vvv", true);
  T(90, 225, u8"POWER 100%");
  PreviewBigText(s, chip, 40, 40, "ZELKA KALDEN");
  T(180, 26, u8"[PAGE 1+ﾉ-3]");
  T(74, 62, u8"\\0");
  T(74, 74, u8"\\2ｦzｽﾄ､+ｹﾞｰﾑ-ﾆyﾘﾏｽ｡");
  T(74, 86, u8"\\3ｶ\\1ｦzｽﾄ､+ﾀｲﾄﾙ-ｶﾞﾒﾝﾆyﾘﾏｽ｡");
  T(10, 100, u8"≫ ｽﾀｰﾄ  ≫ ﾘﾌﾟﾚｲ  ≫ ｾｯﾃｲ  ≫ ｵﾜﾙ");
  T(10, 112, u8"≫ ｺｳｹﾞｷmn  +ﾎﾞﾀﾝ- 1");
  T(150, 112, u8"≫ *06+*03     ﾎﾞﾀﾝ- 2");
  T(10, 124, u8"≫ +ｽﾛ-ｰ&+ﾋﾞ-ｰ+ﾑ ﾎﾞﾀﾝ- 3");
  T(180, 124, u8"≫ yﾙ  ≫ ｻｲｾｲ");
  T(10, 136, u8"ｼｮｳｼﾞｮｷﾄｳﾁｭｳw +ﾉ+ﾉ COMPLETEv");
  T(10, 148, u8"ﾎｿﾞﾝｼﾏｼﾀw ﾖﾐｺﾐﾏｼﾀw ﾅﾝｲﾄﾞ +ｷｰ-ﾜﾘｱﾃ");
  T(10, 160, u8"TYPE:CONCENTRATION SHOT/HIGHPOWER AND HIGHSPEED 2", true);
  T(10, 184, u8"+ｷｬﾗｸﾀ-ｽｳ123 ｶﾞﾒﾝﾉｵｵｷｻ640X480 ﾃｷﾉｶｽﾞ4", true);
  T(10, 196, u8"a*07ﾊ ｿﾞﾙｶ｡ *01*02ﾉ *04ﾉ^ﾃﾞｽ_!  ?", true);
  T(10, 208, u8"+ｱｲｳｴｵ ｶｷｸｹｺ ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ ｧｨｩｪｫｬｭｮｯ", false);
  return s;
}

}  // namespace artgen

namespace artgen {

zk::Surface MockScreen(const zk::Surface& chip, const zk::Surface& msk, const zk::SpriteTable& t) {
  zk::Surface s(320, 240);
  // A forest floor of blotches, roughly what stage one scrolls over.
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      // Noise is sampled per 6 x 6 block so the ground forms blotches. A 24-pixel checker adds 0.1
      // to the blend on alternate squares.
      double n = Noise01(static_cast<uint32_t>(x / 6), static_cast<uint32_t>(y / 6), 5);
      s.set(x, y, Mix(0x1f3a2a, 0x3a5a34, n * 0.8 + 0.1 * ((x / 24 + y / 24) % 2)));
    }
  auto spr = [&](int row, int p, int x, int y) {
    const auto& r = t[row];
    int sx = r.SrcX + r.SizeW * (p - 1);
    // The mask sheet holds 0 where a sprite is opaque and white elsewhere. The And clears the
    // sprite's footprint, and the Or then paints the chip pixels into it, leaving the ground
    // visible around the sprite. The source x is worked out the same way as in PatternCell.
    zk::Blit(s, x, y, r.SizeW, r.SizeH, msk, sx, r.SrcY, zk::Rop::And);
    zk::Blit(s, x, y, r.SizeW, r.SizeH, chip, sx, r.SrcY, zk::Rop::Or);
  };
  spr(45, 1, -60, -40);
  spr(62, 1, 200, 60);
  spr(85, 3, 132, 158);
  spr(100, 2, 156, 174);
  spr(90, 1, 156, 150), spr(90, 1, 156, 120), spr(91, 1, 150, 95);
  spr(30, 1, 60, 30), spr(30, 2, 100, 20), spr(30, 3, 220, 34), spr(32, 1, 140, 10);
  spr(48, 1, 270, 80), spr(2, 2, 30, 90), spr(34, 1, 20, 130);
  for (int k = 1; k <= 12; ++k) spr(4, k, 60 + k * 14, 70 + (k % 3) * 5);
  for (int i = 0; i < 8; ++i) spr(16, 1 + i % 2, 80 + i * 18, 110);
  for (int i = 0; i < 6; ++i) spr(18, 1 + i * 2, 200 + i * 12, 130 + i * 6);
  spr(14, 1, 120, 140), spr(15, 2, 130, 146), spr(109, 1, 250, 150);
  spr(9, 4, 230, 40), spr(10, 3, 40, 170), spr(56, 3, 100, 190), spr(56, 7, 110, 196), spr(71, 1, 260, 190);
  spr(180, 4, 180, 100), spr(42, 2, 196, 104);
  spr(69, 1, 140, 222);
  PreviewText(s, chip, 5, 5, zk::GameText("SCORE       4200       HI SCORE      12340"), false);
  PreviewText(s, chip, 5, 14, zk::GameText("RATE   30"), false);
  PreviewText(s, chip, 10, 225, zk::GameText("LIFE vvv"), true);
  PreviewText(s, chip, 90, 225, zk::GameText("POWER 100%"), false);
  // Two one-pixel bars under the LIFE and POWER texts, green and blue.
  zk::RasterLine(s, 10, 235, 76, 235, 0x00FF00, zk::PenMode::Copy, 1);
  zk::RasterLine(s, 90, 235, 150, 235, 0x0000FF, zk::PenMode::Copy, 1);
  return s;
}

}  // namespace artgen
