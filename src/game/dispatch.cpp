// Every behaviour number is routed here, by one switch made from the behaviour table
// (engine/ids/behaviour_ids.h): a row whose routine is not declared in one of the
// headers below does not build. The routing test runs every row.
#include "game/dispatch.h"

#include "actors/dialogue.h"
#include "actors/effects.h"
#include "actors/heroine/aura.h"
#include "actors/heroine/magic_shot.h"
#include "actors/heroine/player.h"
#include "actors/items.h"
#include "actors/kill_sequence.h"
#include "actors/line_effects.h"
#include "actors/projectiles.h"
#include "bosses/boss_caption.h"
#include "bosses/boss_marker.h"
#include "core/game.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/motion.h"
#include "stages/common/column_waves.h"
#include "stages/ending/ending.h"
#include "stages/stage1/boss.h"
#include "stages/stage1/enemies.h"
#include "stages/stage1/waves.h"
#include "stages/stage2/attacks.h"
#include "stages/stage2/boss.h"
#include "stages/stage3/boss.h"
#include "stages/stage3/enemies.h"
#include "stages/test_stage/test_stage.h"
#include "ui/front_end.h"
#include "ui/selection_screen.h"

namespace zk {

void BehaviourRemove(Game& g, int index) { g.Chara[index].InUse = kFalse; }

void BehaviourIdle(Game& g, int index) {}

void UpdateCharacter(Game& g, int index) {
  CharaRecord& c = g.Chara[index];

  // 1. Life check.
  if (!(c.Life >= 0)) {
    if (c.NextAI != 0) {
      c.AI = c.NextAI;
      c.NextAI = 0;
      c.WK1 = 0;
    } else if (!c.PlayerHantei) {
      if (c.WT2 != "BOSS") {
        KillSequence(g, index);
        return;
      }
      c.WT2 = "DEAD";
      c.Life = 0;
      c.ShotHantei = kFalse;
      return;
    } else {
      // A live bullet being cancelled: harmless now, smoke on the next update.
      c.PlayerHantei = kFalse;
      c.Life = -1;
      c.Point = 0;
      c.Rate = 2 * c.RateBase;
    }
  }

  // 2. Rate ageing (the player's Rate counts collected items and never ages).
  if (c.Rate < 10000 && index > 0) c.Rate += 2;

  // 3. Dispatch: one case a row of the behaviour table; numbers nobody owns do
  // nothing.
  switch (c.AI) {
#define ZK_BEHAVIOUR_CASE(name, number, routine, family) \
  case name: routine(g, index); break;
    ZK_BEHAVIOURS(ZK_BEHAVIOUR_CASE)
#undef ZK_BEHAVIOUR_CASE
    default: break;
  }
}

}  // namespace zk
