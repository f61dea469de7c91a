// BehaviourTest: a game on the shared blank sheets (fixtures.h) with the start-up
// sprite table and the heroine in slot 0, for driving behaviours one update at a
// time.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/ids/behaviour_ids.h"
#include "fixtures.h"
#include "game/dispatch.h"

namespace zk::test {

class BehaviourTest : public ::testing::Test {
 protected:
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  Game& g = *game_;
  RecordingSound sound;

  void SetUp() override {
    InitializeGame(g, BlankAssets());
    g.platform.sound = &sound;
    g.RandomState = 0.3333f;
    g.StageText = "1";
    g.DrawCounter = 1;  // a shown frame
    g.ActionHistory = std::string(40, '0');
    SpawnHeroine(g);
  }

  CharaRecord& P() { return g.Chara[0]; }

  // A new table and heroine for the next case of a table-driven test.
  void Fresh() {
    for (int i = 1; i <= kCharaLast; ++i) g.Chara[i] = CharaRecord{.Kind = kKindFree};
    SetUp();
  }
  // A bullet's heading (degrees, y downward) and speed from its velocity.
  static double Heading(const CharaRecord& b) { return std::atan2(b.WK2, b.WK1) * 180 / 3.14159265358979; }
  static double Speed(const CharaRecord& b) { return std::hypot(b.WK1, b.WK2); }

  // Live characters with behaviour ai, in slot order.
  std::vector<int> WithAI(int ai) const {
    std::vector<int> v;
    for (int i = 1; i <= kCharaLast; ++i)
      if (g.Chara[i].InUse && g.Chara[i].AI == ai) v.push_back(i);
    return v;
  }
  int LiveCount() const {
    int n = 0;
    for (int i = 1; i <= kCharaLast; ++i) n += g.Chara[i].InUse ? 1 : 0;
    return n;
  }

  // A shootable enemy whose box is w x h world units.
  int SpawnEnemy(double x, double y, int life, int sprite = 30, int w = 32, int h = 32, int slot = -2) {
    g.Sprite.SetSprite(sprite, 1, 1, w, h, 0, 0);
    if (slot == -2) slot = FindFreeSlot(g, 1, true, false);
    SpawnCharacter(g, slot,
                   {.Kind = kKindEnemy,
                    .InUse = kTrue,
                    .Life = life,
                    .Point = 10,
                    .AnimeNumber = sprite,
                    .AnimeLoop = kTrue,
                    .AnimePattern = 1,
                    .AnimeCount = 1,
                    .ShotHantei = kTrue,
                    .AI = kAiIdle,
                    .x = x,
                    .Y = y});
    return slot;
  }

  // Runs the behaviour of slot i through the per-character update, as the frame
  // loop's update pass would.
  void Update(int i) { UpdateCharacter(g, i); }
  // One update pass over every live slot except the player.
  void UpdateAll() {
    for (int i = 1; i <= kCharaLast; ++i) {
      CharaRecord& c = g.Chara.at_unchecked(i);
      if (c.Kind == kKindDead)
        c.Kind = kKindFree;
      else if (!c.InUse && c.Kind != kKindFree)
        c.Kind = kKindDead;
      if (c.InUse) UpdateCharacter(g, i);
    }
  }
  bool ScreenBlank() const {
    const uint32_t* p = g.Screen.data();
    for (int k = 0; k < g.Screen.width() * g.Screen.height(); ++k)
      if (p[k] != 0) return false;
    return true;
  }
  int SoundCount(std::string_view number, std::string_view channel) const {
    int n = 0;
    for (const auto& e : sound.effects) n += (e.number == number && e.channel == channel) ? 1 : 0;
    return n;
  }
};

}  // namespace zk::test
