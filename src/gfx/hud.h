// Heads-up display and the debug overlay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zk {

struct Game;

// Score, rate, life and power, with the hi-score rule (frame loop step 9).
void DrawHud(Game& g);
// The input log's notice (replay/input_log.h) while it lasts, over everything but
// the pause overlay.
void DrawInputLogNotice(Game& g);
// The block of debug lines (frame loop step 12, DebugMode only).
void DrawDebugOverlay(Game& g);

// The texts and positions the HUD draws, for tests and tools.
std::string HudScoreText(const Game& g);  // "SCORE ... HI SCORE ..." at (5, 5)
std::string HudRateText(const Game& g);   // "RATE ..." at (5, 14)
std::string HudLifeText(const Game& g);   // "LIFE " and the hearts
std::string HudPowerText(const Game& g);  // "POWER ...%"
int HudGaugeX(const Game& g);             // 0, or 160 when the player is in the lower-left quarter
int32_t HudLifeColour(const Game& g);     // game colour (blue-green-red) of the life bar
// The FPS target shown in the caption and the debug overlay.
float FpsTarget(const Game& g);

struct DebugLine {
  int y;
  std::string text;  // game text
};
// The debug overlay's lines in drawing order (all at x = 10, small digits).
std::vector<DebugLine> DebugOverlayLines(const Game& g);

}  // namespace zk
