// The test stage's characters (stage 100 and the debug spawner).
#pragma once

namespace zk {

struct Game;

void BehaviourDefinitionSpawner(Game& g, int i);  // 25
void BehaviourTestTarget(Game& g, int i);         // 59
void BehaviourTestSpawner(Game& g, int i);        // 999

}  // namespace zk
