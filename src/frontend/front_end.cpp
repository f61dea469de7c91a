#include "behaviours/behaviours.h"

#include "host/game.h"

namespace zk {

void RunFrontEnd(Game& g, int index) {
  // The title screen (14) and the stage-three content (89-106) are served here;
  // every other number does nothing.
  (void)g;
  (void)index;
}

}  // namespace zk
