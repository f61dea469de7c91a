// Effects drawn with lines, arcs and text rather than sprites: the lightning trail
// (21), rings (22), explosion flashes (24), floating labels (36), the falling
// particle (37), the bomb (38) with its beams (39) and the blast sparks (43).
#include <algorithm>
#include <cmath>
#include <string>

#include "actors/line_effects.h"
#include "actors/trail.h"
#include "audio/sound.h"
#include "core/game.h"
#include "core/numbers.h"
#include "core/raster.h"
#include "engine/chara.h"
#include "engine/heroine_fields.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "gfx/lines.h"
#include "gfx/text.h"

namespace zk {

namespace {

void Pen(Game& g, double width) { g.DrawWidth = static_cast<int32_t>(width); }

// A colour from its red, green and blue parts (components above 255 count as 255).
int32_t Rgb(double r, double gr, double b) {
  auto part = [](double v) { return static_cast<int32_t>(std::clamp(v, 0.0, 255.0)); };
  return part(r) + part(gr) * 256 + part(b) * 65536;
}

}  // namespace

void BehaviourLightningTrail(Game& g, int i) {
  // WK1, WK2 previous and WK3, WS1 current head (world units), WS2, WS3 head
  // velocity, WT1 the trail of past heads.
  CharaRecord& c = g.Chara[i];
  const CharaRecord& p = g.Chara[0];
  if (c.Point == 1) {
    c.Point = 0;
    c.WK3 = c.WK1;
    c.WS1 = static_cast<float>(c.WK2);
    c.WT1 = NewTrail(c.WK1, c.WK2);
  }
  if (c.WK1 > 5 && c.WK1 <= 3200 && c.Y < c.WK2 && c.WK2 <= 2800 && c.Life > 1) {
    const float r = NextRandom(g);
    if (c.Life < 12 && (r > 0.7 || c.Life == 3)) {
      const int s = FindFreeSlot(g, 1, false, false);
      if (s > 0) {
        SpawnCharacter(g, s,
                       {.Kind = kKindEffect,
                        .InUse = kTrue,
                        .Life = CLng(c.Life / 2.0),
                        .Point = 1,
                        .AnimeLoop = kTrue,
                        .AnimePattern = 1,
                        .AnimeCount = 1,
                        .AI = kAiLightningTrail,
                        .x = c.x,
                        .Y = c.Y});
        CharaRecord& f = g.Chara[s];
        f.WK1 = c.WK3;
        f.WK2 = c.WS1;
        f.WS2 = static_cast<float>(-0.5 * c.WS2);
        f.WS3 = c.WS3;
      }
    }
    c.WS2 += static_cast<float>(Int(70.0 * NextRandom(g) - 35.0));
    c.WS3 += static_cast<float>(Int(-35.0 * NextRandom(g)));
    c.WK1 = c.WK3 > 0 ? c.WK3 : 5;
    c.WK2 = c.WS1 > 0 ? c.WS1 : 5;
    c.WK3 = c.WK3 + c.WS2 > 0 ? c.WK3 + c.WS2 : 5;
    c.WS1 = c.WS1 + c.WS3 > 0 ? c.WS1 + c.WS3 : 5.0f;
    // A head that strays from its corridor is thrown back near the middle.
    if (c.WK3 > c.x + 320) {
      c.WK3 = c.x + 100.0 * NextRandom(g);
      c.WS2 /= 2;
    }
    if (c.WK3 < c.x - 320) {
      c.WK3 = c.x - 100.0 * NextRandom(g);
      c.WS2 /= 2;
    }
    if (p.x + 80 >= c.WK3)
      c.WS2 += 30;
    else
      c.WS2 -= 30;
    c.WS3 -= 5;
    c.Life -= 1;
  } else {
    c.WK3 = 0;
    c.WS1 = 0;
  }
  PushTrail(c.WT1, c.WK3, c.WS1);
  if (!g.NoRealtimeEffects && g.IsShownFrame()) {
    const double s = g.DisplayScale;
    const double sway = (p.x + 80 - c.x) / 20.0;
    ForEachTrailSegment(c.WT1, [&](int k, int L, int ax, int ay, int bx, int by) {
      const double X1 = s * ax + sway, Y1 = s * ay, X2 = s * bx + sway, Y2 = s * by;
      if (k < 0.05 * L)
        DrawStroke(g, X1, Y1, X2, Y2, 0xFF0000, 3 * s, 2 * s, s);
      else if (k < 0.3 * L)
        DrawStroke(g, X1, Y1, X2, Y2, 0xFF0000, 3 * s, s, s);
      else if (k < 0.6 * L)
        DrawStroke(g, X1, Y1, X2, Y2, 0xFF0000, 2 * s, 0, s);
      else if (k < 0.8 * L)
        DrawStroke(g, X1, Y1, X2, Y2, 0xFF0000, s, 0, s);
      else
        Pen(g, s);
    });
  }
  if (TrailIsEmpty(c.WT1)) {
    c.WT1.clear();
    c.InUse = kFalse;
  }
}

void BehaviourExpandingRing(Game& g, int i) {
  // WK1, WK2 velocity, WK3 radius (pixels), WS1 growth per frame, WS2 colour,
  // WS3 frames before it is drawn, Point frame counter.
  CharaRecord& c = g.Chara[i];
  if (c.WS3 > 0) {
    c.WS3 -= 1;
  } else {
    const double s = g.DisplayScale;
    if (g.IsShownFrame()) {
      Pen(g, c.Point >= 1 ? c.Point : 1);
      // The window's own circle: no vertical-screen mapping, and drawn even with
      // real-time effects off, since rings tell the player something happened.
      const double cx = c.x / 10.0 * s, cy = c.Y / 10.0 * s, radius = s * c.WK3;
      RasterArc(g.Screen, cx, cy, radius, 0, 0, 1, FromGameColor(static_cast<uint32_t>(CLng(c.WS2))), g.DrawMode,
                g.DrawWidth);
      Pen(g, s);
    }
    c.Life -= 1;
    if (c.Life == -1) c.InUse = kFalse;
    c.x += c.WK1;
    c.Y += c.WK2;
    c.WK3 += c.WS1;
  }
  c.Point = CLng(c.WS1 / 10.0 + c.Point + 1);
}

void BehaviourExplosionFlash(Game& g, int i) {
  // WK1 radius, WK2 aspect, WK3, WS1 velocity, WS2 colour steps, WS3 starting life
  // (0 = set-up pending).
  CharaRecord& c = g.Chara[i];
  if (c.WS3 == 0) {
    c.x /= 10;
    c.Y /= 10;
    c.WS3 = static_cast<float>(c.Life);
    c.WK1 = 10;
  }
  c.Life -= 1;
  if (c.Life <= 0) {
    c.InUse = kFalse;
    return;
  }
  const double s = g.DisplayScale;
  const bool shown = g.IsShownFrame();
  const double f = Int(c.Life / c.WS3 * c.WS2);
  Pen(g, CInt(f * s + 1));
  if (shown) DrawCircle(g, s * c.x, s * c.Y, s * c.WK1, 255, 0, 0, c.WK2);
  c.WK1 += c.Life / 20.0;
  const double radius = ((c.WS3 - c.Life + 1) / c.WS3 / 10.0 + 0.9) * c.WK1 * s;
  Pen(g, CInt(f / 4.0 * s + 1));
  if (shown) DrawCircle(g, s * c.x, s * c.Y, radius, 0xFFFF, 0, 0, c.WK2);
  Pen(g, CInt(f / 10.0 * s + 1));
  if (shown) DrawCircle(g, s * c.x, s * c.Y, radius, 0xFFFFFF, 0, 0, c.WK2);
  Pen(g, s);
  c.x += c.WK3;
  c.Y += c.WS1;
}

void BehaviourFloatingLabel(Game& g, int i) {
  // WS1 frame counter (0 = set-up pending), WS3 1 = small digits, WT1 the text.
  CharaRecord& c = g.Chara[i];
  const double s = g.DisplayScale;
  if (c.WS1 == 0) {
    c.x = c.x / 10.0 * s;
    c.Y = c.Y / 10.0 * s;
    if (c.x < 0) c.x = 0;
    if (c.Y < 0) c.Y = 0;
    const double right = s * 320 - static_cast<double>(c.WT1.size()) * 6 * s;
    if (c.x > right) c.x = right;  // keep the text inside the right edge
  }
  c.WS1 += 1;
  if (!(static_cast<float>(c.Life) > c.WS1)) {
    c.InUse = kFalse;
    return;
  }
  if (c.Life - 1 != c.WS1) DrawText(g, CLng(c.x), CLng(c.Y), c.WT1, false, c.WS3 == 1);
  c.Y += 0.5 * s;
  c.x -= 0.5 * s;
}

void BehaviourFallingParticle(Game& g, int i) {
  // No work fields: it falls and drifts until its life runs out.
  CharaRecord& c = g.Chara[i];
  c.AnimeCount = 1;
  c.Life -= 1;
  if (c.Life < 1) c.InUse = kFalse;
  c.Y += 3;
  c.x -= 2;
}

void BehaviourBomb(Game& g, int i) {
  // WK1 frame counter (beams every 7 frames, gone after 210).
  CharaRecord& c = g.Chara[i];
  CharaRecord& p = g.Chara[0];
  p.WS3 = 100;
  g.ActionHistory = std::string(40, '2');
  c.WK1 += 1;
  p.Point -= 10;
  if (p.Point < 0) p.Point = 0;
  if (c.WK1 > 210) {
    // Gone for good: a bomb must not go through the kill sequence as an enemy would.
    c.Life = -1;
    c.InUse = kFalse;
    p.Point = 0;
  }
  const double pcx = p.CenterX(), pcy = p.CenterY();
  if (c.WK1 == 1) {
    for (int k = 1; k <= kCharaLast; ++k) {
      CharaRecord& e = g.Chara.at_unchecked(k);
      if (e.PlayerHantei) e.Life = -1;
    }
    p.WK1 = 30;
    PlaySoundEffect(g, kSoundSharpExplosion, "4");
    SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 40,
                    .Point = 0,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .AI = kAiExpandingRing,
                    .x = pcx,
                    .Y = pcy,
                    .WK3 = 20,
                    .WS1 = 20,
                    .WS2 = 16777215.0f});
    SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 40,
                    .Point = 20,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .AI = kAiExpandingRing,
                    .x = pcx,
                    .Y = pcy,
                    .WK3 = 0,
                    .WS1 = 20,
                    .WS2 = 255.0f});
  }
  if (c.WK1 >= 2 && CLng(c.WK1) % 7 == 0) {
    if (!g.SoundEffectsOff) PlaySoundEffect(g, kSoundNapalmThrow, "0");
    for (int k = 0; k < 2; ++k) {
      int s = FindFreeSlot(g, 1, false, false);
      if (s == -1) s = 1;
      SpawnCharacter(
          g, s, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AI = kAiBombBeam, .x = pcx / 10.0, .Y = pcy / 10.0});
      g.Chara[s].WS3 = static_cast<float>(c.WK1 / 3.0);
    }
  }
}

namespace {

// One end of a bomb beam, on a random edge just outside the screen (pixels).
void BeamEnd(Game& g, double& ex, double& ey) {
  if (NextRandom(g) <= 0.5) {
    ey = 240.0 * NextRandom(g);
    ex = NextRandom(g) > 0.5 ? -50 : 370;
  } else {
    ex = 320.0 * NextRandom(g);
    ey = NextRandom(g) > 0.5 ? -50 : 290;
  }
}

}  // namespace

void BehaviourBombBeam(Game& g, int i) {
  // WK1, WK2 and WS1, WS2 the beam's two ends (pixels), WK3 frame counter (0 =
  // set-up pending), WS3 strength.
  CharaRecord& c = g.Chara[i];
  const double s = g.DisplayScale;
  if (c.WK3 == 0) {
    double ax, ay, bx, by;
    BeamEnd(g, ax, ay);
    BeamEnd(g, bx, by);
    c.WK1 = ax;
    c.WK2 = ay;
    c.WS1 = static_cast<float>(bx);
    c.WS2 = static_cast<float>(by);
  }
  c.WK3 += 1;
  const double t = c.WK3;
  if (t <= 10 && !g.NoRealtimeEffects) {
    // Aiming: a thinning line from the player to the first end.
    Pen(g, CInt(Int(10 - t) * 1.3 * s + 1));
    DrawLine(g, s * c.x, s * c.Y, c.WK1 * s, c.WK2 * s, 255, 0);
    Pen(g, CInt(Int(10 - t) * 0.7 * s + 1));
    DrawLine(g, s * c.x, s * c.Y, c.WK1 * s, c.WK2 * s, Rgb(255, 255, 192), 0);
    Pen(g, s);
  }
  if (t == 49) {
    PlaySoundEffect(g, kSoundMidExplosion, "4");
    for (int k = 1; k <= kCharaLast; ++k) {
      CharaRecord& e = g.Chara.at_unchecked(k);
      if (e.ShotHantei && e.AnimeNumber != kSpriteNone) {
        e.Life -= 2.0 * c.WS3;
        e.HitFlash += 1;
      }
    }
    ScreenShake(Heroine(g)) = c.WS3 >= 30 ? 40.0 : 30.0 * NextRandom(g) + 10.0;
  }
  if (t > 50 && !g.NoRealtimeEffects) {
    const double u = 200 - t;
    const double x1 = c.WK1 * s, y1 = c.WK2 * s, x2 = c.WS1 * s, y2 = c.WS2 * s;
    Pen(g, CInt(u / 3.0 * s + 1));
    DrawLine(g, x1, y1, x2, y2, 255, 0);
    Pen(g, CInt(u / 4.0 * s + 1));
    DrawLine(g, x1, y1, x2, y2, Rgb(255, CLng(u * 1.8), CLng(u * 0.8)), 0);
    Pen(g, CInt(u / 7.0 * s + 1));
    DrawLine(g, x1, y1, x2, y2, Rgb(255, CLng(u * 2.1), CLng(u * 1.1)), 0);
    Pen(g, s);
  }
  if (t >= 200) c.InUse = kFalse;
}

void BehaviourBlastSpark(Game& g, int i) {
  // WK1, WK2 velocity, WK3 frames of delay, WS1 1 = the big spark with sound, WS2
  // frames before it shakes, WS3 shake interval, WT1 shake strength, Point frame
  // counter.
  CharaRecord& c = g.Chara[i];
  c.Point += 1;
  if (c.WK3 > c.Point) return;
  if (c.WS1 == 1 && c.Point == c.WK3) {
    for (int k = 1; k <= kCharaLast; ++k) {
      CharaRecord& e = g.Chara.at_unchecked(k);
      if (e.AnimeNumber != kSpriteNone && e.ShotHantei) e.Life -= 100;
    }
  }
  if (c.x < -c.Width || c.x > 3200 || c.Y < -c.Height || c.Y > 2400) c.InUse = kFalse;
  if (std::fabs(c.WK2) + std::fabs(c.WK1) < 0.1) {
    c.WK1 += 1;
    c.WK2 += 1;
  }
  if (std::fabs(c.WK2) + std::fabs(c.WK1) < 50) {
    c.WK1 *= 2;
    c.WK2 *= 2;
  }
  c.x += c.WK1;
  c.Y += c.WK2;
  const int32_t interval = CLng(c.WS3);
  // A spark without a smoke interval simply makes no smoke.
  if (interval != 0 && c.Point > c.WS2 + c.WK3 && c.Point % interval == 0) {
    CharaRecord& p = g.Chara[0];
    p.WK1 += Val(c.WT1);
    if (p.WK1 > 20) p.WK1 = 20;
    if (c.WS1 == 1) PlaySoundEffect(g, kSoundMidExplosion, "1");
    const int s = FindFreeSlot(g, 1, false, false);
    const float r1 = NextRandom(g);
    const float r2 = NextRandom(g);
    SpawnCharacter(g, s,
                   {.Kind = kKindEffect,
                    .InUse = kTrue,
                    .Life = 30,
                    .Point = 1,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .AI = kAiSmoke,
                    .x = c.x + 1000.0 * r1 - 500.0,
                    .Y = c.Y + 1000.0 * r2 - 500.0,
                    .WK1 = 4,
                    .WK2 = 10});
  }
}

}  // namespace zk
