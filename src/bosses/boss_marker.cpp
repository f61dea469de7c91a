// The boss marker (85): a mark on the lower edge of the screen that follows a boss
// sideways and lights up while the heroine flies under it.
#include "bosses/boss_marker.h"

#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/ids/sprite_ids.h"

namespace zk {

// WK1 set-up flag; WS1 blink counter; WL6 the boss's slot.
void BehaviourBossMarker(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  const CharaRecord& boss = g.Chara[c.WL6];
  const double px = g.Chara[0].x + 80;
  // Lit while the heroine flies under the boss.
  c.AnimePattern = px > c.x && px < c.x + 320 ? 2 : 1;
  if (!boss.InUse) c.InUse = kFalse;
  if (c.WK1 == 0) {
    c.WK1 = 1;
    c.Kind = kKindPlayer;
    c.ShotHantei = kFalse;
    c.PlayerHantei = kFalse;
    SetAnime(g, i, kSpriteBossMarker);
    c.x = boss.x;
    c.Y = 2220;
    c.AnimeLoop = kFalse;
    return;
  }
  c.x = boss.x;
  // Shown two frames out of three.
  if (c.WS1 == 2) {
    c.WS1 = 0;
    c.AnimeNumber = kSpriteNone;
  } else {
    c.WS1 = CSng(c.WS1 + 1.0);
    c.AnimeNumber = kSpriteBossMarker;
  }
}

}  // namespace zk
