// The character record and the fixed character table (indices -1 ... 1502). The
// routines that fill and search the table are in engine/chara.h.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/numbers.h"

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
  // Beside InUse: the frame's index rebuild reads InUse, Kind and ShotHantei of
  // every slot, and one cache line per slot is half the cost of two.
  int32_t Kind = 0;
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

inline constexpr int kCharaFirst = -1;                            // the write sink
inline constexpr int kCharaLast = 1502;                           // last slot (fixed helpers live in 1501, 1502)
inline constexpr int kCharaCount = kCharaLast - kCharaFirst + 1;  // 1504
inline constexpr int kSearchTop = 1501;                           // FindFreeSlot never goes above this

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

  // The live index: a few hundred of the 1504 slots are in use at the busiest
  // moments, and the frame's searches for live characters (the shot hit search,
  // the drawing layers) would otherwise walk every record. While the index is on,
  // every slot whose InUse is set has its bit set; a bit may outlive its slot's
  // use until the next rebuild. So whatever turns InUse on must call NoteInUse:
  // SpawnCharacter does, and so must a direct `InUse = kTrue` or a record copy.
  // The frame loop rebuilds the index at the start of each frame and turns it off
  // at the end, so code outside a frame (tests, tools) may set fields freely.
  void BeginLiveIndex();
  void EndLiveIndex() { liveOn_ = false; }
  bool liveIndexOn() const { return liveOn_; }
  void NoteInUse(int i) {
    if (i < kCharaFirst || i > kCharaLast) return;
    const auto b = static_cast<size_t>(i - kCharaFirst);
    live_[b >> 6] |= uint64_t{1} << (b & 63);
    // Whatever comes alive may be one the shots can hit.
    shootable_[b >> 6] |= uint64_t{1} << (b & 63);
  }
  // The shootable index, kept with the live index for the shot hit search: only a
  // few dozen of the live characters can be hit by shots (ShotHantei), and every
  // shot looks for them each frame. While the index is on, every slot in use with
  // ShotHantei set has its bit set, but for the slot being updated; a bit may
  // outlive its reason. NoteInUse sets the bit, the end of a slot's update sets it
  // when the slot turned shootable, and code that makes another slot shootable
  // must call NoteShootable.
  void NoteShootable(int i) {
    if (i < kCharaFirst || i > kCharaLast) return;
    const auto b = static_cast<size_t>(i - kCharaFirst);
    shootable_[b >> 6] |= uint64_t{1} << (b & 63);
  }
  // The first slot at or after i that may be in use (i itself when the index is
  // off), or kCharaLast + 1. Read afresh on every call, so a loop that steps
  // with it also meets characters spawned behind it during the loop, as a walk
  // over every slot would.
  int NextMaybeLive(int i) const {
    if (!liveOn_ || i > kCharaLast) return i;
    if (i < kCharaFirst) i = kCharaFirst;
    auto b = static_cast<size_t>(i - kCharaFirst);
    size_t w = b >> 6;
    uint64_t word = live_[w] & (~uint64_t{0} << (b & 63));
    while (word == 0) {
      if (++w == kLiveWords) return Checked(i, kCharaLast + 1);
      word = live_[w];
    }
    return Checked(i, static_cast<int>(w * 64 + static_cast<size_t>(std::countr_zero(word))) + kCharaFirst);
  }
  // The free index, kept with the live index: while it is on, every slot whose Kind
  // is kKindFree has its bit set, but for the slot being updated (BeginUpdate); a
  // bit may outlive its slot's Kind. So whatever sets a Kind to kKindFree in a frame
  // must call NoteKindFree: SpawnCharacter and the frame loop's update pass do,
  // and a character that frees its own slot while it is updated is noted when its
  // update ends.
  void NoteKindFree(int i) {
    if (i < kCharaFirst || i > kCharaLast) return;
    const auto b = static_cast<size_t>(i - kCharaFirst);
    free_[b >> 6] |= uint64_t{1} << (b & 63);
  }
  // The slot being updated, or kNoSlot. Its Kind may turn free at any moment.
  void BeginUpdate(int i) { updating_ = i; }
  void EndUpdate() {
    if (updating_ >= kCharaFirst) {
      const CharaRecord& c = at_unchecked(updating_);
      if (c.Kind == kKindFree) NoteKindFree(updating_);
      if (c.ShotHantei) NoteShootable(updating_);
    }
    updating_ = kNoSlot;
  }
  // The first free slot (not in use, Kind free) from start up to top, or from top
  // down to start when reverse; kCharaFirst - 1 if none (slot -1 may be free).
  int FirstFreeSlot(int start, int top, bool reverse) const;

  // The first slot at or after start that is in use and satisfies pred, or -1.
  // For searches that change nothing while they look: the index words are read
  // once each.
  template <typename Pred>
  int FindLive(int start, Pred pred) const {
    return Search(live_, kNoSlot, start, pred, "live index", "NoteInUse");
  }
  // As FindLive, for a pred that holds only for characters with ShotHantei set.
  template <typename Pred>
  int FindShootable(int start, Pred pred) const {
    return Search(shootable_, updating_, start, pred, "shootable index", "NoteShootable");
  }

 private:
  static constexpr size_t kLiveWords = (kCharaCount + 63) / 64;
  [[noreturn]] static void ThrowSubscript();
  // A search through an index (with the slot `also`), or through every slot while
  // the indices are off. Checking builds compare it with the walk over every slot
  // and stop on a difference, naming the index and the call that was missed.
  template <typename Pred>
  int Search(const std::array<uint64_t, kLiveWords>& index, int also, int start, Pred pred,
             [[maybe_unused]] const char* name, [[maybe_unused]] const char* note) const {
    if (start < kCharaFirst) start = kCharaFirst;
    if (!liveOn_) return FindLiveInEverySlot(start, pred);
    const int found = FindInIndex(index, also, start, pred);
#ifdef ZK_CHECK_LIVE_INDEX
    if (found != FindLiveInEverySlot(start, pred)) MissedSlot(name, note, start);
#endif
    return found;
  }
  // The first slot at or after start among the index's bits and the slot `also`
  // that is in use and satisfies pred, or -1.
  template <typename Pred>
  int FindInIndex(const std::array<uint64_t, kLiveWords>& index, int also, int start, Pred pred) const {
    int found = -1;
    const auto b = static_cast<size_t>(start - kCharaFirst);
    const auto extra = also >= start ? static_cast<size_t>(also - kCharaFirst) : SIZE_MAX;
    auto word_at = [&](size_t w) {
      uint64_t word = index[w];
      if (extra != SIZE_MAX && (extra >> 6) == w) word |= uint64_t{1} << (extra & 63);
      return word;
    };
    size_t w = b >> 6;
    uint64_t word = w < kLiveWords ? word_at(w) & (~uint64_t{0} << (b & 63)) : 0;
    while (found < 0 && w < kLiveWords) {
      while (word != 0) {
        const int i = static_cast<int>(w * 64 + static_cast<size_t>(std::countr_zero(word))) + kCharaFirst;
        word &= word - 1;
        const CharaRecord& c = at_unchecked(i);
        if (c.InUse && pred(c)) {
          found = i;
          break;
        }
      }
      if (found < 0 && ++w < kLiveWords) word = word_at(w);
    }
    return found;
  }
  template <typename Pred>
  int FindLiveInEverySlot(int start, Pred pred) const {
    for (int i = start; i <= kCharaLast; ++i)
      if (at_unchecked(i).InUse && pred(at_unchecked(i))) return i;
    return -1;
  }
#ifdef ZK_CHECK_LIVE_INDEX
  // Checking builds: a live slot the index skipped is a missing NoteInUse.
  int Checked(int from, int found) const;
  [[noreturn]] static void MissedSlot(const char* name, const char* note, int from);
#else
  static int Checked(int, int found) { return found; }
#endif
  static constexpr int kNoSlot = kCharaFirst - 1;
  bool IsFreeSlot(int i) const;
  std::array<CharaRecord, kCharaCount> slots_{};
  std::array<uint64_t, kLiveWords> live_{};
  std::array<uint64_t, kLiveWords> shootable_{};
  // Searches drop the bits of slots they find taken: mutable, as a cache is.
  mutable std::array<uint64_t, kLiveWords> free_{};
  int updating_ = kNoSlot;
  bool liveOn_ = false;
};

}  // namespace zk
