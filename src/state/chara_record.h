// The character record and the fixed character table (indices -1 ... 1502). The
// routines that fill and search the table are in world/chara.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/numbers.h"

namespace zk {

// Kind codes. The stage script names them with the text kKindNames.
enum Kind : int32_t {
  kKindGround = 1,
  kKindDead = 2,
  kKindFree = 3,
  kKindBullet = 4,
  kKindShot = 5,
  kKindEffect = 6,
  kKindEnemy = 7,
  kKindPlayer = 8,
  kKindBg = 9,
};
inline constexpr const char* kKindNames = "1ground2dead3free4bullet5shot6effect7enemy8player9bg";

struct CharaRecord {
  VBool InUse = 0;
  double Life = 0;
  int32_t Point = 0;
  int32_t AnimeNumber = 0;
  VBool AnimeLoop = 0;
  int32_t AnimePattern = 0;
  int32_t AnimeCount = 0;
  VBool PlayerHantei = 0;
  VBool ShotHantei = 0;
  int32_t AI = 0;
  int32_t NextAI = 0;
  double x = 0;
  double Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Rate = 0;
  int32_t RateBase = 0;
  double WK1 = 0, WK2 = 0, WK3 = 0;
  float WS1 = 0, WS2 = 0, WS3 = 0;
  std::string WT1, WT2, WT3;
  int32_t WL1 = 0, WL2 = 0, WL3 = 0, WL4 = 0, WL5 = 0, WL6 = 0;
  int32_t HitFlash = 0;
  int32_t Kind = 0;
  double MaxLife = 0;

  // Centre of the collision box in world units.
  double CenterX() const { return x + Width / 2.0; }
  double CenterY() const { return Y + Height / 2.0; }
};

// Parameters of SpawnCharacter, in the order callers traditionally list them.
// Use designated initialisers and leave the rest at 0 / empty.
struct SpawnParams {
  int32_t Kind = 0;
  VBool InUse = 0;
  int32_t Life = 0;
  int32_t Point = 0;
  int32_t AnimeNumber = 0;
  VBool AnimeLoop = 0;
  int32_t AnimePattern = 0;
  int32_t AnimeCount = 0;
  VBool ShotHantei = 0;
  int32_t AI = 0;
  int32_t NextAI = 0;
  double x = 0;
  double Y = 0;
  double WK1 = 0, WK2 = 0, WK3 = 0;
  float WS1 = 0, WS2 = 0, WS3 = 0;
  std::string WT1, WT2, WT3;
  int32_t WL1 = 0, WL2 = 0, WL3 = 0, WL4 = 0, WL5 = 0, WL6 = 0;
};

inline constexpr int kCharaFirst = -1;   // the write sink
inline constexpr int kCharaLast = 1502;  // last slot (fixed helpers live in 1501, 1502)
inline constexpr int kCharaCount = kCharaLast - kCharaFirst + 1;  // 1504
inline constexpr int kSearchTop = 1501;  // FindFreeSlot never goes above this

class CharaTable {
 public:
  CharaTable() = default;
  // Indices -1 ... 1502. Anything else is a subscript error of the game logic.
  CharaRecord& operator[](int i) {
    if (i < kCharaFirst || i > kCharaLast) ThrowSubscript();
    return slots_[static_cast<size_t>(i - kCharaFirst)];
  }
  const CharaRecord& operator[](int i) const {
    if (i < kCharaFirst || i > kCharaLast) ThrowSubscript();
    return slots_[static_cast<size_t>(i - kCharaFirst)];
  }
  // Unchecked access for hot loops over known-good ranges.
  CharaRecord& at_unchecked(int i) { return slots_[static_cast<size_t>(i - kCharaFirst)]; }
  const CharaRecord& at_unchecked(int i) const { return slots_[static_cast<size_t>(i - kCharaFirst)]; }

 private:
  [[noreturn]] static void ThrowSubscript();
  std::array<CharaRecord, kCharaCount> slots_{};
};

}  // namespace zk
