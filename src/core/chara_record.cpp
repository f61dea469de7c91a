#include "core/chara_record.h"

#include <bit>
#include <cstdio>
#include <cstdlib>

namespace zk {

// Out of line so the checked subscript stays small where the table is read.
void CharaTable::ThrowSubscript() { throw GameError("Subscript out of range"); }

void CharaTable::BeginLiveIndex() {
  live_.fill(0);
  free_.fill(0);
  shootable_.fill(0);
  for (int i = kCharaFirst; i <= kCharaLast; ++i) {
    const CharaRecord& c = at_unchecked(i);
    const auto b = static_cast<size_t>(i - kCharaFirst);
    const uint64_t bit = uint64_t{1} << (b & 63);
    if (c.InUse) {
      live_[b >> 6] |= bit;
      if (c.ShotHantei) shootable_[b >> 6] |= bit;
    }
    if (c.Kind == kKindFree) free_[b >> 6] |= bit;
  }
  updating_ = kNoSlot;
  liveOn_ = true;
}

bool CharaTable::IsFreeSlot(int i) const {
  const CharaRecord& c = at_unchecked(i);
  return c.InUse == 0 && c.Kind == kKindFree;
}

int CharaTable::FirstFreeSlot(int start, int top, bool reverse) const {
  if (start < kCharaFirst) start = kCharaFirst;
  if (top > kCharaLast) top = kCharaLast;
  if (start > top) return kNoSlot;
  // The candidates: the slots with a bit, and the slot being updated. A bit whose
  // slot's Kind is no longer free is dropped on the way (only a Kind turning free
  // brings it back); a slot with a free Kind keeps its bit even in use, as it frees
  // by its InUse alone.
  // kNoSlot until found: slot -1 (the write sink) may be the answer too.
  int found = kNoSlot;
  const auto first = static_cast<size_t>(start - kCharaFirst), last = static_cast<size_t>(top - kCharaFirst);
  if (!reverse) {
    for (size_t w = first >> 6; w <= last >> 6 && found == kNoSlot; ++w) {
      uint64_t word = free_[w];
      if (w == first >> 6) word &= ~uint64_t{0} << (first & 63);
      if (w == last >> 6 && (last & 63) != 63) word &= (uint64_t{1} << ((last & 63) + 1)) - 1;
      while (word != 0) {
        const int bit = std::countr_zero(word);
        word &= word - 1;
        const int i = static_cast<int>(w * 64 + static_cast<size_t>(bit)) + kCharaFirst;
        if (IsFreeSlot(i)) {
          found = i;
          break;
        }
        if (at_unchecked(i).Kind != kKindFree) free_[w] &= ~(uint64_t{1} << bit);
      }
    }
    if (updating_ >= start && updating_ <= top && (found == kNoSlot || updating_ < found) && IsFreeSlot(updating_))
      found = updating_;
  } else {
    for (size_t w = (last >> 6) + 1; w-- > (first >> 6) && found == kNoSlot;) {
      uint64_t word = free_[w];
      if (w == first >> 6) word &= ~uint64_t{0} << (first & 63);
      if (w == last >> 6 && (last & 63) != 63) word &= (uint64_t{1} << ((last & 63) + 1)) - 1;
      while (word != 0) {
        const int bit = 63 - std::countl_zero(word);
        word &= ~(uint64_t{1} << bit);
        const int i = static_cast<int>(w * 64 + static_cast<size_t>(bit)) + kCharaFirst;
        if (IsFreeSlot(i)) {
          found = i;
          break;
        }
        if (at_unchecked(i).Kind != kKindFree) free_[w] &= ~(uint64_t{1} << bit);
      }
    }
    if (updating_ >= start && updating_ <= top && (found == kNoSlot || updating_ > found) && IsFreeSlot(updating_))
      found = updating_;
  }
  return found;
}

#ifdef ZK_CHECK_LIVE_INDEX
int CharaTable::Checked(int from, int found) const {
  for (int i = from; i < found; ++i) {
    if (at_unchecked(i).InUse) {
      std::fprintf(stderr, "live index: slot %d is in use but was never noted (NoteInUse missing)\n", i);
      std::abort();
    }
  }
  return found;
}

void CharaTable::MissedSlot(const char* name, const char* note, int from) {
  std::fprintf(stderr, "%s: a search from slot %d missed a slot it should have found (%s missing)\n", name, from, note);
  std::abort();
}
#endif

}  // namespace zk
