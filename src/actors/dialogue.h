// Dialogue runner and message window, portraits, the visitor and the screen fades.
#pragma once

namespace zk {

struct Game;

void BehaviourDialogueRunner(Game& g, int i);  // 62
void BehaviourMessageWindow(Game& g, int i);   // 44
void BehaviourPortraitCutIn(Game& g, int i);   // 66
void BehaviourRisingPortrait(Game& g, int i);  // 58
void BehaviourVisitor(Game& g, int i);         // 69
void BehaviourFadeOut(Game& g, int i);         // 67
void BehaviourFadeIn(Game& g, int i);          // 68

}  // namespace zk
