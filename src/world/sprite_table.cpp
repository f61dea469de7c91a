#include "world/sprite_table.h"

namespace zk {

bool IsFilledSpriteRow(int row) {
  if (row == 0) return true;
  if (row >= 2 && row <= 20) return true;
  if (row == 26) return true;
  if (row >= 30 && row <= 34) return true;
  if (row == 37) return true;
  if (row >= 42 && row <= 46) return true;
  if (row == 48) return true;
  if (row >= 50 && row <= 114) return true;
  if (row >= 180 && row <= 200) return true;
  return false;
}

void FillSpriteTable(SpriteTable& t) {
  t.Clear();
  // Rows whose geometry other code relies on.
  t.SetSprite(0, 100, 1, 1, 1, 0, 0);          // no picture
  t.SetSprite(4, 0, 12, 16, 16, 128, 304);     // direction-selected bullets
  t.SetSprite(5, 0, 12, 16, 16, 128, 320);
  t.SetSprite(18, 0, 12, 16, 16, 128, 288);
  t.SetSprite(114, 0, 12, 16, 16, 128, 336);
  t.SetSprite(19, 1, 4, 64, 128, 752, 0);      // speaker window masks
  t.SetSprite(20, 1, 16, 64, 128, 752, 0);
  t.SetSprite(42, 2, 5, 16, 16, 352, 208);     // bullet caught by the shield
  t.SetSprite(56, 3, 16, 8, 8, 224, 744);      // item
  t.SetSprite(57, 3, 16, 8, 8, 224, 736);
  t.SetSprite(65, 1, 1, 176, 192, 928, 704);   // large ground pictures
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
  for (int row = 184; row <= 187; ++row) t.SetSprite(row, 1, 1, 152, 16, 768, 704 + 16 * (row - 184) * 1);
  for (int row = 188; row <= 200; ++row) t.SetSprite(row, 1, 1, 152, 16, 768, 816 + 16 * (row - 188));
  // The remaining rows come with the art (see assets/art).
}

}  // namespace zk
