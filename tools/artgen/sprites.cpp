/*
 * Draws the procedural pictures of the sprite sheet, row by row. DrawProceduralSprites walks every
 * filled row of the sprite table and each of its patterns, skips the ones drawn by hand or handled
 * elsewhere, and asks DrawRow to paint that pattern's cell. DrawRow maps each row number to a
 * motif, built from the shapes.h helpers or the local ones here, and passes the pattern number p
 * on as the animation frame, so rotations, blinks and pulses are functions of p. DrawOverlays
 * stamps a per-frame twinkle onto the heroine's rows. DrawCaptions reads a text file of names and
 * paints banner plates for rows 181-200. Later drawing overwrites earlier drawing, so
 * outline-before-fill order matters throughout.
 */
#include "sprites.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "glyphs.h"
#include "pixel_art.h"
#include "shapes.h"

namespace artgen {
namespace {

// The axis of direction pattern k: the emitters pick pattern 1 for headings 0-15
// degrees and k for 15(k-1) < a <= 15k, with opposite headings folded together, so
// pattern k is drawn along the middle of its sector (y grows down the screen).
double DirectionAngle(int k) { return 15.0 * k - 7.5; }

// The player's small figure for row 80: one colour per field in GirlLook order, wings 1 (insect
// wings) and no crown, hat or horns.
const GirlLook kShooter{0x8aa8ff, 0xc8fcff, 0xd8384a, 0xff7a6a, 0xffc8e8, 0x2a3a8a, 1, false, false, false};
// The big fairy drawn by row 79 at 58 pixels tall, with the same wing style as kShooter and a pink
// and purple scheme.
const GirlLook kBigFairy{0xff8ac8, 0xffc8e8, 0x8a4ad0, 0xc89aff, 0xc8fcff, 0x8a1f3a, 1, false, false, false};

// A flaming skull around (24, 20). p turns the flame ring and, on frame 2, drops the jaw.
void Skull(Cell& c, int p, uint32_t eye) {
  double cx = 24, cy = 20;
  // wisps of flame around it
  for (int i = 0; i < 10; ++i) {
    // Wisps sit 36 degrees apart and the ring advances 18 degrees per frame, so frames 1 and 2
    // alternate between two interleaved layouts. p=1 puts the first wisp at 18 degrees and p=2 at
    // 36 degrees.
    double a = (i * 36 + p * 18) * kPi / 180.0;
    // The ring is an ellipse (19 wide, 17 tall) centred 4 pixels below the skull, so most of the
    // flames lick out from the sides and bottom. Each wisp takes the eye colour blended with Ink.
    c.Disc(cx + 19 * std::cos(a), cy + 4 + 17 * std::sin(a), 2.5, Mix(eye, pal::Ink, 0.55));
  }
  // Ink ellipse one pixel larger than the stone fill, which leaves a one-pixel outline. The two
  // smaller ellipses after it add a pale highlight and a white glint toward the upper left.
  c.Ellipse(cx, cy, 16, 15, pal::Ink);
  c.Ellipse(cx, cy, 15, 14, pal::Stone);
  c.Ellipse(cx - 3, cy - 4, 10, 8, 0xe8e0d0);
  c.Ellipse(cx - 6, cy - 7, 3, 2, pal::White);
  // jaw
  int jaw = p == 2 ? 3 : 0;
  // The jaw block sits jaw pixels lower: 3 on frame 2, 0 otherwise. Its five pale teeth move with
  // it.
  c.Rect(13, 31 + jaw, 22, 9, pal::Ink);
  c.Rect(14, 31 + jaw, 20, 8, pal::Stone);
  for (int i = 0; i < 5; ++i) c.Rect(15 + i * 4, 31 + jaw, 3, 3, 0xe8e0d0);
  // Fills rows 30 up to 30+jaw with Ink, so the gap left by a dropped jaw reads as an open mouth
  // rather than as empty cell.
  c.Rect(14, 30, 20, 1 + jaw, pal::Ink);
  // eye sockets and nose
  c.Ellipse(cx - 6, cy + 2, 4.5, 5, pal::Ink);
  c.Ellipse(cx + 6, cy + 2, 4.5, 5, pal::Ink);
  c.Disc(cx - 6, cy + 2, 2, eye);
  c.Disc(cx + 6, cy + 2, 2, eye);
  // A single white catch-light pixel in each glowing eye, at the disc centres rounded down and
  // moved up and to the left.
  c.Put(static_cast<int>(cx - 7), static_cast<int>(cy + 1), pal::White);
  c.Put(static_cast<int>(cx + 5), static_cast<int>(cy + 1), pal::White);
  c.Poly({{cx - 2, cy + 10}, {cx + 2, cy + 10}, {cx, cy + 6}}, pal::Ink);
}

// p only picks the propeller blur: a wide horizontal streak on frame 1, a short vertical stub on
// every other frame.
void Plane(Cell& c, int p) {
  // A small red plane flying down the screen.
  c.Poly({{16, 31}, {20, 22}, {20, 6}, {16, 2}, {12, 6}, {12, 22}}, pal::Ink);
  c.Poly({{2, 16}, {30, 16}, {28, 22}, {4, 22}}, pal::Ink);
  c.Rect(3, 17, 26, 4, pal::Red);
  c.Rect(3, 17, 26, 1, pal::RedLight);
  c.Rect(9, 4, 14, 3, pal::Ink);
  c.Rect(10, 5, 12, 1, pal::RedDark);
  c.Poly({{16, 30}, {19, 22}, {19, 7}, {16, 3}, {13, 7}, {13, 22}}, pal::Red);
  c.Line(15, 6, 15, 26, pal::RedLight);
  c.Disc(16, 13, 1.8, pal::Cyan);
  c.Put(16, 12, pal::White);
  // propeller blur
  if (p == 1)
    c.Rect(11, 30, 11, 1, pal::GreyLight);
  else
    c.Rect(15, 28, 2, 4, pal::GreyLight);
  // Gold wingtip lights near both ends of the wing.
  c.Put(6, 19, pal::Gold), c.Put(25, 19, pal::Gold);
}

// Seven dark ridges sit 7 pixels apart across the shell, from x=11 to x=53. The eyes are yellow on
// frame 1 and orange on the others.
void Nut(Cell& c, int p) {
  // A flying seed pod: a ridged shell under a leafy cap.
  c.Ellipse(32, 18, 28, 12, pal::Ink);
  c.Ellipse(32, 18, 27, 11, pal::Brown);
  for (int i = -3; i <= 3; ++i) c.Ellipse(32 + i * 7, 18, 2, 9, pal::BrownDark);
  c.Ellipse(26, 13, 16, 4, pal::BrownLight);
  c.Ellipse(32, 8, 20, 5, pal::Ink);
  c.Ellipse(32, 8, 19, 4, pal::GreenDark);
  c.Ellipse(28, 7, 10, 2, pal::Green);
  c.Rect(31, 1, 2, 4, pal::BrownDark);
  // eyes that glow in turn
  c.Disc(24, 20, 2.5, pal::Ink);
  c.Disc(40, 20, 2.5, pal::Ink);
  c.Disc(24, 20, 1.2, p == 1 ? pal::Yellow : pal::Orange);
  c.Disc(40, 20, 1.2, p == 1 ? pal::Yellow : pal::Orange);
}

void Carrier(Cell& c, int p) {
  c.Ellipse(32, 16, 31, 14, pal::Ink);
  c.Ellipse(32, 16, 30, 13, 0x4a5a4a);
  c.Ellipse(30, 12, 24, 7, 0x6a7a6a);
  c.Rect(6, 15, 52, 2, 0x2a3a2a);
  // Five hull lights, 9 pixels apart. (i + p) % 2 swaps yellow and orange between neighbours every
  // frame, so consecutive frames blink in alternation.
  for (int i = 0; i < 5; ++i) c.Disc(14 + i * 9, 22, 1.5, ((i + p) % 2) ? pal::Yellow : pal::Orange);
  c.Disc(16, 16, 4, pal::Ink), c.Disc(48, 16, 4, pal::Ink);
  c.Disc(16, 16, 2.5, pal::Grey), c.Disc(48, 16, 2.5, pal::Grey);
  c.Disc(32, 9, 3, pal::Cyan);
  c.Put(31, 8, pal::White);
}

// A round gunship filling a 64 by 64 area. Six spokes 60 degrees apart turn 30 degrees per frame,
// so frames p and p+2 look alike. The gun muzzles glow red on frame 1 and orange otherwise.
void Gunship(Cell& c, int p) {
  c.Disc(32, 32, 30, pal::Ink);
  c.Disc(32, 32, 29, 0x4a4a6a);
  c.Ring(32, 32, 20, 24, 0x6a6a90);
  for (int i = 0; i < 6; ++i) {
    double a = (i * 60 + p * 30) * kPi / 180.0;
    // Spokes run from radius 9 to 27. The hub disc drawn after them hides their inner ends.
    c.Line(32 + 9 * std::cos(a), 32 + 9 * std::sin(a), 32 + 27 * std::cos(a), 32 + 27 * std::sin(a), pal::Ink);
  }
  c.Disc(32, 32, 9, pal::Ink);
  c.Ball(32, 32, 8, pal::PurpleDark, pal::Purple, pal::PurpleLight);
  // the two guns
  for (int gx : {10, 54}) {
    c.Disc(gx, 10, 6, pal::Ink);
    c.Disc(gx, 10, 5, pal::Grey);
    c.Disc(gx, 10, 2.5, p == 1 ? pal::Red : pal::Orange);
  }
}

void SeedDisc(Cell& c, double cx, double cy, double r, uint32_t body, uint32_t light) {
  c.Disc(cx, cy, r + 1, pal::Ink);
  c.Disc(cx, cy, r, body);
  c.Disc(cx - r * 0.3, cy - r * 0.3, r * 0.4, light);
}

// A 16 by 16 familiar for pattern p. p picks the colour, the shape and the tail offset through
// Hash, so each familiar keeps a stable look. p 36 and 37 return early with their own pictures and
// get no eyes.
void Familiar(Cell& c, int p) {
  // Small familiars: little spirits in many colours, one picked per familiar.
  static const uint32_t kBodies[] = {pal::Red,  pal::Orange, pal::Gold,   pal::Green,
                                     pal::Teal, pal::Blue,   pal::Purple, pal::Pink};
  // Hash(p, 7) % 8 indexes the eight body colours. The same p always gives the same colour.
  uint32_t body = kBodies[Hash(p, 7) % 8];
  if (p == 2) body = pal::GreenLight;  // the one that fires its own bullets
  if (p == 37) {
    // large familiar and ring orb
    c.Disc(8, 8, 7.5, pal::Ink);
    c.Ball(8, 8, 6.5, pal::BlueDark, pal::Blue, pal::CyanLight);
    c.Ring(8, 8, 4, 5, pal::Cyan);
    c.Disc(8, 8, 1.5, pal::White);
    return;
  }
  if (p == 36) {
    Twinkle(c, 8, 8, 5, pal::Gold, pal::White);
    return;
  }
  // Hash(p, 3) % 3 chooses wisp, bat or star. wob moves the wisp's tail tip sideways.
  int shape = Hash(p, 3) % 3;
  double wob = (Hash(p, 11) % 3) - 1;
  if (shape == 0) {
    // a wisp with a tail
    c.Poly({{4, 6}, {12, 6}, {9 + wob, 15}, {8, 12}}, Mix(body, pal::Ink, 0.3));
    SeedDisc(c, 8, 7, 4.5, body, Mix(body, pal::White, 0.6));
  } else if (shape == 1) {
    // a tiny bat
    c.Poly({{1, 5}, {8, 8}, {15, 5}, {13, 11}, {8, 10}, {3, 11}}, pal::Ink);
    c.Poly({{2, 6}, {8, 8.5}, {14, 6}, {12, 10}, {8, 9.5}, {4, 10}}, Mix(body, pal::Ink, 0.35));
    SeedDisc(c, 8, 8, 3.5, body, Mix(body, pal::White, 0.6));
  } else {
    // a star-shaped sprite
    for (int i = 0; i < 5; ++i) {
      // Five rays 72 degrees apart, starting straight up (-90) and turned by 9 degrees per pattern
      // number.
      double a = (i * 72 - 90 + p * 9) * kPi / 180.0;
      c.Line(8, 8, 8 + 7 * std::cos(a), 8 + 7 * std::sin(a), Mix(body, pal::Ink, 0.3));
    }
    SeedDisc(c, 8, 8, 4, body, Mix(body, pal::White, 0.6));
  }
  // The two eye pixels are shared by all three shapes, so every shape is drawn around the same
  // head position.
  c.Put(6, 7, pal::Ink), c.Put(9, 7, pal::Ink);
}

// Builds the branch as data first: bough and twig segments plus leaf ellipses. It then draws them
// in layers, so outlines never cross fills. seed feeds Noise01, so the same row always gives the
// same branch.
void Branch(Cell& c, bool baseRight, double depth, uint32_t seed) {
  // A leafy branch reaching in from one edge, seen from above as it falls past.
  // depth 0 is far (dim, bluish) and 1 near (full colour).
  const uint32_t bark = Mix(0x2a2030, pal::Brown, 0.35 + 0.55 * depth);
  const uint32_t barkLight = Mix(0x3a3040, pal::BrownLight, 0.3 + 0.5 * depth);
  const uint32_t leafDark = Mix(0x14283a, pal::GreenDark, 0.35 + 0.65 * depth);
  const uint32_t leaf = Mix(0x1f3a44, pal::Green, 0.3 + 0.7 * depth);
  const uint32_t leafLight = Mix(0x2a4a50, pal::GreenLight, 0.25 + 0.6 * depth);
  const double W = c.w(), H = c.h();
  // dir is the horizontal growth direction. A branch based on the right edge starts at x = W and
  // grows leftward.
  const double dir = baseRight ? -1.0 : 1.0;
  struct Seg {
    double x0, y0, x1, y1, w;
  };
  std::vector<Seg> segs;
  struct Leaf {
    double x, y, ang, r;
  };
  std::vector<Leaf> leaves;
  // Keeps twig ends and bough points away from the edges. For H = 64 the margin is 9.68, so y is
  // clamped to 9.68-54.32 and x uses 0.6 of the margin (about 5.8 pixels).
  const double margin = H * 0.12 + 2;
  auto clampY = [&](double y) { return std::clamp(y, margin, H - margin); };
  auto clampX = [&](double x) { return std::clamp(x, margin * 0.6, W - margin * 0.6); };
  // The main bough: from the edge, gently curving.
  double x = baseRight ? W : 0.0, y = H * (0.45 + 0.1 * (Noise01(seed, 1) - 0.5));
  // Six steps of 0.12 W each. The width is at least 2.5 pixels, or 0.09 H if that is larger (5.76
  // for H = 64).
  double len = W * 0.72, steps = 6, wid = std::max(2.5, H * 0.09);
  double bend = (Noise01(seed, 2) - 0.5) * 0.5;
  for (int i = 0; i < steps; ++i) {
    // Each step goes a fixed distance sideways, and the sine of bend plus 0.5 per step makes the
    // height wobble by up to 0.05 H. ny is clamped so the bough stays inside the picture.
    double nx = x + dir * len / steps, ny = clampY(y + std::sin(bend + i * 0.5) * H * 0.05);
    // The width tapers with the step: step 0 is full width and step 5 is 2/7 of it.
    segs.push_back({x, y, nx, ny, wid * (1.0 - i / (steps + 1.0))});
    // twigs alternate up and down
    if (i >= 1) {
      // Odd steps send their twig up the screen (side -1), even steps send it down, so twigs 1-5
      // alternate.
      double side = (i % 2) ? -1.0 : 1.0;
      double tl = H * (0.22 + 0.12 * Noise01(seed, i, 3));
      double tx = clampX(nx + dir * tl * 0.6), ty = clampY(ny + side * tl);
      segs.push_back({nx, ny, tx, ty, std::max(1.0, wid * 0.35)});
      for (int l = 0; l < 5; ++l) {
        double t = 0.4 + l * 0.15;
        double lx = nx + (tx - nx) * t, ly = ny + (ty - ny) * t;
        // Five leaves sit along the outer 60% of the twig (t = 0.4 to 1.0). Their angles alternate
        // 0.9 radians either side of the twig's heading. Leaf size grows with depth.
        leaves.push_back({lx, ly, std::atan2(ty - ny, tx - nx) + ((l % 2) ? 0.9 : -0.9), H * (0.05 + 0.03 * depth)});
      }
      // One more leaf points straight out from the twig's tip.
      leaves.push_back({tx, ty, std::atan2(ty - ny, tx - nx), H * (0.06 + 0.03 * depth)});
    }
    x = nx, y = ny;
  }
  // A fan of four leaves ends the bough. They point along its heading, 0 for rightward growth and
  // pi for leftward, spread by -0.9, -0.3, 0.3 and 0.9 radians.
  for (int l = 0; l < 4; ++l)
    leaves.push_back(
        {x + dir * l * 2, y + (l - 1.5) * 3, (dir > 0 ? 0.0 : kPi) + (l - 1.5) * 0.6, H * (0.06 + 0.03 * depth)});
  // Stamps discs about every 0.4 pixels along a segment. The max with 1 keeps the step finite for
  // a zero-length segment. grow widens the disc for the outline pass.
  auto drawSeg = [&](const Seg& sg, double grow, uint32_t col) {
    double l = std::hypot(sg.x1 - sg.x0, sg.y1 - sg.y0);
    for (double t = 0; t <= 1.0; t += 0.4 / std::max(1.0, l))
      c.Disc(sg.x0 + (sg.x1 - sg.x0) * t, sg.y0 + (sg.y1 - sg.y0) * t, sg.w * 0.5 + grow, col);
  };
  // All ink outlines go under all bark fills, so joints between segments show no inner outline.
  // Segments wider than 2.5 then get a light stripe a little above their centre line.
  for (auto& sg : segs) drawSeg(sg, 0.9, pal::Ink);
  for (auto& sg : segs) drawSeg(sg, 0.0, bark);
  for (auto& sg : segs)
    if (sg.w > 2.5) c.Line(sg.x0, sg.y0 - sg.w * 0.2, sg.x1, sg.y1 - sg.w * 0.2, barkLight);
  // Leaves: pointed ovals along the twig directions. All outlines first, then all
  // fills, so overlapping leaves share one outer outline.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < leaves.size(); ++i) {
      const Leaf& lf = leaves[i];
      double ca = std::cos(lf.ang), sa = std::sin(lf.ang), r = lf.r;
      // keep every leaf whole inside the picture: a cut leaf shows a straight edge
      const double reach = r * 1.9 * 1.15 + 1;
      // The leaf centre is moved 1.4 r along its angle, so the leaf's base rests on its attachment
      // point instead of straddling it.
      double cx = std::clamp(lf.x + ca * r * 1.4, reach, W - reach);
      double cy = std::clamp(lf.y + sa * r * 1.4, reach, H - reach);
      // The scan box of plus or minus 3 r covers the outline's reach of about 2.2 r.
      for (int py = static_cast<int>(cy - 3 * r); py <= static_cast<int>(cy + 3 * r); ++py)
        for (int px = static_cast<int>(cx - 3 * r); px <= static_cast<int>(cx + 3 * r); ++px) {
          double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
          // u runs along the leaf and v across it. q is the ellipse measure for semi-axes 1.9 r
          // and r, so q <= 1 is inside.
          double u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
          double q = (u / (r * 1.9)) * (u / (r * 1.9)) + (v / r) * (v / r);
          if (pass == 0) {
            if (q <= 1.3) c.Put(px, py, pal::Ink);
          } else if (q <= 1.0) {
            // The side toward negative v is lit. A band about 1.2 pixels wide (|v| < 0.6) forms a
            // dark midrib. The outer rim on the positive-v side is dark too, which shades one
            // edge.
            uint32_t col = v < -r * 0.25 ? leafLight : (std::abs(v) < 0.6 ? leafDark : leaf);
            if (q > 0.75 && v > 0) col = leafDark;
            c.Put(px, py, col);
          }
        }
    }
}

// A 64 by 72 floor tile. Stones are 32 wide and 18 tall in four bands, and odd bands shift by half
// a stone (16) to make a running bond. side -1 adds a wall on the left, +1 on the right, 0 none.
void Tile(Cell& c, int side) {
  // Mossy flagstones; 72 rows repeat seamlessly, the edge tiles get a low wall.
  for (int y = 0; y < 72; ++y)
    for (int x = 0; x < 64; ++x) {
      int rowBand = y / 18, off = (rowBand % 2) * 16;
      int bx = (x + off) % 32, by = y % 18;
      bool joint = bx == 0 || by == 0;
      // The noise key depends only on the stone's column and band, so each stone gets one base
      // tone. A per-pixel grain is then mixed in at 25%.
      double n = Noise01(static_cast<uint32_t>((x + off) / 32 + rowBand * 5), static_cast<uint32_t>(rowBand), 77);
      uint32_t stone = Mix(0x5a5448, 0x7a7060, n);
      double grain = Noise01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 3);
      uint32_t col = joint ? 0x2a2620 : Mix(stone, grain > 0.5 ? 0x8a8070 : 0x4a4438, 0.25);
      // The row just below each horizontal joint is lightened, giving every stone a lit top edge.
      if (!joint && by == 1) col = Mix(col, 0x9a9080, 0.5);
      // Moss is picked per 3 by 3 block, so about the noisiest 14% of the blocks turn green in
      // clumps rather than single pixels.
      if (Noise01(static_cast<uint32_t>(x / 3), static_cast<uint32_t>(y / 3), 9) > 0.86)
        col = Mix(col, pal::Green, 0.45);
      c.Put(x, y, col);
    }
  if (side != 0) {
    // A 12-pixel wall strip of 12 by 12 bricks. Each course shifts by 6, half a brick.
    int wx = side < 0 ? 0 : 52;
    for (int y = 0; y < 72; ++y)
      for (int x = wx; x < wx + 12; ++x) {
        int lx = x - wx;
        bool joint = (y % 12 == 0) || ((lx + (y / 12) * 6) % 12 == 0);
        uint32_t col =
            joint ? 0x1a1810 : Mix(0x6a6050, 0x4a4438, Noise01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 8));
        // The wall's inner column, the one facing the floor, becomes Ink so the wall reads as
        // raised.
        if ((side < 0 && lx == 11) || (side > 0 && lx == 0)) col = pal::Ink;
        c.Put(x, y, col);
      }
  }
}

// A 64 by 64 magic circle. Every piece turns in steps that loop after 8 frames: runes 45 degrees
// apart move 5.625 degrees per frame, and the hexagram turns the other way by 7.5 degrees, so 8
// frames move it one 60 degree vertex.
void AuraRing(Cell& c, int p, uint32_t dark, uint32_t body, uint32_t light) {
  double cx = 32, cy = 32;
  c.Ring(cx, cy, 27.5, 30.5, dark);
  c.Ring(cx, cy, 28.3, 29.7, body);
  c.Ring(cx, cy, 19.5, 21, dark);
  c.Ring(cx, cy, 20, 20.6, body);
  // runes turning around the circle
  for (int i = 0; i < 8; ++i) {
    double a = (i * 45 + p * 45.0 / 8.0) * kPi / 180.0;
    double rx = cx + 24.5 * std::cos(a), ry = cy + 24.5 * std::sin(a);
    c.Disc(rx, ry, 1.9, dark);
    c.Disc(rx, ry, 1.1, light);
  }
  // the hexagram inside, turning the other way
  for (int i = 0; i < 6; ++i) {
    // Joining vertex i to vertex i+2 of a hexagon, six times, draws the two crossing triangles of
    // the hexagram.
    double a0 = (i * 60 - p * 7.5) * kPi / 180.0, a1 = ((i + 2) * 60 - p * 7.5) * kPi / 180.0;
    c.Line(cx + 20 * std::cos(a0), cy + 20 * std::sin(a0), cx + 20 * std::cos(a1), cy + 20 * std::sin(a1), body);
  }
  // keep the middle clear so the heroine stays visible
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) < 12) c.Clear(x, y);
  // A small twinkle travels round the outer ring by 0.8 radians per frame. It is drawn after the
  // clearing so it stays.
  Twinkle(c, cx + 28 * std::cos(p * 0.8), cy + 28 * std::sin(p * 0.8), 2, light, pal::White);
}

// A 16 by 16 laser piece. Odd frames widen the beam by 0.6, and the sine term, shifted by 4 rows
// per frame, makes the edges ripple downward.
void Beam(Cell& c, int p, int kind) {
  // Laser: 0 segment, 1 tip (flared top), 2 head (bright ball at the base).
  double flick = (p % 2) ? 0.6 : 0.0;
  // The tip's beam starts at row 5 so the flared ellipse at row 6 caps it.
  int y0 = kind == 1 ? 5 : 0;
  for (int y = y0; y < 16; ++y) {
    double half = 5.5 + flick + 0.6 * std::sin((y + p * 4) * 0.8);
    for (int x = 0; x < 16; ++x) {
      double d = std::abs(x + 0.5 - 8) / half;
      if (d > 1) continue;
      // Colour bands by the fraction of the half width. With half = 6, column 8 gives d 0.08
      // (White) and column 3 gives d 0.75 (Cyan).
      c.Put(x, y, d < 0.35 ? pal::White : d < 0.65 ? pal::CyanLight : d < 0.85 ? pal::Cyan : pal::Blue);
    }
  }
  if (kind == 1) {
    c.Ellipse(8, 6, 7, 5, pal::Blue);
    c.Ellipse(8, 6, 5.5, 3.8, pal::Cyan);
    c.Ellipse(8, 6, 3, 2.5, pal::White);
  }
  if (kind == 2) {
    c.Disc(8, 10, 6.5 + flick, pal::Blue);
    c.Disc(8, 10, 5 + flick, pal::Cyan);
    c.Disc(8, 10, 3, pal::White);
    Twinkle(c, 8, 10, 7, pal::CyanLight, pal::White);
  }
}

// idx % 8 picks one of eight small static icons. Each is then outlined in Ink.
void Spare(Cell& c, int idx) {
  switch (idx % 8) {
    case 0:
      for (int i = 0; i < 5; ++i) {
        double a = i * 72 * kPi / 180;
        c.Disc(8 + 4 * std::cos(a), 8 + 4 * std::sin(a), 2.6, pal::Pink);
      }
      c.Disc(8, 8, 2, pal::Gold);
      break;
    case 1:
      c.Poly({{3, 13}, {8, 2}, {13, 6}, {9, 14}}, pal::Green);
      c.Line(3, 13, 11, 5, pal::GreenDark);
      break;
    case 2:
      c.Ellipse(8, 6, 6, 4, pal::Red);
      c.Rect(6, 9, 4, 5, pal::White);
      c.Disc(6, 5, 1, pal::White);
      c.Disc(10, 6, 1, pal::White);
      break;
    case 3: Twinkle(c, 8, 8, 6, pal::Gold, pal::White); break;
    case 4:
      c.Poly({{8, 1}, {14, 7}, {8, 15}, {2, 7}}, pal::Teal);
      c.Poly({{8, 3}, {11, 7}, {8, 12}}, pal::CyanLight);
      break;
    case 5:
      c.Ellipse(8, 8, 3, 7, pal::White);
      c.Line(8, 2, 8, 15, pal::GreyLight);
      break;
    case 6:
      c.Ellipse(8, 8, 5, 6, pal::Gold);
      c.Rect(6, 13, 4, 2, pal::Brown);
      c.Disc(8, 12, 1, pal::BrownDark);
      break;
    default:
      c.Ring(5, 6, 2, 3.5, pal::Gold);
      c.Rect(8, 6, 7, 2, pal::Gold);
      c.Rect(12, 8, 2, 3, pal::Gold);
      break;
  }
  c.Outline(pal::Ink);
}

// Returns false for a row this code has no picture for.
bool DrawRow(Sheet& sheet, const zk::SpriteTable& t, int row, int p, int P) {
  // tt is the pattern's place in the row's animation, from 0 to 1. With P = 5, p=1 gives 0, p=3
  // gives 0.5 and p=5 gives 1. A row with one pattern uses 0 and avoids dividing by zero.
  Cell c = PatternCell(sheet, t, row, p);
  const double tt = P > 1 ? (p - 1) / double(P - 1) : 0.0;
  switch (row) {
    // Directional bullets: pattern p is drawn along DirectionAngle(p). Rows 18 and 114 use longer,
    // thinner needles.
    case 4: AxisBullet(c, 8, 8, DirectionAngle(p), 6.5, 3.2, pal::Ink, pal::Red, pal::PinkLight); break;
    case 5: AxisBullet(c, 8, 8, DirectionAngle(p), 6.5, 3.2, pal::BlueDark, pal::Cyan, pal::White); break;
    case 18: AxisBullet(c, 8, 8, DirectionAngle(p), 7.0, 1.7, pal::Ink, pal::Gold, pal::White); break;
    case 114: AxisBullet(c, 8, 8, DirectionAngle(p), 7.0, 1.7, pal::Ink, pal::Pink, pal::White); break;
    case 6: {  // kill debris: a tumbling shard
      // The shard turns 45 degrees per frame. Its three corners at angles a, a+2.3 and a+4
      // radians, with radii 3.5, 3 and 2.5, make an uneven triangle that looks like it is
      // tumbling.
      double a = p * 45 * kPi / 180;
      c.Poly({{4 + 3.5 * std::cos(a), 4 + 3.5 * std::sin(a)},
              {4 + 3 * std::cos(a + 2.3), 4 + 3 * std::sin(a + 2.3)},
              {4 + 2.5 * std::cos(a + 4), 4 + 2.5 * std::sin(a + 4)}},
             p % 2 ? pal::Orange : pal::Gold);
      c.Outline(pal::BrownDark);
      break;
    }
    // The spark shrinks 0.7 pixels per frame: radius 3.3 on p=1, 1.2 on p=4.
    case 7: Twinkle(c, 4, 4, 4 - p * 0.7, pal::Yellow, pal::White); break;
    case 8: Twinkle(c, 4, 4, 4 - p * 0.7, pal::CyanLight, pal::White); break;
    case 37:
      Twinkle(c, 4, 4, p % 2 ? 3 : 2, pal::Cyan, pal::White);
      // A trailing pixel moves one column to the right per frame.
      c.Put(1 + p, 6, pal::CyanLight);
      break;
    case 55:
      // An ember that shrinks from radius 2.5 to 1.0 and goes from yellow to red as tt runs from 0
      // to 1.
      c.Disc(4, 4, 2.5 - tt * 1.5, Mix(pal::Yellow, pal::Red, tt));
      c.Put(4, 4 - 2, Mix(pal::Orange, pal::RedDark, tt));
      break;
    case 9: Blast(c, 16, 16, 15, tt, pal::Yellow, pal::Orange, pal::RedDark, 9); break;
    // Row 10 adds p to the seed, so each frame of this blast has its own layout. The other blasts
    // keep one seed for the whole animation.
    case 10: Blast(c, 16, 16, 15, tt, pal::Yellow, pal::Orange, pal::Brown, 10 + p); break;
    case 11: Blast(c, 16, 16, 14, tt, pal::GreyLight, pal::Grey, 0x3a3a4a, 11); break;
    case 12: Blast(c, 16, 16, 15, tt, pal::CyanLight, pal::Blue, pal::PurpleDark, 12); break;
    case 13: {  // electric damage cloud
      // Nine lobes, 40 degrees apart, on a 16 by 14 ellipse, turning 0.3 radians per frame. All
      // the ink lobes go down before any fill, so the cloud has one outer outline.
      for (int i = 0; i < 9; ++i) {
        double a = i * 40 * kPi / 180 + p * 0.3;
        c.Disc(32 + 16 * std::cos(a), 32 + 14 * std::sin(a), 11, pal::Ink);
      }
      for (int i = 0; i < 9; ++i) {
        double a = i * 40 * kPi / 180 + p * 0.3;
        c.Disc(32 + 16 * std::cos(a), 32 + 14 * std::sin(a), 10, i % 2 ? pal::PurpleDark : 0x4a2a7a);
        c.Disc(29 + 16 * std::cos(a), 29 + 14 * std::sin(a), 4, pal::Purple);
      }
      c.Disc(32, 32, 12, 0x4a2a7a);
      c.Disc(30, 30, 5, pal::Purple);
      // A lightning bolt starts at x = 20 + 7p, y = 10 and takes six 8-pixel drops, to y = 58.
      // Each joint's x comes from noise scaled across 32 pixels from x = 16. A second white line
      // one pixel to the right thickens it.
      double x = 20 + p * 7, y = 10;
      for (int s = 0; s < 6; ++s) {
        double nx = 16 + Noise01(p, s) * 32, ny = y + 8;
        c.Line(x, y, nx, ny, pal::Yellow);
        c.Line(x + 1, y, nx + 1, ny, pal::White);
        x = nx, y = ny;
      }
      break;
    }
    // Round bullets are slightly smaller on frame 1 than on later frames, so they pulse.
    case 14: RoundBullet(c, 4, 4, p == 1 ? 2.6 : 2.9, pal::Red, pal::White); break;
    case 15: RoundBullet(c, 4, 4, p == 1 ? 2.6 : 2.9, pal::Blue, pal::White); break;
    case 106: RoundBullet(c, 4, 4, p == 1 ? 2.6 : 2.9, pal::Green, pal::White); break;
    case 16: RoundBullet(c, 8, 8, p == 1 ? 5.5 : 6, 0xe040c0, pal::White); break;
    case 17: RoundBullet(c, 8, 8, p == 1 ? 5.5 : 6, pal::Cyan, pal::White); break;
    case 109: RoundBullet(c, 8, 8, p == 1 ? 5 : 5.5, pal::Orange, pal::Yellow); break;
    // The wings are fully open on odd frames and almost shut (0.2) on even ones.
    case 80: Girl(c, 8, 1, 14, kShooter, (p % 2) ? 1.0 : 0.2); break;
    case 79: {
      // Two mirrored pairs of wing ellipses, upper and lower, around x = 80. Frame 1 spreads them
      // fully and other frames pull them in to 85% of their width and offset. The fairy is drawn
      // over them.
      for (int side = -1; side <= 1; side += 2) {
        double s = (p == 1) ? 1.0 : 0.85;
        c.Ellipse(80 + side * 42 * s, 24, 38 * s, 20, pal::Ink);
        c.Ellipse(80 + side * 42 * s, 24, 37 * s, 19, 0x9ad8f0);
        c.Ellipse(80 + side * 38 * s, 20, 22 * s, 10, pal::CyanLight);
        c.Ellipse(80 + side * 34 * s, 46, 24 * s, 12, pal::Ink);
        c.Ellipse(80 + side * 34 * s, 46, 23 * s, 11, 0x8ac0e8);
      }
      Girl(c, 80, 4, 58, kBigFairy, 0);
      break;
    }
    case 31: Skull(c, p, pal::Red); break;
    case 32: Skull(c, p, pal::GreenLight); break;
    case 34: Nut(c, p); break;
    case 39: Tile(c, -1); break;
    case 40: Tile(c, 0); break;
    case 41: Tile(c, 1); break;
    // The spark moves 72 degrees per frame round a radius of 6.5, so five frames make one circuit.
    case 42: {  // bullet caught in the shield: a bubble with a spark running round
      c.Ring(8, 8, 5.5, 7.2, pal::GreenLight);
      c.Disc(8, 8, 3, pal::Green);
      c.Disc(7, 7, 1.2, pal::White);
      double a = p * 72 * kPi / 180;
      c.Put(static_cast<int>(8 + 6.5 * std::cos(a)), static_cast<int>(8 + 6.5 * std::sin(a)), pal::White);
      break;
    }
    case 43:
    case 44:
    case 45:
    case 46: {
      // far branches: a small picture in the middle of the tall box
      Cell mid(sheet, c.x0(), c.y0() + (c.h() - 64) / 2, c.w(), 64);
      // Rows 43 and 44 grow from the right edge, rows 45 and 46 from the left. All four use depth
      // 0.3, which gives them the dim, bluish far colours.
      Branch(mid, row <= 44, 0.3, static_cast<uint32_t>(row));
      break;
    }
    case 61:
    case 62:
    case 66:
    // Near branches from the right edge. Rows 61 and 62 use depth 0.65, and rows 65 and 66 use
    // full-colour depth 1.0. The row number also seeds the shape.
    case 65: Branch(c, true, row >= 65 ? 1.0 : 0.65, static_cast<uint32_t>(row)); break;
    case 63:
    case 64:
    case 68:
    // The left-edge mirror of the rows above, with the same depth split at row 65.
    case 67: Branch(c, false, row >= 65 ? 1.0 : 0.65, static_cast<uint32_t>(row)); break;
    case 48: Plane(c, p); break;
    case 56:
    case 57: {  // item: a spinning gem
      // The gem spins by narrowing its width. f = |cos((p-1) pi/8)|, so p=1 gives rx 3.5 (face
      // on), p=5 gives rx 0.6 (edge on), and the cycle repeats every 8 frames.
      double f = std::abs(std::cos((p - 1) * kPi / 16.0 * 2));
      uint32_t body = row == 56 ? pal::Gold : pal::GreenLight;
      double rx = 0.6 + 2.9 * f;
      c.Poly({{4, 0.5}, {4 + rx, 4}, {4, 7.5}, {4 - rx, 4}}, Mix(body, pal::BrownDark, 0.5));
      c.Poly({{4, 1.5}, {4 + rx * 0.7, 4}, {4, 6.5}, {4 - rx * 0.7, 4}}, body);
      c.Put(static_cast<int>(4 - rx * 0.3), 3, pal::White);
      break;
    }
    case 58: AuraRing(c, p, 0x8a5a1a, pal::Gold, pal::Yellow); break;
    case 84: AuraRing(c, p, pal::RedDark, pal::Red, pal::RedLight); break;
    case 85: AuraRing(c, p, pal::BlueDark, pal::Blue, pal::CyanLight); break;
    case 69: {  // boss marker at the bottom edge: red when the player is in its column
      // Frame 2 is the red variant. Other frames use light purple.
      uint32_t col = p == 2 ? pal::Red : pal::PurpleLight;
      c.Poly({{16, 1}, {27, 12}, {5, 12}}, pal::Ink);
      c.Poly({{16, 3}, {25, 11}, {7, 11}}, col);
      c.Rect(5, 13, 22, 2, col);
      break;
    }
    case 70: {  // charging badge: twinkles around the heroine, her body left clear
      // Twinkles at fixed spots near the cell edges, which leave the middle of the cell clear.
      Twinkle(c, 2, 11, 2, pal::Gold, pal::White);
      Twinkle(c, 13, 8, 2, pal::Gold, pal::White);
      Twinkle(c, 1, 25, 1, pal::Yellow, pal::White);
      Twinkle(c, 14, 23, 2, pal::Gold, pal::White);
      break;
    }
    case 71: {  // extra life: a heart in a bubble
      // s is 1.08, 1.0, 0.92 and 1.0 for p = 1 to 4. Only the ring's inner radius scales, so the
      // ring thins and thickens while the heart swells and shrinks.
      double s = 1.0 + 0.08 * std::sin(p * kPi / 2);
      c.Ring(8, 8, 6.4 * s, 7.6, pal::PinkLight);
      c.Disc(6, 7, 2.4 * s, pal::Red), c.Disc(10, 7, 2.4 * s, pal::Red);
      c.Poly({{3.8, 8}, {12.2, 8}, {8, 12.5 * s}}, pal::Red);
      c.Put(5, 6, pal::White);
      break;
    }
    case 72: {  // big score: a spinning gold star
      // The star spins by squashing its x coordinates: f is 1.0 on p=1 and 0.35 on p=3.
      double f = 0.35 + 0.65 * std::abs(std::cos((p - 1) * kPi / 4));
      std::vector<std::pair<double, double>> pts;
      for (int i = 0; i < 10; ++i) {
        // Ten points alternate between outer radius 7.2 and inner radius 3.2, starting at the top
        // (-90 degrees).
        double a = (i * 36 - 90) * kPi / 180, r = i % 2 ? 3.2 : 7.2;
        pts.push_back({8 + r * std::cos(a) * f, 8.5 + r * std::sin(a)});
      }
      c.Poly(pts, pal::Gold);
      c.Outline(pal::BrownDark);
      c.Put(7, 7, pal::White);
      break;
    }
    // Vertical bolts (axis 90) centred at x = 4 of the cell.
    case 74: AxisBullet(c, 4, 8, 90, 7, 2.3, pal::GreenDark, pal::GreenLight, pal::White); break;
    case 97: AxisBullet(c, 4, 8, 90, 7.5, 2.8, pal::BlueDark, pal::Cyan, pal::White); break;
    case 94:
      // A 3-pixel streak: a white full-height centre column with cyan columns on either side, cut
      // 2 pixels short at each end.
      c.Rect(1, 0, 1, 16, pal::White);
      c.Rect(0, 2, 1, 12, pal::Cyan);
      c.Rect(2, 2, 1, 12, pal::Cyan);
      break;
    case 90: {
      for (int dx : {4, 12}) AxisBullet(c, dx, 8, 90, 7, 2.2, 0x8a1f6a, pal::Pink, pal::White);
      break;
    }
    case 91: {  // a wide crescent of magic
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
          // A pixel is kept when it lies inside the outer ellipse centred at (16, 17) but outside
          // the inner one centred 4 rows lower, which leaves a crescent arching upward. Its outer
          // rim is dark magenta and its inner edge pink.
          double d = std::hypot((x + 0.5 - 16) / 15.0, (y + 0.5 - 17) / 14.0);
          double d2 = std::hypot((x + 0.5 - 16) / 14.0, (y + 0.5 - 21) / 13.0);
          if (d <= 1 && d2 > 1) c.Put(x, y, d > 0.93 ? 0x8a1f6a : (d2 < 1.12 ? pal::Pink : pal::White));
        }
      if (p == 2) Twinkle(c, 16, 3, 2, pal::White, pal::White);
      break;
    }
    case 87: Beam(c, p, 1); break;
    case 88: Beam(c, p, 0); break;
    case 89: Beam(c, p, 2); break;
    case 96: {  // napalm bomb: a turning fire orb
      for (int i = 0; i < 6; ++i) {
        // Six dark lobes, 60 degrees apart, turning 20 degrees per frame, so the layout repeats
        // every three frames.
        double a = (i * 60 + p * 20) * kPi / 180;
        c.Disc(16 + 9 * std::cos(a), 16 + 9 * std::sin(a), 4.5, pal::RedDark);
      }
      c.Disc(16, 16, 10, pal::Ink);
      c.Disc(16, 16, 9, pal::Red);
      c.Disc(15, 15, 6.5, pal::Orange);
      c.Disc(14, 14, 3.5, pal::Yellow);
      c.Disc(13, 13, 1.5, pal::White);
      break;
    }
    case 75: {  // the companion: a small owl spirit
      // On odd frames the wings spread 2 pixels wider, rise by 3 and get shorter. Outline runs
      // after the wings and before the body, so only the wings get it and the body brings its own
      // ink ellipse.
      double flap = (p % 2) ? 1.0 : 0.0;
      for (int side = -1; side <= 1; side += 2)
        c.Ellipse(16 + side * (11 + 2 * flap), 16 - 3 * flap, 5, 8 - 2 * flap, pal::Teal);
      c.Outline(pal::Ink);
      c.Ellipse(16, 17, 10, 12, pal::Ink);
      c.Ellipse(16, 17, 9, 11, 0x6ab8c0);
      c.Ellipse(16, 21, 6, 7, pal::CyanLight);
      c.Poly({{8, 8}, {11, 3}, {13, 8}}, 0x6ab8c0);
      c.Poly({{19, 8}, {21, 3}, {24, 8}}, 0x6ab8c0);
      c.Disc(12, 13, 3.5, pal::White), c.Disc(20, 13, 3.5, pal::White);
      // The pupils turn white on frame 3, so the owl blinks once per cycle.
      c.Disc(12, 13, 1.8, p == 3 ? pal::White : pal::Ink), c.Disc(20, 13, 1.8, p == 3 ? pal::White : pal::Ink);
      c.Poly({{15, 16}, {17, 16}, {16, 19}}, pal::Gold);
      break;
    }
    case 76: Carrier(c, p); break;
    case 77: Gunship(c, p); break;
    case 102: {  // bouncing familiar: a spiky ball
      for (int i = 0; i < 8; ++i) {
        // Eight spikes 45 degrees apart turn 22.5 degrees per frame. They are outlined before the
        // body is drawn over their centre.
        double a = (i * 45 + p * 22.5) * kPi / 180;
        c.Line(8, 8, 8 + 7.5 * std::cos(a), 8 + 7.5 * std::sin(a), pal::Pink);
      }
      c.Outline(pal::Ink);
      SeedDisc(c, 8, 8, 4.5, 0xe040c0, pal::PinkLight);
      break;
    }
    case 103: Familiar(c, p); break;
    case 107: {  // orbit orb with turning satellites
      c.Disc(16, 16, 11, pal::Ink);
      c.Ball(16, 16, 10, pal::BlueDark, pal::Blue, pal::CyanLight);
      c.Ring(16, 16, 6, 7, pal::Cyan);
      for (int i = 0; i < 3; ++i) {
        // Three satellites 120 degrees apart turn 30 degrees per frame, so four frames advance
        // them one position.
        double a = (i * 120 + p * 30) * kPi / 180;
        SeedDisc(c, 16 + 13 * std::cos(a), 16 + 13 * std::sin(a), 2, pal::Gold, pal::White);
      }
      break;
    }
    case 110: {  // twin-gun pod
      c.Ellipse(32, 16, 24, 11, pal::Ink);
      c.Ellipse(32, 16, 23, 10, 0x5a4a6a);
      c.Ellipse(30, 12, 16, 4, 0x8a7a9a);
      for (int gx : {4, 60}) {
        c.Disc(gx, 8, 5, pal::Ink);
        c.Disc(gx, 8, 4, pal::Grey);
        c.Disc(gx, 8, 2, pal::Red);
      }
      c.Rect(6, 10, 52, 3, pal::Ink);
      c.Disc(32, 18, 5, pal::Ink);
      c.Disc(32, 18, 3.5, pal::Purple);
      c.Disc(31, 17, 1.5, pal::PinkLight);
      break;
    }
    case 111: {  // ring cannon
      c.Ellipse(48, 24, 46, 22, pal::Ink);
      c.Ellipse(48, 24, 45, 21, 0x4a3a3a);
      c.Ring(48, 24, 14, 19, pal::Gold);
      c.Ring(48, 24, 15, 16, pal::Yellow);
      c.Disc(48, 24, 12, pal::Ink);
      c.Disc(48, 24, 9, pal::RedDark);
      c.Disc(48, 24, 5, pal::Red);
      c.Disc(46, 22, 2, pal::Yellow);
      for (int gx : {20, 76}) {
        c.Rect(gx - 5, 34, 10, 12, pal::Ink);
        c.Rect(gx - 4, 34, 8, 11, pal::Grey);
        c.Rect(gx - 2, 42, 4, 4, pal::Ink);
      }
      for (int i = 0; i < 8; ++i) c.Put(8 + i * 11, 6 + (i % 2), pal::Gold);
      break;
    }
    case 112: {  // converging fireball
      for (int i = 0; i < 8; ++i) {
        double a = (i * 45 + p * 15) * kPi / 180;
        // The eight lobes turn 15 degrees per frame. Their distance, 9 to 11 pixels from (i + p) %
        // 3, shifts every frame, so the edge boils.
        c.Disc(16 + (9 + (i + p) % 3) * std::cos(a), 16 + (9 + (i + p) % 3) * std::sin(a), 3.5, pal::Red);
      }
      c.Disc(16, 16, 10, pal::Orange);
      c.Disc(16, 16, 7, pal::Yellow);
      c.Disc(16, 16, 4, pal::White);
      break;
    }
    case 113: {  // drifting emitter: a turning four-point star
      double a0 = p * 22.5 * kPi / 180;
      std::vector<std::pair<double, double>> pts;
      for (int i = 0; i < 8; ++i) {
        // Eight vertices alternating between radius 7.5 and 2.5 make a four-point star. It turns
        // 22.5 degrees per frame and has quarter-turn symmetry, so it repeats every four frames.
        double a = a0 + i * kPi / 4, r = i % 2 ? 2.5 : 7.5;
        pts.push_back({8 + r * std::cos(a), 8 + r * std::sin(a)});
      }
      c.Poly(pts, pal::PurpleLight);
      c.Outline(pal::Ink);
      c.Disc(8, 8, 2, pal::White);
      break;
    }
    case 180: {  // harmless bullet: a pale ring that fades away
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          double d = std::hypot(x + 0.5 - 8, y + 0.5 - 8);
          // The ring band grows as tt rises: 3.2-6 pixels at tt = 0, 5.2-7 pixels at tt = 1.
          // Pixels whose noise falls below 0.8 tt are dropped, so the ring breaks up while its
          // colour turns grey.
          if (d < 3.2 + tt * 2 || d > 6 + tt) continue;
          if (Noise01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 180) < tt * 0.8) continue;
          c.Put(x, y, Mix(pal::PurpleLight, pal::Grey, tt));
        }
      break;
    }
    // Spare rows map to fixed icon numbers 0-7.
    case 26: Spare(c, 0); break;
    case 33: Spare(c, 1); break;
    case 53: Spare(c, 2); break;
    case 54: Spare(c, 3); break;
    case 73: Spare(c, 4); break;
    case 86: Spare(c, 5); break;
    case 92: Spare(c, 6); break;
    case 93: Spare(c, 7); break;
    case 59:
    case 60:
    case 78:
    case 83:
    case 95:
    case 101:
    case 104:
    case 105:
    case 108: {
      // Spare animated rows: wisps in the palette's colours.
      static const uint32_t kCols[] = {pal::Red,    pal::Orange, pal::Green, pal::Teal,     pal::Blue,
                                       pal::Purple, pal::Pink,   pal::Gold,  pal::GreyLight};
      // Hash(row) % 9 gives each spare row a fixed colour. Frame 2 moves the wisp and its eyes
      // down one pixel, a small bob.
      uint32_t col = kCols[Hash(row) % 9];
      SeedDisc(c, 8, 8 + (p == 2 ? 1 : 0), 5, col, Mix(col, pal::White, 0.6));
      c.Put(6, 8 + (p == 2), pal::Ink), c.Put(9, 8 + (p == 2), pal::Ink);
      break;
    }
    // An unknown row draws nothing and reports false, which DrawProceduralSprites turns into an
    // error.
    default: return false;
  }
  return true;
}

}  // namespace

bool DrawProceduralSprites(Sheet& sheet, const zk::SpriteTable& t, const std::set<std::pair<int, int>>& hand,
                           std::string& error) {
  // Rows 19 and 20 are skipped along with the caption rows 181-200, which DrawCaptions paints, and
  // the unfilled rows.
  for (int row = 1; row < zk::kSpriteRows; ++row) {
    if (!zk::IsFilledSpriteRow(row) || row == 19 || row == 20 || (row >= 181 && row <= 200)) continue;
    if (row >= 50 && row <= 52) continue;  // cut-in portraits
    const auto& r = t[row];
    for (int p = 1; p <= r.Patterns; ++p) {
      // Patterns listed in hand keep their hand-drawn pixels. This check comes before the bounds
      // check.
      if (hand.count({row, p})) continue;
      // Pattern p ends at SrcX + SizeW * p. With SrcX 960 and SizeW 32, pattern 2 ends at 1024 and
      // pattern 3 at 1056. Once that end passes kSheetSize, every later pattern of the row would
      // too, so the row stops there.
      if (r.SrcX + r.SizeW * p > kSheetSize) break;
      // The first pattern without a picture aborts the run, and the error names its row and
      // pattern.
      if (!DrawRow(sheet, t, row, p, r.Patterns)) {
        error = "sprite row " + std::to_string(row) + " pattern " + std::to_string(p) +
                " has no picture: draw it in assets/art/sprites";
        return false;
      }
    }
  }
  return true;
}

// Overwrites five pixels per frame on top of the existing cell contents, without clearing them
// first.
void DrawOverlays(Sheet& sheet, const zk::SpriteTable& t) {
  // The heroine's frames share a body; a twinkle at her hem changes with the frame
  // so the idle loop shimmers.
  for (int row : {98, 99, 100})
    for (int p = 1; p <= 4; ++p) {
      Cell c = PatternCell(sheet, t, row, p);
      // The cross sits at x = 2 on odd frames and x = 13 on even ones. y = 29 + p/3 gives row 29
      // for p 1-2 and row 30 for p 3-4.
      int x = (p % 2) ? 2 : 13, y = 29 + (p / 3);
      c.Put(x, y, pal::CyanLight);
      c.Put(x - 1, y, pal::Cyan), c.Put(x + 1, y, pal::Cyan);
      c.Put(x, y - 1, pal::Cyan), c.Put(x, y + 1, pal::Cyan);
    }
}

// Each non-comment line reads "row name". Every name is checked before it is drawn, and all twenty
// rows 181-200 must be named by the end of the file. Any failure sets error with a file:line
// prefix and returns false at once.
bool DrawCaptions(Sheet& sheet, const zk::SpriteTable& t, const std::string& captionFile, std::string& error) {
  std::ifstream in(captionFile);
  if (!in) {
    error = "cannot read " + captionFile;
    return false;
  }
  std::string line;
  int lineNo = 0;
  std::set<int> seen;
  while (std::getline(in, line)) {
    ++lineNo;
    // Blank lines and lines starting with '#' are skipped but still counted, so the reported line
    // numbers match the file.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    int row = 0;
    // If no number can be read, row stays 0 and the range check below rejects the line.
    ls >> row;
    std::string name;
    // The rest of the line becomes the name. Its leading spaces are stripped next.
    std::getline(ls, name);
    while (!name.empty() && name[0] == ' ') name.erase(0, 1);
    const std::string where = captionFile + ":" + std::to_string(lineNo) + ": ";
    if (row < 181 || row > 200) {
      error = where + "caption rows are 181-200";
      return false;
    }
    // Spaces need no glyph. Any other character must exist in the 5x7 font.
    for (char ch : name)
      if (ch != ' ' && !Glyph5x7Exists(ch)) {
        error = where + "the banner letters have no '" + std::string(1, ch) + "'";
        return false;
      }
    Cell c = PatternCell(sheet, t, row, 1);
    // The text must fit in the cell width minus 10 pixels, which leaves room for the right margin
    // and the star.
    if (TextWidth5x7(name, 1) > c.w() - 10) {
      error = where + "'" + name + "' is too wide for row " + std::to_string(row);
      return false;
    }
    seen.insert(row);
    // A plate that fades in from the left edge, a gold rule above and below and a
    // small star before the name.
    for (int y = 1; y < 15; ++y)
      for (int x = 0; x < c.w(); ++x) {
        double f = std::min(1.0, x / 24.0);
        if (Noise01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 181) > f * 1.2) continue;
        c.Put(x, y, Mix(0x2a1040, 0x100818, std::abs(y - 7.5) / 7.5));
      }
    for (int x = 0; x < c.w(); ++x) {
      // The gold rules on rows 0 and 15 dither in the same way, over a longer 40-pixel ramp.
      double f = std::min(1.0, x / 40.0);
      if (Noise01(static_cast<uint32_t>(x), 0, 182) < f) c.Put(x, 0, pal::Gold), c.Put(x, 15, pal::Gold);
    }
    int w = TextWidth5x7(name, 1);
    // The name is right-aligned 4 pixels from the right edge. The star is centred 6 pixels to its
    // left.
    int x0 = c.w() - 4 - w;
    Twinkle(c, x0 - 6, 7.5, 3, pal::Gold, pal::White);
    DrawText5x7(c, x0, 4, name, 0xFFFFFF, pal::PinkLight, 1);
  }
  // Every caption row must have been named at least once, or the whole step fails.
  for (int row = 181; row <= 200; ++row)
    if (!seen.count(row)) {
      error = captionFile + ": no name for caption row " + std::to_string(row);
      return false;
    }
  return true;
}

}  // namespace artgen
