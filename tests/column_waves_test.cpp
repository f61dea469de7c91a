// Column-list wave generators (71, 73, 76) and their enemies: burst divers (72),
// spiral gunships (74) and aimed shooters (75).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "behaviour_fixture.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/motion.h"
#include "fixtures.h"
#include "game/frame_loop.h"
#include "game/state_hash.h"

namespace zk {
namespace {

struct Release {
  int frame;
  int ai;
  double x, y;
};

class ColumnWaveTest : public test::BehaviourTest {
 protected:
  // A generator as a script's short-form line places it.
  int PlaceGenerator(int ai) {
    const int s = FindFreeSlot(g, 1, false, false);
    SpawnCharacter(
        g, s,
        {.Kind = kKindPlayer, .InUse = kTrue, .AnimeLoop = kTrue, .AnimePattern = 1, .AI = ai, .x = -5000, .Y = -5000});
    return s;
  }

  // Runs only the generator, frame by frame, and lists what it released.
  std::vector<Release> RunGenerator(int ai, int* updates) {
    const int gen = PlaceGenerator(ai);
    std::vector<Release> out;
    int frame = 0;
    while (g.Chara[gen].InUse && frame < 2000) {
      ++frame;
      Update(gen);
      if (frame == 1) {
        EXPECT_EQ(g.Chara[gen].Kind, kKindPlayer);
        EXPECT_EQ(g.Chara[gen].x, -100);
        EXPECT_FALSE(g.Chara[gen].ShotHantei);
        EXPECT_FALSE(g.Chara[gen].PlayerHantei);
      }
      for (int s = 1; s <= kCharaLast; ++s) {
        const CharaRecord& c = g.Chara[s];
        if (!c.InUse || c.WL6 == 1 || s == gen) continue;
        if (c.AI == kAiBurstDiver || c.AI == kAiSpiralGunship || c.AI == kAiAimedShooter) {
          out.push_back({frame, c.AI, c.x, c.Y});
          g.Chara[s].WL6 = 1;  // seen
        }
      }
    }
    *updates = frame;
    return out;
  }

  // Live enemy bullets, in slot order.
  std::vector<int> Bullets() const {
    std::vector<int> v;
    for (int i = 1; i <= kCharaLast; ++i)
      if (g.Chara[i].InUse && g.Chara[i].Kind == kKindBullet) v.push_back(i);
    return v;
  }
};

TEST_F(ColumnWaveTest, EachGeneratorReleasesItsColumnsInCountdownOrder) {
  struct Case {
    int ai;
    int wait;
    std::vector<double> columns;  // one per released enemy, in spawn order
    std::vector<int> ais;
    std::vector<double> ys;
  };
  const std::vector<Case> cases = {
      {kAiDiverColumnWave, 30, {2100, 1700, 1300, 900, 500, 2780, 100, 1440}, {kAiBurstDiver}, {-320}},
      {kAiGunshipColumnWave,
       120,
       // gunship, shooter: each shooter takes its gunship's column of one release before
       {1280, 100, 2030, 1280, 690, 2030, 2780, 690, 100, 2780, 1280, 100, 2030, 1280, 690, 2030},
       {kAiSpiralGunship, kAiAimedShooter},
       {-640, -160}},
      {kAiShooterColumnWave, 120, {20, 220, 2800, 3000, 20, 220, 2800, 3000}, {kAiAimedShooter}, {-160}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.ai);
    Fresh();
    int updates = 0;
    const auto releases = RunGenerator(k.ai, &updates);
    ASSERT_EQ(releases.size(), k.columns.size());
    const size_t per = k.ais.size();
    for (size_t r = 0; r < releases.size(); ++r) {
      const int period = static_cast<int>(r / per);
      EXPECT_EQ(releases[r].frame, 2 + period * (k.wait + 1)) << r;
      EXPECT_EQ(releases[r].x, k.columns[r]) << r;
      EXPECT_EQ(releases[r].ai, k.ais[r % per]) << r;
      EXPECT_EQ(releases[r].y, k.ys[r % per]) << r;
    }
    // Gone on the update of its eighth release.
    EXPECT_EQ(updates, 2 + 7 * (k.wait + 1));
  }
}

TEST_F(ColumnWaveTest, ReleasedEnemiesAreShootableEnemiesWithTheirOwnLifeAndPicture) {
  struct Case {
    int generator, ai, life, sprite;
  };
  for (const Case& k :
       {Case{kAiDiverColumnWave, kAiBurstDiver, 11, 30}, Case{kAiGunshipColumnWave, kAiSpiralGunship, 50, 77},
        Case{kAiShooterColumnWave, kAiAimedShooter, 5, 80}}) {
    SCOPED_TRACE(k.ai);
    Fresh();
    const int gen = PlaceGenerator(k.generator);
    Update(gen);
    Update(gen);
    const auto found = WithAI(k.ai);
    ASSERT_EQ(found.size(), 1u);
    const CharaRecord& e = g.Chara[found[0]];
    EXPECT_EQ(e.Kind, kKindEnemy);
    EXPECT_EQ(e.Life, k.life);
    EXPECT_EQ(e.AnimeNumber, k.sprite);
    EXPECT_TRUE(e.ShotHantei);
    EXPECT_TRUE(e.AnimeLoop);
    EXPECT_EQ(e.WK1, 0);  // sets itself up on its own first update
  }
}

TEST_F(ColumnWaveTest, BurstDiverFiresOneParallelVolleyDivesAndClimbsOut) {
  struct Case {
    double x;
    double drift;
  };
  for (const Case& k : {Case{1000, 4}, Case{1440, 0}, Case{2100, -4}}) {
    SCOPED_TRACE(k.x);
    Fresh();
    const int d = SpawnEnemy(k.x, -320, 11, 30, 32, 32);
    g.Chara[d].AI = kAiBurstDiver;
    Update(d);
    EXPECT_EQ(g.Chara[d].WK3, k.drift);
    EXPECT_EQ(g.Chara[d].Y, -320);  // the volley frame does not move it
    const auto volley = Bullets();
    ASSERT_EQ(volley.size(), 10u);
    const double aim = AngleToPlayer(g, CLng(k.x + 160), CLng(-320 + 160));
    for (int b : volley) {
      const CharaRecord& c = g.Chara[b];
      EXPECT_NEAR(Heading(c), aim, 1e-3);
      EXPECT_GE(Speed(c), 25 - 1e-9);
      EXPECT_LT(Speed(c), 40);
      // From a point of the diver's square (bullet centre = its box centre).
      EXPECT_GE(c.CenterX(), k.x - 1);
      EXPECT_LE(c.CenterX(), k.x + 321);
      EXPECT_GE(c.CenterY(), -321);
      EXPECT_LE(c.CenterY(), 1);
    }
    // Falls 60 frames, then climbs out through the top and is gone.
    double lowest = -1e9;
    int frames = 1, lowestFrame = 0;
    while (g.Chara[d].InUse && frames < 400) {
      Update(d);
      ++frames;
      if (g.Chara[d].Y > lowest) {
        lowest = g.Chara[d].Y;
        lowestFrame = frames;
      }
    }
    EXPECT_FALSE(g.Chara[d].InUse);
    EXPECT_EQ(lowestFrame, 61);
    EXPECT_DOUBLE_EQ(lowest, -320 + 915);
    EXPECT_LT(g.Chara[d].Y, -320);
    EXPECT_NEAR(g.Chara[d].x, k.x + k.drift * (frames - 1), 1e-9);
    EXPECT_EQ(Bullets().size(), 10u);  // one volley only
  }
}

TEST_F(ColumnWaveTest, GunshipDescendsThenTurnsTwoSpiralsThatJump) {
  for (const char* difficulty : {"NORMAL", "HARD"}) {
    SCOPED_TRACE(difficulty);
    Fresh();
    const bool hard = std::string(difficulty) == "HARD";
    g.Difficulty = difficulty;
    const int s = SpawnEnemy(1280, -640, 50, 77, 64, 64);
    g.Chara[s].AI = kAiSpiralGunship;
    Update(s);
    EXPECT_EQ(g.Chara[s].WK2, 200);
    EXPECT_EQ(g.Chara[s].WS1, 335);
    for (int k = 0; k < 35; ++k) Update(s);
    EXPECT_EQ(g.Chara[s].Y, -640 + 805);
    EXPECT_EQ(g.Chara[s].WK1, 2);
    EXPECT_TRUE(Bullets().empty());
    // Firing: both guns on every second frame; the left gun at x + 100, the right at
    // x + 540; each spiral turns 1.5 degrees a frame and jumps every 16th frame
    // (every 21st by 40 degrees on HARD).
    const int every = hard ? 21 : 16;
    const double jump = hard ? 40 : 60;
    for (int t = 1; t <= 100; ++t) {
      for (int b : Bullets()) g.Chara[b] = CharaRecord{.Kind = kKindFree};
      Update(s);
      const auto shots = Bullets();
      if (t % 2 == 0) {
        EXPECT_TRUE(shots.empty()) << t;
        continue;
      }
      ASSERT_EQ(shots.size(), hard ? 4u : 2u) << t;
      auto expected = [&](double start) {
        double a = start + 1.5 * t + jump * (t / every);
        while (a > 180) a -= 360;
        return a;
      };
      for (int b : shots) {
        const CharaRecord& c = g.Chara[b];
        const bool left = c.CenterX() < 1280 + 320;
        EXPECT_NEAR(c.CenterX(), left ? 1380 : 1820, 1);
        double h = Heading(c);
        EXPECT_NEAR(h, expected(left ? 200 : 335), 1e-3) << t << (left ? " left" : " right");
      }
      if (hard) {
        // Each line carries a 15 and a 20 bullet.
        EXPECT_NEAR(Speed(g.Chara[shots[1]]) / Speed(g.Chara[shots[0]]), 20.0 / 15, 1e-9);
      }
    }
    // Sinks two units a frame until it leaves the bottom.
    int frames = 0;
    while (g.Chara[s].InUse && frames < 2000) {
      Update(s);
      ++frames;
    }
    EXPECT_GT(g.Chara[s].Y, 2400);
    EXPECT_LE(g.Chara[s].Y, 2402);
  }
}

TEST_F(ColumnWaveTest, AimedShooterKeepsEachStreamOnTheLineItAimedAlong) {
  const int s = SpawnEnemy(1000, -160, 5, 80, 16, 16);
  g.Chara[s].AI = kAiAimedShooter;
  std::vector<int> shotFrames;
  std::vector<double> headings;
  for (int f = 1; f <= 600; ++f) {
    const size_t before = Bullets().size();
    Update(s);
    const auto b = Bullets();
    if (b.size() > before) {
      shotFrames.push_back(f);
      headings.push_back(Heading(g.Chara[b.back()]));
    }
    if (f == 20) P().x = 200;  // the heroine moves away in the middle of a stream
  }
  EXPECT_EQ(g.Chara[s].Y, -160 + 600);
  ASSERT_GE(shotFrames.size(), 38u);
  EXPECT_EQ(shotFrames[0], 9);
  // 19 bullets seven frames apart, a rest of 20 steps, then the next stream.
  for (int k = 1; k < 19; ++k) EXPECT_EQ(shotFrames[k] - shotFrames[k - 1], 7);
  EXPECT_EQ(shotFrames[19] - shotFrames[18], 22 * 7);
  EXPECT_EQ(shotFrames[19], 9 + 280);
  for (int k = 1; k < 19; ++k) EXPECT_NEAR(headings[k], headings[0], 1e-3);  // the line holds
  EXPECT_GT(std::fabs(headings[19] - headings[0]), 5);                       // re-aimed at the new place
  // Removed once below the bottom edge.
  g.Chara[s].Y = 2400;
  Update(s);
  EXPECT_FALSE(g.Chara[s].InUse);
}

// The three waves on a stage of their own, through the real frame loop, with the
// heroine weaving and firing (debug mode keeps her in play): enemies are released,
// shot down and scored through the kill sequence, and the run repeats exactly.
TEST(ColumnWavesInPlay, ReleasedShotDownScoredAndRepeatable) {
  const std::string script =
      "stage,01,4000,0.5\r\njiki\r\n"
      "simple,3740,player,76,-5000,-5000\r\n"
      "simple,3700,effect,71,-5000,-5000\r\n"
      "simple,3600,enemy,73,-5000,-5000\r\n";
  auto run = [&](std::set<int>& seen, int& items, uint64_t& hash) {
    Game g;
    ScriptedInput input;
    input.Add(1, 0, 0, 4);
    for (int f = 40; f < 1400; f += 60) input.Add(f, (f / 60) % 2 ? 1 : -1, 0, 4);
    HeadlessPresenter presenter;
    VirtualClock clock;
    FixedErrorPolicy errors(ErrorHandler::Choice::End);
    g.platform.input = &input;
    g.platform.presenter = &presenter;
    g.platform.clock = &clock;
    g.platform.errors = &errors;
    test::StartFixtureStage(g, test::MakeFixtureAssets(test::PlayStage(script)));
    test::SkipPixels(g);
    g.DebugMode = kTrue;
    items = 0;
    std::vector<bool> wasItem(kCharaLast + 1, false);
    for (int f = 0; f < 1400; ++f) {
      RunFrame(g);
      for (int i = 1; i <= kCharaLast; ++i) {
        const CharaRecord& c = g.Chara[i];
        const bool isItem = c.InUse && c.AI == kAiItem;
        if (isItem && !wasItem[i]) ++items;
        wasItem[i] = isItem;
        if (c.InUse && (c.AI == kAiBurstDiver || c.AI == kAiSpiralGunship || c.AI == kAiAimedShooter))
          seen.insert(c.AI);
      }
    }
    EXPECT_TRUE(errors.errors.empty()) << errors.errors.front();
    EXPECT_GT(g.Score, 0);
    hash = HashGameState(g);
  };
  std::set<int> seen;
  int items = 0;
  uint64_t first = 0, second = 0;
  run(seen, items, first);
  EXPECT_EQ(seen, (std::set<int>{kAiBurstDiver, kAiSpiralGunship, kAiAimedShooter}));
  EXPECT_GE(items, 5);  // one dropped by every enemy shot down
  std::set<int> again;
  int itemsAgain = 0;
  run(again, itemsAgain, second);
  EXPECT_EQ(first, second);
  EXPECT_EQ(items, itemsAgain);
}

}  // namespace
}  // namespace zk
