// Handing a finished stage over to the next one.
#pragma once

namespace zk {

struct Game;

// Moves StageText to the next stage (or to the title when the heroine is gone),
// asks the frame loop to load it, clears every character slot (the caller's too, so
// a caller that keeps running simply calls it again), resets the action history and
// covers the change with a 60-frame flash.
void AdvanceStage(Game& g);

}  // namespace zk
