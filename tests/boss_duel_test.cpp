// The stage-one boss duel: its phases, clock, reward and ending, first one routine at
// a time and then whole fights through the frame loop on a small stage of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "behaviour_fixture.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "fixtures.h"
#include "game/frame_loop.h"
#include "platform/headless/headless.h"

namespace zk {
namespace {

// ---- one routine at a time

class BossDuelTest : public test::BehaviourTest {
 protected:
  static constexpr int kBoss = 100;

  // A boss already placed (state 100 run) and in the given state with full life.
  void PlaceBossIn(double state) {
    SpawnCharacter(g, kBoss, {.Kind = kKindEnemy, .InUse = kTrue, .AI = kAiBossDuel});
    Update(kBoss);  // set-up: companions, opening dialogue
    ASSERT_EQ(B().WK1, 1);
    // Leave the companions and the dialogue out of the picture.
    for (int i = 1; i <= kCharaLast; ++i)
      if (i != kBoss) g.Chara[i].InUse = kFalse;
    B().WK1 = state;
    B().WS1 = B().WS2 = B().WS3 = 0;
    // Shootable from the introduction until the defeat, as the fight leaves it (and
    // so never taken over by a bullet looking for a slot).
    B().ShotHantei = ToVBool(state >= 2 && state < 12);
  }
  // Bullets are not moved here; clearing them keeps the table from filling up.
  void ClearBullets() {
    for (int i = 1; i <= kCharaLast; ++i)
      if (g.Chara[i].Kind == kKindBullet) g.Chara[i] = CharaRecord{.Kind = kKindFree};
  }
  CharaRecord& B() { return g.Chara[kBoss]; }
  int Bullets() const {
    int n = 0;
    for (int i = 1; i <= kCharaLast; ++i) n += g.Chara[i].InUse && g.Chara[i].Kind == kKindBullet;
    return n;
  }
};

TEST_F(BossDuelTest, SetUpPlacesTheBossItsCompanionsAndTheOpeningDialogue) {
  SpawnCharacter(g, kBoss, {.Kind = kKindEnemy, .InUse = kTrue, .AI = kAiBossDuel});
  Update(kBoss);
  EXPECT_EQ(B().WK1, 1);
  EXPECT_EQ(B().Life, 5000);
  EXPECT_EQ(B().MaxLife, 5000);
  EXPECT_EQ(B().WT2, "BOSS");
  EXPECT_EQ(B().Kind, kKindEnemy);
  EXPECT_FALSE(B().ShotHantei);
  EXPECT_EQ(B().x, 1440);
  EXPECT_EQ(B().Y, -320);
  EXPECT_EQ(B().AnimeNumber, kSpriteStageOneBoss);
  // The two companions come from the top of the table, the dialogue into slot WK3.
  std::vector<int> companions = WithAI(kAiBossDuel);
  ASSERT_EQ(companions.size(), 3u);
  EXPECT_EQ(g.Chara[1501].WK1, 200);
  EXPECT_EQ(g.Chara[1500].WK1, 201);
  EXPECT_EQ(g.Chara[1501].WK2, kBoss);
  const int dialogue = static_cast<int>(B().WK3);
  ASSERT_TRUE(g.Chara[dialogue].InUse);
  EXPECT_EQ(g.Chara[dialogue].AI, kAiDialogueRunner);
  EXPECT_EQ(g.Chara[dialogue].WT1.substr(0, 2), "@5");
}

TEST_F(BossDuelTest, EntryWaitsForSevenHundredFramesAndTheEndOfTheDialogue) {
  SpawnCharacter(g, kBoss, {.Kind = kKindEnemy, .InUse = kTrue, .AI = kAiBossDuel});
  Update(kBoss);
  const int dialogue = static_cast<int>(B().WK3);
  for (int f = 0; f < 700; ++f) Update(kBoss);
  EXPECT_EQ(B().WK1, 1);  // the dialogue (never updated here) is still open
  EXPECT_GT(B().Y, 800);  // glided down
  const double y = B().Y;
  g.Chara[dialogue].InUse = kFalse;
  Update(kBoss);
  EXPECT_EQ(B().WK1, 2);
  EXPECT_EQ(B().Y, y);  // stopped after 700 frames
}

TEST_F(BossDuelTest, IntroductionStartsTheMusicNamesTheAttackAndOpensFire) {
  PlaceBossIn(2);
  B().WK2 = 5;
  Update(kBoss);
  EXPECT_EQ(sound.music, std::vector<int>{5});
  EXPECT_TRUE(B().ShotHantei);
  for (int f = 0; f < 50; ++f) Update(kBoss);
  EXPECT_EQ(WithAI(kAiCaptionBanner).size(), 1u);
  EXPECT_EQ(WithAI(kAiPortraitCutIn).size(), 1u);
  EXPECT_EQ(g.Chara[B().WL6].AI, kAiCaptionBanner);
  EXPECT_EQ(g.Chara[B().WL6].WK1, 181);
  EXPECT_EQ(Bullets(), 0);
  while (B().WK1 == 2) Update(kBoss);
  EXPECT_EQ(B().WK1, 3);
  for (int f = 0; f < 8; ++f) Update(kBoss);
  EXPECT_EQ(Bullets(), 16);  // two aimed fans of four, on frames 4 and 8
}

// The phase thresholds: strictly below 66 % and 33 % of the full life, each taken once
// and in order, on the frame the life crosses them.
TEST_F(BossDuelTest, PhaseEdgesAtTwoThirdsAndOneThird) {
  struct Case {
    double state, life, next;
  } cases[] = {
      {3, 3300, 3},                                    // exactly 66 %: not yet
      {3, 3299.9, 4.5},                                // just below
      {4, 3000, 4.5},   {3, 100, 4.5},                 // straight below 33 % in phase one: the 66 % change comes first
      {6, 3000, 6},                                    // phase two does not repeat the first change
      {7, 1650, 7},                                    // exactly 33 %
      {7, 1649.9, 8.5}, {8, 500, 8.5}, {10, 100, 10},  // phase three changes nothing
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "state " << k.state << " life " << k.life);
    for (int i = 1; i <= kCharaLast; ++i) g.Chara[i].InUse = kFalse;
    sound.effects.clear();
    PlaceBossIn(k.state);
    const int caption = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(g, caption, {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiIdle});
    B().WL6 = caption;
    B().Life = k.life;
    Update(kBoss);
    EXPECT_EQ(B().WK1, k.next);
    const bool changed = k.next != k.state;
    EXPECT_EQ(g.Chara[caption].InUse, changed ? kFalse : kTrue);
    EXPECT_EQ(SoundCount(kSoundBigExplosion, "3"), changed ? 1 : 0);
    EXPECT_EQ(WithAI(kAiParticleBurst).size(), changed ? 2u : 0u);
  }
}

TEST_F(BossDuelTest, SkippingBelowOneThirdTakesBothChangesOneAfterTheOther) {
  PlaceBossIn(3);
  B().Life = 100;
  Update(kBoss);
  ASSERT_EQ(B().WK1, 4.5);
  const int firstCaption = B().WL6;
  EXPECT_EQ(g.Chara[firstCaption].WK1, 182);
  // The second change is taken on the next frame: 4.5 is still within phase two's reach.
  Update(kBoss);
  EXPECT_EQ(B().WK1, 8.5);
  EXPECT_EQ(SoundCount(kSoundBigExplosion, "3"), 2);
  EXPECT_EQ(WithAI(kAiPortraitCutIn).size(), 2u);
  ASSERT_EQ(WithAI(kAiCaptionBanner).size(), 1u);  // 182's plate is gone before it showed
  EXPECT_EQ(g.Chara[B().WL6].WK1, 183);
  while (B().WK1 == 8.5) Update(kBoss);
  EXPECT_EQ(B().WK1, 9);
  Update(kBoss);
  EXPECT_EQ(B().WK1, 10);  // then on to phase three
}

TEST_F(BossDuelTest, ABossHitBeforeItsFirstCaptionLeavesTheHeroineAlone) {
  PlaceBossIn(2);
  B().WK2 = 10;  // shootable, no caption yet: WL6 still 0
  B().WL6 = 0;
  B().Life = 3000;
  Update(kBoss);
  EXPECT_EQ(B().WK1, 4.5);
  EXPECT_TRUE(P().InUse);
}

// The reward depends on the heroine's life at that moment.
TEST_F(BossDuelTest, RewardAtFullLifeBelowItAndAboveIt) {
  struct Case {
    double life;
    int sprite;  // 0: nothing
  } cases[] = {{2000, 72}, {1999, 71}, {1, 71}, {2001, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.life);
    for (int i = 1; i <= kCharaLast; ++i) g.Chara[i].InUse = kFalse;
    PlaceBossIn(12);
    B().WS3 = 3;
    P().Life = k.life;
    const double bossY = B().Y;
    Update(kBoss);
    EXPECT_EQ(B().WS3, 4);
    std::vector<int> items = WithAI(kAiItem);
    if (k.sprite == kSpriteNone) {
      EXPECT_TRUE(items.empty());
      continue;
    }
    ASSERT_EQ(items.size(), 1u);
    const CharaRecord& item = g.Chara[items[0]];
    EXPECT_EQ(item.AnimeNumber, k.sprite);
    EXPECT_EQ(item.WT2, "BOSS");
    EXPECT_EQ(item.Y, bossY);
    EXPECT_EQ(item.WS2, 10.0f);
    // Thrown up around the boss: the score item farther and faster.
    const double reach = k.sprite == kSpriteBigScoreItem ? 420 : 320;
    EXPECT_GE(item.x, B().CenterX() - (k.sprite == kSpriteBigScoreItem ? 110 : 60));
    EXPECT_LT(item.x, B().CenterX() - (k.sprite == kSpriteBigScoreItem ? 110 : 60) + reach);
    EXPECT_LT(item.WK2, k.sprite == kSpriteBigScoreItem ? -20 : -25);
  }
}

TEST_F(BossDuelTest, TimeCountsFrom119DownToZeroThenRunsOut) {
  PlaceBossIn(3);
  B().WK2 = 5;
  std::vector<int> shown;
  int frames = 0;
  while (B().WK1 != 12 && frames < 8000) {
    B().Life = 5000;  // stay in phase one
    Update(kBoss);
    ClearBullets();
    ++frames;
    if (shown.empty() || shown.back() != B().Point) shown.push_back(B().Point);
  }
  ASSERT_EQ(B().WK1, 12);
  EXPECT_EQ(frames, 7201);
  std::vector<int> expected;
  for (int s = 119; s >= 0; --s) expected.push_back(s);
  EXPECT_EQ(shown, expected);
  EXPECT_FALSE(B().ShotHantei);
  // The limit character announces the time-out: its own limit is one frame.
  std::vector<int> limit = WithAI(kAiBossTimeLimit);
  ASSERT_EQ(limit.size(), 1u);
  EXPECT_EQ(g.Chara[limit[0]].WL6, kBoss);
  EXPECT_EQ(g.Chara[limit[0]].WK3, 1.0);
}

TEST_F(BossDuelTest, TimeOutSkipsTheExplosionsAndTheReward) {
  PlaceBossIn(12);
  B().WL1 = 7201;
  const int caption = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, caption, {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiIdle});
  B().WL6 = caption;
  Update(kBoss);
  EXPECT_EQ(B().WS3, 4);
  EXPECT_FALSE(g.Chara[caption].InUse);
  Update(kBoss);
  EXPECT_EQ(B().WK1, 13);
  EXPECT_TRUE(WithAI(kAiParticleBurst).empty());
  EXPECT_TRUE(WithAI(kAiItem).empty());
  ASSERT_EQ(WithAI(kAiDialogueRunner).size(), 1u);
  EXPECT_EQ(WithAI(kAiDialogueRunner)[0], static_cast<int>(B().WK3));
}

TEST_F(BossDuelTest, DefeatExplodesSixteenTimesThenDropsTheRewardAndTalks) {
  PlaceBossIn(12);
  B().WL1 = 600;
  int explosions = 0, frames = 0;
  while (B().WK1 == 12 && frames < 1000) {
    sound.effects.clear();
    Update(kBoss);
    ++frames;
    explosions += SoundCount(kSoundMidExplosion, "3") + SoundCount(kSoundSharpExplosion, "3");
  }
  EXPECT_EQ(explosions, 16);
  EXPECT_EQ(B().WK1, 13);
  EXPECT_EQ(WithAI(kAiItem).size(), 1u);  // the heroine is untouched: the score item
  EXPECT_EQ(g.Chara[WithAI(kAiItem)[0]].AnimeNumber, kSpriteBigScoreItem);
  // 1 set-up frame, 8 explosions 24 frames apart from the second frame, 8 more 9 apart.
  EXPECT_EQ(frames, 1 + 1 + 7 * 24 + 1 + 9 * 8 + 1 + 1);
}

TEST_F(BossDuelTest, WatcherTurnsALowLifeIntoTheDefeatWithoutAKill) {
  SpawnCharacter(g, kBoss, {.Kind = kKindEnemy, .InUse = kTrue, .AI = kAiBossDuel});
  Update(kBoss);
  B().WK1 = 3;
  B().ShotHantei = kTrue;
  B().Life = -50;  // a big hit
  const int score = g.Score;
  UpdateAll();  // the boss is tagged dead, the watcher in slot 1501 sees it
  UpdateAll();
  EXPECT_TRUE(B().InUse);
  EXPECT_EQ(B().WK1, 12);
  EXPECT_EQ(B().Life, 5000);
  EXPECT_FALSE(B().ShotHantei);
  EXPECT_EQ(B().AI, kAiBossDuel);
  EXPECT_EQ(g.Score, score);
  EXPECT_FALSE(g.Chara[1501].InUse);
}

TEST_F(BossDuelTest, MarkerFollowsTheBossAndLightsUnderIt) {
  SpawnCharacter(g, kBoss, {.Kind = kKindEnemy, .InUse = kTrue, .AI = kAiBossDuel});
  Update(kBoss);
  CharaRecord& m = g.Chara[1500];
  Update(1500);
  EXPECT_EQ(m.WK1, 202);
  EXPECT_EQ(m.Y, 2220);
  EXPECT_EQ(m.Kind, kKindEnemy);
  P().x = B().x + 100;
  Update(1500);
  EXPECT_EQ(m.x, B().x);
  EXPECT_EQ(m.AnimePattern, 2);
  const int shownFirst = m.AnimeNumber;
  P().x = B().x + 800;
  Update(1500);
  EXPECT_EQ(m.AnimePattern, 1);
  EXPECT_NE(m.AnimeNumber, shownFirst);  // blinks every frame
}

TEST_F(BossDuelTest, WanderKeepsTheBossInsideTheScreenAndItsBand) {
  PlaceBossIn(3);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (int f = 0; f < 6000; ++f) {
    B().Life = 5000;
    B().WL1 = 0;
    Update(kBoss);
    ClearBullets();
    if (f > 300) {
      minX = std::min(minX, B().x);
      maxX = std::max(maxX, B().x);
      minY = std::min(minY, B().Y);
      maxY = std::max(maxY, B().Y);
    }
  }
  EXPECT_GT(minX, -600);
  EXPECT_LT(maxX, 3200 - B().Width + 600);
  EXPECT_GT(maxX - minX, 800);  // it really moves about
  EXPECT_GT(minY, 0);
  EXPECT_LT(maxY, 1200);
}

// ---- whole fights through the frame loop

// Stage 1 is a plain strip with the heroine and the boss placed at once; stage 2 and
// the title exist so that the hand-over has somewhere to go.
std::shared_ptr<GameAssets> DuelAssets() {
  auto a = test::MakeFixtureAssets(test::PlayStage("stage,01,4000,1\r\njiki\r\nsimple,3760,enemy,10,0,0\r\n"));
  a->StageScripts[2] = "stage,02,4000,1\r\njiki\r\n";
  a->StagePictures[2] = Surface(320, 4000, 0x101030);
  a->StageScripts[0] = "stage,00,240,0\r\n";
  a->StagePictures[0] = Surface(320, 240, 0);
  return a;
}

// Holds the given buttons and steers the heroine under the boss, as a player who
// keeps after it would.
class FollowTheBoss : public InputSource {
 public:
  explicit FollowTheBoss(int buttons) : buttons_(buttons) {}
  void PollController(Game& g) override {
    g.InputDX = g.InputDY = 0;
    g.InputButtons = buttons_;
    for (int i = 1; i <= kCharaLast; ++i) {
      const CharaRecord& c = g.Chara[i];
      if (!c.InUse || c.AI != kAiBossDuel || c.WK1 >= 200) continue;
      const double dx = c.CenterX() - g.Chara[0].CenterX();
      if (std::abs(dx) > 60) g.InputDX = dx > 0 ? 1 : -1;
    }
  }

 private:
  int buttons_;
};

struct DuelRun {
  std::vector<int> stages;  // stage numbers loaded, in order
  bool defeated = false;    // the boss reached its explosions
  bool timedOut = false;    // the limit character announced the time-out
  int rewards = 0;          // reward items seen
  int bossFrames = 0;
  int frames = 0;
};

// Runs until the game leaves stage 1 (or the frame budget is spent).
DuelRun RunDuel(bool debug, int buttons, int lifeAtStart = 0) {
  Game g;
  FollowTheBoss input(buttons);
  RecordingSound sound;
  g.platform.input = &input;
  g.platform.sound = &sound;
  test::StartFixtureStage(g, DuelAssets());
  test::SkipPixels(g);
  g.DebugMode = debug;
  DuelRun run;
  int lastStage = -1;
  std::vector<int> seenItems;
  for (int f = 0; f < 14000; ++f) {
    RunFrame(g);
    ++run.frames;
    if (g.StageNumber() != lastStage && !g.StageChangeFlag) {
      lastStage = g.StageNumber();
      run.stages.push_back(lastStage);
      if (lastStage != 1) break;
    }
    if (f == 3 && lifeAtStart > 0) g.Chara[0].Life = lifeAtStart;
    for (int i = 1; i <= kCharaLast; ++i) {
      const CharaRecord& c = g.Chara[i];
      if (!c.InUse) continue;
      if (c.AI == kAiBossDuel && c.WK1 < 200) {
        ++run.bossFrames;
        if (c.WK1 == 12 && c.WS3 >= 1 && c.WS3 <= 3) run.defeated = true;
      }
      if (c.AI == kAiBossTimeLimit) run.timedOut = true;
      if (c.AI == kAiItem && c.WT2 == "BOSS" && std::find(seenItems.begin(), seenItems.end(), i) == seenItems.end()) {
        seenItems.push_back(i);
        ++run.rewards;
      }
    }
  }
  return run;
}

// The rapid shot alone does one point a hit, about half a point a frame: not enough
// for 5000 in two minutes. Keeping the charged weapon going under the boss is.
TEST(BossDuelFight, ChargedWeaponUnderTheBossInDebugModeBeatsItAndGoesOnToStageTwo) {
  DuelRun run = RunDuel(true, 1);
  EXPECT_EQ(run.stages, (std::vector<int>{1, 2}));
  EXPECT_TRUE(run.defeated);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.rewards, 1);
}

TEST(BossDuelFight, NoFiringRunsOutOfTimeAndGoesOnToStageTwoWithoutAReward) {
  DuelRun run = RunDuel(true, 0);
  EXPECT_EQ(run.stages, (std::vector<int>{1, 2}));
  EXPECT_FALSE(run.defeated);
  EXPECT_TRUE(run.timedOut);
  EXPECT_EQ(run.rewards, 0);
  EXPECT_GT(run.frames, 7200 + 700);
}

TEST(BossDuelFight, HeroineDyingDuringTheFightGoesBackToTheTitle) {
  DuelRun run = RunDuel(false, 0, 1);
  EXPECT_EQ(run.stages, (std::vector<int>{1, 0}));
  EXPECT_FALSE(run.defeated);
}

}  // namespace
}  // namespace zk
