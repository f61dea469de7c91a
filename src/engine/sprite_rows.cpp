#include "engine/sprite_rows.h"

namespace zk {

bool IsFilledSpriteRow(int row) {
  if (row == 0) return true;
  if (row >= 2 && row <= 20) return true;
  if (row == 26) return true;
  if (row >= 30 && row <= 34) return true;
  if (row == 37) return true;
  // 39-41 are the closing tiles of stage one; the tile-row generator and stage
  // scripts place them, so they need pictures like every other row.
  if (row >= 39 && row <= 46) return true;
  if (row == 48) return true;
  if (row >= 50 && row <= 114) return true;
  if (row >= 180 && row <= 200) return true;
  return false;
}

// Every row lies in one horizontal strip of the sheet: pattern k of a row starts at
// SrcX + SizeW * (k - 1). The block x 512-751, y 0-127 holds the glyph atlas, the
// small digits sit at (320, 0) and the full-width glyphs in the band y 768-783; no
// sprite strip may touch those. The art generator reads this table to know where
// to draw, so pictures and geometry cannot drift apart.
void FillSpriteTable(SpriteTable& t) {
  t.Clear();
  // Rows whose geometry other code relies on.
  t.SetSprite(0, 100, 1, 1, 1, 0, 0);       // no picture
  t.SetSprite(4, 0, 12, 16, 16, 128, 304);  // direction-selected bullets
  t.SetSprite(5, 0, 12, 16, 16, 128, 320);
  t.SetSprite(18, 0, 12, 16, 16, 128, 288);
  t.SetSprite(114, 0, 12, 16, 16, 128, 336);
  t.SetSprite(19, 1, 4, 64, 128, 752, 0);  // speaker window masks
  t.SetSprite(20, 1, 16, 64, 128, 752, 0);
  t.SetSprite(42, 2, 5, 16, 16, 352, 208);  // bullet caught by the shield
  t.SetSprite(56, 3, 16, 8, 8, 224, 744);   // item
  t.SetSprite(57, 3, 16, 8, 8, 224, 736);
  t.SetSprite(65, 1, 1, 176, 192, 928, 704);  // large ground pictures
  t.SetSprite(67, 1, 1, 176, 192, 1104, 704);
  t.SetSprite(70, 1, 1, 16, 32, 112, 0);       // badge
  t.SetSprite(85, 2, 8, 64, 64, 320, 288);     // aura
  t.SetSprite(100, 4, 4, 16, 32, 128, 0);      // the heroine
  t.SetSprite(103, 9999, 37, 16, 16, 0, 352);  // strip chosen by the behaviour
  t.SetSprite(180, 25, 11, 16, 16, 288, 480);  // one-shot: harmless bullet
  // Caption strips of the boss attack banners.
  t.SetSprite(181, 1, 1, 128, 16, 624, 704);
  t.SetSprite(182, 1, 1, 128, 16, 624, 720);
  t.SetSprite(183, 1, 1, 128, 16, 624, 736);
  for (int row = 184; row <= 187; ++row) t.SetSprite(row, 1, 1, 152, 16, 768, 704 + 16 * (row - 184));
  for (int row = 188; row <= 200; ++row) t.SetSprite(row, 1, 1, 152, 16, 768, 816 + 16 * (row - 188));

  // The heroine turning right and left: set over row 100 without a new box, so
  // they keep its size and pattern count.
  t.SetSprite(98, 4, 4, 16, 32, 192, 0);
  t.SetSprite(99, 4, 4, 16, 32, 256, 0);

  // 16 x 16 animated rows.
  t.SetSprite(2, 4, 4, 16, 16, 0, 32);       // small diver
  t.SetSprite(16, 4, 2, 16, 16, 64, 32);     // common aimed bullet
  t.SetSprite(17, 4, 2, 16, 16, 96, 32);     // fast shower bullet
  t.SetSprite(71, 4, 4, 16, 16, 128, 32);    // extra-life item
  t.SetSprite(72, 4, 4, 16, 16, 192, 32);    // big-score item
  t.SetSprite(80, 4, 4, 16, 16, 256, 32);    // aimed shooter / arc fairy
  t.SetSprite(87, 2, 4, 16, 16, 320, 32);    // laser tip
  t.SetSprite(88, 2, 4, 16, 16, 384, 32);    // laser segment (steps with the head)
  t.SetSprite(89, 2, 4, 16, 16, 448, 32);    // laser head
  t.SetSprite(102, 4, 4, 16, 16, 0, 48);     // bouncing familiar
  t.SetSprite(109, 4, 2, 16, 16, 64, 48);    // orb / turret bullet
  t.SetSprite(113, 3, 4, 16, 16, 96, 48);    // drifting emitter
  t.SetSprite(91, 2, 2, 32, 16, 160, 48);    // large wide shot
  t.SetSprite(69, 0, 2, 32, 16, 224, 48);    // boss marker (pattern set by its owner)
  t.SetSprite(90, 100, 1, 16, 16, 288, 48);  // small wide shot
  t.SetSprite(74, 100, 1, 8, 16, 304, 48);   // companion's shot
  t.SetSprite(97, 100, 1, 8, 16, 312, 48);   // concentrated main shot
  t.SetSprite(94, 100, 1, 3, 16, 320, 48);   // side needle: 3 px keeps the pairs symmetric
  // Spare animated rows no behaviour names; stage scripts may use them.
  t.SetSprite(59, 4, 2, 16, 16, 336, 48);
  t.SetSprite(60, 4, 2, 16, 16, 368, 48);
  t.SetSprite(78, 4, 2, 16, 16, 400, 48);
  t.SetSprite(83, 4, 2, 16, 16, 432, 48);
  t.SetSprite(95, 4, 2, 16, 16, 464, 48);
  t.SetSprite(101, 4, 2, 16, 16, 0, 64);
  t.SetSprite(104, 4, 2, 16, 16, 32, 64);
  t.SetSprite(105, 4, 2, 16, 16, 64, 64);
  t.SetSprite(108, 4, 2, 16, 16, 96, 64);
  // Spare single pictures.
  const int spareSingles[] = {26, 33, 53, 54, 73, 86, 92, 93};
  for (int i = 0; i < 8; ++i) t.SetSprite(spareSingles[i], 100, 1, 16, 16, 128 + 16 * i, 64);
  // 8 x 8 particles and small bullets.
  t.SetSprite(6, 3, 4, 8, 8, 256, 64);   // kill debris
  t.SetSprite(7, 3, 4, 8, 8, 288, 64);   // hit spark (rare)
  t.SetSprite(8, 3, 4, 8, 8, 320, 64);   // hit spark / boss burst particle
  t.SetSprite(14, 4, 2, 8, 8, 352, 64);  // small bullets
  t.SetSprite(15, 4, 2, 8, 8, 368, 64);
  t.SetSprite(37, 2, 4, 8, 8, 384, 64);   // laser impact spark
  t.SetSprite(55, 4, 4, 8, 8, 416, 64);   // firework trail spark
  t.SetSprite(106, 4, 2, 8, 8, 448, 64);  // familiar bullet

  // 32 x 32 bodies: bosses and the fairy are 32 px wide so the spawn positions
  // centre them on the playfield.
  t.SetSprite(3, 6, 4, 32, 32, 0, 80);         // stage-one boss (and the visitor)
  t.SetSprite(30, 4, 4, 32, 32, 128, 80);      // fairy / divers
  t.SetSprite(81, 6, 4, 32, 32, 256, 80);      // stage-two boss
  t.SetSprite(82, 6, 4, 32, 32, 384, 80);      // stage-three boss
  t.SetSprite(48, 4, 2, 32, 32, 0, 128);       // red plane / rising plane
  t.SetSprite(75, 4, 4, 32, 32, 64, 128);      // companion
  t.SetSprite(96, 3, 4, 32, 32, 192, 128);     // napalm bomb
  t.SetSprite(107, 4, 4, 32, 32, 320, 128);    // orbit orb
  t.SetSprite(112, 3, 4, 32, 32, 448, 128);    // converging fireball
  t.SetSprite(76, 4, 2, 64, 32, 576, 128);     // rising carrier
  t.SetSprite(34, 8, 2, 64, 32, 704, 128);     // nut
  t.SetSprite(110, 100, 1, 64, 32, 832, 128);  // twin-gun pod
  // Explosion: exploding familiars vanish when the pattern reaches 10, so the
  // loop needs at least ten pictures.
  t.SetSprite(9, 3, 12, 32, 32, 896, 128);
  t.SetSprite(10, 4, 8, 32, 32, 0, 160);  // smoke puffs
  t.SetSprite(11, 4, 8, 32, 32, 256, 160);
  t.SetSprite(12, 4, 8, 32, 32, 512, 160);
  t.SetSprite(31, 8, 2, 48, 48, 768, 160);  // skulls
  t.SetSprite(32, 8, 2, 48, 48, 864, 160);
  t.SetSprite(111, 100, 1, 96, 48, 960, 160);  // ring cannon

  // 64 x 64: the damage cloud's box is the area it hurts; the aura variants are
  // set over row 85 and keep its box.
  t.SetSprite(13, 4, 4, 64, 64, 0, 224);
  t.SetSprite(58, 2, 8, 64, 64, 256, 224);   // aura during the sorcery
  t.SetSprite(84, 2, 8, 64, 64, 768, 224);   // aura, red charge
  t.SetSprite(77, 4, 2, 64, 64, 832, 288);   // spiral gunship
  t.SetSprite(79, 6, 2, 160, 64, 960, 288);  // big fairy

  // Scenery of stage one. Tiles: five 64 px columns fill the 320 px screen and
  // 72 px rows meet without a gap at the generator's spacing.
  t.SetSprite(39, 100, 1, 64, 72, 0, 368);
  t.SetSprite(40, 100, 1, 64, 72, 64, 368);
  t.SetSprite(41, 100, 1, 64, 72, 128, 368);
  // Falling branches, far (43-46), middle (61-64) and near (65-68). A piece is
  // placed one far-row height above the screen before it may be switched to a
  // nearer, taller picture, so the far rows are as tall as the near ones (the small
  // far branch sits in the middle of a transparent box) and nothing pops in.
  t.SetSprite(43, 100, 1, 160, 192, 0, 1024);
  t.SetSprite(44, 100, 1, 160, 192, 160, 1024);
  t.SetSprite(45, 100, 1, 160, 192, 320, 1024);
  t.SetSprite(46, 100, 1, 160, 192, 480, 1024);
  t.SetSprite(61, 100, 1, 176, 128, 352, 496);
  t.SetSprite(62, 100, 1, 176, 128, 528, 496);
  t.SetSprite(63, 100, 1, 176, 128, 704, 496);
  t.SetSprite(64, 100, 1, 176, 128, 880, 496);
  t.SetSprite(66, 100, 1, 176, 192, 0, 496);
  t.SetSprite(68, 100, 1, 176, 192, 176, 496);

  // Boss cut-in portraits: at most 160 px wide so they wait out of sight at x -160.
  t.SetSprite(50, 100, 1, 160, 240, 0, 784);
  t.SetSprite(51, 100, 1, 160, 240, 160, 784);
  t.SetSprite(52, 100, 1, 160, 240, 320, 784);
}

}  // namespace zk
