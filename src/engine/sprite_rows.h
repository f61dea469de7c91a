// The sprite table as start-up fills it.
#pragma once

#include "core/sprite_table.h"

namespace zk {

// Fills the table as start-up does: every row the sheet provides.
void FillSpriteTable(SpriteTable& table);

// The rows start-up fills (for checks and tools).
bool IsFilledSpriteRow(int row);

}  // namespace zk
