// Items, pickup popups and the game-over screen.
#include <gtest/gtest.h>

#include "behaviour_fixture.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "game/frame_loop.h"

namespace zk {
namespace {

class ItemsTest : public test::BehaviourTest {
 protected:
  // An item as the kill sequence drops it.
  int SpawnItem(double x, double y, int sprite = 56, double wk2 = -25) {
    const int s = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, s,
                   {.Kind = kKindPlayer,
                    .InUse = kTrue,
                    .Life = 1,
                    .AnimeNumber = sprite,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .AI = kAiItem,
                    .x = x,
                    .Y = y,
                    .WK2 = wk2,
                    .WS1 = 0.5f,
                    .WS2 = 18.0f});
    return s;
  }
  // Updates the item until it is collected or leaves (a collected item's slot is
  // free at once and may already hold its popup).
  void RunUntilGone(int s, int limit = 2000) {
    for (int k = 0; k < limit && g.Chara[s].InUse && g.Chara[s].AI == kAiItem; ++k) Update(s);
  }
};

TEST_F(ItemsTest, PopsFallsAndLeavesAtTheBottom) {
  P().x = 3000;
  P().Y = 2000;  // far away, below the top quarter
  const int s = SpawnItem(800, 1200);
  Update(s);
  EXPECT_EQ(g.Chara[s].Life, 1.5);
  const double y0 = g.Chara[s].Y;
  Update(s);
  EXPECT_EQ(g.Chara[s].Y, y0 - 25);  // rising first
  int frames = 0;
  while (g.Chara[s].Life == 1.5 && frames < 200) {
    Update(s);
    ++frames;
  }
  EXPECT_EQ(g.Chara[s].Life, 2.0);
  EXPECT_EQ(g.Chara[s].WK2, 18.0);  // terminal speed
  RunUntilGone(s);
  EXPECT_FALSE(g.Chara[s].InUse);
  EXPECT_GT(g.Chara[s].Y, 2400);
  EXPECT_EQ(P().Rate, 0);
}

TEST_F(ItemsTest, DriftIsDampedInDoubleAndKeptAsASingle) {
  P().x = 3000;
  P().Y = 2000;
  const int s = SpawnItem(800, 1200, 56, 0);
  g.Chara[s].Life = 2.0;   // falling: no new drift is drawn
  g.Chara[s].WS3 = 24.0f;  // 24 x 0.9 rounds differently when multiplied in single precision
  Update(s);
  EXPECT_EQ(g.Chara[s].x, 824);
  EXPECT_EQ(g.Chara[s].WS3, static_cast<float>(24.0 * 0.9));
  EXPECT_NE(g.Chara[s].WS3, 24.0f * 0.9f);
}

TEST_F(ItemsTest, PulledToANearPlayerAndCollected) {
  P().Rate = 9;
  g.Score = 100;
  const int s = SpawnItem(P().x, P().Y - 600, 56, 0);
  RunUntilGone(s, 300);
  ASSERT_NE(g.Chara[s].AI, 61);
  EXPECT_EQ(P().Rate, 10);
  EXPECT_EQ(g.Score, 101);  // the tenth counted item is the first worth a point
  EXPECT_EQ(SoundCount(kSoundItemPickup, "4"), 1);
  const auto pops = WithAI(kAiItemPopup);
  ASSERT_EQ(pops.size(), 1u);
  EXPECT_EQ(g.Chara[pops[0]].WK3, 10);
}

// In a frame the free-slot search goes by the table's free index. An item collected
// there frees its own slot in the middle of its update, and the popup takes that
// slot, as a walk over every slot finds it.
TEST_F(ItemsTest, CollectedInAFrameItsPopupTakesTheItemsOwnSlot) {
  const int s = SpawnItem(P().x, P().Y, 56, 0);
  ASSERT_EQ(s, 1);
  g.Chara[s].Life = 3.0;
  RunFrame(g);
  EXPECT_TRUE(WithAI(kAiItem).empty());
  EXPECT_EQ(WithAI(kAiItemPopup), std::vector<int>{s});
}

TEST_F(ItemsTest, TopQuarterPullsFromAnywhere) {
  P().Y = 500;
  const int s = SpawnItem(200, 1800, 56, 0);
  Update(s);
  Update(s);
  Update(s);
  EXPECT_EQ(g.Chara[s].Life, 3.0);
  RunUntilGone(s, 1000);
  EXPECT_EQ(P().Rate, 1);
}

TEST_F(ItemsTest, ItemFallsAgainWhenThePlayerIsGone) {
  const int s = SpawnItem(P().x, P().Y - 300, 56, 0);
  for (int k = 0; k < 5; ++k) Update(s);
  ASSERT_EQ(g.Chara[s].Life, 3.0);
  P().InUse = kFalse;
  Update(s);
  EXPECT_EQ(g.Chara[s].Life, 2.0);
}

TEST_F(ItemsTest, CollectionValueBySpriteAndCount) {
  struct Case {
    int sprite;
    int32_t rate, itemRate;
    std::string tag;
    int32_t score, rateAfter;
    double popup;
  };
  const Case cases[] = {
      {56, 8, 0, "", 0, 9, 0},         // items 1-9 are worth nothing
      {56, 29, 0, "", 3, 30, 30},      // n = 3
      {72, 29, 0, "", 30, 30, 300},    // big score item: ten times
      {56, 29, 1000, "", 2, 29, 20},   // lay too long: not counted, scored with the count
      {56, 29, 0, "BOSS", 2, 29, 20},  // boss drops are not counted
  };
  for (const Case& c : cases) {
    for (int i = 1; i <= kCharaLast; ++i) g.Chara[i] = CharaRecord{.Kind = kKindFree};
    g.Score = 0;
    P().Rate = c.rate;
    const int s = SpawnItem(P().x, P().Y, c.sprite, 0);
    g.Chara[s].Life = 3.0;
    g.Chara[s].WT2 = c.tag;
    g.Chara[s].Rate = c.itemRate - 2;  // the update ages it by 2 first
    Update(s);
    EXPECT_NE(g.Chara[s].AI, kAiItem);
    EXPECT_EQ(g.Score, c.score) << c.sprite << " " << c.rate;
    EXPECT_EQ(P().Rate, c.rateAfter);
    ASSERT_EQ(WithAI(kAiItemPopup).size(), 1u);
    EXPECT_EQ(g.Chara[WithAI(kAiItemPopup)[0]].WK3, c.popup);
  }
}

TEST_F(ItemsTest, ExtraLifeAddsAThousandAndSaysSo) {
  const int s = SpawnItem(P().x, P().Y, 71, 0);
  g.Chara[s].Life = 3.0;
  const double life = P().Life;
  Update(s);
  EXPECT_EQ(P().Life, life + 1000);
  EXPECT_EQ(SoundCount(kSoundExtraLife, "5"), 1);
  const auto pops = WithAI(kAiShrinkingPopup);
  ASSERT_EQ(pops.size(), 1u);
  EXPECT_EQ(g.Chara[pops[0]].WT1, "LIFE UP!");
  int frames = 0;
  while (g.Chara[pops[0]].InUse) {
    Update(pops[0]);
    ++frames;
  }
  EXPECT_EQ(frames, 150);
}

TEST_F(ItemsTest, QuickPickupsMergeIntoOnePopup) {
  SpawnCharacter(g, 10,
                 {.Kind = kKindEffect, .InUse = kTrue, .Life = 1, .AI = kAiItemPopup, .x = 1000, .Y = 1000, .WK3 = 30});
  Update(10);
  const int label = static_cast<int>(g.Chara[10].WK2);
  ASSERT_TRUE(g.Chara[label].InUse);
  EXPECT_EQ(g.Chara[label].AI, kAiFloatingLabel);
  EXPECT_EQ(g.Chara[label].WT1, "30");
  Update(label);
  SpawnCharacter(g, 11,
                 {.Kind = kKindEffect, .InUse = kTrue, .Life = 1, .AI = kAiItemPopup, .x = 2000, .Y = 500, .WK3 = 40});
  Update(11);
  EXPECT_FALSE(g.Chara[11].InUse);
  Update(10);
  EXPECT_EQ(g.Chara[10].WK3, 70);
  EXPECT_EQ(g.Chara[label].WT1, "70");
  EXPECT_EQ(g.Chara[label].x, 200);  // at the second pickup, in pixels
  EXPECT_EQ(g.Chara[label].Y, 50);
  EXPECT_EQ(WithAI(kAiFloatingLabel).size(), 1u);
  // A late refresh keeps the total up for another 200 frames.
  for (int k = 0; k < 300; ++k) Update(label);
  SpawnCharacter(g, 11,
                 {.Kind = kKindEffect, .InUse = kTrue, .Life = 1, .AI = kAiItemPopup, .x = 2000, .Y = 500, .WK3 = 5});
  Update(11);
  Update(10);
  for (int k = 0; k < 190; ++k) Update(label);
  EXPECT_TRUE(g.Chara[label].InUse);
  EXPECT_EQ(g.Chara[label].WT1, "75");
  for (int k = 0; k < 20; ++k) Update(label);
  EXPECT_FALSE(g.Chara[label].InUse);
  Update(10);
  EXPECT_FALSE(g.Chara[10].InUse);
}

class GameOverTest : public test::BehaviourTest {
 protected:
  void SetUp() override {
    BehaviourTest::SetUp();
    g.StageText = "2";
    SpawnCharacter(g, 1502, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AI = kAiGameOver});
  }
  // Runs frames with the given buttons; returns the frame the title was asked for (0 = never).
  int Run(int frames, int32_t buttons) {
    for (int k = 1; k <= frames; ++k) {
      g.InputButtons = buttons;
      Update(1502);
      if (g.StageChangeFlag) return k;
    }
    return 0;
  }
};

TEST_F(GameOverTest, NeedsAFreshPressAfterThreeSeconds) {
  EXPECT_EQ(Run(180, 4), 0);  // held all along
  EXPECT_EQ(g.Chara[1502].WT1, "-");
  EXPECT_EQ(Run(5, 4), 0);  // still held: nothing
  EXPECT_EQ(Run(1, 0), 0);  // the first release only resets the edge
  EXPECT_EQ(g.Chara[1502].WT1, "0");
  EXPECT_EQ(Run(3, 1), 0);
  EXPECT_EQ(g.Chara[1502].WT1, "1");
  EXPECT_EQ(Run(1, 0), 1);
  EXPECT_EQ(g.StageText, "0");
  EXPECT_FALSE(g.Chara[1502].InUse);
}

TEST_F(GameOverTest, PressesBeforeThreeSecondsDoNotCountAndOtherBitsAreNotButtons) {
  EXPECT_EQ(Run(100, 0), 0);
  EXPECT_EQ(Run(80, 8), 0);
  EXPECT_EQ(Run(10, 16), 0);  // not a button
  EXPECT_EQ(g.Chara[1502].WT1, "0");
  EXPECT_EQ(Run(1, 2), 0);
  EXPECT_EQ(Run(1, 0), 1);
  EXPECT_EQ(g.FontSize, 8);
}

}  // namespace
}  // namespace zk
