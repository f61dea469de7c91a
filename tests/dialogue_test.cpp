// Dialogue runner and message windows, the portraits, the visitor, the fades, the
// caption banner and the boss time limit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "behaviour_fixture.h"
#include "core/raster.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "gfx/dialogue_page.h"

namespace zk {
namespace {

class DialogueTest : public test::BehaviourTest {
 protected:
  static constexpr int kRunner = 200;

  void StartRunner(const std::string& text) {
    SpawnCharacter(g, kRunner, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AI = kAiDialogueRunner, .WT1 = text});
  }
  // A window as a stage script places one: one speaker, up to three pages.
  int PlaceWindow(int speaker, const std::string& p1, const std::string& p2 = "", const std::string& p3 = "") {
    const int s = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, s,
                   {.Kind = kKindPlayer,
                    .InUse = kTrue,
                    .Life = 1,
                    .AnimeNumber = kSpritePortraits,
                    .AI = kAiMessageWindow,
                    .x = 10,
                    .Y = 10,
                    .WK1 = double(speaker),
                    .WT1 = p1,
                    .WT2 = p2,
                    .WT3 = p3});
    return s;
  }
};

// Two pages, one window each in the same slot; the second opens only when the
// first has closed.
TEST_F(DialogueTest, RunnerShowsOnePageAtATime) {
  StartRunner("IGNORED@1HELLO/THERE@2WHO ARE YOU");
  struct Shown {
    int speaker;
    std::string text;
    int frames;
  };
  std::vector<Shown> pages;
  int window = -1, frames = 0;
  while (g.Chara[kRunner].InUse && frames < 2000) {
    UpdateAll();
    ++frames;
    const std::vector<int> open = WithAI(kAiMessageWindow);
    ASSERT_LE(open.size(), 1u);
    if (open.empty()) continue;
    if (window < 0) window = open[0];
    EXPECT_EQ(open[0], window);
    const CharaRecord& w = g.Chara[open[0]];
    if (w.Point == 1 && (pages.empty() || pages.back().text != w.WT1)) pages.push_back({int(w.WK1), w.WT1, 0});
    if (!pages.empty() && w.Point != 0) ++pages.back().frames;
  }
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].speaker, 1);
  EXPECT_EQ(pages[0].text, "HELLO/THERE");
  EXPECT_EQ(pages[1].speaker, 2);
  EXPECT_EQ(pages[1].text, "WHO ARE YOU");
  EXPECT_EQ(g.Chara[window].AnimeNumber, kSpritePortraits);
  EXPECT_FALSE(g.DialogueActive);
  // The set-up frame, typing until half the frame count passes 1.3 x 11 + 30 (89
  // frames), then eight frames of closing; the next page opens on the frame the
  // window is removed.
  EXPECT_EQ(pages[0].frames, 1 + 89 + 1 + 7);
  EXPECT_EQ(pages[1].frames, 1 + 89 + 1 + 7);
}

TEST_F(DialogueTest, RunnerWithoutPagesEndsAtOnceAndAnEmptyPageStillOpens) {
  StartRunner("NO PAGES HERE");
  Update(kRunner);
  EXPECT_FALSE(g.Chara[kRunner].InUse);
  EXPECT_TRUE(WithAI(kAiMessageWindow).empty());

  StartRunner("@1@2X");
  Update(kRunner);
  ASSERT_EQ(WithAI(kAiMessageWindow).size(), 1u);
  const int w = WithAI(kAiMessageWindow)[0];
  EXPECT_EQ(g.Chara[w].WT1, "");
  EXPECT_EQ(g.Chara[w].WK1, 1);
  int typing = 0;
  Update(w);  // set-up
  while (g.Chara[w].Point == 1) {
    Update(w);
    ++typing;
  }
  EXPECT_EQ(typing, 61);  // 2 x 30 frames, and the one that passes it
}

TEST_F(DialogueTest, RunnerWaitsWhileAnotherCharacterHoldsItsSlot) {
  StartRunner("@1A@2B");
  Update(kRunner);
  const int slot = g.Chara[kRunner].Point;
  g.Chara[slot].InUse = kFalse;                                                   // the first window is gone at once...
  SpawnCharacter(g, slot, {.Kind = kKindEffect, .InUse = kTrue, .AI = kAiIdle});  // ...and something took the slot
  for (int f = 0; f < 5; ++f) Update(kRunner);
  EXPECT_EQ(g.Chara[slot].AI, kAiIdle);
  g.Chara[slot].InUse = kFalse;
  Update(kRunner);
  EXPECT_EQ(g.Chara[slot].AI, kAiMessageWindow);
  EXPECT_EQ(g.Chara[slot].WT1, "B");
}

TEST_F(DialogueTest, TalkersLeaveWhenTheHeroineIsGone) {
  StartRunner("@1A@2B");
  UpdateAll();
  UpdateAll();
  ASSERT_TRUE(g.DialogueActive);
  P().InUse = kFalse;
  UpdateAll();
  EXPECT_FALSE(g.Chara[kRunner].InUse);
  EXPECT_FALSE(g.DialogueActive);  // the score line comes back
  // The runner finishes its frame after marking itself gone, so the page it opens
  // then goes away on its first update.
  UpdateAll();
  EXPECT_TRUE(WithAI(kAiMessageWindow).empty());
  EXPECT_FALSE(g.DialogueActive);
}

// A window placed by a stage script shows its three pages without closing between
// them; the blip sounds every second frame until five letters past the end.
TEST_F(DialogueTest, ScriptWindowWithThreePages) {
  const int w = PlaceWindow(3, "ABCDE", "FG", "HIJKLMNOPQ");
  std::vector<std::string> shown;
  int frames = 0;
  std::vector<int> closeStarts;
  while (g.Chara[w].InUse && frames < 2000) {
    Update(w);
    ++frames;
    if (g.Chara[w].InUse) { EXPECT_TRUE(g.DialogueActive); }
    if (g.Chara[w].Point == 1 && (shown.empty() || shown.back() != g.Chara[w].WT1)) shown.push_back(g.Chara[w].WT1);
    if (g.Chara[w].Point == 3 && g.Chara[w].WK2 == 0) closeStarts.push_back(frames);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"ABCDE", "FG", "HIJKLMNOPQ"}));
  EXPECT_FALSE(g.DialogueActive);
  EXPECT_EQ(closeStarts.size(), 3u);
  // Typing blips: (length + 4) per page; the open and close sound once per close and
  // once at the start.
  EXPECT_EQ(SoundCount(kSoundTypingBlip, "4"), (5 + 4) + (2 + 4) + (10 + 4));
  EXPECT_EQ(SoundCount(kSoundMessageWindow, "4"), 1 + 3);
  // The first page types until WK2 = 74 (37 passes 1.3 x 5 + 30 = 36.5) and starts
  // closing on the next frame. Each later page comes after seven closing frames and
  // the page turn, types from WK2 = 2 to its end and starts closing a frame later.
  EXPECT_EQ(closeStarts[0], 1 + 74 + 1);
  EXPECT_EQ(closeStarts[1], closeStarts[0] + 7 + 1 + 65 + 1);  // 66: 33 passes 1.3 x 2 + 30
  EXPECT_EQ(closeStarts[2], closeStarts[1] + 7 + 1 + 86 + 1);  // 87: 43.5 passes 1.3 x 10 + 30
}

TEST_F(DialogueTest, WindowDrawsItsRuleAndBlinksAsAPageOpensAndCloses) {
  const int w = PlaceWindow(5, "HELLO");
  Update(w);  // set-up
  EXPECT_EQ(g.Chara[w].WK3, 20);
  std::vector<int> sprite;
  g.Screen.Fill(0);
  for (int k = 0; k < 6; ++k) {
    Update(w);
    sprite.push_back(g.Chara[w].AnimeNumber);
  }
  EXPECT_EQ(sprite, (std::vector<int>{20, 0, 0, 20, 0, 20}));  // WK2 = 1 ... 6
  // The window leaves the page for the frame loop, which draws it over the characters:
  // nothing is on the screen yet.
  EXPECT_EQ(g.Screen.at(150, 30), 0x000000u);
  ASSERT_TRUE(g.DialoguePage.pending);
  EXPECT_EQ(g.DialoguePage.text, "HELLO");
  EXPECT_EQ(g.DialoguePage.count, 3);
  // A white character where the rule goes, as a shot drawn after the window would be.
  for (int x = 100; x < 200; ++x) g.Screen.set(x, 30, 0xFFFFFF), g.Screen.set(x, 29, 0xFFFFFF);
  DrawDialoguePage(g);
  EXPECT_FALSE(g.DialoguePage.pending);
  // The white rule under the name with its black shadow, on the dark panel, which
  // dims the white character above the rule to a quarter.
  EXPECT_EQ(g.Screen.at(150, 30), 0xFFFFFFu);
  EXPECT_EQ(g.Screen.at(270, 30), 0xFFFFFFu);
  EXPECT_EQ(g.Screen.at(271, 31), 0x000000u);
  EXPECT_EQ(g.Screen.at(150, 29), 0x3F3F3Fu);
  EXPECT_EQ(g.Screen.at(99, 29), 0x000000u);
  EXPECT_EQ(g.DrawMode, PenMode::Or);  // the pen is left as the rest of the frame expects
  while (g.Chara[w].Point == 1) Update(w);
  sprite.clear();
  for (int k = 0; k < 8; ++k) {
    Update(w);
    sprite.push_back(g.Chara[w].InUse ? g.Chara[w].AnimeNumber : -1);
  }
  EXPECT_EQ(sprite, (std::vector<int>{20, 20, 0, 0, 20, 0, 20, 20}));  // WK2 = 0 ... 7, then gone
  Update(w);
  EXPECT_FALSE(g.Chara[w].InUse);
}

TEST_F(DialogueTest, UnknownSpeakerShowsThePageWithoutAName) {
  const int w = PlaceWindow(9, "A");
  while (g.Chara[w].InUse) Update(w);  // no crash, and the window closes as usual
  EXPECT_FALSE(g.DialogueActive);
}

TEST_F(DialogueTest, PortraitCutInWaitsThenSlidesAcrossAndLeaves) {
  SpawnCharacter(g, 1, {.Kind = kKindEffect, .InUse = kTrue, .AI = kAiPortraitCutIn, .x = -5000, .Y = -5000});
  Update(1);
  EXPECT_EQ(g.Chara[1].AnimeNumber, kSpriteStageOneBossPortrait);
  EXPECT_EQ(g.Chara[1].x, -1600);
  EXPECT_EQ(g.Chara[1].Width, g.Sprite[kSpriteStageOneBossPortrait].SizeW * 10);
  for (int f = 0; f < 120; ++f) Update(1);
  EXPECT_EQ(g.Chara[1].x, -1600);  // two seconds out of sight
  int frames = 0;
  double slowest = 1e9, slowestAt = 0;
  while (g.Chara[1].InUse && frames < 5000) {
    const double x = g.Chara[1].x;
    Update(1);
    ++frames;
    EXPECT_GT(g.Chara[1].x, x);  // always to the right
    if (g.Chara[1].InUse && g.Chara[1].x - x < slowest) {
      slowest = g.Chara[1].x - x;
      slowestAt = g.Chara[1].x;
    }
  }
  EXPECT_FALSE(g.Chara[1].InUse);
  EXPECT_GT(g.Chara[1].x, 3200);
  // Fast in, a near stop just past pixel 50, fast out.
  EXPECT_LT(slowest, 30);
  EXPECT_GE(slowestAt, 500);
  EXPECT_LE(slowestAt, 700);
  EXPECT_LT(frames, 200);
}

TEST_F(DialogueTest, RisingPortraitComesUpAndStays) {
  SpawnCharacter(g, 1, {.Kind = kKindEffect, .InUse = kTrue, .AI = kAiRisingPortrait});
  Update(1);
  EXPECT_EQ(g.Chara[1].Y, 2400);
  for (int f = 0; f < 240; ++f) Update(1);
  EXPECT_EQ(g.Chara[1].WK1, 2);
  for (int f = 0; f < 100; ++f) Update(1);
  EXPECT_EQ(g.Chara[1].WK1, 3);
  // Rose by 20 + 19.5 + ... + 0.5 units and stopped.
  EXPECT_EQ(g.Chara[1].Y, 2400 - 410);
  EXPECT_TRUE(g.Chara[1].InUse);
}

TEST_F(DialogueTest, VisitorDropsInStaysForTheTalkAndLeavesPastRow740) {
  g.StagePosition = 1000;
  SpawnCharacter(g, 1, {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiVisitor});
  Update(1);
  EXPECT_EQ(g.Chara[1].AnimeNumber, kSpriteStageOneBoss);
  EXPECT_FALSE(g.Chara[1].ShotHantei);
  EXPECT_FALSE(g.Chara[1].PlayerHantei);
  EXPECT_EQ(g.Chara[1].x, 1600 - g.Chara[1].Width / 2.0);
  for (int f = 0; f < 500; ++f) Update(1);
  EXPECT_EQ(g.Chara[1].WK1, 2);
  const double y = g.Chara[1].Y;
  EXPECT_NEAR(y, -320 + 1132.5, 1);  // from above the screen, 15 + 14.9 + ... + 0.1 units
  g.StagePosition = 741;
  Update(1);
  EXPECT_EQ(g.Chara[1].Y, y);
  g.StagePosition = 740;
  int frames = 0;
  while (g.Chara[1].InUse && frames < 1000) {
    Update(1);
    ++frames;
  }
  EXPECT_FALSE(g.Chara[1].InUse);
  EXPECT_GE(frames, 150);  // back up to full speed, about as far as it came down
  EXPECT_LE(frames, 154);
  EXPECT_LT(g.Chara[1].Y, y - 1000);
}

TEST_F(DialogueTest, FadeToBlackTakesRedThenGreenThenBlue) {
  SpawnCharacter(g, 1, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AI = kAiFadeOut});
  std::vector<int32_t> colours;
  while (g.Chara[1].InUse) {
    Update(1);
    colours.push_back(g.QueuedBox.colour);
    EXPECT_EQ(g.DrawMode, PenMode::And);
  }
  ASSERT_EQ(colours.size(), 240u);
  EXPECT_EQ(colours[0], 0xFFFFFF);
  EXPECT_EQ(colours[80], 0xFFFF00);   // red gone
  EXPECT_EQ(colours[160], 0xFF0000);  // green gone
  EXPECT_EQ(colours[239], CInt(255.0 / 80) * 65536);
}

TEST_F(DialogueTest, FadeInRaisesTheLevelsToAThird) {
  SpawnCharacter(g, 1, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AI = kAiFadeIn});
  std::vector<int32_t> colours;
  while (g.Chara[1].InUse) {
    Update(1);
    colours.push_back(g.QueuedBox.colour);
  }
  ASSERT_EQ(colours.size(), 60u);
  EXPECT_EQ(colours[0], 0);
  const int third = CInt(20.0 / 60 * 255);
  EXPECT_EQ(colours[20], third);
  EXPECT_EQ(colours[59], third + third * 256 + CInt(19.0 / 60 * 255) * 65536);
  EXPECT_EQ(g.DrawMode, PenMode::Or);
}

TEST_F(DialogueTest, CaptionSlidesInHoldsAndRisesToItsPlace) {
  SpawnCharacter(g, 1, {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiCaptionBanner, .WK1 = 182});
  Update(1);
  EXPECT_EQ(g.Chara[1].AnimeNumber, kSpriteCaptionBossOnePhaseTwo);
  EXPECT_EQ(g.Chara[1].x, 3200);
  for (int f = 0; f < 121; ++f) Update(1);
  EXPECT_EQ(g.Chara[1].x, 3200);
  EXPECT_EQ(g.Chara[1].Life, 1);
  int frames = 0;
  while (g.Chara[1].Life == 1) {
    Update(1);
    ++frames;
  }
  EXPECT_EQ(g.Chara[1].x, 1700);
  EXPECT_LT(frames, 30);
  while (g.Chara[1].Life != 4) Update(1);
  // It speeds up until row 80 and slows down as far again: it rests near the top.
  EXPECT_NEAR(g.Chara[1].Y, 200, 10);
  for (int f = 0; f < 100; ++f) Update(1);
  EXPECT_TRUE(g.Chara[1].InUse);  // until the boss takes it away

  // Without a number it picks one of the caption plates.
  for (int k = 0; k < 50; ++k) {
    SpawnCharacter(g, 2, {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiCaptionBanner});
    Update(2);
    EXPECT_GE(g.Chara[2].AnimeNumber, kSpriteCaptionBossOnePhaseOne);
    EXPECT_LE(g.Chara[2].AnimeNumber, 199);
  }
}

class TimeLimitTest : public DialogueTest {
 protected:
  static constexpr int kBoss = 50, kLimit = 60;
  void SetUp() override {
    DialogueTest::SetUp();
    SpawnCharacter(g, kBoss,
                   {.Kind = kKindEnemy,
                    .InUse = kTrue,
                    .Life = 100,
                    .AnimeNumber = kSpriteStageOneBoss,
                    .AI = kAiIdle,
                    .x = 1000,
                    .Y = 500,
                    .WT2 = "BOSS"});
  }
  void StartLimit(double frames) {
    SpawnCharacter(g, kLimit,
                   {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiBossTimeLimit, .WK3 = frames, .WL6 = kBoss});
  }
};

TEST_F(TimeLimitTest, CountsTwoMinutesThenShowsTimeIsUpAndHandsOverToABlink) {
  StartLimit(0);
  Update(kLimit);
  EXPECT_EQ(g.Chara[kLimit].WK3, 7200);
  Update(kLimit);
  EXPECT_EQ(g.Chara[kLimit].Point, 119);
  EXPECT_EQ(g.Chara[kLimit].x, 1000);
  int frames = 1;
  while (g.Chara[kLimit].WK1 == 1) {
    Update(kLimit);
    ++frames;
  }
  EXPECT_EQ(frames, 7201);
  EXPECT_EQ(g.Chara[kLimit].Point, -1);
  EXPECT_EQ(g.Chara[kBoss].WT2, "TIMEUP");
  EXPECT_FALSE(g.Chara[kBoss].ShotHantei);
  for (int f = 0; f < 201; ++f) Update(kLimit);
  EXPECT_EQ(g.Chara[kLimit].WK1, 3);
  Update(kLimit);
  EXPECT_FALSE(g.Chara[kLimit].InUse);
  const std::vector<int> blink = WithAI(kAiTextBlink);
  ASSERT_EQ(blink.size(), 1u);
  EXPECT_EQ(g.Chara[blink[0]].WT1, "TIME IS UP");
}

TEST_F(TimeLimitTest, ArcShrinksAndTurnsRed) {
  // Pixels of the ring around the centre (100 + 16, 50 + 16): how many, and how many
  // more blue than red.
  auto ring = [&](int& blue, int& red) {
    blue = red = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        const uint32_t p = g.Screen.at(x, y);
        if (p == 0 || p == FromGameColor(0x3A1010)) continue;  // nothing, or the dark rings around it
        const double d = std::hypot(x - 116.0, y - 66.0);
        if (d < 53 || d > 57) continue;
        ((p & 0xFF) > (p >> 16) ? blue : red) += 1;
      }
  };
  StartLimit(600);  // ten seconds
  Update(kLimit);
  g.Screen.Fill(0);
  Update(kLimit);  // 9 seconds left: 90 %
  EXPECT_EQ(g.Chara[kLimit].Point, 9);
  int blueFull = 0, redFull = 0;
  ring(blueFull, redFull);
  EXPECT_GT(blueFull, 200);
  EXPECT_EQ(redFull, 0);
  for (int f = 0; f < 480; ++f) Update(kLimit);
  g.Screen.Fill(0);
  Update(kLimit);  // 118 frames left: one second, 10 %
  EXPECT_EQ(g.Chara[kLimit].Point, 1);
  int blue = 0, red = 0;
  ring(blue, red);
  EXPECT_EQ(blue, 0);
  EXPECT_GT(red, 0);
  EXPECT_LT(red, blueFull / 5);  // a ninth of the length
}

TEST_F(TimeLimitTest, LeavesWhenTheBossIsBeaten) {
  StartLimit(0);
  Update(kLimit);
  Update(kLimit);
  g.Chara[kBoss].WT2 = "DEAD";
  Update(kLimit);
  EXPECT_FALSE(g.Chara[kLimit].InUse);
  EXPECT_EQ(g.Chara[kBoss].WT2, "DEAD");
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(DarkenPanel, DimsToAQuarterRoundsItsCornersAndStaysOnTheSurface) {
  Surface s(20, 10, 0xFFFFFF);
  DarkenPanel(s, -5, 2, 12, 6);  // reaches past the left edge
  const uint32_t dimmed = 0x3F3F3Fu;
  EXPECT_EQ(s.at(0, 2), dimmed);
  EXPECT_EQ(s.at(12, 4), dimmed);
  EXPECT_EQ(s.at(12, 6), 0xFFFFFFu);  // a corner is left out
  EXPECT_EQ(s.at(12, 2), 0xFFFFFFu);
  EXPECT_EQ(s.at(13, 4), 0xFFFFFFu);  // right of the panel
  EXPECT_EQ(s.at(5, 1), 0xFFFFFFu);   // above it
  EXPECT_EQ(s.at(5, 7), 0xFFFFFFu);   // below it
  DarkenPanel(s, 15, 8, 40, 30);      // mostly off the surface: no harm
  EXPECT_EQ(s.at(19, 9), dimmed);
}

}  // namespace
}  // namespace zk
