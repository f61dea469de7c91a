// The sorcery selection screen and its text effects.
// Not written yet: each routine leaves its character as it is.
#include "behaviours/selection_screen.h"

#include "host/game.h"

namespace zk {

void BehaviourSorcerySelectScreen(Game&, int) {}
void BehaviourTextBlink(Game&, int) {}
void BehaviourTextWipe(Game&, int) {}

}  // namespace zk
