// The frame loop: one call of RunFrame is one pass of the game's loop body.
#pragma once

#include <string>

namespace zk {

struct Game;

// The parts of the start of play that do not need a window (title stage request,
// hi-score floor, frame-skip threshold, bullet speed, action history).
void StartOfPlay(Game& g);
// One frame: input, stage load, script, background, layers and update pass, flash,
// queued box, HUD, pause overlay, hit test, load measurement, pacing and show,
// frame counters.
void RunFrame(Game& g);
// Loads stage StageText (frame step 2).
void LoadStage(Game& g);

// Fast-forwarding a replay: while it plays back (stages 1-4 with scripted input,
// not paused), the desktop loop may run this many frames per shown frame, with
// Game::SkipShowing set on all but the last.
inline constexpr int kReplayFastForwardFrames = 8;
bool CanFastForwardReplay(const Game& g);

// Frame-pacing arithmetic: the time at which the next frame may be shown.
double NextShowTime(const Game& g);
// LoadFactor for a number of shootable plus player-hitting characters.
float LoadFactorFor(float count);

// The platform random generator's value after its fixed reseed (stage loads).
int32_t FixedSeedLong();

}  // namespace zk
