// The sprite table: where each sprite row's patterns lie on the sheet, their size
// (which is also every character's collision box) and their animation speed. What
// start-up fills in is in engine/sprite_rows.h.
#pragma once

#include <array>
#include <cstdint>

#include "core/numbers.h"

namespace zk {

struct SpriteRow {
  int32_t Interval = 0;
  int32_t Patterns = 0;
  int32_t SizeW = 0;
  int32_t SizeH = 0;
  int32_t SrcX = 0;
  int32_t SrcY = 0;
  int32_t Unused = 0;
};

inline constexpr int kSpriteRows = 201;  // rows 0 ... 200

class SpriteTable {
 public:
  SpriteRow& operator[](int row) {
    if (row < 0 || row >= kSpriteRows) throw GameError("Subscript out of range");
    return rows_[static_cast<size_t>(row)];
  }
  const SpriteRow& operator[](int row) const {
    if (row < 0 || row >= kSpriteRows) throw GameError("Subscript out of range");
    return rows_[static_cast<size_t>(row)];
  }
  void SetSprite(int row, int32_t interval, int32_t patterns, int32_t sizeW, int32_t sizeH, int32_t srcX,
                 int32_t srcY) {
    (*this)[row] = SpriteRow{interval, patterns, sizeW, sizeH, srcX, srcY, 0};
  }
  void Clear() { rows_ = {}; }

 private:
  std::array<SpriteRow, kSpriteRows> rows_{};
};

}  // namespace zk
