// The play aids drawn over the game: the boss's life bar across the top of the
// picture while a fight runs, and the heroine's hit point while SLOW is held. Both
// only draw (each can be switched off: Game::ShowBossLifeBar, ShowHitPoint); they
// read the game and change nothing of it.
#pragma once

#include "engine/ids/sprite_ids.h"

namespace zk {

struct Game;

// The boss fight on screen: whose life the bar shows and which attack runs.
struct BossFightView {
  int boss = -1;    // the boss's slot; -1 when no fight runs
  int target = -1;  // the slot whose life is shown: the boss, or the piece that
                    // must be destroyed while the boss cannot be hit
  int stage = 0;
  int attack = 0;                  // 1, 2, ...
  SpriteId caption = kSpriteNone;  // the sprite row of the attack's caption
};
BossFightView FindBossFight(const Game& g);

// Draws the aids that are switched on. Called after the HUD.
void DrawPlayAids(Game& g);

}  // namespace zk
