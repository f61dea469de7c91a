// Dialogue runner and message window, portraits, the visitor and the screen fades.
// Not written yet: each routine leaves its character as it is.
#include "behaviours/dialogue.h"

#include "host/game.h"

namespace zk {

void BehaviourDialogueRunner(Game&, int) {}
void BehaviourMessageWindow(Game&, int) {}
void BehaviourPortraitCutIn(Game&, int) {}
void BehaviourRisingPortrait(Game&, int) {}
void BehaviourVisitor(Game&, int) {}
void BehaviourFadeOut(Game&, int) {}
void BehaviourFadeIn(Game&, int) {}

}  // namespace zk
