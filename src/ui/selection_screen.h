// The sorcery selection screen and its text effects.
#pragma once

namespace zk {

struct Game;

void BehaviourSorcerySelectScreen(Game& g, int i);  // 23
void BehaviourTextBlink(Game& g, int i);            // 41
void BehaviourTextWipe(Game& g, int i);             // 42

}  // namespace zk
