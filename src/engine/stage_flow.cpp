#include "engine/stage_flow.h"

#include "core/game.h"
#include "core/numbers.h"

namespace zk {

void AdvanceStage(Game& g) {
  g.StageText = FormatNumber(Val(g.StageText) + 1);
  g.StageChangeFlag = kTrue;
  if (!g.Chara[0].InUse) g.StageText = "0";
  // A practice is one stage: when it is over the game goes back to the title.
  if (g.Practice.stage != 0) g.StageText = "0";
  for (int k = 0; k <= 1502; ++k) g.Chara[k].InUse = kFalse;
  g.ActionHistory.assign(40, '0');
  g.TransitionCounter = 0;
  g.TransitionLength = 60;
}

}  // namespace zk
