#include "gfx/hud.h"

#include "core/game.h"
#include "core/numbers.h"
#include "core/text_codec.h"
#include "gfx/dialogue_page.h"
#include "gfx/lines.h"
#include "gfx/text.h"
#include "replay/input_log.h"

namespace zk {

namespace {

std::string Whole(double v) { return FormatNumber(v); }

// More hearts than this would not fit on the screen anyway; the cap keeps an
// absurd life value from building a huge text.
constexpr int kMaxHearts = 64;

}  // namespace

namespace {

void BuildScoreText(const Game& g, std::string& s) {
  // The mask's last "0" is printed as it stands, so the score reads ten times its
  // value; a zero score gets an all-"@" mask and shows a single 0.
  s.clear();
  s += "SCORE ";
  s += FormatMask(std::to_string(g.Score), g.Score != 0 ? "@@@@@@@@@0" : "@@@@@@@@@@");
  s += "       HI SCORE ";
  s += FormatMask(std::to_string(g.HiScore), "@@@@@@@@@0");
}

}  // namespace

std::string HudScoreText(const Game& g) {
  std::string s;
  BuildScoreText(g, s);
  return s;
}

std::string HudRateText(const Game& g) { return "RATE " + FormatMask(Whole(Int(g.Chara[0].Rate / 10.0) * 10), "@@@@"); }

std::string HudLifeText(const Game& g) {
  double hearts = Int(g.Chara[0].Life / 1000.0) + 1;
  if (!(hearts <= kMaxHearts)) hearts = kMaxHearts;
  std::string s = "LIFE ";
  if (hearts > 0) s.append(static_cast<size_t>(hearts), 'v');
  return s;
}

std::string HudPowerText(const Game& g) {
  return "POWER " + FormatMask(Whole(Int(g.Chara[0].Point / 20.0)), "@@@") + "%";
}

int HudGaugeX(const Game& g) {
  const CharaRecord& p = g.Chara[0];
  return p.Y > 1800 && p.x < 1600 ? 160 : 0;
}

float FpsTarget(const Game& g) {
  if (g.HasPerfCounter) return static_cast<float>(60.0f / g.LoadFactor);
  return static_cast<float>(1000.0f / (16.0f * g.LoadFactor));
}

int32_t HudLifeColour(const Game& g) {
  const double life = g.Chara[0].Life;
  if (life <= 1000) return 255;
  if (life == 2000) return 0x00FF00;
  return 0xFFFFFF;
}

void DrawHud(Game& g) {
  if (!g.DialogueActive) {
    // The score line is longer than a short string; reusing one buffer keeps the
    // frame free of allocations.
    thread_local std::string scoreLine;
    BuildScoreText(g, scoreLine);
    // A dark see-through strip under the lines keeps them readable over clouds. The
    // title and the menus have no heroine and their own pictures: no strip across them.
    if (g.Chara[0].Life >= 0) DarkenPanel(g.Screen, 3, 3, 8 + 6 * static_cast<int>(scoreLine.size()), 22);
    DrawText(g, 5, 5, scoreLine, false, false);
    DrawText(g, 5, 14, HudRateText(g), false, false);
  }
  const CharaRecord& p = g.Chara[0];
  if (p.Life >= 0) {
    const int hx = HudGaugeX(g);
    DarkenPanel(g.Screen, hx + 7, 223, hx + 158, 237);
    SetPen(g, 13, 1);
    DrawLine(g, hx + 10, 235, hx + 10 + p.Life / 30, 235, HudLifeColour(g), 0);
    DrawText(g, hx + 10, 225, HudLifeText(g), false, true);
    DrawLine(g, hx + 90, 235, hx + 90 + p.Point / 33.0, 235, 0xFF0000, 0);
    DrawText(g, hx + 90, 225, HudPowerText(g), false, false);
    SetPen(g, 15, 1);
  }
}

std::vector<DebugLine> DebugOverlayLines(const Game& g) {
  static const std::string kEnemies = GameText("ﾃｷﾉｶｽﾞ");
  static const std::string kBullets = GameText("ﾀﾏ");
  static const std::string kCharacters = GameText("+ｷｬﾗｸﾀ-ｽｳ");
  static const std::string kScreen = GameText("ｶﾞﾒﾝﾉｵｵｷｻ");
  static const std::string kSlash = GameText("+ﾉ");
  static const std::string kEquipment = GameText("ｿｳﾋﾞ");
  static const std::string kTimer = GameText("+ﾀｲﾏｰ ");
  static const std::string kScroll = GameText("+ｽｸﾛｰﾙ");
  static const std::string kPosition = GameText("ﾉ-ｲﾁ");

  int shootable = 0, hitting = 0, live = 0;
  for (int i = 0; i <= kCharaLast; ++i) {
    const CharaRecord& c = g.Chara.at_unchecked(i);
    if (!c.InUse) continue;
    ++live;
    if (c.ShotHantei) ++shootable;
    if (c.PlayerHantei) ++hitting;
  }
  const CharaRecord& p = g.Chara[0];
  std::string equipment;
  for (int32_t choice : g.SorceryChoice) equipment += Whole(choice);
  return {
      {110, kEnemies + Whole(shootable)},
      {120, kBullets + Whole(hitting)},
      {100, kCharacters + Whole(live)},
      {90, kScreen + (g.DoubleSize ? "640X480" : "320X240")},
      {80, "FPS " + Whole(g.Fps) + kSlash + FormatSingle(FpsTarget(g))},
      {130, kEquipment + equipment},
      {50, "SHIELD" + Whole(p.Life)},
      {60, "POWER" + Whole(p.Point)},
      {140, kTimer + (g.HasPerfCounter ? "QPC" : "GET TIME")},
      {150, kScroll + FormatSingle(g.BackgroundScrollSpeed) + kPosition + FormatSingle(g.StagePosition)},
  };
}

void DrawInputLogNotice(Game& g) {
  if (g.InputLogNoticeFrames <= 0) return;
  const InputLogNoticeText& text = InputLogNoticeTexts(g.InputLogNotice);
  if (*text.english == 0) return;
  // Bottom left, under the play and above nothing the player needs to read.
  const double s = g.DisplayScale;
  DrawText(g, 8 * s, 214 * s, GameText(text.japanese));
  DrawText(g, 8 * s, 224 * s, text.english);
}

void DrawDebugOverlay(Game& g) {
  if (g.Screen.pixelWorkSkipped()) return;
  for (const DebugLine& line : DebugOverlayLines(g)) DrawText(g, 10, line.y, line.text, false, true);
}

}  // namespace zk
