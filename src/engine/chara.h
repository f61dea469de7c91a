// Filling, searching and re-arming slots of the character table.
#pragma once

#include <cstdint>

#include "core/chara_record.h"
#include "engine/ids/sprite_ids.h"

namespace zk {

struct Game;

// Two-pass free-slot search (see chara.cpp). Returns -1 when nothing is found.
int FindFreeSlot(const Game& g, int start, bool noReclaim, bool reverse);
// Fills every field of slot s from p; does nothing for s = -1.
void SpawnCharacter(Game& g, int s, const SpawnParams& p);
// Changes a character's picture and its collision box.
void SetAnime(Game& g, int index, SpriteId sprite);
// Re-arms a character's life as a spawn would.
void SetLife(Game& g, int index, int32_t life);
// Marks every slot 0 ... 1502 free (start-up).
void MarkAllFree(Game& g);
// Returns slots 1 ... 1502 to the state start-up leaves them in (free, every field
// cleared), for a game that begins now. The title and the selection screens leave
// remains in the slots they release: sprite numbers, and kinds still on their way
// to free, which the slot search skips for a frame or two. A game started there
// and its replay, which starts on a fresh table, would otherwise differ.
void ClearTableForNewGame(Game& g);

}  // namespace zk
