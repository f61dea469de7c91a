// The course of a boss fight, shared by any boss that hands it over: entry from the
// top, the opening dialogue, the time limit, a portrait cut-in and caption before
// each attack, the defeat with its explosions and reward, the closing dialogue, the
// fade and the stage advance. The boss itself only runs the attack it is told to.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/ids/sprite_ids.h"

namespace zk {

struct Game;
struct CharaRecord;

// Phases of the fight, kept in the boss's WK1.
enum BossPhase : int32_t {
  kBossSetUp = 0,
  kBossDescent = 1,
  kBossOpeningDialogue = 2,
  kBossIntroduction = 3,  // portrait, caption and a pause before the next attack
  kBossAttack = 4,
  kBossAttackWon = 5,
  kBossCountAttack = 6,
  kBossDefeat = 52,  // explosions and reward (steps in WS3); a time-up enters at step 4
  kBossClosingDialogue = 53,
  kBossFadeOut = 54,
  kBossAdvance = 55,
};

// Frames of portrait and caption before each attack: the attack starts once the
// introduction counter passes this.
inline constexpr int kBossIntroductionFrames = 300;

// What a boss fight is made of. Dialogue texts are game bytes (GameText of a
// dialogue constant) and must outlive the fight.
struct BossPlan {
  int32_t life = 0;
  int32_t timeLimit = 0;  // frames, counted from the end of the opening dialogue
  SpriteId sprite = kSpriteNone;
  SpriteId portrait = kSpriteNone;     // picture of the cut-in before each attack
  SpriteId captionBase = kSpriteNone;  // caption of attack k is captionBase + k - 1
  int32_t attacks = 0;
  std::string_view opening;
  std::string_view closing;
  // For a practice of attack k: the share of its life the boss starts it with
  // (index k - 1); nullptr keeps the life it has.
  const double* practiceLife = nullptr;
};

// Runs one frame of the fight of the boss in slot index. Returns the number of the
// attack running (1, 2, ...) or 0 between attacks; the attack's code starts on the
// very call in which its number is first returned. endAttack ends the running
// attack as won.
int32_t BossFramework(Game& g, int index, const BossPlan& plan, bool endAttack);

// Once the opening dialogue is over, keeps the boss an enemy while it can be shot
// and in the player kind while it cannot. An unshootable enemy with a picture counts
// as decoration that a spawn may take over when the table is full, which would
// remove the boss and leave the stage without an end. BossFramework calls it; a boss
// whose attack code changes ShotHantei calls it again afterwards.
void SettleBossKind(Game& g, int index);

// The attack (1, 2, ...) the fight of boss c is in, from its introduction to the end
// of its last attack; 0 otherwise.
int BossFrameworkAttack(const CharaRecord& c);

// Tells the framework that the running attack of boss index was won; the next call
// of BossFramework takes it up.
void EndBossAttack(Game& g, int index);

}  // namespace zk
