// A play-testing player for zksim: it steers the heroine from what it sees in the
// game state, frame by frame, so the same game always gets the same input and a
// bot's game records and replays like one played by hand.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/chara_record.h"
#include "core/platform.h"

namespace zk::sim {

enum class BotStyle {
  Static,  // stays where the stage puts the heroine
  Weave,   // left for 40 frames, right for 40 frames, over and over
  Dodge,   // looks ahead at every bullet near her and moves to the safest spot nearby
};

enum class BotHold {
  Shot,  // rapid fire
  Slow,  // the charged weapon (slows her down)
};

bool ParseBotStyle(const std::string& text, BotStyle& out);
bool ParseBotHold(const std::string& text, BotHold& out);

// Stands in for the keyboard: every frame it writes InputDX, InputDY and InputButtons.
// Outside play (title, menus, sorcery selection, the ending) it taps SHOT for four
// frames of every forty, which takes the menus' default choices.
class Bot : public InputSource {
 public:
  Bot(BotStyle style, BotHold hold) : style_(style), hold_(hold) {}
  void PollController(Game& g) override;

 private:
  struct Seen {
    double cx = 0, cy = 0;
    int32_t ai = 0;
    int64_t poll = -1;  // the poll that saw this slot's bullet
  };
  struct Threat {
    double x, y, vx, vy, radius;
  };
  void Dodge(const Game& g, int32_t& dx, int32_t& dy);

  BotStyle style_;
  BotHold hold_;
  int64_t polls_ = 0;
  // Bullet centres of the last poll, to tell how fast each one moves.
  std::array<Seen, kCharaLast + 1> seen_{};
  std::vector<Threat> threats_;  // the bullets near her this poll
};

}  // namespace zk::sim
