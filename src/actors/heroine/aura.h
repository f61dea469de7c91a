// The heroine's helpers: the aura with its message line, the companion, and the
// bullet the companion has caught.
#pragma once

#include <string>
#include <string_view>

namespace zk {

struct Game;

void BehaviourPlayerAura(Game& g, int i);      // 40
void BehaviourCompanion(Game& g, int i);       // 70
void BehaviourCapturedBullet(Game& g, int i);  // 60

// The aura's message line: at most four lines, and a fifth saying "MORE..." when
// the message has more.
std::string LimitMessageLines(std::string_view message);

}  // namespace zk
