// The heroine's routine: movement, buttons, the sorcery and its blast.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/heroine/player.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "fixtures.h"

namespace zk {
namespace {

using test::PlaceHeroine;

// Holds one input for the given number of frames, calling UpdatePlayer on slot 0 each time. The
// input fields stay set afterwards.
void Hold(Game& g, int frames, int dx, int dy, int buttons) {
  g.InputDX = dx;
  g.InputDY = dy;
  g.InputButtons = buttons;
  for (int k = 0; k < frames; ++k) UpdatePlayer(g, 0);
}

// Bits of InputButtons; several buttons held are combined with |.
constexpr int kSlow = 1, kSpecial = 2, kShot = 4;

// One frame from 1440,1440. Primary 1 steps 1.2*20 = 24 across and 0.9*20 = 18 down; a diagonal
// divides each by √2 (about 16.97 and 12.73). Primary 2 uses 27 (1.2*27 = 32.4), and 0 does not
// move. The sprite is 98 for right, 99 for left, 100 without horizontal input.
TEST(PlayerMovement, SpeedsBySorceryAndDirection) {
  struct Case {
    int primary, dx, dy;
    double mx, my;
    int sprite;
  };
  const double r2 = std::sqrt(2.0);
  const Case cases[] = {
      {1, 1, 0, 24.0, 0.0, 98},
      {1, -1, 0, -24.0, 0.0, 99},
      {1, 0, 1, 0.0, 18.0, 100},
      {1, 1, 1, 1.2 * 20 / r2, 0.9 * 20 / r2, 98},
      {1, -1, -1, -1.2 * 20 / r2, -0.9 * 20 / r2, 99},
      {2, 1, 0, 32.4, 0.0, 98},  // DESTROY: 35% faster
      {2, 1, -1, 1.2 * 27 / r2, -0.9 * 27 / r2, 98},
      {0, 0, 0, 0.0, 0.0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.primary << " " << c.dx << "," << c.dy);
    Game g;
    PlaceHeroine(g);
    g.SorceryChoice[0] = c.primary;
    Hold(g, 1, c.dx, c.dy, 0);
    // A tolerance, because the diagonal steps involve √2.
    EXPECT_NEAR(g.Chara[0].x - 1440, c.mx, 1e-9);
    EXPECT_NEAR(g.Chara[0].Y - 1440, c.my, 1e-9);
    EXPECT_EQ(g.Chara[0].AnimeNumber, c.sprite);
  }
}

// Pushing out at -80,2200 for three frames changes nothing, so those are the left and bottom
// limits. From 3110 a right step of 24 would reach 3134 and stops at 3120; from -70 an up step of
// 18 stops at -80.
TEST(PlayerMovement, TheHeroineStaysInsideTheClamps) {
  Game g;
  PlaceHeroine(g);
  g.Chara[0].x = -80;
  g.Chara[0].Y = 2200;
  Hold(g, 3, -1, 1, 0);
  EXPECT_EQ(g.Chara[0].x, -80);
  EXPECT_EQ(g.Chara[0].Y, 2200);
  g.Chara[0].x = 3110;
  g.Chara[0].Y = -70;
  Hold(g, 1, 1, -1, 0);
  EXPECT_EQ(g.Chara[0].x, 3120);
  EXPECT_EQ(g.Chara[0].Y, -80);
}

// From a history of "0", one function wins per frame: SPECIAL over SLOW over SHOT. Its letter goes
// to the front of the history, and only its flag is raised.
TEST(PlayerButtons, OneFunctionPerFrameInPriorityOrder) {
  struct Case {
    int buttons;
    char history;
    bool slow, special, shot;
  };
  const Case cases[] = {
      {kSpecial | kSlow | kShot, '2', false, true, false},
      {kSpecial | kShot, '2', false, true, false},
      {kSlow | kShot, '1', true, false, false},
      {kShot, '1', false, false, true},  // after a "0": SHOT alternates
      {0, '0', false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons);
    Game g;
    PlaceHeroine(g);
    g.ActionHistory = "0";
    Hold(g, 1, 0, 0, c.buttons);
    EXPECT_EQ(g.ActionHistory[0], c.history);
    EXPECT_EQ(g.InputFlags[kFlagSlow] != 0, c.slow);
    EXPECT_EQ(g.InputFlags[kFlagSpecial] != 0, c.special);
    EXPECT_EQ(g.InputFlags[kFlagShot] != 0, c.shot);
  }
  // Held SHOT writes 1 and 0 alternately; the history keeps 40 frames.
  Game g;
  PlaceHeroine(g);
  // The newest letter sits at index 0, so the front shows the last six frames, the 45th having
  // written 0.
  Hold(g, 45, 0, 0, kShot);
  EXPECT_EQ(g.ActionHistory.size(), 40u);
  EXPECT_EQ(g.ActionHistory.substr(0, 6), "010101");
}

// Held SLOW: WK3 falls 0.01 a frame from the 20th frame, six steps by the 25th (1.0 to 0.94). The
// next step is 1.2*0.94*20 = 22.56.
TEST(PlayerButtons, HeldSlowChargesAndSlowsTheHeroine) {
  Game g;
  PlaceHeroine(g);
  Hold(g, 25, 0, 0, kSlow);
  // From the 20th frame on: 6 frames of 0.01 less speed.
  EXPECT_NEAR(g.Chara[0].WK3, 0.94, 1e-9);
  const double x = g.Chara[0].x;
  Hold(g, 1, 1, 0, kSlow);
  EXPECT_NEAR(g.Chara[0].x - x, 1.2 * 0.94 * 20, 1e-9);
  // Letting go restores the speed on the next weapon frame.
  Hold(g, 1, 0, 0, 0);
  EXPECT_EQ(g.Chara[0].WK3, 1.0);
}

// At 2000 with WS3 zero the sorcery starts and takes 517 (2000 to 1483). One point short, or WS3
// at 3, and nothing happens.
TEST(PlayerSorcery, StartsOnlyAtFullPowerAndWithoutProtection) {
  struct Case {
    int point;
    float ws3;
    int pointAfter;
    const char* wt1;
  };
  const Case cases[] = {{2000, 0, 1483, "ON"}, {1999, 0, 1999, ""}, {2000, 3, 2000, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    Game g;
    PlaceHeroine(g);
    g.Chara[0].Point = c.point;
    g.Chara[0].WS3 = c.ws3;
    Hold(g, 1, 0, 0, kSpecial);
    EXPECT_EQ(g.Chara[0].Point, c.pointAfter);
    EXPECT_EQ(g.Chara[0].WT1, c.wt1);
  }
}

// The first frame costs 517 and each later one 17: 1483 - 4*17 = 1415. From there SPECIAL cannot
// restart, and the gauge stays put.
TEST(PlayerSorcery, ReleasingEndsItForGood) {
  Game g;
  PlaceHeroine(g);
  g.Chara[0].Point = 2000;
  Hold(g, 5, 0, 0, kSpecial);
  EXPECT_EQ(g.Chara[0].Point, 1483 - 4 * 17);
  Hold(g, 1, 0, 0, 0);
  EXPECT_EQ(g.Chara[0].WT1, "");
  Hold(g, 3, 0, 0, kSpecial);  // below full power: no restart
  EXPECT_EQ(g.Chara[0].WT1, "");
  EXPECT_EQ(g.Chara[0].Point, 1483 - 4 * 17);
}

// 1483 - 87*17 = 4 after 88 frames. The next frame empties the gauge and fires the blast.
TEST(PlayerSorcery, HoldingDrainsTheGaugeIn88FramesToOneBlast) {
  Game g;
  RecordingSound sound;
  g.platform.sound = &sound;
  PlaceHeroine(g);
  // An enemy bullet, a captured bullet and an enemy on screen.
  SpawnCharacter(g, 10,
                 {.Kind = kKindBullet,
                  .InUse = kTrue,
                  .Life = 1,
                  .AnimeNumber = kSpriteDirectedBullet,
                  .AI = kAiProjectile,
                  .x = 100});
  SpawnCharacter(
      g, 11,
      {.Kind = kKindEffect, .InUse = kTrue, .Life = 1, .AnimeNumber = kSpriteCapturedBullet, .AI = kAiCapturedBullet});
  SpawnCharacter(g, 12,
                 {.Kind = kKindEnemy, .InUse = kTrue, .Life = 500, .AnimeNumber = kSpriteHeroine, .ShotHantei = kTrue});
  g.Chara[0].Point = 2000;
  // The start frame takes 517; the blast has not come yet, so no sound is played.
  Hold(g, 1, 0, 0, kSpecial);
  EXPECT_EQ(g.Chara[0].Point, 1483);
  Hold(g, 87, 0, 0, kSpecial);
  EXPECT_EQ(g.Chara[0].Point, 4);
  EXPECT_EQ(g.Chara[0].WT1, "ON");
  EXPECT_TRUE(sound.effects.empty());

  Hold(g, 1, 0, 0, kSpecial);  // the 88th frame after the first
  const CharaRecord& p = g.Chara[0];
  EXPECT_EQ(p.Point, 0);
  EXPECT_EQ(p.WT1, "");
  EXPECT_EQ(p.WS3, 50);
  EXPECT_EQ(p.WK1, 50);
  EXPECT_EQ(p.WK2, 1503);  // the blast's loop counter
  EXPECT_EQ(g.ActionHistory, "");
  ASSERT_EQ(sound.effects.size(), 1u);
  EXPECT_EQ(sound.effects[0].number, kSoundSorceryBlast);
  EXPECT_EQ(sound.effects[0].channel, "4");
  // The enemy bullet's Life goes to -1 and the captured bullet's slot is freed.
  EXPECT_EQ(g.Chara[10].Life, -1.0);
  EXPECT_FALSE(g.Chara[11].InUse);
  EXPECT_EQ(g.Chara[12].Life, 500);  // enemies are not player-hitting
  // Slot 0 is the heroine, so the scan starts at 1.
  int sparks = 0, rings = 0, steered = 0;
  for (int i = 1; i <= kCharaLast; ++i) {
    const CharaRecord& c = g.Chara[i];
    if (!c.InUse) continue;
    if (c.AI == kAiBlastSpark) {
      ++sparks;
      EXPECT_EQ(c.Kind, kKindPlayer);
      // Every spark starts at the heroine's centre.
      EXPECT_EQ(c.x, p.x + p.Width / 2.0);
      EXPECT_EQ(c.Y, p.Y + p.Height / 2.0);
      if (c.WT1 == "20") {
        ++steered;
        EXPECT_EQ(c.WK1, 25);   // the heroine's centre is left of the middle
        EXPECT_EQ(c.WK2, -25);  // and below it
      } else {
        // Unsteered sparks have WK1 in [-100,100), WS2 in 10..19 and WS3 in 5..9.
        EXPECT_GE(c.WK1, -100);
        EXPECT_LT(c.WK1, 100);
        EXPECT_GE(c.WS2, 10);
        EXPECT_LE(c.WS2, 19);
        EXPECT_GE(c.WS3, 5);
        EXPECT_LE(c.WS3, 9);
      }
    }
    if (c.AI == kAiExpandingRing) ++rings;
  }
  // 101 sparks, exactly one steered, and two rings.
  EXPECT_EQ(sparks, 101);
  EXPECT_EQ(steered, 1);
  EXPECT_EQ(rings, 2);

  // Still holding: the blast does not repeat.
  Hold(g, 5, 0, 0, kSpecial);
  // Still one sound: holding on after the blast does not repeat it.
  EXPECT_EQ(sound.effects.size(), 1u);
}

// WS2 at 77 stands for an attached laser. It is released, WS2 going to 0, by SPECIAL, by SHOT
// after a "0", or by letting go after a run of 30 SLOW frames. Held SLOW keeps it. The release
// sound plays on channel "0" unless effects are off.
TEST(PlayerSorcery, AnAttachedLaserIsReleased) {
  struct Case {
    const char* name;
    std::string history;
    int buttons;
    bool effectsOff;
    bool released, sound;
  };
  const std::string slowRun(30, '1');
  const Case cases[] = {
      {"SPECIAL", "", kSpecial, false, true, true},
      {"SPECIAL, effects off", "", kSpecial, true, true, false},
      {"SLOW let go", slowRun, 0, false, true, true},
      {"SHOT", "0", kShot, false, true, true},
      {"SLOW still held", slowRun, kSlow, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    RecordingSound sound;
    g.platform.sound = &sound;
    PlaceHeroine(g);
    g.SoundEffectsOff = ToVBool(c.effectsOff);
    g.ActionHistory = c.history;
    g.Chara[0].WS2 = 77;
    Hold(g, 1, 0, 0, c.buttons);
    EXPECT_EQ(g.Chara[0].WS2 == 0, c.released);
    ASSERT_EQ(sound.effects.size(), c.sound ? 1u : 0u);
    if (c.sound) {
      EXPECT_EQ(sound.effects[0].number, kSoundLaserRelease);
      EXPECT_EQ(sound.effects[0].channel, "0");
    }
  }
}

// Adds up the requested sleep instead of sleeping.
class CountingClock : public VirtualClock {
 public:
  void SleepMs(int ms) override { slept += ms; }
  int slept = 0;
};

// Frames count only in a stage and only while slot 0 runs the player behaviour. ReduceCpu adds 1
// ms of sleep per frame, 2 over two frames.
TEST(PlayerRoutine, FrameCountingSleepAndOtherBehaviours) {
  Game g;
  CountingClock clock;
  g.platform.clock = &clock;
  PlaceHeroine(g, "1");
  Hold(g, 3, 0, 0, 0);
  EXPECT_EQ(g.FrameCounter, 3);
  EXPECT_EQ(clock.slept, 0);
  g.ReduceCpu = kTrue;
  Hold(g, 2, 0, 0, 0);
  EXPECT_EQ(clock.slept, 2);
  // The selection screen does not count frames.
  g.StageText = "99";
  Hold(g, 2, 0, 0, 0);
  EXPECT_EQ(g.FrameCounter, 5);
  // A heroine running another behaviour is left alone.
  g.StageText = "1";
  g.Chara[0].AI = kAiLightning;
  Hold(g, 2, 1, 0, 0);
  EXPECT_EQ(g.FrameCounter, 5);
  EXPECT_EQ(g.Chara[0].x, 1440);
}

// Scripted input moves the heroine by PlayerDX, not InputDX: she goes left 24 although InputDX
// asks for right. The frame is not counted.
TEST(PlayerRoutine, AScriptedSceneDrivesTheHeroineDirectly) {
  Game g;
  PlaceHeroine(g, "100");
  g.InputScripted = kTrue;
  g.PlayerDX = -1;
  g.PlayerDY = 0;
  g.PlayerButtons = 0;
  g.InputDX = 1;
  UpdatePlayer(g, 0);
  EXPECT_EQ(g.Chara[0].x, 1440 - 24);
  EXPECT_EQ(g.FrameCounter, 0);
}

}  // namespace
}  // namespace zk
