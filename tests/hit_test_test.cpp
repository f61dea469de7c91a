// The heroine's hit test: radius, shield, damage, death and debug mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "fixtures.h"
#include "game/hit_test.h"

namespace zk {
namespace {

using test::PlaceHeroine;

// The heroine's centre in PlaceHeroine: (1440 + 80, 1440 + 160).
constexpr double kCx = 1520, kCy = 1600;

// A 16 x 16 bullet whose centre lies dx, dy from the heroine's centre.
void PlaceBullet(Game& g, int slot, double dx, double dy, const std::string& speed) {
  // The record's x and Y sit 80 units up and left of the bullet's centre, as PlaceHeroine's corner
  // sits 80 and 160 from kCx and kCy; the speed goes into WT1 as text, which the hit test parses.
  SpawnCharacter(g, slot,
                 {.Kind = kKindBullet,
                  .InUse = kTrue,
                  .Life = 1,
                  .Point = 1,
                  .AnimeNumber = kSpriteDirectedBullet,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .AI = kAiProjectile,
                  .x = kCx + dx - 80,
                  .Y = kCy + dy - 80,
                  .WT1 = speed});
}

// Counts saves, so tests can tell that only a game over saves settings and a hit alone does not.
class CountingSettings : public SettingsStore {
 public:
  void Save(Game&) override { ++saves; }
  int saves = 0;
};

// Each case gets a fresh game, with sound and settings wired in before the heroine is placed.
struct World {
  Game g;
  RecordingSound sound;
  CountingSettings settings;
  World() {
    g.platform.sound = &sound;
    g.platform.settings = &settings;
    PlaceHeroine(g);
  }
  // Each effect as "number/channel", in the order it was played.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> v;
    for (const auto& e : sound.effects) v.push_back(e.number + "/" + e.channel);
    return v;
  }
};

TEST(HitTest, RadiusGrowsWithTheBulletsSpeed) {
  struct Case {
    const char* speed;
    double distance;
    bool hit;
  };
  // Each speed is tried just inside and just outside its radius: speed 0 hits at 10 but not at
  // 10.5, 30 at 20 but not at 20.5, 12 at 13.9 but not at 14.1.
  const Case cases[] = {{"30", 20, true},   {"30", 20.5, false}, {"0", 10, true}, {"0", 10.5, false},
                        {"12", 13.9, true}, {"12", 14.1, false}, {"0", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.speed << " at " << c.distance);
    World w;
    // 0.6 and -0.8 make a 3-4-5 triangle, so the offset's length is exactly distance: 20 gives
    // (12, -16).
    PlaceBullet(w.g, 7, c.distance * 0.6, -c.distance * 0.8, c.speed);
    PlayerHitTest(w.g);
    // Life starts at 2000 and a hit takes 1000.
    EXPECT_EQ(w.g.Chara[0].Life, c.hit ? 1000 : 2000);
  }
}

// Bullets of one volley share their speed, and the hit test remembers the last few
// speeds it read: a bullet whose speed was met earlier in the frame must get the
// same radius as the first one did. Each row is one frame; bullets in slot order.
TEST(HitTest, BulletsOfOneSpeedInAFrameGetOneRadius) {
  struct Bullet {
    const char* speed;
    double distance;
  };
  struct Case {
    const char* name;
    std::vector<Bullet> bullets;
    bool hit;
  };
  // The last two rows differ only by the "30" bullet at 19, so the hit in the first comes from
  // that bullet alone; the "12" bullet at 14.1 still misses after five other speeds were read.
  const Case cases[] = {
      {"second of a speed just inside", {{"30", 20.5}, {"30", 15}}, true},
      {"second of a speed on the edge", {{"30", 20.5}, {"30", 20}}, true},
      {"both of a speed just outside", {{"30", 20.5}, {"30", 20.5}}, false},
      {"a small speed after a large one", {{"300", 111}, {"0", 10.5}, {"0", 10.5}}, false},
      {"after the remembered speeds went round",
       {{"12", 50}, {"30", 50}, {"0", 50}, {"6", 50}, {"45", 50}, {"12", 14.1}, {"30", 19}},
       true},
      {"after they went round, just outside",
       {{"12", 50}, {"30", 50}, {"0", 50}, {"6", 50}, {"45", 50}, {"12", 14.1}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    int slot = 7;
    for (const Bullet& b : c.bullets) PlaceBullet(w.g, slot++, b.distance * 0.6, -b.distance * 0.8, b.speed);
    PlayerHitTest(w.g);
    EXPECT_EQ(w.g.Chara[0].Life, c.hit ? 1000 : 2000);
  }
}

TEST(HitTest, TheSorceryShieldCapturesBulletsWithin350) {
  struct Case {
    double distance;
    bool captured, hit;
  };
  // The "1200" bullet would hit up to 410 units away.
  const Case cases[] = {{0, true, false}, {300, true, false}, {350, true, false}, {351, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    World w;
    // WT1 "ON" on the heroine raises the shield.
    w.g.Chara[0].WT1 = "ON";
    PlaceBullet(w.g, 7, 0, c.distance, "1200");
    PlayerHitTest(w.g);
    const CharaRecord& b = w.g.Chara[7];
    // A captured bullet changes its AI and sprite and can no longer hit the heroine.
    EXPECT_EQ(b.AI == kAiCapturedBullet && b.AnimeNumber == kSpriteCapturedBullet && !b.PlayerHantei, c.captured);
    EXPECT_EQ(w.g.Chara[0].Life, c.hit ? 1000 : 2000);
  }
}

TEST(HitTest, LifeGoesDownAHeartAtATimeToGameOver) {
  World w;
  Game& g = w.g;
  CharaRecord& p = g.Chara[0];
  // 2600 comes down to 2000 after the hit.
  g.Chara[0].Point = 2600;  // clamped by a hit

  PlaceBullet(g, 7, 0, 0, "10");
  PlayerHitTest(g);
  EXPECT_EQ(p.Life, 1000);
  EXPECT_EQ(p.Point, 2000);
  EXPECT_EQ(p.WK1, 40);
  EXPECT_EQ(p.WS3, 140);
  EXPECT_EQ(w.Sounds(), (std::vector<std::string>{"06/2", "41/6", "09/3"}));
  // The bullet is cancelled, and a flash-lines effect marks the hit.
  EXPECT_FALSE(g.Chara[7].PlayerHantei);
  // Life -1 and a doubled Rate are how the bullet is cancelled.
  EXPECT_EQ(g.Chara[7].Life, -1);
  EXPECT_EQ(g.Chara[7].Rate, 2 * g.Chara[7].RateBase);
  const int flash = 1;
  // The flash lines land in slot 1, centred on the heroine's x.
  EXPECT_EQ(g.Chara[flash].AI, kAiFlashLines);
  EXPECT_EQ(g.Chara[flash].x, kCx);
  EXPECT_EQ(g.Chara[flash].WK1, 1440);
  EXPECT_EQ(g.Chara[flash].WK2, 1440);

  w.sound.effects.clear();
  PlaceBullet(g, 8, 0, 0, "10");
  // Life falls from 1000 to 0 on this hit, yet the heroine stays in play and nothing is saved.
  PlayerHitTest(g);  // protection does not stop the test itself
  EXPECT_EQ(p.Life, 0);
  EXPECT_EQ(w.Sounds(), (std::vector<std::string>{"07/2", "42/6", "09/3"}));
  EXPECT_EQ(w.settings.saves, 0);

  w.sound.effects.clear();
  // A hit at life 0 ends the game: the heroine is gone, the music stops with -1, settings are
  // saved once and slot 1502 holds the game-over character.
  PlaceBullet(g, 9, 0, 0, "10");
  PlayerHitTest(g);
  EXPECT_FALSE(p.InUse);
  EXPECT_EQ(p.Life, -1);
  EXPECT_EQ(w.Sounds(), (std::vector<std::string>{"11/3", "12/0"}));
  EXPECT_EQ(w.sound.music, (std::vector<int>{-1}));  // the music stops
  EXPECT_EQ(w.settings.saves, 1);
  const CharaRecord& over = g.Chara[1502];
  EXPECT_TRUE(over.InUse);
  EXPECT_EQ(over.AI, kAiGameOver);
  EXPECT_EQ(over.Kind, kKindBullet);
  EXPECT_FALSE(over.PlayerHantei);
  EXPECT_TRUE(over.ShotHantei);
  EXPECT_EQ(over.Life, 99991);
  int rings = 0, smoke = 0, debris = 0;
  // Counts the death's effects over slots 1 to kSearchTop: two rings, four smoke and one burst
  // whose WK3 is 30.
  for (int i = 1; i <= kSearchTop; ++i) {
    const CharaRecord& c = g.Chara[i];
    if (!c.InUse) continue;
    rings += c.AI == kAiExpandingRing;
    smoke += c.AI == kAiSmoke;
    debris += c.AI == kAiParticleBurst && c.WK3 == 30;
  }
  EXPECT_EQ(rings, 2);
  EXPECT_EQ(smoke, 4);
  EXPECT_EQ(debris, 1);

  // A heroine who is gone is not tested.
  w.sound.effects.clear();
  PlaceBullet(g, 10, 0, 0, "10");
  PlayerHitTest(g);
  EXPECT_TRUE(w.sound.effects.empty());
}

TEST(HitTest, OverlappingBulletsCostOneHeartAndOneDeath) {
  {
    World w;
    // Five bullets on one spot in one frame cost one heart, and all five are cancelled.
    for (int s = 7; s <= 11; ++s) PlaceBullet(w.g, s, 1, 1, "30");
    PlayerHitTest(w.g);
    EXPECT_EQ(w.g.Chara[0].Life, 1000);
    for (int s = 7; s <= 11; ++s) EXPECT_FALSE(w.g.Chara[s].PlayerHantei);
  }
  {
    World w;
    // At 500 life one hit kills; the other four bullets add no second death, sound pair or save.
    w.g.Chara[0].Life = 500;
    for (int s = 7; s <= 11; ++s) PlaceBullet(w.g, s, 1, 1, "30");
    PlayerHitTest(w.g);
    EXPECT_FALSE(w.g.Chara[0].InUse);
    EXPECT_EQ(w.settings.saves, 1);
    EXPECT_EQ(w.sound.effects.size(), 2u);  // one death, one pair of sounds
  }
}

TEST(HitTest, DebugModeNeverLosesLife) {
  World w;
  w.g.DebugMode = true;
  // Three hits in debug mode leave life at 2000 with no game over, yet each hit still sets WS3.
  for (int k = 0; k < 3; ++k) {
    PlaceBullet(w.g, 7 + k, 0, 0, "10");
    PlayerHitTest(w.g);
  }
  EXPECT_EQ(w.g.Chara[0].Life, 2000);
  EXPECT_TRUE(w.g.Chara[0].InUse);
  EXPECT_FALSE(w.g.Chara[1502].InUse);
  EXPECT_EQ(w.settings.saves, 0);
  EXPECT_EQ(w.g.Chara[0].WS3, 140);  // still shaken and protected
}

TEST(HitTest, PausedFramesAndHarmlessCharactersAreSkipped) {
  World w;
  PlaceBullet(w.g, 7, 0, 0, "10");
  // A paused frame skips the test; after that, a bullet with PlayerHantei cleared is skipped too.
  w.g.Paused = kTrue;
  PlayerHitTest(w.g);
  EXPECT_EQ(w.g.Chara[0].Life, 2000);
  w.g.Paused = kFalse;
  w.g.Chara[7].PlayerHantei = kFalse;
  PlayerHitTest(w.g);
  EXPECT_EQ(w.g.Chara[0].Life, 2000);
}

TEST(HitTest, ASpeedTextThatIsNoNumberIsAnError) {
  World w;
  // Even 900 units away the speed text is parsed, and text that is no number throws GameError.
  PlaceBullet(w.g, 7, 900, 0, "fast");
  EXPECT_THROW(PlayerHitTest(w.g), GameError);
}

}  // namespace
}  // namespace zk
