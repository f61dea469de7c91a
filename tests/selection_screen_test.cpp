// The sorcery selection screen (23) one update at a time, and its text effects.
#include <gtest/gtest.h>

#include <string>

#include "behaviour_fixture.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"

namespace zk {
namespace {

class SelectionScreenTest : public test::BehaviourTest {
 protected:
  void SetUp() override {
    BehaviourTest::SetUp();
    g.StageText = "99";
    screen = FindFreeSlot(g, 1, false, false);
    // As the stage script places it.
    SpawnCharacter(g, screen,
                   {.Kind = kKindEnemy,
                    .InUse = kTrue,
                    .Life = 1,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .AI = kAiSorcerySelectScreen,
                    .x = -500,
                    .Y = -750,
                    .WT1 = "PRIMARY",
                    .WT2 = "FLAME ARROW",
                    .WT3 = "THIRD",
                    .WL1 = 33});
  }
  // One update with this live input.
  void Step(int buttons = 0, int dy = 0) {
    g.InputButtons = buttons;
    g.InputDY = dy;
    Update(screen);
  }
  int Sounds(const std::string& number) const {
    int n = 0;
    for (const auto& e : sound.effects) n += e.number == number ? 1 : 0;
    return n;
  }
  CharaRecord& S() { return g.Chara[screen]; }
  int screen = 0;
};

TEST_F(SelectionScreenTest, FirstFrameSetsUpTheDemonstrationAndAnimatesTheScriptTexts) {
  g.SorceryChoice = {0, 0, 3};  // as an empty replay leaves them
  Step(g.ShotButton);           // the button that chose START is still held
  EXPECT_EQ(g.SorceryChoice[0], 1);
  EXPECT_EQ(g.SorceryChoice[1], 1);
  EXPECT_EQ(g.SorceryChoice[2], 3);
  EXPECT_TRUE(g.InputScripted);
  EXPECT_EQ(P().x, 400);
  EXPECT_EQ(P().Y, 1600);
  EXPECT_EQ(P().Point, 1999);
  EXPECT_EQ(g.PlayerButtons, g.ShotButton);
  EXPECT_EQ(S().WK2, 0);  // a held button is not a confirm
  EXPECT_EQ(S().WT2, "GENOCIDE");
  EXPECT_EQ(S().Y, 750);
  ASSERT_EQ(WithAI(kAiTextWipe).size(), 1u);
  EXPECT_EQ(g.Chara[WithAI(kAiTextWipe)[0]].WT1, "PRIMARY");
  ASSERT_EQ(WithAI(kAiTextBlink).size(), 1u);
  EXPECT_EQ(g.Chara[WithAI(kAiTextBlink)[0]].WT1, "FLAME ARROW");
  EXPECT_EQ(Sounds("30"), 1);
}

TEST_F(SelectionScreenTest, InputDigitsTable) {
  struct Case {
    int buttons, dy;
    int expectedPrimary;  // after starting from DESTROY (2)
  };
  const int shot = g.ShotButton, slow = g.SlowButton, special = g.SpecialButton;
  // Two buttons, or any button that is neither SHOT nor SLOW, count as up, or as
  // down when down is held; never as a confirm.
  const Case cases[] = {
      {shot | slow, 0, 1}, {special, 0, 1}, {0, -1, 1}, {shot | slow, 1, 2}, {special, 1, 2}, {0, 1, 2},
  };
  for (const Case& k : cases) {
    g.SorceryChoice = {2, 1, 1};
    S().WL1 = 0;
    Step(k.buttons, k.dy);
    EXPECT_EQ(g.SorceryChoice[0], k.expectedPrimary) << k.buttons << "," << k.dy;
    EXPECT_EQ(S().WK2, 0) << k.buttons << "," << k.dy;
    Step();
  }
}

TEST_F(SelectionScreenTest, HeldUpMovesOnceAndEveryChangeRestartsTheReveal) {
  Step();
  for (int k = 0; k < 10; ++k) Step();
  EXPECT_GT(S().Point, 5);
  g.SorceryChoice[0] = 2;
  Step(0, -1);
  EXPECT_EQ(g.SorceryChoice[0], 1);
  EXPECT_EQ(S().Point, 0);
  const int moves = Sounds("24");
  for (int k = 0; k < 10; ++k) Step(0, -1);
  EXPECT_EQ(Sounds("24"), moves);
  Step();  // the release restarts the reveal too
  EXPECT_EQ(S().Point, 0);
  // Up on the upper entry still sounds and speaks.
  Step(0, -1);
  EXPECT_EQ(g.SorceryChoice[0], 1);
  EXPECT_EQ(Sounds("24"), moves + 1);
  EXPECT_EQ(Sounds("35"), 2);
}

TEST_F(SelectionScreenTest, ConfirmingBothPagesStartsStageOne) {
  g.Difficulty = "EASY";
  g.SorceryChoice = {1, 1, 2};
  Step();
  Step(g.ShotButton);
  EXPECT_EQ(S().WK2, 1);
  EXPECT_EQ(g.BackgroundScrollSpeed, 240);
  EXPECT_EQ(g.PlayerButtons, g.SlowButton);
  Step();
  EXPECT_EQ(g.BackgroundScrollSpeed, 0);
  Step(0, 1);
  EXPECT_EQ(g.SorceryChoice[1], 2);
  EXPECT_EQ(g.ActionHistory, "1111111111");
  EXPECT_EQ(Sounds("37"), 1);
  Step();
  Step(g.SlowButton);
  EXPECT_EQ(g.StageText, "1");
  EXPECT_TRUE(g.StageChangeFlag);
  EXPECT_FALSE(g.InputScripted);
  EXPECT_EQ(LiveCount(), 0);
  EXPECT_FALSE(P().InUse);
  EXPECT_EQ(g.ActionHistory, "0000");
  EXPECT_EQ(g.TransitionLength, 60);
  const ReplayRecord& r0 = g.ReplayData[0];
  EXPECT_EQ(r0.SorceryPrimary, 1);
  EXPECT_EQ(r0.SorcerySecondary, 2);
  EXPECT_EQ(r0.SorceryOption, 2);
  EXPECT_EQ(r0.DifficultyText, "EASY");
}

TEST_F(SelectionScreenTest, WipeSweepsABlankFrontAndFlashesEachLetterTwice) {
  const int w = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, w,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 1,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .AI = kAiTextWipe,
                  .x = 120,
                  .Y = 20,
                  .WT1 = "AB"});
  // Past the end of the text a flashing letter is nothing at all, so the line
  // shortens by one as the second flash of each missing letter passes.
  const char* expected[] = {" B",     "  ",      "   ",      "    ",      "A    ",      " B    ",
                            "      ", "       ", "        ", "A        ", " B        ", "          "};
  for (int f = 1; f <= 12; ++f) {
    Update(w);
    EXPECT_EQ(g.Chara[w].WT2, expected[f - 1]) << "frame " << f;
    EXPECT_EQ(g.Chara[w].InUse != 0, f < 12) << "frame " << f;
  }
}

TEST_F(SelectionScreenTest, BlinkEndsAfterTwentyOneFrames) {
  const int b = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, b,
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 1,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .AI = kAiTextBlink,
                  .x = 120,
                  .Y = 75,
                  .WT1 = "LASER"});
  for (int f = 1; f <= 21; ++f) {
    ASSERT_TRUE(g.Chara[b].InUse) << f;
    Update(b);
  }
  EXPECT_FALSE(g.Chara[b].InUse);
}

}  // namespace
}  // namespace zk
