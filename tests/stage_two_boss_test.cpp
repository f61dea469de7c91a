// The stage-two boss and its marker, driven one update at a time. Only the boss (and
// the marker) run here: the attacks, the dialogue runner, the caption and the time
// limit are stood in for by hand, so every step of the boss's own flow is visible.
#include <gtest/gtest.h>

#include <algorithm>

#include "behaviour_fixture.h"
#include "core/text_codec.h"
#include "dialogue/dialogue_texts.h"
#include "engine/chara.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"

namespace zk {
namespace {

constexpr int kBoss = 10;

class StageTwoBossTest : public test::BehaviourTest {
 protected:
  void SetUp() override {
    BehaviourTest::SetUp();
    g.StageText = "2";
    // As the stage script places it: "simple,...,enemy,78,-5000,-5000".
    SpawnCharacter(g, kBoss,
                   {.Kind = kKindEnemy,
                    .InUse = kTrue,
                    .Life = 0,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .AI = kAiStageTwoBoss,
                    .x = -5000,
                    .Y = -5000});
  }

  CharaRecord& B() { return g.Chara[kBoss]; }
  int Phase() { return static_cast<int>(B().WK1); }

  // Updates the boss until it reaches phase `phase`; fails after `limit` updates.
  int UntilPhase(int phase, int limit = 2000) {
    for (int n = 1; n <= limit; ++n) {
      Update(kBoss);
      if (Phase() == phase) return n;
    }
    ADD_FAILURE() << "phase " << phase << " not reached; the boss is in phase " << Phase();
    return -1;
  }

  // Ends the conversation the boss is waiting for, as the runner would.
  void EndDialogue(int slot) {
    ASSERT_GT(slot, 0);
    ASSERT_EQ(g.Chara[slot].AI, kAiDialogueRunner);
    g.Chara[slot].InUse = kFalse;
  }

  // From the script line to the first attack.
  void ToAttackOne() {
    UntilPhase(3);
    EndDialogue(CLng(B().WK3));
    UntilPhase(20);
  }

  // Lowers the boss's life to just below `share` of its maximum.
  void HurtBelow(double share) { B().Life = share * B().MaxLife - 0.5; }

  std::vector<int> NewSince(const std::vector<int>& before, int ai) const {
    std::vector<int> now = WithAI(ai), out;
    for (int s : now)
      if (std::find(before.begin(), before.end(), s) == before.end()) out.push_back(s);
    return out;
  }
};

TEST_F(StageTwoBossTest, DescendsTalksAndIntroducesItself) {
  Update(kBoss);
  EXPECT_EQ(B().Life, 6400);
  EXPECT_EQ(B().MaxLife, 6400);
  EXPECT_EQ(B().Kind, kKindEnemy);
  EXPECT_EQ(B().WT2, "BOSS");
  EXPECT_FALSE(B().ShotHantei);
  EXPECT_EQ(B().AnimeNumber, kSpriteStageTwoBoss);
  EXPECT_EQ(B().x, 1600 - B().Width / 2.0);
  EXPECT_DOUBLE_EQ(B().Y, -B().Height + 24);  // the first step of the descent
  const std::vector<int> markers = WithAI(kAiBossMarker);
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(g.Chara[markers[0]].WL6, kBoss);

  // Brakes from 24 by 0.3 a frame: lands on the 80th update.
  const int more = UntilPhase(1);
  EXPECT_EQ(more + 1, 80);
  UntilPhase(3);
  const int runner = CLng(B().WK3);
  ASSERT_GT(runner, 0);
  EXPECT_EQ(g.Chara[runner].AI, kAiDialogueRunner);
  EXPECT_EQ(g.Chara[runner].Kind, kKindPlayer);
  EXPECT_EQ(g.Chara[runner].Life, 1);
  EXPECT_EQ(g.Chara[runner].WT1, GameText(dialogue::kStage2BossBefore));
  for (int k = 0; k < 500; ++k) Update(kBoss);
  EXPECT_EQ(Phase(), 3) << "waits for the whole conversation";
  EXPECT_TRUE(WithAI(kAiBossTimeLimit).empty()) << "the clock starts only after the talk";

  EndDialogue(runner);
  Update(kBoss);
  EXPECT_EQ(Phase(), 9);
  Update(kBoss);  // the introduction's first frame
  const std::vector<int> limits = WithAI(kAiBossTimeLimit);
  ASSERT_EQ(limits.size(), 1u);
  EXPECT_EQ(g.Chara[limits[0]].WL6, kBoss);
  EXPECT_EQ(g.Chara[limits[0]].WK3, 0) << "0 asks for the standard two minutes";
  EXPECT_EQ(sound.music, std::vector<int>{6});
  const std::vector<int> portraits = WithAI(kAiPortraitCutIn);
  ASSERT_EQ(portraits.size(), 1u);
  EXPECT_EQ(g.Chara[portraits[0]].AnimeNumber, kSpriteStageTwoBossPortrait);
  ASSERT_EQ(g.Chara[B().WL6].AI, kAiCaptionBanner);
  EXPECT_EQ(g.Chara[B().WL6].WK1, 184);
  EXPECT_FALSE(B().ShotHantei);

  // 240 frames of introduction, then attack one and the boss can be hit.
  const int intro = UntilPhase(20);
  EXPECT_EQ(intro, 241);
  EXPECT_TRUE(B().ShotHantei);
  ASSERT_EQ(g.Chara[B().WL5].AI, kAiBossAttackOne);
  EXPECT_EQ(g.Chara[B().WL5].WL6, kBoss);
  EXPECT_EQ(limits, WithAI(kAiBossTimeLimit)) << "one clock for the whole fight";
}

TEST_F(StageTwoBossTest, AttacksChangeAtEightySixtyAndFortyPercent) {
  ToAttackOne();
  const int attackOne = B().WL5;

  // Exactly 80 % is not yet below it.
  B().Life = 0.8 * 6400;
  for (int k = 0; k < 50; ++k) Update(kBoss);
  EXPECT_EQ(Phase(), 20);
  HurtBelow(0.8);
  Update(kBoss);
  EXPECT_EQ(Phase(), 25);
  EXPECT_FALSE(g.Chara[attackOne].InUse) << "attack one ends with the break";
  const int caption184 = B().WL6;
  Update(kBoss);  // the break's blast
  EXPECT_FALSE(g.Chara[caption184].InUse);
  EXPECT_EQ(SoundCount(kSoundBigExplosion, "3"), 1);
  EXPECT_EQ(WithAI(kAiParticleBurst).size(), 2u);
  EXPECT_EQ(Phase(), 25);
  Update(kBoss);
  EXPECT_EQ(Phase(), 26);
  Update(kBoss);
  EXPECT_EQ(g.Chara[B().WL6].WK1, 185);
  EXPECT_EQ(WithAI(kAiPortraitCutIn).size(), 2u);
  // 241 frames of caption, then attack two's start.
  EXPECT_EQ(UntilPhase(31), 241 + 1);
  const int attackTwo = B().WL5;
  ASSERT_EQ(g.Chara[attackTwo].AI, kAiBossAttackTwo);
  EXPECT_EQ(g.Chara[attackTwo].WL5, kBoss);
  EXPECT_TRUE(WithAI(kAiDialogueRunner).empty()) << "no conversation between attacks one and two";

  B().Life = 0.6 * 6400;
  for (int k = 0; k < 50; ++k) Update(kBoss);
  EXPECT_EQ(Phase(), 31);
  HurtBelow(0.6);
  Update(kBoss);
  EXPECT_EQ(Phase(), 35);
  EXPECT_FALSE(g.Chara[attackTwo].InUse);
  UntilPhase(34);
  ASSERT_EQ(WithAI(kAiDialogueRunner).size(), 1u);
  EXPECT_EQ(g.Chara[B().WL1].WT1, GameText(dialogue::kStage2BossMiddle));
  EndDialogue(B().WL1);
  Update(kBoss);
  EXPECT_EQ(Phase(), 36);
  Update(kBoss);
  EXPECT_EQ(g.Chara[B().WL6].WK1, 186);

  const std::vector<int> orbsBefore = WithAI(kAiOrbitOrb);
  UntilPhase(41);
  const std::vector<int> orbs = NewSince(orbsBefore, kAiOrbitOrb);
  ASSERT_EQ(orbs.size(), 1u);
  EXPECT_EQ(B().WL5, orbs[0]);
  EXPECT_EQ(g.Chara[orbs[0]].WL5, kBoss);
  EXPECT_EQ(SoundCount(kSoundBossWarning, "6"), 1);

  B().Life = 0.4 * 6400;
  for (int k = 0; k < 50; ++k) Update(kBoss);
  EXPECT_EQ(Phase(), 41);
  HurtBelow(0.4);
  Update(kBoss);
  EXPECT_EQ(Phase(), 45);
  EXPECT_TRUE(g.Chara[orbs[0]].InUse) << "attack three's orbs leave by themselves";
  UntilPhase(46);
  Update(kBoss);
  EXPECT_EQ(g.Chara[B().WL6].WK1, 187);
  UntilPhase(51);
  ASSERT_EQ(g.Chara[B().WL5].AI, kAiRingOrb);
  EXPECT_EQ(g.Chara[B().WL5].WL5, kBoss);

  // Attack four runs until the boss is dead, not merely at 0.
  B().Life = 1;
  for (int k = 0; k < 50; ++k) Update(kBoss);
  EXPECT_EQ(Phase(), 51);
  B().Life = -1;
  Update(kBoss);  // the per-character update marks it dead
  EXPECT_EQ(B().WT2, "DEAD");
  EXPECT_EQ(B().Life, 0);
  Update(kBoss);
  EXPECT_EQ(Phase(), 52);
}

TEST_F(StageTwoBossTest, CannotBeHitWhileTheMiddleConversationRuns) {
  ToAttackOne();
  HurtBelow(0.8);
  UntilPhase(31);
  HurtBelow(0.6);
  UntilPhase(34);
  // A probe the size of the screen stands in for a shot.
  const int probe = 1400;
  SpawnCharacter(g, probe, {.Kind = kKindShot, .InUse = kTrue, .AI = kAiIdle, .x = -1000, .Y = -1000});
  g.Chara[probe].Width = 6000;
  g.Chara[probe].Height = 6000;
  const int runner = B().WL1;
  for (int k = 0; k < 300; ++k) {
    Update(kBoss);
    ASSERT_EQ(Phase(), 34);
    ASSERT_FALSE(B().ShotHantei);
    ASSERT_EQ(FindShotTarget(g, probe, kBoss), -1);
  }
  EndDialogue(runner);
  Update(kBoss);
  EXPECT_TRUE(B().ShotHantei);
  EXPECT_EQ(FindShotTarget(g, probe, kBoss), kBoss);
}

TEST_F(StageTwoBossTest, ABossBeatenDuringABreakIsNotShootableAfterTheTalk) {
  ToAttackOne();
  HurtBelow(0.8);
  UntilPhase(27);
  // A blast takes the rest of its life during the pause before attack two.
  B().Life = -50;
  Update(kBoss);
  ASSERT_EQ(B().WT2, "DEAD");
  UntilPhase(34);
  EndDialogue(B().WL1);
  Update(kBoss);
  EXPECT_FALSE(B().ShotHantei) << "shot again at life 0 it would be killed like a small enemy";
  // The thresholds pass one after another and the defeat starts after attack four.
  UntilPhase(52);
  EXPECT_EQ(B().AI, kAiStageTwoBoss);
}

struct RewardCase {
  double playerLife;
  size_t items;
  int sprite;
};

class StageTwoBossRewardTest : public StageTwoBossTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(StageTwoBossRewardTest, DefeatExplodesThenRewardsByTheHeroinesLife) {
  const RewardCase rc = GetParam();
  ToAttackOne();
  for (double share : {0.8, 0.6}) {
    HurtBelow(share);
    UntilPhase(share == 0.8 ? 31 : 34);
  }
  EndDialogue(B().WL1);
  HurtBelow(0.4);
  UntilPhase(51);
  const int caption = B().WL6;
  P().Life = rc.playerLife;
  B().Life = -1;
  const std::vector<int> burstsBefore = WithAI(kAiParticleBurst);
  UntilPhase(52);
  const int sequence = UntilPhase(53, 1000);
  EXPECT_FALSE(g.Chara[caption].InUse);
  // Eight big explosions, eight triple ones, one final pair.
  EXPECT_EQ(SoundCount(kSoundMidExplosion, "3"), 8);
  EXPECT_EQ(SoundCount(kSoundSharpExplosion, "3"), 8);
  EXPECT_EQ(SoundCount(kSoundBossDefeated, "5"), 1);
  EXPECT_EQ(NewSince(burstsBefore, kAiParticleBurst).size(), 8u + 24u + 2u);
  // 7 gaps of 24 frames and 8 of 9 at least, the first explosion after a restart.
  EXPECT_GE(sequence, 7 * 24 + 8 * 9);
  EXPECT_LE(sequence, 8 * 24 + 8 * 9 + 30);

  const std::vector<int> items = WithAI(kAiItem);
  EXPECT_EQ(items.size(), rc.items);
  for (int s : items) {
    const CharaRecord& it = g.Chara[s];
    EXPECT_EQ(it.AnimeNumber, rc.sprite);
    EXPECT_EQ(it.Kind, kKindPlayer);
    EXPECT_EQ(it.WT2, "BOSS");
    EXPECT_TRUE(it.AnimeLoop);
    EXPECT_EQ(it.WS1, 1.0f);
    EXPECT_EQ(it.WS2, 10.0f);
    EXPECT_EQ(it.Y, B().Y);
    if (rc.sprite == kSpriteBigScoreItem) {
      EXPECT_GE(it.x, B().x - 110);
      EXPECT_LT(it.x, B().x + 310);
      EXPECT_GE(it.WK2, -40);
      EXPECT_LT(it.WK2, -20);
    } else {
      EXPECT_GE(it.x, B().x - 60);
      EXPECT_LT(it.x, B().x + 260);
      EXPECT_GE(it.WK2, -30);
      EXPECT_LT(it.WK2, -25);
    }
  }
  const int runner = CLng(B().WK3);
  ASSERT_GT(runner, 0);
  EXPECT_EQ(g.Chara[runner].WT1, GameText(dialogue::kStage2BossAfter));
}

INSTANTIATE_TEST_SUITE_P(ByLife, StageTwoBossRewardTest,
                         ::testing::Values(RewardCase{2000, 10, 72}, RewardCase{1999, 1, 71}, RewardCase{1, 1, 71},
                                           RewardCase{2600, 0, 0}));

TEST_F(StageTwoBossTest, TimeUpSkipsExplosionsAndRewardAndEndsInStageThree) {
  ToAttackOne();
  const int attack = B().WL5;
  const int caption = B().WL6;
  P().Life = 2000;  // would earn the big reward if it were a defeat
  const std::vector<int> burstsBefore = WithAI(kAiParticleBurst);
  const double lifeBefore = B().Life;
  B().WT2 = "TIMEUP";  // as the time limit writes it
  B().ShotHantei = kFalse;
  Update(kBoss);
  EXPECT_FALSE(g.Chara[attack].InUse);
  EXPECT_FALSE(g.Chara[caption].InUse);
  EXPECT_EQ(B().WT2, "");
  EXPECT_EQ(Phase(), 52);
  Update(kBoss);
  EXPECT_EQ(Phase(), 53);
  const int runner = CLng(B().WK3);
  EXPECT_EQ(g.Chara[runner].WT1, GameText(dialogue::kStage2BossAfter));
  EXPECT_TRUE(NewSince(burstsBefore, kAiParticleBurst).empty());
  EXPECT_TRUE(WithAI(kAiItem).empty());
  EXPECT_EQ(
      SoundCount(kSoundMidExplosion, "3") + SoundCount(kSoundSharpExplosion, "3") + SoundCount(kSoundBossDefeated, "5"),
      0);
  EXPECT_EQ(B().Life, lifeBefore) << "never scored as a kill";

  // The last talk, the fade in the same slot, then the next stage.
  for (int k = 0; k < 100; ++k) Update(kBoss);
  EXPECT_EQ(Phase(), 53);
  EndDialogue(runner);
  Update(kBoss);
  EXPECT_EQ(Phase(), 54);
  EXPECT_EQ(g.Chara[runner].AI, kAiFadeOut);
  EXPECT_EQ(g.Chara[runner].Life, 1);
  for (int k = 0; k < 100; ++k) Update(kBoss);
  EXPECT_EQ(Phase(), 54);
  g.Chara[runner].InUse = kFalse;
  Update(kBoss);
  EXPECT_EQ(Phase(), 55);
  Update(kBoss);
  EXPECT_EQ(g.StageText, "3");
  EXPECT_TRUE(g.StageChangeFlag);
  EXPECT_EQ(LiveCount(), 0);
  EXPECT_FALSE(P().InUse);
}

// Time runs out in a dense fight: the table is full of bullets and of the fight's
// smoke and debris when the last talk starts, and bullets keep coming. The boss, no
// longer shootable and looking like decoration, must keep its slot; taken over by a
// bullet, it never saw its talk end and the stage never ended.
TEST_F(StageTwoBossTest, TimeUpInAFullTableStillEndsTheStage) {
  ToAttackOne();
  B().WT2 = "TIMEUP";  // as the time limit writes it
  B().ShotHantei = kFalse;
  Update(kBoss);
  Update(kBoss);
  ASSERT_EQ(Phase(), 53);
  ASSERT_FALSE(B().ShotHantei);
  ASSERT_FALSE(B().PlayerHantei);
  ASSERT_NE(B().AnimeNumber, 0);
  ASSERT_EQ(B().Kind, kKindEnemy);
  for (int i = 1; i <= kSearchTop; ++i)
    if (!g.Chara[i].InUse)
      SpawnCharacter(g, i,
                     {.Kind = kKindEffect,
                      .InUse = kTrue,
                      .Life = 1,
                      .Point = 1,
                      .AnimeNumber = kSpriteLaserSpark,
                      .AnimeLoop = kTrue,
                      .AI = kAiIdle,
                      .x = 1000,
                      .Y = 1000});
  ASSERT_EQ(FindFreeSlot(g, 1, true, false), -1);
  for (int n = 0; n < 400 && !g.StageChangeFlag; ++n) {
    for (int k = 0; k < 10; ++k) FireBullet(g, 10, kSpriteDirectedBullet, 1600, 600, 36.0 * k + n);
    // The talk is read, then the fade has run.
    if (Phase() >= 53 && n % 50 == 49) g.Chara[CLng(B().WK3)].InUse = kFalse;
    Update(kBoss);
    ASSERT_EQ(B().AI, kAiStageTwoBoss) << "update " << n;
  }
  EXPECT_TRUE(g.StageChangeFlag);
  EXPECT_EQ(g.StageText, "3");
}

TEST_F(StageTwoBossTest, TimeUpDuringTheMiddleTalkClosesItForTheLastOne) {
  ToAttackOne();
  HurtBelow(0.8);
  UntilPhase(31);
  HurtBelow(0.6);
  UntilPhase(34);
  const int runner = B().WL1;
  // The runner has opened its first window.
  const int window = FindFreeSlot(g, 1, false, false);
  g.Chara[runner].Point = window;
  SpawnCharacter(g, window, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 1, .AI = kAiMessageWindow});
  g.DialogueActive = kTrue;
  B().WT2 = "TIMEUP";
  Update(kBoss);
  EXPECT_FALSE(g.Chara[runner].InUse);
  EXPECT_FALSE(g.Chara[window].InUse);
  Update(kBoss);
  ASSERT_EQ(WithAI(kAiDialogueRunner).size(), 1u);
  EXPECT_EQ(g.Chara[WithAI(kAiDialogueRunner)[0]].WT1, GameText(dialogue::kStage2BossAfter));
}

TEST_F(StageTwoBossTest, AFullTableSkipsTheSpawnsWithoutStopping) {
  // Every slot taken by something that cannot be taken over.
  for (int s = 1; s <= kSearchTop; ++s)
    if (s != kBoss) SpawnCharacter(g, s, {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiIdle, .x = -5000, .Y = -5000});
  UntilPhase(20, 600);
  EXPECT_EQ(B().AI, kAiStageTwoBoss) << "its own slot is never given away";
  EXPECT_EQ(B().WL5, -1);
  EXPECT_EQ(B().WL6, -1);
  EXPECT_FALSE(g.Chara[-1].InUse);
}

TEST_F(StageTwoBossTest, SwaysAfterTheHeroineButStaysOnTheScreen) {
  ToAttackOne();
  B().Life = 6400;  // stays in attack one
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (int k = 0; k < 6000; ++k) {
    // The heroine darts from side to side.
    P().x = (k / 400) % 2 == 0 ? 100 : 2900;
    Update(kBoss);
    if (k < 600) continue;
    minX = std::min(minX, B().x);
    maxX = std::max(maxX, B().x);
    minY = std::min(minY, B().Y);
    maxY = std::max(maxY, B().Y);
  }
  EXPECT_GT(minX, -200);
  EXPECT_LT(maxX, 3200 - B().Width + 200);
  EXPECT_LT(minX, 800) << "follows the heroine to the left";
  EXPECT_GT(maxX, 2100) << "and to the right";
  EXPECT_GT(minY, 0);
  EXPECT_LT(maxY, 900);
}

TEST_F(StageTwoBossTest, MarkerBlinksAndLightsUnderTheBoss) {
  Update(kBoss);
  const int m = WithAI(kAiBossMarker)[0];
  B().x = 1000;
  Update(m);
  EXPECT_EQ(g.Chara[m].Kind, kKindPlayer);
  EXPECT_EQ(g.Chara[m].Y, 2220);
  EXPECT_EQ(g.Chara[m].x, 1000);
  EXPECT_FALSE(g.Chara[m].ShotHantei);
  EXPECT_FALSE(g.Chara[m].PlayerHantei);
  // Shown on two frames of every three.
  std::string shown;
  for (int k = 0; k < 9; ++k) {
    Update(m);
    shown += g.Chara[m].AnimeNumber == kSpriteBossMarker ? '#' : '.';
  }
  EXPECT_EQ(shown, "##.##.##.");
  struct Case {
    double playerX;
    int pattern;
  };
  // Lit while the heroine's x + 80 lies strictly inside the marker's 320 units.
  for (const Case& c : {Case{1000 - 80, 1}, Case{1000 - 79, 2}, Case{1239, 2}, Case{1240, 1}, Case{2500, 1}}) {
    P().x = c.playerX;
    Update(m);
    EXPECT_EQ(g.Chara[m].AnimePattern, c.pattern) << "player x " << c.playerX;
  }
  B().x = 2000;
  Update(m);
  EXPECT_EQ(g.Chara[m].x, 2000) << "follows the boss";
  B().InUse = kFalse;
  Update(m);
  EXPECT_FALSE(g.Chara[m].InUse);
}

}  // namespace
}  // namespace zk
