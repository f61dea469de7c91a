#include "engine/chara.h"

#include <cstdio>
#include <cstdlib>

#include "core/game.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"

namespace zk {

namespace {

// What the free-slot searches answer when there is no free slot: slot -1, the
// write sink, may itself be free.
constexpr int kNoFreeSlot = kCharaFirst - 1;

int FirstFreeSlotInEverySlot(const Game& g, int start, int top, bool reverse) {
  if (!reverse) {
    for (int i = start; i <= top; ++i) {
      const CharaRecord& c = g.Chara.at_unchecked(i);
      if (c.InUse == 0 && c.Kind == kKindFree) return i;
    }
  } else {
    for (int i = top; i >= start; --i) {
      const CharaRecord& c = g.Chara.at_unchecked(i);
      if (c.InUse == 0 && c.Kind == kKindFree) return i;
    }
  }
  return kNoFreeSlot;
}

#ifdef ZK_CHECK_LIVE_INDEX
// Checking builds: a free slot the index missed is a Kind set free without
// NoteKindFree.
[[noreturn]] void MissedFreeSlot(int start, int found) {
  std::fprintf(stderr,
               "free index: a search from slot %d answered %d, not the first free slot (NoteKindFree missing)\n", start,
               found);
  std::abort();
}
#endif

}  // namespace

int FindFreeSlot(const Game& g, int start, bool noReclaim, bool reverse) {
  const int top = kSearchTop;
  if (start < kCharaFirst) start = kCharaFirst;
  // Pass 1: a free slot. In a frame the table's free index answers at once; a
  // search outside frames walks the slots.
  const bool indexed = g.Chara.liveIndexOn();
  const int found =
      indexed ? g.Chara.FirstFreeSlot(start, top, reverse) : FirstFreeSlotInEverySlot(g, start, top, reverse);
#ifdef ZK_CHECK_LIVE_INDEX
  if (indexed && found != FirstFreeSlotInEverySlot(g, start, top, reverse)) MissedFreeSlot(start, found);
#endif
  if (found != kNoFreeSlot) return found;  // slot -1 too, when the search starts there
  if (noReclaim) return -1;
  // Pass 2: take over something harmless and decorative, live or not. Characters
  // the game's progress hangs on can look harmless too (a boss between attacks or
  // after its time ran out, the heroine's beam) and are never taken, whatever state
  // they are in (see kProgressBehaviourIds).
  auto decorative = [](const CharaRecord& c) {
    return c.ShotHantei == 0 && c.PlayerHantei == 0 && c.AnimeNumber != kSpriteNone && c.Kind != kKindPlayer &&
           !IsProgressBehaviour(c.AI);
  };
  if (!reverse) {
    for (int i = start; i <= top; ++i)
      if (decorative(g.Chara.at_unchecked(i))) return i;
  } else {
    for (int i = top; i >= start; --i)
      if (decorative(g.Chara.at_unchecked(i))) return i;
  }
  return -1;
}

void SpawnCharacter(Game& g, int s, const SpawnParams& p) {
  if (s == -1) return;
  CharaRecord& c = g.Chara[s];
  // Look the sprite row up first: an out-of-range row fails before anything changes.
  const SpriteRow& row = g.Sprite[p.AnimeNumber];
  c.InUse = p.InUse;
  if (p.InUse) g.Chara.NoteInUse(s);
  c.Life = static_cast<double>(p.Life);
  c.MaxLife = c.Life;
  c.Point = p.Kind == kKindEnemy ? CLng(p.Life / 2.0) : p.Point;
  c.AnimeNumber = p.AnimeNumber;
  c.AnimeLoop = p.AnimeLoop;
  c.AnimePattern = p.AnimePattern > 0 ? p.AnimePattern : 1;
  c.AnimeCount = p.AnimeCount;
  c.PlayerHantei = p.Kind == kKindBullet ? kTrue : kFalse;
  c.ShotHantei = p.ShotHantei;
  c.AI = p.AI;
  c.NextAI = p.NextAI;
  c.x = p.x;
  c.Y = p.Y;
  c.WK1 = p.WK1;
  c.WK2 = p.WK2;
  c.WK3 = p.WK3;
  c.WS1 = p.WS1;
  c.WS2 = p.WS2;
  c.WS3 = p.WS3;
  c.WT1 = p.WT1;
  c.WT2 = p.WT2;
  c.WT3 = p.WT3;
  c.WL1 = p.WL1;
  c.WL2 = p.WL2;
  c.WL3 = p.WL3;
  c.WL4 = p.WL4;
  c.WL5 = p.WL5;
  c.WL6 = p.WL6;
  c.Kind = p.Kind;
  if (p.Kind == kKindFree) g.Chara.NoteKindFree(s);
  c.HitFlash = 0;
  c.Width = row.SizeW * 10;
  c.Height = row.SizeH * 10;
  c.RateBase = CLng(c.Life / 1.7 / 2.0 + 100.0);
  c.Rate = 0;
}

void SetAnime(Game& g, int index, SpriteId sprite) {
  const SpriteRow& row = g.Sprite[sprite];
  CharaRecord& c = g.Chara[index];
  c.AnimeNumber = sprite;
  c.Width = row.SizeW * 10;
  c.Height = row.SizeH * 10;
}

void SetLife(Game& g, int index, int32_t life) {
  CharaRecord& c = g.Chara[index];
  c.Life = life;
  c.MaxLife = life;
  c.RateBase = CLng(c.Life / 1.7 / 2.0 + 100.0);
  c.Rate = 0;
  c.Point = c.Kind == kKindEnemy ? CLng(life / 2.0) : CLng(static_cast<double>(life));
}

void MarkAllFree(Game& g) {
  for (int i = 0; i <= kCharaLast; ++i) {
    g.Chara.at_unchecked(i).Kind = kKindFree;
    g.Chara.NoteKindFree(i);
  }
}

void ClearTableForNewGame(Game& g) {
  for (int i = 1; i <= kCharaLast; ++i) {
    CharaRecord& c = g.Chara.at_unchecked(i);
    c = CharaRecord{};
    c.Kind = kKindFree;
  }
}

}  // namespace zk
