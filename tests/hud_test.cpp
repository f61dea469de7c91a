// Heads-up display and debug overlay: the exact texts, where the gauges go, their
// colours and pen, and a golden picture of the whole display.
#include "gfx/hud.h"

#include <gtest/gtest.h>

#include "core/game.h"
#include "core/text_codec.h"
#include "text_test_support.h"

namespace zk {
namespace {

using test::BlockAssets;
using test::ProbeAssets;
using test::ReadProbes;
using test::TextGame;

// The player at the example values: life 2000, power 1999, rate 37, in the
// lower-left quarter of the playfield.
void SetPlayer(Game& g, double life, int32_t point, int32_t rate, double x, double y) {
  CharaRecord& p = g.Chara[0];
  p.InUse = kTrue;
  p.Kind = kKindPlayer;
  p.Life = life;
  p.Point = point;
  p.Rate = rate;
  p.x = x;
  p.Y = y;
}

TEST(Hud, Texts) {
  TextGame t(ProbeAssets());
  Game& g = t.g();
  SetPlayer(g, 2000, 1999, 37, 1000, 2000);
  g.Score = 42;
  g.HiScore = 12345;
  EXPECT_EQ(HudScoreText(g), "SCORE        420       HI SCORE     123450");
  g.Score = 0;
  EXPECT_EQ(HudScoreText(g), "SCORE          0       HI SCORE     123450");
  g.Score = 1234567890;  // longer than the mask: nothing is cut off
  EXPECT_EQ(HudScoreText(g), "SCORE 12345678900       HI SCORE     123450");

  struct RateCase {
    int32_t rate;
    const char* text;
  };
  for (auto c : {RateCase{37, "RATE   30"}, RateCase{5, "RATE    0"}, RateCase{1234, "RATE 1230"}})
    EXPECT_EQ((g.Chara[0].Rate = c.rate, HudRateText(g)), c.text);

  struct LifeCase {
    double life;
    const char* text;
    int32_t colour;
  };
  for (auto c :
       {LifeCase{2000, "LIFE vvv", 0x00FF00}, LifeCase{999, "LIFE v", 255}, LifeCase{1000, "LIFE vv", 255},
        LifeCase{1500, "LIFE vv", 0xFFFFFF}, LifeCase{2001, "LIFE vvv", 0xFFFFFF}, LifeCase{0, "LIFE v", 255}}) {
    g.Chara[0].Life = c.life;
    EXPECT_EQ(HudLifeText(g), c.text) << c.life;
    EXPECT_EQ(HudLifeColour(g), c.colour) << c.life;
  }
  g.Chara[0].Life = 1e12;
  EXPECT_EQ(HudLifeText(g).size(), 5u + 64u);

  struct PowerCase {
    int32_t point;
    const char* text;
  };
  for (auto c : {PowerCase{1999, "POWER  99%"}, PowerCase{2000, "POWER 100%"}, PowerCase{0, "POWER   0%"}})
    EXPECT_EQ((g.Chara[0].Point = c.point, HudPowerText(g)), c.text);
}

TEST(Hud, GaugesMoveRightWhenThePlayerIsInTheLowerLeftQuarter) {
  TextGame t(ProbeAssets());
  Game& g = t.g();
  struct Case {
    double x, y;
    int hx;
  };
  for (auto c : {Case{1000, 2000, 160}, Case{1599.9, 1800.1, 160}, Case{1000, 1800, 0}, Case{1600, 2000, 0},
                 Case{2000, 2000, 0}, Case{1000, 500, 0}}) {
    SetPlayer(g, 2000, 0, 0, c.x, c.y);
    EXPECT_EQ(HudGaugeX(g), c.hx) << c.x << "," << c.y;
  }
}

TEST(Hud, DrawsGaugesWithTheCopyPenThenReturnsToOr) {
  TextGame t(ProbeAssets());
  Game& g = t.g();
  g.Screen.Fill(0x505050);
  SetPlayer(g, 2000, 1999, 37, 1000, 2000);
  g.DrawMode = PenMode::And;
  g.DrawWidth = 3;
  DrawHud(g);
  // The gauges sit on a dark see-through panel from hx + 7 to hx + 158, rows 223-237:
  // the grey under it is dimmed to a quarter.
  const uint32_t dim = 0x141414u;
  EXPECT_EQ(g.Screen.at(166, 235), 0x505050u);
  EXPECT_EQ(g.Screen.at(200, 222), 0x505050u);
  // Life: 2000 / 30 = 66.7 pixels from x 170, pure green over the grey.
  EXPECT_EQ(g.Screen.at(169, 235), dim);
  EXPECT_EQ(g.Screen.at(170, 235), 0x00FF00u);
  EXPECT_EQ(g.Screen.at(237, 235), 0x00FF00u);
  EXPECT_EQ(g.Screen.at(238, 235), dim);
  EXPECT_EQ(g.Screen.at(200, 234), dim);  // one pixel wide
  // Power: 1999 / 33 = 60.6 pixels from x 250, blue.
  EXPECT_EQ(g.Screen.at(250, 235), 0x0000FFu);
  EXPECT_EQ(g.Screen.at(311, 235), 0x0000FFu);
  EXPECT_EQ(g.Screen.at(312, 235), dim);
  EXPECT_EQ(g.DrawMode, PenMode::Or);
  EXPECT_EQ(g.DrawWidth, 1);

  // Captions: "L" of LIFE at hx + 10, "P" of POWER at hx + 90 (cells land at + 1).
  TextGame black(ProbeAssets());
  Game& b = black.g();
  SetPlayer(b, 2000, 1999, 37, 1000, 2000);
  DrawHud(b);
  auto captions = ReadProbes(b.Screen, 226);
  ASSERT_FALSE(captions.empty());
  EXPECT_EQ(captions.front().screenX, 171);
  EXPECT_EQ(captions.front().sheetX, 572 + (('L' - 65) % 7) * 6);
  bool powerAt251 = false;
  for (const auto& p : captions) powerAt251 |= p.screenX == 251 && p.sheetX == 572 + (('P' - 65) % 7) * 6;
  EXPECT_TRUE(powerAt251);
  // Score and rate lines.
  EXPECT_EQ(ReadProbes(b.Screen, 6).front().screenX, 6);
  EXPECT_EQ(ReadProbes(b.Screen, 15).front().screenX, 6);
}

TEST(Hud, DialogueHidesScoreAndRateAndADeadPlayerHasNoGauges) {
  TextGame t(ProbeAssets());
  Game& g = t.g();
  SetPlayer(g, 999, 100, 37, 2000, 100);
  g.DialogueActive = kTrue;
  DrawHud(g);
  for (int y = 0; y < 40; ++y) EXPECT_TRUE(ReadProbes(g.Screen, y).empty()) << y;
  EXPECT_EQ(g.Screen.at(10, 235), 0xFF0000u);  // red life bar from x 10
  EXPECT_EQ(g.Screen.at(43, 235), 0xFF0000u);  // 10 + 999 / 30 = 43.3
  EXPECT_EQ(g.Screen.at(44, 235), 0u);

  TextGame dead(ProbeAssets());
  Game& d = dead.g();
  SetPlayer(d, -1, 100, 37, 2000, 100);
  d.DrawMode = PenMode::And;
  DrawHud(d);
  for (int y = 200; y < 240; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(d.Screen.at(x, y), 0u) << x << "," << y;
  EXPECT_FALSE(ReadProbes(d.Screen, 6).empty());
  EXPECT_EQ(d.DrawMode, PenMode::And);  // the pen is only touched with the gauges
}

TEST(Hud, GoldenAtTheExampleValues) {
  TextGame t(BlockAssets());
  Game& g = t.g();
  g.Screen.Fill(0x303040);
  SetPlayer(g, 2000, 1999, 37, 1000, 2000);
  g.Score = 42;
  g.HiScore = 12345;
  DrawHud(g);
  EXPECT_TRUE(test::MatchesGolden(g.Screen, "hud_example"));
}

TEST(DebugOverlay, Lines) {
  TextGame t(ProbeAssets());
  Game& g = t.g();
  SetPlayer(g, 2000, 1999, 37, 1000, 2000);
  CharaRecord& enemy = g.Chara[5];
  enemy.InUse = kTrue;
  enemy.ShotHantei = kTrue;
  CharaRecord& bullet = g.Chara[700];
  bullet.InUse = kTrue;
  bullet.PlayerHantei = kTrue;
  bullet.ShotHantei = kTrue;
  g.Chara[9].ShotHantei = kTrue;  // not live: not counted
  g.Fps = 59;
  g.LoadFactor = 1;
  g.HasPerfCounter = kTrue;
  g.SorceryChoice = {1, 2, 0};
  g.BackgroundScrollSpeed = 0.5f;
  g.StagePosition = 3760;
  std::vector<DebugLine> expected = {
      {110, GameText("ﾃｷﾉｶｽﾞ") + "2"},
      {120, GameText("ﾀﾏ") + "1"},
      {100, GameText("+ｷｬﾗｸﾀ-ｽｳ") + "3"},
      {90, GameText("ｶﾞﾒﾝﾉｵｵｷｻ") + "320X240"},
      {80, "FPS 59" + GameText("+ﾉ") + "60"},
      {130, GameText("ｿｳﾋﾞ") + "120"},
      {50, "SHIELD2000"},
      {60, "POWER1999"},
      {140, GameText("+ﾀｲﾏｰ ") + "QPC"},
      {150, GameText("+ｽｸﾛｰﾙ") + "0.5" + GameText("ﾉ-ｲﾁ") + "3760"},
  };
  auto check = [&](const char* when) {
    auto lines = DebugOverlayLines(g);
    ASSERT_EQ(lines.size(), expected.size()) << when;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].y, expected[i].y) << when << " line " << i;
      EXPECT_EQ(lines[i].text, expected[i].text) << when << " line " << i;
    }
  };
  check("with the counter");

  g.HasPerfCounter = kFalse;
  g.DoubleSize = kTrue;
  g.Chara[0].Life = -1;
  g.StagePosition = -0.25f;
  expected[3].text = GameText("ｶﾞﾒﾝﾉｵｵｷｻ") + "640X480";
  expected[4].text = "FPS 59" + GameText("+ﾉ") + "62.5";
  expected[6].text = "SHIELD-1";
  expected[8].text = GameText("+ﾀｲﾏｰ ") + "GET TIME";
  expected[9].text = GameText("+ｽｸﾛｰﾙ") + "0.5" + GameText("ﾉ-ｲﾁ") + "-0.25";
  check("with the millisecond clock");

  // Drawn at x 10 in small digits: the "2" of the first line is a small-digit cell.
  DrawDebugOverlay(g);
  bool smallTwo = false;
  for (const auto& p : ReadProbes(g.Screen, 111)) smallTwo |= p.sheetX == 330 && p.sheetY == 0;
  EXPECT_TRUE(smallTwo);
  EXPECT_EQ(ReadProbes(g.Screen, 51).front().screenX, 11);
}

}  // namespace
}  // namespace zk
