/*
 * Draws the scrolling stage background and each character. DrawBackground copies a 320 x 240
 * window of the stage picture on shown frames and then scrolls StagePosition. DrawCharacter draws
 * the rate and power rings, blits the sprite from the chip and mask sheets, and then calls
 * AnimationStep. World coordinates are tenths of a pixel. Paused frames leave the scroll, Point,
 * HitFlash and animation counters unchanged.
 */
#include "gfx/draw_character.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/numbers.h"
#include "core/raster.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "gfx/lines.h"
#include "gfx/text.h"

namespace zk {

namespace {

// Red goes in the low byte and blue in bits 16-23, so RedBlue(0, 255) is 0xFF0000.
int32_t RedBlue(double red, double blue) { return CLng(red) + CLng(blue) * 65536; }

// Wraps a value only once: 90 + 3.6 * 100 = 450 becomes 90.
double ArcEnd(double deg) { return deg > 360 ? deg - 360 : deg; }

void DrawRings(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  const double cx = (c.x + c.Width / 2.0) / 10.0;
  const double cy = (c.Y + c.Height / 2.0) / 10.0 + 1;
  // The enemy rate gauge: RateBase 80 and Rate 60 give Int(80 - 30) = 50, an arc from 90 to 270
  // degrees in an even red-blue mix. Any Rate under 30 shows a full gauge.
  if (c.Life > 0 && c.Kind == kKindEnemy) {
    double gauge = Int(c.RateBase - c.Rate / 2.0);
    if (gauge < 0) gauge = 0;
    if (gauge > 100) gauge = 100;
    if (c.Rate < 30) gauge = 100;
    int32_t colour = RedBlue((100 - gauge) * 2.55, gauge * 2.55);
    if (gauge > 0)
      DrawCircle(g, cx, cy, (c.Width + c.Height) / 35.0 + 2, colour, DegToRad(90), DegToRad(ArcEnd(90 + 3.6 * gauge)));
    // The 3-pixel life ring sweeps Life / MaxLife of a turn, and it is drawn only when width plus
    // height is above 35.
    if (c.MaxLife > 0) {
      g.DrawWidth = 3;
      if (c.Width + c.Height > 35)
        DrawCircle(g, cx, cy, (c.Width + c.Height) / 35.0 - 1, colour, DegToRad(90),
                   DegToRad(ArcEnd(90 + 360 * c.Life / c.MaxLife)));
      g.DrawWidth = 1;
    }
  }
  // Only the player gets these rings, and Point grows by 3 on each unpaused frame. Point 1000
  // gives f = 50, four half-turn arcs 1.5 pixels apart. At the 2000 cap f is 100, which is reset
  // to 0 below, so no rings show.
  if (i == 0 && !g.Paused) {
    c.Point += 3;
    if (c.Point > 2000) c.Point = 2000;
    int32_t f = CLng(c.Point / 20.0);
    if (f < 0 || f > 99) f = 0;
    g.DrawWidth = 4;
    if (f > 0) {
      int32_t colour = RedBlue((100 - f) * 2.55, f * 2.55);
      const double base = (c.Width + c.Height) / 30.0;
      const double a1 = DegToRad(90), a2 = DegToRad(ArcEnd(90 + 3.6 * f));
      DrawCircle(g, cx, cy, base + 2, colour, a1, a2);
      DrawCircle(g, cx, cy, base + 3.5, colour, a1, a2);
      DrawCircle(g, cx, cy, base + 5, colour, a1, a2);
      DrawCircle(g, cx, cy, base + 6.5, colour, a1, a2);
    }
    g.DrawWidth = 1;
  }
}

// The 320 x 240 window of the background from its row ToPixel(StagePosition): the
// stage picture's pixels, white right of and below it. Screen rows that fall above
// the background's first row or below its last are left as they are.
void DrawStageBackground(Game& g) {
  Surface& screen = g.Screen;
  if (screen.pixelWorkSkipped()) return;
  const Surface* picture = g.BackgroundStage >= 0 && g.Assets ? g.Assets->StagePicture(g.BackgroundStage) : nullptr;
  const int width = std::min(320, screen.width());
  const int rows = std::min(240, screen.height());
  const int pictureWidth = picture ? std::clamp(picture->width(), 0, width) : 0;
  const int pictureRows = picture ? std::min(g.BackgroundPictureRows, picture->height()) : 0;
  const int top = ToPixel(g.StagePosition);
  // Screen rows [y0, y1) show picture rows, [y1, y2) white ones.
  const int y0 = std::clamp(-top, 0, rows);
  // For example, top 300, 400 picture rows and 600 background rows give y0 0, y1 100 and y2 240.
  // Screen rows 0-99 copy picture rows 300-399, and the rest are white.
  const int y1 = std::clamp(pictureRows - top, y0, rows);
  const int y2 = std::clamp(g.BackgroundRows - top, y1, rows);
  if (y1 > y0) {
    Blit(screen, 0, y0, pictureWidth, y1 - y0, *picture, 0, top + y0, Rop::Copy);
    if (pictureWidth < width) RasterFillRect(screen, pictureWidth, y0, width - 1, y1 - 1, 0xFFFFFF, PenMode::Copy);
  }
  if (y2 > y1) RasterFillRect(screen, 0, y1, width - 1, y2 - 1, 0xFFFFFF, PenMode::Copy);
}

}  // namespace

void DrawBackground(Game& g) {
  if (g.IsShownFrame()) DrawStageBackground(g);
  if (!g.Paused) {
    const double p = g.StagePosition;
    // The scroll moves toward row 0, and a position that was already negative is first wrapped
    // forward by StageLength. A result still below 0, such as 0.3 - 0.5, restarts the stage at
    // StageLength - 240 with speed 0.5.
    double next = p - static_cast<double>(g.BackgroundScrollSpeed);
    if (p < 0) next += g.StageLength;
    g.StagePosition = static_cast<float>(next);
    if (g.StagePosition < 0) {
      g.StagePosition = static_cast<float>(g.StageLength - 240);
      g.BackgroundScrollSpeed = 0.5f;
    }
  }
}

void AnimationStep(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  const SpriteRow& r = g.Sprite[c.AnimeNumber];
  // After the count resets to 1, Interval 3 lets it reach 4 on the third call, which advances the
  // pattern. Past the last pattern a harmless bullet is freed, and other rows either loop to 1 or
  // hold their last pattern.
  if (r.Interval != 0) c.AnimeCount += 1;
  if (r.Interval < c.AnimeCount) {
    c.AnimePattern += 1;
    c.AnimeCount = 1;
    if (r.Patterns < c.AnimePattern) {
      if (c.AnimeNumber == kSpriteHarmlessBullet) c.InUse = kFalse;
      if (c.AnimeLoop)
        c.AnimePattern = 1;
      else
        c.AnimePattern -= 1;
    }
  }
}

void DrawCharacter(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  const SpriteRow& r = g.Sprite[c.AnimeNumber];

  if (g.DebugMode && c.Life > 1 && !g.Screen.pixelWorkSkipped())
    DrawText(g, c.x / 10.0, c.Y / 10.0 - 10, FormatNumber(c.Life), true, false);
  DrawRings(g, i);

  if (!g.Paused && c.AnimePattern > r.Patterns) c.AnimePattern = r.Patterns;

  // The test is in world units, where 3200 x 2400 is the 320 x 240 screen, and any overlap counts
  // as visible.
  const bool visible = c.x < 3200 && c.Y < 2400 && c.x + c.Width > 0 && c.Y + c.Height > 0;
  if (g.IsShownFrame() && visible && g.WKchip && g.WKmsk) {
    const Surface& chip = *g.WKchip;
    const Surface& msk = *g.WKmsk;
    const bool portrait = c.AnimeNumber >= kSpritePortraitMasks && c.AnimeNumber <= kSpriteLastPortraitRow;
    if (!g.VerticalScreen) {
      const int dx = ToPixel(c.x / 10.0), dy = ToPixel(c.Y / 10.0);
      const int sx = r.SrcX + r.SizeW * (c.AnimePattern - 1);
      // A positive HitFlash draws the flash once and sets a -5 cooldown. Plain blits then raise it
      // by 1 on each unpaused frame until it is back at 0.
      if (c.HitFlash >= 1) {
        BlitSprite(g.Screen, dx, dy, r.SizeW, r.SizeH, msk, chip, sx, r.SrcY, true);
        if (!g.Paused) c.HitFlash = -5;
      } else if (portrait) {
        const SpriteRow& m19 = g.Sprite[kSpritePortraitMasks];
        // Portraits are masked with one of four frames, picked by the scroll position modulo 4.
        // Their chip frame comes from WK1, not AnimePattern, and HitFlash is left as it is.
        int32_t m = CLng(g.StagePosition) % 4;
        const int psx = r.SrcX + r.SizeW * (CLng(c.WK1) - 1);
        Blit(g.Screen, dx, dy, m19.SizeW, m19.SizeH, msk, m19.SrcX + m19.SizeW * m, m19.SrcY, Rop::And);
        Blit(g.Screen, dx, dy, r.SizeW, r.SizeH, chip, psx, r.SrcY, Rop::Or);
      } else {
        BlitSprite(g.Screen, dx, dy, r.SizeW, r.SizeH, msk, chip, sx, r.SrcY, false);
        if (!g.Paused) c.HitFlash = c.HitFlash < 0 ? c.HitFlash + 1 : 0;
      }
    } else {
      // Vertical-screen mode: the sheets are turned a quarter turn and the world is
      // mapped onto the turned monitor.
      const double wy = c.Y / 10.0;
      const double h = r.SizeH;
      // Width and height swap on the turned sheets. Y 1000 with SizeH 24 gives (240 - 100 - 24) *
      // 4 / 3 + 4, about 158.67, before ToPixel.
      const int dx = ToPixel((240 - wy - h) * 4.0 / 3.0 + h / 6.0);
      const int dy = ToPixel(ScreenRowFor(g, c.x / 10.0));
      const int pattern = portrait && c.HitFlash < 1 ? CLng(c.WK1) : c.AnimePattern;
      const int sx = 1280 - r.SrcY - r.SizeH;
      const int sy = r.SrcX + r.SizeW * (pattern - 1);
      if (c.HitFlash >= 1) {
        BlitSprite(g.Screen, dx, dy, r.SizeH, r.SizeW, msk, chip, sx, sy, true);
        if (!g.Paused) c.HitFlash = -5;
      } else {
        BlitSprite(g.Screen, dx, dy, r.SizeH, r.SizeW, msk, chip, sx, sy, false);
        if (!portrait && !g.Paused) c.HitFlash = c.HitFlash < 0 ? c.HitFlash + 1 : 0;
      }
    }
  }

  // The step runs after the blit, so a new pattern shows from the next frame.
  if (!g.Paused) AnimationStep(g, i);
}

void DrawSpriteAt(Game& g, SpriteId row, double x, double y) {
  const SpriteRow& r = g.Sprite[row];
  // Draws pattern 1 with no flash and no vertical-screen mapping, and draws nothing unless both
  // sheets are present.
  if (!g.WKchip || !g.WKmsk) return;
  const int dx = ToPixel(x / 10.0), dy = ToPixel(y / 10.0);
  BlitSprite(g.Screen, dx, dy, r.SizeW, r.SizeH, *g.WKmsk, *g.WKchip, r.SrcX, r.SrcY, false);
}

}  // namespace zk
