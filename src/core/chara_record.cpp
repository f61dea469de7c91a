#include "core/chara_record.h"

#include <cstdio>
#include <cstdlib>

namespace zk {

// Out of line so the checked subscript stays small where the table is read.
void CharaTable::ThrowSubscript() { throw GameError("Subscript out of range"); }

void CharaTable::BeginLiveIndex() {
  live_.fill(0);
  for (int i = kCharaFirst; i <= kCharaLast; ++i)
    if (at_unchecked(i).InUse) NoteInUse(i);
  liveOn_ = true;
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

void CharaTable::MissedLiveSlot(int from) {
  std::fprintf(stderr, "live index: a search from slot %d missed a slot in use (NoteInUse missing)\n", from);
  std::abort();
}
#endif

}  // namespace zk
