#include "bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/game.h"
#include "core/numbers.h"
#include "engine/ids/behaviour_ids.h"

namespace zk::sim {

namespace {

// How far ahead the dodging bot looks, in frames, and how close a bullet may come.
constexpr int kLookAhead = 16;
constexpr double kSafetyPad = 60;  // world units beyond a bullet's hit radius
constexpr double kNearBand = 420;  // bullets closer than this still cost a little
constexpr double kHomeY = 1950;    // where she likes to stay, near the bottom
constexpr double kMinY = 900;      // never climbs above this to chase a target

double CentreX(const CharaRecord& c) { return c.x + c.Width / 2.0; }
double CentreY(const CharaRecord& c) { return c.Y + c.Height / 2.0; }

bool InPlay(const Game& g) {
  const int stage = g.StageNumber();
  const CharaRecord& p = g.Chara[0];
  return stage >= 1 && stage <= 3 && p.InUse && p.AI == kAiPlayer;
}

bool IsBoss(const CharaRecord& c) {
  if (!c.InUse) return false;
  // The first stage's duel controller also runs two helpers (states 200 and up).
  if (c.AI == kAiBossDuel) return c.WK1 < 200 && c.WK1 != 0 && c.Kind == kKindEnemy;
  return c.AI == kAiStageTwoBoss || c.AI == kAiStageThreeBoss;
}

}  // namespace

bool ParseBotStyle(const std::string& text, BotStyle& out) {
  if (text == "static")
    out = BotStyle::Static;
  else if (text == "weave")
    out = BotStyle::Weave;
  else if (text == "dodge")
    out = BotStyle::Dodge;
  else
    return false;
  return true;
}

bool ParseBotHold(const std::string& text, BotHold& out) {
  if (text == "SHOT")
    out = BotHold::Shot;
  else if (text == "SLOW")
    out = BotHold::Slow;
  else
    return false;
  return true;
}

void Bot::PollController(Game& g) {
  ++polls_;
  int32_t dx = 0, dy = 0, buttons = 0;
  if (!InPlay(g)) {
    buttons = polls_ % 40 < 4 ? g.ShotButton : 0;
  } else {
    buttons = hold_ == BotHold::Shot ? g.ShotButton : g.SlowButton;
    switch (style_) {
      case BotStyle::Static: break;
      case BotStyle::Weave: dx = (g.FrameCounter / 40) % 2 == 0 ? -1 : 1; break;
      case BotStyle::Dodge: Dodge(g, dx, dy); break;
    }
  }
  g.InputDX = dx;
  g.InputDY = dy;
  g.InputButtons = buttons;
}

void Bot::Dodge(const Game& g, int32_t& outDx, int32_t& outDy) {
  const CharaRecord& p = g.Chara[0];
  const double pcx = CentreX(p), pcy = CentreY(p);
  const double halfW = p.Width / 2.0, halfH = p.Height / 2.0;

  // The bullets near her, with their speed from where they were one poll ago.
  threats_.clear();
  double targetX = std::numeric_limits<double>::quiet_NaN();
  double nearest = std::numeric_limits<double>::max();
  bool bossSeen = false;
  for (int i = 1; i <= kCharaLast; ++i) {
    const CharaRecord& c = g.Chara.at_unchecked(i);
    if (!c.InUse) continue;
    if (c.PlayerHantei) {
      const double cx = CentreX(c), cy = CentreY(c);
      Seen& s = seen_[static_cast<size_t>(i)];
      double vx = 0, vy = 0;
      if (s.poll == polls_ - 1 && s.ai == c.AI) {
        vx = cx - s.cx;
        vy = cy - s.cy;
      }
      s = {cx, cy, c.AI, polls_};
      const double reach = 900 + kLookAhead * (std::fabs(vx) + std::fabs(vy));
      if (std::fabs(cx - pcx) < reach && std::fabs(cy - pcy) < reach)
        threats_.push_back({cx, cy, vx, vy, ToDouble(c.WT1) / 3 + 10});
      continue;
    }
    // Something to stand under: the boss first, else the nearest enemy above her.
    if (IsBoss(c)) {
      if (!bossSeen) targetX = CentreX(c);
      bossSeen = true;
    } else if (!bossSeen && c.Kind == kKindEnemy && c.ShotHantei && CentreY(c) < pcy && c.Y > -200) {
      const double d = std::fabs(CentreX(c) - pcx) + (pcy - CentreY(c)) / 4;
      if (d < nearest) {
        nearest = d;
        targetX = CentreX(c);
      }
    }
  }

  // Her step per frame, as the player routine moves her.
  const double speed = (g.SorceryChoice[0] == 2 ? 27.0 : 20.0) * p.WK3;
  double best = std::numeric_limits<double>::max();
  int bestDx = 0, bestDy = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const double s = dx != 0 && dy != 0 ? speed / std::sqrt(2.0) : speed;
      const double stepX = 1.2 * s * dx, stepY = 0.9 * s * dy;
      double cost = 0;
      double x = p.x, y = p.Y;
      for (int t = 1; t <= kLookAhead; ++t) {
        x = std::clamp(x + stepX, -80.0, 3120.0);
        y = std::clamp(y + stepY, -80.0, 2200.0);
        const double cx = x + halfW, cy = y + halfH;
        // A hit soon is worse than a hit later, which she can still avoid.
        const double urgency = 1.0 + (kLookAhead - t) / 4.0;
        for (const Threat& b : threats_) {
          const double ddx = b.x + b.vx * t - cx, ddy = b.y + b.vy * t - cy;
          const double d = std::sqrt(ddx * ddx + ddy * ddy);
          const double hit = b.radius + kSafetyPad;
          if (d < hit) {
            cost += urgency * (1e6 + 1e3 * (hit - d));
          } else if (d < hit + kNearBand) {
            const double k = (hit + kNearBand - d) / kNearBand;
            cost += urgency * 40 * k * k;
          }
        }
      }
      // Where she ends up: under the target, near her home row, away from the walls.
      const double cx = x + halfW;
      if (!std::isnan(targetX))
        cost += std::fabs(cx - targetX) * 0.8;
      else
        cost += std::fabs(cx - 1600) * 0.2;
      cost += std::fabs(y - kHomeY) * 0.5;
      if (y < kMinY) cost += (kMinY - y) * 5;
      if (cx < 200 || cx > 3000) cost += 200;
      // Standing still is cheaper than twitching when nothing matters.
      if (dx != 0 || dy != 0) cost += 5;
      if (cost < best) {
        best = cost;
        bestDx = dx;
        bestDy = dy;
      }
    }
  }
  outDx = bestDx;
  outDy = bestDy;
}

}  // namespace zk::sim
