// The boss framework driven through a small boss of our own, the stage-three boss
// through its five attacks, and the attack characters one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "behaviour_fixture.h"
#include "bosses/boss_framework.h"
#include "core/text_codec.h"
#include "dialogue/dialogue_texts.h"
#include "engine/chara.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"
#include "stages/stage3/boss.h"

namespace zk {
namespace {

constexpr int kBoss = 5;

// A boss with three attacks, a short life and its own captions, run by the framework
// alone: the test decides when each attack is won.
class BossFrameworkTest : public test::BehaviourTest {
 protected:
  const BossPlan plan{.life = 1000,
                      .timeLimit = 4321,
                      .sprite = kSpriteStageThreeBoss,
                      .portrait = kSpriteStageThreeBossPortrait,
                      .captionBase = SpriteNumber(150),
                      .attacks = 3,
                      .opening = "@1HELLO",
                      .closing = "@2BYE"};

  void SetUp() override {
    BehaviourTest::SetUp();
    SpawnCharacter(g, kBoss, {.Kind = kKindEnemy, .InUse = kTrue, .AI = kAiIdle, .x = -5000, .Y = -5000});
  }
  CharaRecord& B() { return g.Chara[kBoss]; }
  int32_t Step(bool endAttack = false) { return BossFramework(g, kBoss, plan, endAttack); }
  int Phase() { return static_cast<int>(B().WK1); }

  // Runs the descent and ends the opening dialogue as the runner would.
  void ThroughOpening() {
    while (Phase() != kBossOpeningDialogue) Step();
    Step();
    g.Chara[B().WL6].InUse = kFalse;
    Step();
    ASSERT_EQ(Phase(), kBossIntroduction);
  }
  // Runs an introduction; returns the number the framework answered on the call
  // that started the attack.
  int32_t ThroughIntroduction() {
    int32_t a = 0;
    for (int k = 0; k < 1000 && a == 0; ++k) a = Step();
    return a;
  }
};

TEST_F(BossFrameworkTest, EntersFromTheTopAndWaitsForTheOpeningDialogue) {
  Step();
  EXPECT_EQ(Phase(), kBossDescent);
  EXPECT_EQ(B().Kind, kKindPlayer);
  EXPECT_EQ(B().WT2, "BOSS");
  EXPECT_EQ(B().Life, 1000);
  EXPECT_EQ(B().MaxLife, 1000);
  EXPECT_FALSE(B().ShotHantei);
  EXPECT_EQ(B().x, 1600 - B().Width / 2.0);
  EXPECT_EQ(B().Y, -B().Height + 32);  // placed above the screen, then moved once
  ASSERT_EQ(WithAI(kAiBossMarker).size(), 1u);
  EXPECT_EQ(g.Chara[WithAI(kAiBossMarker)[0]].WL6, kBoss);

  int descent = 0;
  while (Phase() == kBossDescent) Step(), ++descent;
  EXPECT_EQ(descent, 64);  // 32 down to 0 by 0.5
  EXPECT_GT(B().Y, 0);
  Step();
  ASSERT_EQ(WithAI(kAiDialogueRunner).size(), 1u);
  const CharaRecord& runner = g.Chara[B().WL6];
  EXPECT_EQ(runner.AI, kAiDialogueRunner);
  EXPECT_EQ(runner.WT1, "@1HELLO");
  EXPECT_EQ(runner.Kind, kKindPlayer);
  EXPECT_EQ(runner.Life, 1);

  // No time limit and no attack while anyone is talking.
  for (int k = 0; k < 500; ++k) EXPECT_EQ(Step(), 0);
  EXPECT_EQ(Phase(), kBossOpeningDialogue);
  EXPECT_TRUE(WithAI(kAiBossTimeLimit).empty());

  g.Chara[B().WL6].InUse = kFalse;
  Step();
  EXPECT_EQ(Phase(), kBossIntroduction);
  EXPECT_EQ(B().Kind, kKindPlayer);  // out of reach of shots, and so not an enemy yet
  ASSERT_EQ(WithAI(kAiBossTimeLimit).size(), 1u);
  const CharaRecord& timer = g.Chara[WithAI(kAiBossTimeLimit)[0]];
  EXPECT_EQ(timer.WL6, kBoss);
  EXPECT_EQ(timer.WK3, 4321);
}

TEST_F(BossFrameworkTest, EveryAttackIsIntroducedByPortraitAndCaptionAndStartsOnTheSameCall) {
  ThroughOpening();
  for (int attack = 1; attack <= 3; ++attack) {
    SCOPED_TRACE(attack);
    ASSERT_EQ(Phase(), kBossIntroduction);
    EXPECT_EQ(Step(), 0);
    // One new cut-in and one caption, the caption naming this attack.
    const std::vector<int> cutIns = WithAI(kAiPortraitCutIn);
    ASSERT_FALSE(cutIns.empty());
    const CharaRecord& cut = g.Chara[cutIns.back()];
    EXPECT_EQ(cut.AnimeNumber, kSpriteStageThreeBossPortrait);
    EXPECT_EQ(cut.Kind, kKindEffect);
    EXPECT_EQ(cut.x, -5000);
    ASSERT_EQ(WithAI(kAiCaptionBanner).size(), 1u);
    EXPECT_EQ(B().WL6, WithAI(kAiCaptionBanner)[0]);
    EXPECT_EQ(g.Chara[B().WL6].WK1, 150 + attack - 1);

    int introduction = 1;
    int32_t a = 0;
    while ((a = Step()) == 0) ++introduction;
    EXPECT_EQ(introduction, kBossIntroductionFrames);
    EXPECT_EQ(a, attack);
    EXPECT_EQ(B().WS2, 0);  // the boss's attack sub-state starts from scratch
    EXPECT_TRUE(B().ShotHantei);
    EXPECT_EQ(B().Kind, kKindEnemy);
    EXPECT_EQ(Step(), attack);  // runs until it is won

    // Won: the caption goes, a blast, and the next introduction.
    const int caption = B().WL6;
    EXPECT_EQ(Step(true), 0);
    EXPECT_EQ(Phase(), kBossAttackWon);
    const size_t soundsBefore = sound.effects.size();
    Step();
    EXPECT_FALSE(g.Chara[caption].InUse);
    EXPECT_EQ(sound.effects.size(), soundsBefore + 1);
    EXPECT_EQ(SoundCount(kSoundBigExplosion, "3"), attack);
    EXPECT_EQ(WithAI(kAiParticleBurst).size(), static_cast<size_t>(2 * attack));
    Step();
    EXPECT_EQ(B().WK2, attack);
    if (attack == 1) {
      // EndBossAttack does the same as the flag.
      ASSERT_EQ(ThroughIntroduction(), 2);
      EndBossAttack(g, kBoss);
      EXPECT_EQ(Step(), 0);
      EXPECT_EQ(Phase(), kBossCountAttack);
      Step();
      ++attack;
      EXPECT_EQ(B().WK2, 2);
    }
  }
  // The last attack won: the defeat follows, and the time limit is let go.
  EXPECT_EQ(Phase(), kBossDefeat);
  EXPECT_FALSE(B().ShotHantei);
  EXPECT_EQ(B().WT2, "DEAD");
}

TEST_F(BossFrameworkTest, DefeatExplodesRewardsTalksFadesAndAdvances) {
  ThroughOpening();
  ASSERT_EQ(ThroughIntroduction(), 1);
  const int caption = B().WL6;
  // The per-character update leaves the life at exactly 0 when it runs out.
  B().Life = 0;
  B().WT2 = "DEAD";
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(Phase(), kBossDefeat);
  Step();
  EXPECT_FALSE(g.Chara[caption].InUse);
  EXPECT_FALSE(B().ShotHantei);

  std::vector<int> smallBlasts, bigBlasts;
  int frame = 0;
  while (B().WS3 < 3) {
    ++frame;
    const int before22 = SoundCount(kSoundMidExplosion, "3"), before23 = SoundCount(kSoundSharpExplosion, "3");
    Step();
    if (SoundCount(kSoundMidExplosion, "3") > before22) smallBlasts.push_back(frame);
    if (SoundCount(kSoundSharpExplosion, "3") > before23) bigBlasts.push_back(frame);
  }
  ASSERT_EQ(smallBlasts.size(), 8u);
  ASSERT_EQ(bigBlasts.size(), 8u);
  EXPECT_EQ(smallBlasts[0], 2);
  for (size_t k = 1; k < 8; ++k) EXPECT_EQ(smallBlasts[k] - smallBlasts[k - 1], 24);
  for (size_t k = 1; k < 8; ++k) EXPECT_EQ(bigBlasts[k] - bigBlasts[k - 1], 9);
  EXPECT_TRUE(WithAI(kAiItem).empty());

  Step();  // the last blast and the reward
  EXPECT_EQ(SoundCount(kSoundBossDefeated, "5"), 1);
  EXPECT_EQ(WithAI(kAiItem).size(), 10u);  // the heroine was never hit
  EXPECT_TRUE(WithAI(kAiDialogueRunner).empty());
  Step();
  EXPECT_EQ(Phase(), kBossClosingDialogue);
  ASSERT_EQ(g.Chara[B().WL5].AI, kAiDialogueRunner);
  EXPECT_EQ(g.Chara[B().WL5].WT1, "@2BYE");
  for (int k = 0; k < 100; ++k) Step();
  EXPECT_EQ(Phase(), kBossClosingDialogue);
  g.Chara[B().WL5].InUse = kFalse;
  Step();
  EXPECT_EQ(Phase(), kBossFadeOut);
  ASSERT_EQ(g.Chara[B().WL5].AI, kAiFadeOut);
  for (int k = 0; k < 100; ++k) Step();
  EXPECT_EQ(Phase(), kBossFadeOut);
  g.Chara[B().WL5].InUse = kFalse;
  Step();
  EXPECT_EQ(Phase(), kBossAdvance);
  EXPECT_FALSE(g.StageChangeFlag);
  Step();
  EXPECT_TRUE(g.StageChangeFlag);
  EXPECT_EQ(g.StageText, "2");
  EXPECT_FALSE(B().InUse);
}

// The reward follows the heroine's life at the moment of the last blast.
TEST_F(BossFrameworkTest, RewardIsTenBigScoreItemsUnhurtOneExtraLifeHurtNoneAbove) {
  struct Case {
    double life;
    size_t items;
    int sprite;
  };
  for (const Case& t : {Case{2000, 10, 72}, Case{1999, 1, 71}, Case{500, 1, 71}, Case{2500, 0, 0}}) {
    SCOPED_TRACE(t.life);
    for (int i = 1; i <= kCharaLast; ++i) g.Chara[i] = CharaRecord{.Kind = kKindFree};
    SpawnCharacter(g, kBoss, {.Kind = kKindEnemy, .InUse = kTrue, .AI = kAiIdle});
    Step();
    B().WK1 = kBossDefeat;
    B().WS3 = 3;
    B().WS1 = 0;  // standing still, so its Y is where the items start
    P().Life = t.life;
    Step();
    const std::vector<int> items = WithAI(kAiItem);
    ASSERT_EQ(items.size(), t.items);
    for (int s : items) {
      const CharaRecord& it = g.Chara[s];
      EXPECT_EQ(it.AnimeNumber, t.sprite);
      EXPECT_EQ(it.WT2, "BOSS");  // boss drops do not raise the item count
      EXPECT_EQ(it.Y, B().Y);
      EXPECT_EQ(it.WS2, 10.0f);
      if (t.sprite == kSpriteBigScoreItem) {
        EXPECT_GE(it.x, B().x - 110);
        EXPECT_LT(it.x, B().x + 310);
      } else {
        EXPECT_GE(it.x, B().x - 60);
        EXPECT_LT(it.x, B().x + 260);
      }
    }
  }
}

TEST_F(BossFrameworkTest, TimeUpDropsTheAttackAndGoesStraightToTheClosingDialogue) {
  ThroughOpening();
  ASSERT_EQ(ThroughIntroduction(), 1);
  const int caption = B().WL6;
  const int controller = SpawnEnemy(1000, 1000, 50);
  B().WL5 = controller;
  for (int k = 0; k < 10; ++k) Step();
  const size_t bursts = WithAI(kAiParticleBurst).size();
  const int32_t score = g.Score;
  B().WT2 = "TIMEUP";  // as the time limit writes it
  B().ShotHantei = kFalse;
  EXPECT_EQ(Step(), 0);
  EXPECT_FALSE(g.Chara[controller].InUse);
  EXPECT_FALSE(g.Chara[caption].InUse);
  EXPECT_EQ(B().WT2, "");
  EXPECT_EQ(Phase(), kBossDefeat);
  Step();
  EXPECT_EQ(Phase(), kBossClosingDialogue);
  EXPECT_EQ(g.Chara[B().WL5].WT1, "@2BYE");
  EXPECT_EQ(WithAI(kAiParticleBurst).size(), bursts);
  EXPECT_TRUE(WithAI(kAiItem).empty());
  EXPECT_EQ(
      SoundCount(kSoundMidExplosion, "3") + SoundCount(kSoundSharpExplosion, "3") + SoundCount(kSoundBossDefeated, "5"),
      0);
  EXPECT_EQ(g.Score, score);
  EXPECT_GT(B().Life, 0);  // never scored as a kill
  // The fade and the stage change follow as after a win.
  g.Chara[B().WL5].InUse = kFalse;
  Step();
  g.Chara[B().WL5].InUse = kFalse;
  Step();
  Step();
  EXPECT_TRUE(g.StageChangeFlag);
}

TEST_F(BossFrameworkTest, TimeUpDuringTheFirstIntroductionLeavesTheHeroineAlone) {
  ThroughOpening();
  for (int k = 0; k < 20; ++k) Step();
  ASSERT_EQ(B().WL5, 0);  // no attack has had a controller yet
  B().WT2 = "TIMEUP";
  Step();
  EXPECT_TRUE(P().InUse);
  EXPECT_EQ(Phase(), kBossDefeat);
  EXPECT_EQ(B().WS3, 4);
}

TEST_F(BossFrameworkTest, AFullTableDoesNotStopTheFight) {
  Step();
  for (int i = 1; i <= kSearchTop; ++i)
    if (i != kBoss) SpawnCharacter(g, i, {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiIdle});
  while (Phase() != kBossOpeningDialogue) Step();
  Step();
  EXPECT_EQ(B().WL6, -1);  // no runner: the wait passes at once
  Step();
  EXPECT_EQ(Phase(), kBossIntroduction);
  EXPECT_EQ(ThroughIntroduction(), 1);
  B().Life = 0;
  Step();
  while (Phase() == kBossDefeat) Step();
  EXPECT_EQ(Phase(), kBossClosingDialogue);
  Step();
  Step();
  Step();
  EXPECT_TRUE(g.StageChangeFlag);
}

// A table full of bullets after a time-up: the unshootable boss must not be taken
// for decoration by the next spawn, or the stage would never end.
TEST_F(BossFrameworkTest, AFullTableNeverTakesTheUnshootableBossOver) {
  ThroughOpening();
  ASSERT_EQ(ThroughIntroduction(), 1);
  B().WT2 = "TIMEUP";
  B().ShotHantei = kFalse;
  Step();
  Step();
  ASSERT_EQ(Phase(), kBossClosingDialogue);
  for (int i = 1; i <= kSearchTop; ++i)
    if (!g.Chara[i].InUse) SpawnCharacter(g, i, {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiIdle});
  for (int k = 0; k < 20; ++k) FireBullet(g, 10, kSpriteSmallRedBullet, 1600, 1200, 90);
  EXPECT_EQ(B().AI, kAiIdle);  // still the boss's own record
  EXPECT_EQ(B().WK1, kBossClosingDialogue);
  EXPECT_EQ(B().AnimeNumber, kSpriteStageThreeBoss);
}

// ---- The stage-three boss, driven through the update pass with its real attacks.

class StageThreeBossTest : public test::BehaviourTest {
 protected:
  void SetUp() override {
    BehaviourTest::SetUp();
    // As stage script 3 places it: "simple,200,enemy,96,-5000,-5000".
    int32_t s = kBoss;
    SpawnSimple(g, kKindEnemy, kAiStageThreeBoss, -5000, -5000, kSpriteNone, 0, 0, false, s);
  }
  CharaRecord& B() { return g.Chara[kBoss]; }
  int Phase() { return static_cast<int>(B().WK1); }
  int Attack() { return Phase() == kBossAttack ? static_cast<int>(B().WK2) + 1 : 0; }

  // One frame; the opening dialogue is cut short as if it had been read.
  void Frame() {
    if (Phase() == kBossOpeningDialogue && B().WL6 > 0) g.Chara[B().WL6].InUse = kFalse;
    UpdateAll();
  }
  void RunUntilAttack(int k, int limit = 2000) {
    for (int n = 0; n < limit && Attack() != k; ++n) Frame();
    ASSERT_EQ(Attack(), k);
  }
  int Controller() { return B().WL5; }
  // Destroys an attack controller and runs until its slot is free again.
  void Destroy(int s) {
    g.Chara[s].Life = -1;
    for (int n = 0; n < 200 && g.Chara[s].InUse; ++n) Frame();
    ASSERT_FALSE(g.Chara[s].InUse);
  }
};

TEST_F(StageThreeBossTest, OpeningDialogueIsTheStageThreeText) {
  for (int n = 0; n < 200 && WithAI(kAiDialogueRunner).empty(); ++n) UpdateAll();
  ASSERT_EQ(WithAI(kAiDialogueRunner).size(), 1u);
  const std::string text = g.Chara[WithAI(kAiDialogueRunner)[0]].WT1;
  EXPECT_EQ(text, GameText(dialogue::kStage3BossOpening));
  // Speakers 1, 2 and 4 and nobody else.
  for (size_t k = text.find('@'); k != std::string::npos; k = text.find('@', k + 1)) {
    const char who = text[k + 1];
    EXPECT_TRUE(who == '1' || who == '2' || who == '4') << who;
  }
  EXPECT_NE(text.find("@4"), std::string::npos);
  EXPECT_NE(GameText(dialogue::kStage3BossClosing).find("@2"), std::string::npos);
}

TEST_F(StageThreeBossTest, FiveAttacksInOrderEachWonItsOwnWay) {
  const int32_t score = g.Score;
  // 1: the pod, the boss out of reach until it is destroyed.
  RunUntilAttack(1);
  EXPECT_EQ(B().Life, 7200);
  EXPECT_EQ(g.Chara[B().WL6].WK1, 188);
  Frame();
  const int pod = Controller();
  ASSERT_EQ(g.Chara[pod].AI, kAiTwinGunPod);
  EXPECT_EQ(g.Chara[pod].WL6, kBoss);
  EXPECT_FALSE(B().ShotHantei);
  Frame();
  EXPECT_EQ(g.Chara[pod].Kind, kKindEnemy);
  EXPECT_EQ(g.Chara[pod].Life, 700);
  EXPECT_TRUE(g.Chara[pod].ShotHantei);
  for (int n = 0; n < 600; ++n) Frame();
  EXPECT_EQ(Attack(), 1);  // the pod holds out as long as it stands
  Destroy(pod);
  Frame();
  EXPECT_EQ(Attack(), 0);
  EXPECT_EQ(g.Score, score);  // the pod scores nothing

  // 2: the cannon; the boss's life is refilled and it still cannot be hit.
  B().Life = 100;
  RunUntilAttack(2);
  EXPECT_EQ(g.Chara[B().WL6].WK1, 189);
  Frame();
  EXPECT_EQ(B().Life, 7200);
  EXPECT_FALSE(B().ShotHantei);
  const int cannon = Controller();
  ASSERT_EQ(g.Chara[cannon].AI, kAiRingCannon);
  Frame();
  EXPECT_EQ(g.Chara[cannon].Life, 3000);
  B().Life = 7000;  // the cannon's life does not hang on the boss's
  Destroy(cannon);
  Frame();
  EXPECT_EQ(Attack(), 0);

  // 3, 4, 5: won on the boss's own life.
  B().Life = 100;
  RunUntilAttack(3);
  EXPECT_EQ(g.Chara[B().WL6].WK1, 190);
  Frame();
  EXPECT_EQ(B().Life, 7200);  // refilled
  EXPECT_TRUE(B().ShotHantei);
  ASSERT_EQ(g.Chara[Controller()].AI, kAiFireballVolley);
  struct Threshold {
    int attack;
    double holds, ends;
    int32_t next;
  };
  for (const Threshold& t : {Threshold{3, 4800, 4799, kAiClosingCircle}, Threshold{4, 2400, 2399, kAiEmitterSpiral}}) {
    SCOPED_TRACE(t.attack);
    const int controller = Controller();
    B().Life = t.holds;
    for (int n = 0; n < 30; ++n) Frame();
    EXPECT_EQ(Attack(), t.attack);
    EXPECT_TRUE(g.Chara[controller].InUse);
    B().Life = t.ends;
    Frame();
    EXPECT_EQ(Attack(), 0);
    EXPECT_FALSE(g.Chara[controller].InUse);
    RunUntilAttack(t.attack + 1);
    EXPECT_EQ(g.Chara[B().WL6].WK1, 187 + t.attack + 1);
    Frame();
    EXPECT_EQ(B().Life, t.ends);  // not refilled
    ASSERT_EQ(g.Chara[Controller()].AI, t.next);
  }
  // 5 ends only with the boss's life; the spiral goes with it.
  B().Life = 1;
  for (int n = 0; n < 300; ++n) Frame();
  EXPECT_EQ(Attack(), 5);
  EXPECT_GE(B().x, 1120 - 2);
  EXPECT_LE(B().x, 1760 + 2);
  B().Life = -1;  // a shot took the last of it
  Frame();
  EXPECT_EQ(B().WT2, "DEAD");
  EXPECT_EQ(B().Life, 0);
  Frame();
  EXPECT_EQ(Phase(), kBossDefeat);
  EXPECT_TRUE(WithAI(kAiEmitterSpiral).empty());
  for (int n = 0; n < 400 && Phase() == kBossDefeat; ++n) Frame();
  EXPECT_EQ(Phase(), kBossClosingDialogue);
  EXPECT_EQ(WithAI(kAiItem).size(), 10u);
  EXPECT_EQ(g.Chara[B().WL5].WT1, GameText(dialogue::kStage3BossClosing));
}

TEST_F(StageThreeBossTest, TimeUpInAnyAttackRemovesItsControllerWithoutReward) {
  for (int attack : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(attack);
    for (int i = 1; i <= kCharaLast; ++i) g.Chara[i] = CharaRecord{.Kind = kKindFree};
    int32_t s = kBoss;
    SpawnSimple(g, kKindEnemy, kAiStageThreeBoss, -5000, -5000, kSpriteNone, 0, 0, false, s);
    // Skip straight to the wanted attack's introduction.
    for (int n = 0; n < 500 && Phase() != kBossIntroduction; ++n) Frame();
    B().WK2 = attack - 1;
    RunUntilAttack(attack);
    for (int n = 0; n < 5; ++n) Frame();
    const int controller = Controller();
    ASSERT_TRUE(g.Chara[controller].InUse);
    B().WT2 = "TIMEUP";
    Frame();
    EXPECT_FALSE(g.Chara[controller].InUse);
    EXPECT_EQ(Phase(), kBossDefeat);
    Frame();
    EXPECT_EQ(Phase(), kBossClosingDialogue);
    EXPECT_TRUE(WithAI(kAiItem).empty());
    EXPECT_FALSE(B().ShotHantei);
  }
}

// ---- The attack characters.

class FinalBossAttackTest : public test::BehaviourTest {
 protected:
  // A boss standing still at (1440, 640) as the controllers' anchor.
  void SetUp() override {
    BehaviourTest::SetUp();
    SpawnCharacter(g, kBoss,
                   {.Kind = kKindEnemy,
                    .InUse = kTrue,
                    .Life = 7200,
                    .AnimeNumber = kSpriteStageThreeBoss,
                    .AI = kAiIdle,
                    .x = 1440,
                    .Y = 640});
    g.Difficulty = "NORMAL";
    g.BulletSpeedFactor = 10000;
  }
  int Controller(BehaviourId ai) {
    int32_t s = 0;
    SpawnSimple(g, kKindPlayer, ai, 0, 0, kSpriteNone, 0, 0, false, s);
    g.Chara[s].WL6 = kBoss;
    return s;
  }
  std::vector<int> Bullets() { return WithAI(kAiProjectile); }
  void ClearBullets() {
    for (int s : Bullets()) g.Chara[s] = CharaRecord{.Kind = kKindFree};
  }
};

TEST_F(FinalBossAttackTest, PodBurstsWhileTheHeroineIsHighAndFansWhenSheIsLow) {
  const int pod = Controller(kAiTwinGunPod);
  // It drops in from above the screen and settles at the boss's height.
  int settle = 0;
  while (g.Chara[pod].Y != 640 && settle < 1000) Update(pod), ++settle;
  EXPECT_EQ(g.Chara[pod].Y, 640);
  EXPECT_GT(settle, 20);
  EXPECT_EQ(g.Chara[pod].x, 1440 - 160);

  // High: pairs from both gun mouths every third frame, six pairs per burst.
  P().Y = 1000;
  ClearBullets();
  g.Chara[pod].WS2 = 0;
  for (int n = 0; n < 18; ++n) Update(pod);
  std::vector<int> shots = Bullets();
  ASSERT_EQ(shots.size(), 12u);
  const double speeds[] = {23, 26, 29, 32, 35, 38};
  for (int k = 0; k < 6; ++k) {
    const CharaRecord& left = g.Chara[shots[2 * k]];
    const CharaRecord& right = g.Chara[shots[2 * k + 1]];
    EXPECT_NEAR(std::hypot(left.WK1, left.WK2), speeds[k], 1e-9);
    EXPECT_NEAR(right.CenterX() - left.CenterX(), 640, 1);
    EXPECT_EQ(left.AnimeNumber, kSpriteAimedBullet);
  }
  EXPECT_EQ(g.Chara[pod].WS2, 0);

  // Low: the burst counter resets at once and a V of reversed needles opens.
  g.Chara[pod].WS2 = 7;
  P().Y = 640 + 640 + 10;
  g.Chara[pod].WS3 = 0;
  ClearBullets();
  for (int n = 0; n < 4; ++n) Update(pod);
  EXPECT_EQ(g.Chara[pod].WS2, 0);
  shots = Bullets();
  ASSERT_EQ(shots.size(), 2u);
  for (int s : shots) {
    const CharaRecord& b = g.Chara[s];
    EXPECT_EQ(b.AnimeNumber, kSpriteReversedNeedle);
    EXPECT_NEAR(std::atan2(b.WK2, b.WK1) * 180 / 3.14159265358979, 90 + (s == shots[0] ? 0.1 : -0.1), 1e-3);
  }
}

TEST_F(FinalBossAttackTest, CannonOpensSwingsTheBossAndFiresRingsAndFans) {
  const int cannon = Controller(kAiRingCannon);
  Update(cannon);
  EXPECT_EQ(g.Chara[kBoss].WK3, 7);  // sets the boss moving right
  EXPECT_EQ(g.Chara[cannon].Point, 0);
  int opening = 0;
  while (g.Chara[cannon].WK1 == 1 && opening < 1000) Update(cannon), ++opening;
  EXPECT_EQ(opening, 122);
  EXPECT_EQ(g.Chara[cannon].WS2, 122);  // the swinging keeps counting from here
  ClearBullets();
  int rings = 0, fans = 0;
  g.Chara[kBoss].WK3 = 0;
  for (int n = 0; n < 600; ++n) {
    const size_t before = Bullets().size();
    Update(cannon);
    const size_t made = Bullets().size() - before;
    rings += made == 25 || made == 30 ? 1 : 0;
    fans += made == 5 || made == 30 ? 1 : 0;
  }
  // Counts 123 ... 601: rings at the multiples of 35, fans at those of 32.
  EXPECT_EQ(rings, 14);
  EXPECT_EQ(fans, 15);
  EXPECT_GE(g.Chara[cannon].WK1, 3);
}

TEST_F(FinalBossAttackTest, FireballsCloseInOnTheHeroineAndBurstUpwards) {
  P().x = 1440;
  P().Y = 1800;
  const int volley = Controller(kAiFireballVolley);
  Update(volley);
  Update(volley);
  const std::vector<int> balls = WithAI(kAiConvergingFireball);
  ASSERT_EQ(balls.size(), 6u);
  for (int s : balls) {
    const CharaRecord& f = g.Chara[s];
    EXPECT_NEAR(std::hypot(f.WK1 - (1440 - 80), f.WK2 - 1800), 320, 1);
    EXPECT_NEAR(std::hypot(f.x - (1440 - 80), f.Y - 1800), 3200, 1);
  }
  // The volley waits 136 frames, then 112: the pause shrinks.
  int first = 0, second = 0;
  for (int n = 1; n <= 400 && !second; ++n) {
    const size_t before = WithAI(kAiConvergingFireball).size();
    Update(volley);
    if (WithAI(kAiConvergingFireball).size() > before) (first ? second : first) = n;
  }
  EXPECT_EQ(first, 137);
  EXPECT_EQ(second - first, 113);

  const int ball = balls[0];
  int updates = 0;
  ClearBullets();
  while (g.Chara[ball].InUse && updates < 500) Update(ball), ++updates;
  EXPECT_EQ(updates, 121);
  const std::vector<int> spray = Bullets();
  ASSERT_EQ(spray.size(), 20u);
  for (int s : spray) EXPECT_LE(g.Chara[s].WK2, 0);  // straight up the screen
  EXPECT_NEAR(std::hypot(g.Chara[ball].x - g.Chara[ball].WK1, g.Chara[ball].Y - g.Chara[ball].WK2), 0, 30);
}

TEST_F(FinalBossAttackTest, ConvergingBulletLivesOneHundredFiftyUpdatesWhateverItsStart) {
  for (int k = 0; k < 5; ++k) {
    int32_t s = 0;
    SpawnSimple(g, kKindPlayer, kAiConvergingBullet, 0, 0, kSpriteNone, 0, 0, false, s);
    Update(s);
    const CharaRecord& b = g.Chara[s];
    EXPECT_EQ(b.Kind, kKindBullet);
    EXPECT_TRUE(b.PlayerHantei);
    EXPECT_EQ(b.WT1, "15");
    EXPECT_NEAR(std::hypot(b.x - b.WK1, b.Y - b.WK2), 2500, 1);
    int live = 1;
    while (b.InUse) {
      Update(s);
      live += b.InUse ? 1 : 0;
    }
    EXPECT_EQ(live, 150);
  }
}

TEST_F(FinalBossAttackTest, ClosingCircleDrawsInThenBurstsFiveHundredFromTheBossTop) {
  const int circle = Controller(kAiClosingCircle);
  Update(circle);
  int drawn = 0;
  for (int n = 0; n < 241; ++n) {
    const size_t before = WithAI(kAiConvergingBullet).size();
    Update(circle);
    drawn += WithAI(kAiConvergingBullet).size() > before ? 1 : 0;
  }
  EXPECT_EQ(drawn, 241);
  EXPECT_EQ(g.Chara[circle].WK1, 2);
  for (int n = 0; n < 121; ++n) Update(circle);
  EXPECT_TRUE(Bullets().empty());
  Update(circle);
  const std::vector<int> burst = Bullets();
  ASSERT_EQ(burst.size(), 500u);
  const CharaRecord& boss = g.Chara[kBoss];
  for (int s : burst) {
    const CharaRecord& b = g.Chara[s];
    EXPECT_NEAR(b.CenterX(), boss.x + boss.Width / 2.0, 1);
    EXPECT_NEAR(b.CenterY(), boss.Y, 1);
    const double speed = std::hypot(b.WK1, b.WK2);
    EXPECT_GE(speed, 1 - 1e-9);
    EXPECT_LE(speed, 60 + 1e-9);
  }
  // Then a pause and the circle again.
  for (int n = 0; n < 121; ++n) Update(circle);
  EXPECT_EQ(g.Chara[circle].WK1, 1);

  // With the table nearly full the burst takes what fits and nothing breaks.
  ClearBullets();
  g.Chara[kBoss].ShotHantei = kTrue;  // as in attack four: not something a spawn may take over
  for (int i = 1; i <= kSearchTop - 50; ++i)
    if (!g.Chara[i].InUse) SpawnCharacter(g, i, {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiIdle});
  g.Chara[circle].WK1 = 3;
  Update(circle);
  EXPECT_EQ(Bullets().size(), 50u);
}

TEST_F(FinalBossAttackTest, SpiralsTurnByDifficultyAndHardDoublesTheEmitters) {
  struct Case {
    const char* difficulty;
    int32_t wl1, wl2;
    size_t emitters;
  };
  for (const Case& t : {Case{"EASY", 3, 355, 2}, Case{"NORMAL", 5, 353, 2}, Case{"HARD", 5, 353, 4}}) {
    SCOPED_TRACE(t.difficulty);
    for (int s : WithAI(kAiDriftingEmitter)) g.Chara[s] = CharaRecord{.Kind = kKindFree};
    g.Difficulty = t.difficulty;
    const int spiral = Controller(kAiEmitterSpiral);
    for (int n = 0; n < 11; ++n) Update(spiral);
    EXPECT_TRUE(WithAI(kAiDriftingEmitter).empty());
    Update(spiral);  // the eleventh counted frame
    EXPECT_EQ(g.Chara[spiral].WL1, t.wl1);
    EXPECT_EQ(g.Chara[spiral].WL2, t.wl2);
    const std::vector<int> emitters = WithAI(kAiDriftingEmitter);
    ASSERT_EQ(emitters.size(), t.emitters);
    int reversed = 0;
    for (int s : emitters) {
      EXPECT_EQ(g.Chara[s].x, g.Chara[kBoss].x);
      reversed += g.Chara[s].WT1 == "R" ? 1 : 0;
    }
    EXPECT_EQ(reversed, static_cast<int>(t.emitters / 2));
    g.Chara[spiral].InUse = kFalse;
  }
  // The spiral leaves with the boss's life.
  const int spiral = Controller(kAiEmitterSpiral);
  Update(spiral);
  g.Chara[kBoss].Life = 0;
  Update(spiral);
  EXPECT_FALSE(g.Chara[spiral].InUse);
}

TEST_F(FinalBossAttackTest, EmittersLeaveNeedlesMirroredByTheirSpiral) {
  struct Case {
    double vx, vy;
    const char* tag;
    double nx, ny;  // direction of the needles
    int sprite;
  };
  // Moving down-right: "R" needles go up-right, the others down-left.
  for (const Case& t : {Case{21, 21, "R", 1, -1, 114}, Case{21, 21, "", -1, 1, 18}}) {
    SCOPED_TRACE(t.tag);
    int32_t s = 0;
    SpawnSimple(g, kKindPlayer, kAiDriftingEmitter, 800, 400, kSpriteNone, 0, 0, false, s);
    g.Chara[s].WK2 = t.vx;
    g.Chara[s].WK3 = t.vy;
    g.Chara[s].WT1 = t.tag;
    Update(s);
    Update(s);
    const std::vector<int> needles = WithAI(kAiAcceleratingNeedle);
    ASSERT_EQ(needles.size(), 1u);
    const CharaRecord& n = g.Chara[needles[0]];
    EXPECT_EQ(n.Kind, kKindBullet);
    EXPECT_TRUE(n.PlayerHantei);
    EXPECT_EQ(n.WT1, "30");
    EXPECT_EQ(n.AnimeNumber, t.sprite);
    EXPECT_GT(n.WK2 * t.nx, 0);
    EXPECT_GT(n.WK3 * t.ny, 0);
    // One needle every thirteen frames after that.
    for (int k = 0; k < 13; ++k) Update(s);
    EXPECT_EQ(WithAI(kAiAcceleratingNeedle).size(), 2u);
    for (int k : WithAI(kAiAcceleratingNeedle)) g.Chara[k] = CharaRecord{.Kind = kKindFree};
    g.Chara[s] = CharaRecord{.Kind = kKindFree};
  }
}

TEST_F(FinalBossAttackTest, NeedlePictureFollowsItsDirectionOppositesShared) {
  struct Case {
    double vx, vy;
    int pattern;
  };
  for (const Case& t : {Case{15, 0, 1}, Case{-15, 0, 12}, Case{0, 15, 6}, Case{0, -15, 6}, Case{10, 10, 3},
                        Case{-10, -10, 3}, Case{-10, 10, 9}}) {
    SCOPED_TRACE(::testing::Message() << t.vx << "," << t.vy);
    int32_t s = 0;
    SpawnSimple(g, kKindBullet, kAiAcceleratingNeedle, 1600, 1200, kSpriteNeedle, 0, 0, false, s);
    g.Chara[s].WK2 = t.vx;
    g.Chara[s].WK3 = t.vy;
    Update(s);
    EXPECT_EQ(g.Chara[s].AnimePattern, t.pattern);
    EXPECT_FALSE(g.Chara[s].AnimeLoop);
    // Off the screen before long, ever faster.
    int n = 0;
    while (g.Chara[s].InUse && n < 200) Update(s), ++n;
    EXPECT_LT(n, 80);
  }
}

}  // namespace
}  // namespace zk
