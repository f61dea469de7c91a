// Stage three: carriers and their turrets, carrier waves, arc fairies, big fairies
// with their spawner and the extra-life drop.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "behaviour_fixture.h"
#include "core/numbers.h"
#include "engine/chara.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/motion.h"

namespace zk {
namespace {

// One bullet as seen on the frame it appeared: its slot, its sprite, its centre worked out from
// the sprite row's size, and its speed and heading read from WK1 and WK2 as the horizontal and
// vertical parts of a velocity.
struct Shot {
  int slot;
  int sprite;
  double cx, cy;   // centre at birth
  double speed;    // world units per frame
  double heading;  // degrees, 90 down the screen
};

class StageThreeTest : public test::BehaviourTest {
 protected:
  // Table-driven tests call this again at the top of each case, so every case starts from the base
  // fixture's set-up at NORMAL with a speed factor of 10000.
  void SetUp() override {
    BehaviourTest::SetUp();
    g.Difficulty = "NORMAL";
    g.BulletSpeedFactor = 10000;
  }

  // Keeps the speed factor in step with the difficulty. HARD gets 15000 and any other string gets
  // 10000, which is why the HARD cases expect speeds 1.5 times the NORMAL ones.
  void SetDifficulty(const std::string& d) {
    g.Difficulty = d;
    g.BulletSpeedFactor = d == "HARD" ? 15000 : 10000;
  }

  // As the script's short form places a character: everything 0 but the kind,
  // the behaviour and the position.
  int Place(int kind, BehaviourId ai, double x = -5000, double y = -5000) {
    int32_t slot = 0;
    SpawnSimple(g, kind, ai, x, y, kSpriteNone, 0, 0, false, slot);
    return slot;
  }

  // Bullets that were not in `before`, with their centres and velocities.
  std::vector<Shot> NewBullets(const std::set<int>& before) const {
    std::vector<Shot> out;
    for (int i = 1; i <= kCharaLast; ++i) {
      const CharaRecord& c = g.Chara[i];
      // Skips free slots, anything that is not a bullet, and slots that were already bullets in
      // the snapshot.
      if (!c.InUse || c.Kind != kKindBullet || before.count(i)) continue;
      const SpriteRow& row = g.Sprite[c.AnimeNumber];
      // The centre is the stored corner plus half the sprite's size times ten, rounded by CLng.
      // For example, a row 16 wide adds 80. The heading is atan2 in degrees, in the range −180 to
      // 180.
      out.push_back({i, c.AnimeNumber, c.x + CLng(row.SizeW * 10 / 2.0), c.Y + CLng(row.SizeH * 10 / 2.0),
                     std::hypot(c.WK1, c.WK2), std::atan2(c.WK2, c.WK1) * 180.0 / kPi});
    }
    return out;
  }
  // Slot numbers of the live bullets. Callers take this before an update so that only bullets born
  // afterwards are reported.
  std::set<int> Bullets() const {
    std::set<int> s;
    for (int i = 1; i <= kCharaLast; ++i)
      if (g.Chara[i].InUse && g.Chara[i].Kind == kKindBullet) s.insert(i);
    return s;
  }
  // Updates slot i and returns the bullets it fired.
  std::vector<Shot> UpdateAndCollect(int i) {
    // The snapshot must come before the update, or the slot's own new bullets would be counted as
    // old.
    const std::set<int> before = Bullets();
    Update(i);
    return NewBullets(before);
  }
  // Clears away bullets so a long run does not fill the table.
  void DropBullets() {
    for (int i = 1; i <= kCharaLast; ++i)
      if (g.Chara[i].Kind == kKindBullet) g.Chara[i].InUse = kFalse;
  }
};

// Signed difference a−b folded into −180..180. fmod keeps the sign of a−b, so one correction
// either way is enough. For example, a=10 and b=350 give fmod −340, then +360, which is 20.
double AngleDiff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// ---------------------------------------------------------------- carriers

TEST_F(StageThreeTest, CarrierRisesFromTheBottomDriftingTowardsTheMiddle) {
  // The cases put the dividing line at x 1280: 1279 and below drift +5, 1281 and above drift −5,
  // and exactly 1280 does not drift.
  struct Case {
    double x;
    double drift;  // horizontal speed after set-up
  };
  for (const Case& k : {Case{0, 5}, Case{1280, 0}, Case{2560, -5}, Case{1279, 5}, Case{1281, -5}}) {
    SetUp();
    const int c = Place(kKindEnemy, kAiRisingCarrier, k.x, 0);
    // The first update only does set-up: drift, start height, life, points and width are all
    // expected right after it.
    Update(c);
    const CharaRecord& r = g.Chara[c];
    EXPECT_EQ(r.WK3, k.drift) << k.x;
    EXPECT_EQ(r.Y, 2400) << k.x;
    EXPECT_EQ(r.Life, 250);
    EXPECT_EQ(r.Point, 125);
    EXPECT_TRUE(r.ShotHantei);
    EXPECT_EQ(r.Width, 640);
    // A hundred more frames at 5 a frame move it 500, past the 300 checked. In that time Y must
    // also have climbed from 2400 to below 1200.
    for (int f = 0; f < 100; ++f) Update(c);
    if (k.drift > 0) { EXPECT_GT(r.x, k.x + 300); }
    if (k.drift < 0) { EXPECT_LT(r.x, k.x - 300); }
    if (k.drift == 0) { EXPECT_EQ(r.x, k.x); }
    EXPECT_LT(r.Y, 1200);
  }
}

TEST_F(StageThreeTest, CarrierFlashesOnceDeploysTwoTurretsAndSinksAwayWithThem) {
  P().x = 1440;
  P().Y = 2200;
  const int c = Place(kKindEnemy, kAiRisingCarrier, 0, 0);
  int flashes = 0;
  bool flashLive = false;
  double topY = 99999;
  std::vector<int> turrets;
  int fired = 0;
  int frame = 0;
  // Stops after 3000 frames or as soon as the carrier's slot is freed, so frame ends up holding
  // its lifetime.
  for (; frame < 3000 && g.Chara[c].InUse; ++frame) {
    const std::set<int> before = Bullets();
    UpdateAll();
    // Bullets from every character are counted before DropBullets removes them, so the turrets'
    // shots add to fired.
    fired += static_cast<int>(NewBullets(before).size());
    DropBullets();
    // Counts rising edges only, so a flash that lasts several frames is counted once.
    const bool live = !WithAI(kAiExplosionFlash).empty();
    if (live && !flashLive) ++flashes;
    flashLive = live;
    const CharaRecord& r = g.Chara[c];
    if (!r.InUse) break;
    topY = std::min(topY, r.Y);
    // The first frame with WK1 at 3 checks the links: WS1 and WS2 hold the turret slots, and each
    // turret's WL6 points back to the carrier.
    if (r.WK1 == 3) {
      if (turrets.empty()) {
        turrets = WithAI(kAiCarrierTurret);
        ASSERT_EQ(turrets.size(), 2u);
        EXPECT_EQ(static_cast<int>(r.WS1), turrets[0]);
        EXPECT_EQ(static_cast<int>(r.WS2), turrets[1]);
        for (int t : turrets) EXPECT_EQ(g.Chara[t].WL6, c);
        EXPECT_EQ(g.Chara[turrets[1]].Kind, kKindPlayer);
        EXPECT_FALSE(g.Chara[turrets[1]].ShotHantei);
      }
      // The turrets ride on the carrier's hull.
      EXPECT_EQ(g.Chara[turrets[0]].x, r.x + 160);
      EXPECT_EQ(g.Chara[turrets[1]].x, r.x + 480);
      EXPECT_EQ(g.Chara[turrets[0]].Y, r.Y + 160);
      EXPECT_EQ(g.Chara[turrets[1]].Y, r.Y + 160);
    }
  }
  EXPECT_EQ(flashes, 1);
  EXPECT_GT(topY, 200);
  EXPECT_LT(topY, 600);
  ASSERT_EQ(turrets.size(), 2u);
  EXPECT_FALSE(g.Chara[c].InUse);
  // It is freed only after Y passes 2400 on the way down, and both turrets go with it.
  EXPECT_GT(g.Chara[c].Y, 2400);
  for (int t : turrets) EXPECT_FALSE(g.Chara[t].InUse);
  // Rising about 220 frames, then sinking 2000 units at 2 per frame.
  EXPECT_GT(frame, 1150);
  EXPECT_LT(frame, 1300);
  EXPECT_GT(fired, 100);
}

TEST_F(StageThreeTest, DestroyedCarrierTakesItsTurretsAlongEvenMidBurst) {
  const int c = Place(kKindEnemy, kAiRisingCarrier, 1280, 0);
  std::vector<int> turrets;
  for (int f = 0; f < 600; ++f) {
    UpdateAll();
    DropBullets();
    turrets = WithAI(kAiCarrierTurret);
    // Waits until both turrets exist and the first is in state 2 with WK3 at 2 or more, which the
    // assertion below treats as mid-burst.
    if (turrets.size() == 2 && g.Chara[turrets[0]].WK1 == 2 && g.Chara[turrets[0]].WK3 >= 2) break;
  }
  ASSERT_EQ(turrets.size(), 2u);
  ASSERT_EQ(g.Chara[turrets[0]].WK1, 2) << "a turret should be in mid-burst";
  // The next pass turns the carrier into smoke. Only the pass after that finds its turrets freed.
  g.Chara[c].Life = -1;  // shot down
  UpdateAll();
  EXPECT_EQ(g.Chara[c].AI, kAiSmoke);
  UpdateAll();
  for (int t : turrets) EXPECT_FALSE(g.Chara[t].InUse) << t;
  DropBullets();
  const std::set<int> before = Bullets();
  for (int f = 0; f < 20; ++f) UpdateAll();
  // Sprite 18 is what the turret bursts use, so no new bullet may carry it.
  for (const Shot& s : NewBullets(before)) EXPECT_NE(s.sprite, 18) << "a turret kept firing";
}

TEST_F(StageThreeTest, TurretBurstsAlternateBetweenAnOffsetAndAnExactAim) {
  struct Case {
    const char* difficulty;
    int burst;
    double factor;
  };
  for (const Case& k : {Case{"NORMAL", 10, 1.0}, Case{"HARD", 6, 1.5}}) {
    SetUp();
    SetDifficulty(k.difficulty);
    P().x = 1000;
    P().Y = 2000;
    // Exists only so the turret has a carrier to point at through WL6. Only the turret is updated,
    // so every new bullet is its own.
    const int carrier = SpawnEnemy(1200, 300, 250, 76, 640, 320);
    const int t = Place(kKindPlayer, kAiCarrierTurret, 1500, 500);
    g.Chara[t].WL6 = carrier;
    // Worked out once from the turret's corner, since neither the turret nor its target moves in
    // this test.
    const double exact = AngleToPlayer(g, 1500, 500);
    std::vector<std::vector<Shot>> bursts;
    int lastFrame = -100;
    for (int f = 0; f < 200; ++f) {
      const double stateBefore = g.Chara[t].WK1;
      std::vector<Shot> shots = UpdateAndCollect(t);
      // A frame entered in state 1 starts a new burst, and its shots and the ones after it belong
      // to that burst.
      if (stateBefore == 1) bursts.emplace_back();
      ASSERT_LE(shots.size(), 1u);
      if (shots.empty()) continue;
      // Shots within one burst are exactly three frames apart.
      if (!bursts.back().empty()) { EXPECT_EQ(f - lastFrame, 3) << "one bullet every third frame"; }
      lastFrame = f;
      bursts.back().push_back(shots[0]);
    }
    ASSERT_GE(bursts.size(), 3u);
    // The last burst may be cut off by the 200-frame limit, so it is left out.
    for (size_t b = 0; b + 1 < bursts.size(); ++b) {
      const std::vector<Shot>& burst = bursts[b];
      ASSERT_EQ(static_cast<int>(burst.size()), k.burst) << k.difficulty << " burst " << b;
      for (int n = 0; n < k.burst; ++n) {
        // Each shot is 5 faster than the one before. On NORMAL that gives 30, 35 … 75. On HARD,
        // times 1.5, it gives 45 … 67.5 over six shots.
        EXPECT_NEAR(burst[n].speed, (30 + 5 * n) * k.factor, 1e-9);
        EXPECT_EQ(burst[n].sprite, 18);
        EXPECT_EQ(burst[n].cx, 1500);
        EXPECT_EQ(burst[n].cy, 500);
        EXPECT_NEAR(burst[n].heading, burst[0].heading, 1e-6) << "one heading per burst";
      }
      // Even-numbered bursts miss by 20° on one side or the other; odd-numbered bursts aim
      // exactly.
      const double off = AngleDiff(burst[0].heading, exact);
      if (b % 2 == 0)
        EXPECT_NEAR(std::abs(off), 20, 1e-4) << k.difficulty << " burst " << b;
      else
        EXPECT_NEAR(off, 0, 1e-4) << k.difficulty << " burst " << b;
    }
  }
}

TEST_F(StageThreeTest, TheTwoTurretsOfACarrierStartOnOppositeSidesOfTheAlternation) {
  P().x = 1440;
  P().Y = 2100;
  const int c = Place(kKindEnemy, kAiRisingCarrier, 1280, 0);
  std::vector<int> turrets;
  // Runs the whole world until both turrets exist, or until the carrier is gone.
  while (turrets.size() != 2 && g.Chara[c].InUse) {
    UpdateAll();
    turrets = WithAI(kAiCarrierTurret);
  }
  ASSERT_EQ(turrets.size(), 2u);
  // Aim both and compare the first headings with the exact direction.
  std::map<int, double> first;
  for (int f = 0; f < 10 && first.size() < 2; ++f) {
    const std::set<int> before = Bullets();
    UpdateAll();
    // A bullet born in this pass may already have made its first move; its heading
    // has not changed, and it is still far nearer its own turret than the other.
    for (const Shot& s : NewBullets(before)) {
      for (int t : turrets)
        if (std::abs(s.cx - g.Chara[t].x) < 100 && !first.count(t)) first[t] = s.heading;
    }
  }
  ASSERT_EQ(first.size(), 2u);
  // One turret must start on the 20° offset and the other on the exact aim.
  int offset = 0, exact = 0;
  for (int t : turrets) {
    const double d = std::abs(AngleDiff(first[t], AngleToPlayer(g, g.Chara[t].x, g.Chara[t].Y)));
    offset += d > 15 ? 1 : 0;
    exact += d < 3 ? 1 : 0;  // the carrier moved 2 units since the aim
  }
  EXPECT_EQ(offset, 1);
  EXPECT_EQ(exact, 1);
}

TEST_F(StageThreeTest, CarrierWaveLaunchesSevenCarriersOnItsTimetable) {
  const int w = Place(kKindEnemy, kAiCarrierWave);
  std::set<int> seen;
  std::vector<std::pair<int, double>> launches;  // frame, x
  int gone = -1;
  for (int f = 1; f <= 2100; ++f) {
    Update(w);  // the carriers themselves stay where they were placed
    for (int s : WithAI(kAiRisingCarrier))
      if (seen.insert(s).second) launches.push_back({f, g.Chara[s].x});
    if (gone < 0 && !g.Chara[w].InUse) gone = f;
  }
  // After the first launch the gaps are 471 frames, then 321 each time. Centre launches alternate
  // with pairs at both edges. The wave frees itself 501 frames after the last launch.
  const std::vector<std::pair<int, double>> expected = {{1, 1280}, {472, 0},     {472, 2560}, {793, 1280},
                                                        {1114, 0}, {1114, 2560}, {1435, 1280}};
  EXPECT_EQ(launches, expected);
  EXPECT_EQ(gone, 1936);
  for (int s : seen) {
    EXPECT_EQ(g.Chara[s].Kind, kKindEnemy);
    EXPECT_EQ(g.Chara[s].Y, 0);
  }
}

// ---------------------------------------------------------------- arc fairies

TEST_F(StageThreeTest, ArcFairyFiresTwoShotsFromItsRimTowardsTheHeroine) {
  struct Case {
    const char* difficulty;
    int secondSprite;
    double secondDistance;
    double secondSpeed;
  };
  // The first shot is always sprite 18, 120 out, at speed 30, times 1.5 on HARD. The second shot
  // changes sprite, distance and speed with difficulty: HARD gives 27 × 1.5 = 40.5.
  for (const Case& k : {Case{"NORMAL", 15, 80, 30}, Case{"HARD", 16, 120, 27 * 1.5}}) {
    SetUp();
    SetDifficulty(k.difficulty);
    P().x = 2400;
    P().Y = 2000;
    const int a = Place(kKindEnemy, kAiArcFairy);
    Update(a);
    const CharaRecord& c = g.Chara[a];
    EXPECT_EQ(c.Life, 5);
    // Set-up leaves it just above the top edge, at any x that keeps its full width on the
    // 3200-wide field.
    EXPECT_EQ(c.Y, -c.Height);
    EXPECT_GE(c.x, 0);
    EXPECT_LE(c.x, 3200 - c.Width);
    // WK2 = (1440 − x)/100. For example, x 440 gives 10, so a fairy drifts towards the middle from
    // either side.
    EXPECT_DOUBLE_EQ(c.WK2, (1600 - 160 - c.x) / 100);
    std::vector<Shot> shots;
    int f = 1;
    // f ends one past the firing update, so 8 means the shots came on the seventh update after
    // set-up.
    for (; shots.empty() && f < 20; ++f) shots = UpdateAndCollect(a);
    EXPECT_EQ(f, 8) << "the first pair leaves on the seventh moving frame";
    ASSERT_EQ(shots.size(), 2u) << k.difficulty;
    // The reference point is 80 in from the fairy's corner, read after the update that fired.
    const double fx = c.x + 80, fy = c.Y + 80;
    const double toHeroine = std::atan2(P().CenterY() - fy, P().CenterX() - fx) * 180 / kPi;
    const struct {
      int sprite;
      double distance, speed;
    } want[] = {{18, 120, 30 * (k.secondSprite == 16 ? 1.5 : 1.0)}, {k.secondSprite, k.secondDistance, k.secondSpeed}};
    for (int n = 0; n < 2; ++n) {
      const Shot& s = shots[static_cast<size_t>(n)];
      EXPECT_EQ(s.sprite, want[n].sprite) << k.difficulty;
      EXPECT_NEAR(std::hypot(s.cx - fx, s.cy - fy), want[n].distance, 1.5) << k.difficulty << n;
      EXPECT_NEAR(AngleDiff(std::atan2(s.cy - fy, s.cx - fx) * 180 / kPi, toHeroine), 0, 1.5);
      EXPECT_NEAR(s.speed, want[n].speed, 1e-9);
      EXPECT_NEAR(AngleDiff(s.heading, toHeroine), 0, 3) << "aimed at the heroine";
    }
  }
}

TEST_F(StageThreeTest, ArcFairyFallsInTurnsAndLeavesThroughTheTop) {
  const int a = Place(kKindEnemy, kAiArcFairy);
  double lowest = -99999;
  int f = 0;
  for (; f < 400 && g.Chara[a].InUse; ++f) {
    Update(a);
    DropBullets();
    lowest = std::max(lowest, g.Chara[a].Y);
  }
  EXPECT_FALSE(g.Chara[a].InUse);
  EXPECT_LT(g.Chara[a].Y, -g.Chara[a].Height);
  EXPECT_GT(lowest, 800);
  EXPECT_LT(lowest, 1200);
  EXPECT_LT(f, 200);
}

// ---------------------------------------------------------------- big fairies

TEST_F(StageThreeTest, BigFairyEntersOnTheHeroinesSideAndFiresItsFanAndCrosses) {
  struct Case {
    double heroineX;
    double x, speed;
  };
  // A target x of 1520 or less brings the fairy in from −1600 moving +20; anything above brings it
  // in from 3200 moving −20.
  for (const Case& k : {Case{400, -1600, 20}, Case{1520, -1600, 20}, Case{1521, 3200, -20}, Case{2800, 3200, -20}}) {
    SetUp();
    P().x = k.heroineX;
    const int b = Place(kKindEnemy, kAiBigFairy);
    Update(b);
    const CharaRecord& c = g.Chara[b];
    EXPECT_EQ(c.x, k.x) << k.heroineX;
    EXPECT_EQ(c.WK2, k.speed) << k.heroineX;
    EXPECT_EQ(c.Y, 1200);
    EXPECT_EQ(c.Life, 600);
    EXPECT_EQ(c.NextAI, 0);
    std::vector<Shot> fan;
    std::vector<std::pair<Shot, std::pair<double, double>>> fanFrom;
    std::vector<std::vector<std::pair<double, double>>> crosses;  // (tip, heading)
    // Fourteen frames give 14/2 = 7 fan bullets and 14/7 = 2 cross volleys.
    for (int f = 1; f <= 14; ++f) {
      std::vector<Shot> shots = UpdateAndCollect(b);
      std::vector<std::pair<double, double>> cross;
      for (const Shot& s : shots) {
        if (s.sprite == kSpriteSmallRedBullet) {
          EXPECT_NEAR(s.speed, 10, 1e-9);
          // Offsets are measured from the fairy's rounded position after the update that fired.
          fanFrom.push_back({s, {s.cx - CLng(c.x), s.cy - CLng(c.Y)}});
        } else {
          EXPECT_EQ(s.sprite, 16);
          EXPECT_NEAR(s.speed, 30, 1e-9);
          EXPECT_EQ(s.cy - CLng(c.Y), 160);
          cross.push_back({s.cx - CLng(c.x), s.heading});
        }
      }
      // Integer division: frame 1 expects 0 bullets, frame 2 expects 1, and frame 14 expects 7.
      EXPECT_EQ(fanFrom.size(), static_cast<size_t>(f / 2)) << "one fan bullet every second frame";
      if (!cross.empty()) crosses.push_back(cross);
      EXPECT_EQ(crosses.size(), static_cast<size_t>(f / 7)) << "a pair of crosses every seventh frame";
    }
    // The six muzzles in order, then the first again.
    const std::pair<double, double> muzzles[] = {{590, 460}, {650, 490}, {720, 530}, {1010, 460},
                                                 {950, 490}, {880, 530}, {590, 460}};
    ASSERT_EQ(fanFrom.size(), 7u);
    for (size_t n = 0; n < 7; ++n) {
      EXPECT_EQ(fanFrom[n].second, muzzles[n]) << n;
      const double h = fanFrom[n].first.heading;
      // Muzzles 0, 3 and 6 may fire anywhere from 0° to 180°; the others stay within 80° to 100°.
      const bool wide = n == 0 || n == 3 || n == 6;
      EXPECT_GE(h, wide ? -1e-6 : 80 - 1e-6) << n;
      EXPECT_LE(h, wide ? 180 + 1e-6 : 100 + 1e-6) << n;
    }
    // Each volley: two crosses of four arms from the wing tips, turning in opposite senses.
    ASSERT_EQ(crosses.size(), 2u);
    std::map<double, std::vector<double>> byTip[2];
    for (size_t v = 0; v < 2; ++v) {
      ASSERT_EQ(crosses[v].size(), 8u);
      for (const auto& [tip, heading] : crosses[v]) byTip[v][tip].push_back(heading);
      ASSERT_EQ(byTip[v].size(), 2u);
      for (auto& [tip, headings] : byTip[v]) {
        EXPECT_TRUE(tip == 400 || tip == 1200) << tip;
        ASSERT_EQ(headings.size(), 4u);
        // The four arms of a cross lie 90° apart, so each one differs from the first by a multiple
        // of 90.
        for (double h : headings) EXPECT_NEAR(std::fmod(AngleDiff(h, headings[0]) + 360, 90), 0, 1e-4);
      }
    }
    // From one volley to the next, the cross at tip 1200 turns +4° and the cross at tip 400 turns
    // −4°.
    const double right = AngleDiff(byTip[1][1200][0], byTip[0][1200][0]);
    const double left = AngleDiff(byTip[1][400][0], byTip[0][400][0]);
    EXPECT_NEAR(right, 4, 1e-4);
    EXPECT_NEAR(left, -4, 1e-4);
  }
}

TEST_F(StageThreeTest, BigFairyClimbsOutThroughTheTopWhenLeftAlone) {
  const int b = Place(kKindEnemy, kAiBigFairy);
  int f = 0;
  for (; f < 3000 && g.Chara[b].InUse; ++f) {
    Update(b);
    DropBullets();
  }
  EXPECT_FALSE(g.Chara[b].InUse);
  // That is about −914, well above the top edge.
  EXPECT_LT(g.Chara[b].Y, -640 / 0.7);
  EXPECT_GT(f, 650) << "it stays longer than its spawner";
}

// ------------------------------------------------------- spawner and extra lives

class SpawnerTest : public StageThreeTest {
 protected:
  // Runs the world for a frame, then takes every new item away and tallies it by sprite.
  void Pass() {
    // Every item is freed as soon as it is tallied, so items and lifeItems keep running totals
    // across passes. Extra-life records are copied before their slots are freed.
    UpdateAll();
    DropBullets();
    for (int i : WithAI(kAiItem)) {
      ++items[g.Chara[i].AnimeNumber];
      if (g.Chara[i].AnimeNumber == kSpriteExtraLifeItem) lifeItems.push_back(g.Chara[i]);
      g.Chara[i].InUse = kFalse;
    }
  }
  std::map<int, int> items;
  std::vector<CharaRecord> lifeItems;
};

TEST_F(SpawnerTest, FromTheThirdBigFairyOnEachDropsAnExtraLife) {
  P().x = 200;
  P().Y = 2200;
  const int sp = Place(kKindPlayer, kAiBigFairySpawner);
  std::vector<int> order;  // big fairies in the order they came
  std::set<int> killed;
  for (int f = 0; f < 40 && order.size() < 5; ++f) {
    const std::map<int, int> before = items;
    const size_t extraBefore = lifeItems.size();
    Pass();
    for (int b : WithAI(kAiBigFairy)) {
      // A fairy in state 1 that has not been shot yet is taken as the newest arrival.
      if (g.Chara[b].WK1 != 1 || killed.count(b)) continue;
      order.push_back(b);
      EXPECT_EQ(g.Chara[b].NextAI, order.size() >= 3 ? kAiLifeItemDrop : 0) << order.size();
      const double cx = g.Chara[b].CenterX(), cy = g.Chara[b].CenterY();
      // Negative life on the next pass starts the kill. The first pass handles any drop and the
      // second the usual sequence.
      g.Chara[b].Life = -1;  // shot down
      killed.insert(b);
      // Two passes: the drop (if any), then the ordinary kill sequence.
      Pass();
      Pass();
      EXPECT_EQ(g.Chara[b].AI, kAiSmoke);
      // Exactly one new item with sprite 56 must appear for every fairy, counted against the tally
      // from before this frame.
      EXPECT_EQ(items[56] - (before.count(56) ? before.at(56) : 0), 1) << "the normal item, fairy " << order.size();
      EXPECT_EQ(lifeItems.size() - extraBefore, order.size() >= 3 ? 1u : 0u) << "fairy " << order.size();
      if (lifeItems.size() > extraBefore) {
        const CharaRecord& it = lifeItems.back();
        EXPECT_EQ(it.WT2, "BOSS") << "does not count towards the item rate";
        EXPECT_EQ(it.Kind, kKindPlayer);
        EXPECT_FALSE(it.ShotHantei);
        // Dropped at the fairy's centre (one item update has moved it since).
        EXPECT_NEAR(it.x, cx, 40);
        EXPECT_NEAR(it.Y, cy, 40);
      }
      // Only one fairy is handled per frame, so that frame's tallies stay about that fairy alone.
      break;
    }
  }
  EXPECT_EQ(order.size(), 5u);
  // WK2 counts the fairies sent, and it stops at five.
  EXPECT_EQ(g.Chara[sp].WK2, 5) << "five fairies, no more";
}

TEST_F(SpawnerTest, AFairyThatFliesOffLetsTheNextOneComeAndTheSpawnerEndsAfter650Frames) {
  const int sp = Place(kKindPlayer, kAiBigFairySpawner);
  Pass();
  Pass();
  std::vector<int> fairies = WithAI(kAiBigFairy);
  ASSERT_EQ(fairies.size(), 1u);
  const int first = fairies[0];
  // Moving it past the top makes it leave on its next update without being shot.
  g.Chara[first].Y = -1000;  // past the top: it leaves on its next update
  Pass();
  EXPECT_FALSE(g.Chara[first].InUse);
  Pass();  // the spawner notices
  Pass();  // and sends the next one
  fairies = WithAI(kAiBigFairy);
  ASSERT_EQ(fairies.size(), 1u);
  EXPECT_EQ(g.Chara[sp].WK2, 2) << "a second fairy followed";
  EXPECT_EQ(g.Chara[fairies[0]].NextAI, 0) << "the second one drops no extra life";
  // The spawner lives 650 frames in all; the last fairy outlives it.
  int f = 5;
  while (g.Chara[sp].InUse && f < 1000) {
    Pass();
    ++f;
  }
  EXPECT_EQ(f, 650);
  // The second fairy is still alive, and no third one was sent after the first fairy left.
  EXPECT_EQ(WithAI(kAiBigFairy).size(), 1u);
  EXPECT_EQ(g.Chara[sp].WK2, 2);
}

TEST_F(SpawnerTest, AFullTableOnlyDelaysTheNextFairy) {
  const int sp = Place(kKindPlayer, kAiBigFairySpawner);
  Pass();  // set-up
  // Fill every free slot with something that cannot be taken over.
  std::vector<int> fillers;
  // FindFreeSlot gives 0 or less once nothing is free, which ends the filling.
  for (int s = FindFreeSlot(g, 1, false, false); s > 0; s = FindFreeSlot(g, 1, false, false)) {
    SpawnCharacter(g, s, {.Kind = kKindPlayer, .InUse = kTrue, .AI = kAiIdle, .x = -5000, .Y = -5000});
    fillers.push_back(s);
  }
  Pass();
  // A failed spawn leaves −1 in WL6 and no fairy.
  EXPECT_EQ(g.Chara[sp].WL6, -1);
  EXPECT_TRUE(WithAI(kAiBigFairy).empty());
  // Frees exactly one slot, so the next attempt has somewhere to go.
  g.Chara[fillers.back()].InUse = kFalse;
  // The spawner finds the sink element not in use and tries again every other
  // frame until the freed slot is handed out.
  int passes = 0;
  while (WithAI(kAiBigFairy).empty() && passes < 10) {
    Pass();
    ++passes;
  }
  ASSERT_EQ(WithAI(kAiBigFairy).size(), 1u);
  // Attempts come every other frame, so the freed slot should be taken within six passes.
  EXPECT_LE(passes, 6);
  // Failed attempts count as fairies sent, so this one may already carry the drop.
  EXPECT_GE(g.Chara[sp].WK2, 2);
  EXPECT_EQ(g.Chara[WithAI(kAiBigFairy)[0]].NextAI, g.Chara[sp].WK2 >= 3 ? kAiLifeItemDrop : 0);
}

}  // namespace
}  // namespace zk
