// Heads-up display and the debug overlay.
#pragma once

namespace zk {

struct Game;

// Score, rate, life and power, with the hi-score rule (frame loop step 9).
void DrawHud(Game& g);
// The block of debug lines (frame loop step 12, DebugMode only).
void DrawDebugOverlay(Game& g);

}  // namespace zk
