// Items, the popups that count them, and the game-over screen.
#pragma once

namespace zk {

struct Game;

void BehaviourShrinkingPopup(Game& g, int i);  // 11
void BehaviourGameOver(Game& g, int i);        // 15
void BehaviourItem(Game& g, int i);            // 61
void BehaviourItemPopup(Game& g, int i);       // 64

}  // namespace zk
