/*
 * Keeps the per-stage input log, converts the four replay records to and from their byte form, and
 * manages the replay menu's files in a folder. Recording appends stamped input changes to the
 * current stage's record. Playback reapplies them as FrameCounter reaches each stamp, with
 * EventCount serving as the cursor. SaveReplay and LoadReplay check the typed name first, then go
 * through WriteReplayFile and SerializeReplay, or through ReadReplayFile and ParseReplayFile.
 * Parsing fills a separate buffer and replaces Game::ReplayData only when all four records
 * validate and no bytes remain. Messages reach the player only through the optional replay
 * dialogs.
 */
#include "replay/replay.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files.h"
#include "core/game.h"

namespace zk {

namespace {

// The record of the stage being played, or null outside stages 1 to 4.
ReplayRecord* StageRecord(Game& g) {
  // Any stage number outside 1 to 4 gives null, which every log function below treats as nothing
  // to do.
  const int stage = g.StageNumber();
  if (stage < 1 || stage > 4) return nullptr;
  return &g.ReplayData[static_cast<size_t>(ReplayRecordForStage(stage))];
}

// Flag bits of the file, indexed like InputFlags (Left, Right, Up, Down, Slow,
// Special, Shot). Bit 3 is "down", i.e. toward larger Y on screen.
constexpr std::array<uint8_t, 7> kFlagBits = {32, 64, 16, 8, 1, 2, 4};

// Cap on each of a record's three texts: parsing refuses a longer length, and WriteReplayFile
// refuses to save a longer text.
constexpr size_t kMaxTextBytes = 255;  // far above anything the game writes
// Largest file ReadReplayBytes accepts: four records, each with its fixed part and three texts at
// the cap.
constexpr size_t kMaxFileBytes = 4 * (kReplayRecordFixedBytes + 3 * kMaxTextBytes);

// Little-endian: 0x1234 is written as 0x34 then 0x12. PutI32 does the same over four bytes.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutI32(std::vector<uint8_t>& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(u >> (8 * k)));
}

// Cursor over a byte vector it only references, so the vector must outlive it. The reading methods
// check no bounds, so callers confirm room with Has first.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& b) : b_(b) {}
  // pos_ never passes the end while callers check Has before reading, so the subtraction cannot
  // wrap.
  bool Has(size_t n) const { return b_.size() - pos_ >= n; }
  size_t pos() const { return pos_; }
  size_t left() const { return b_.size() - pos_; }
  // Bytes {0x34, 0x12} give 0x1234, and {0xFF, 0xFF} give 0xFFFF, which becomes -1 as int16_t.
  int16_t I16() {
    const uint16_t u = static_cast<uint16_t>(b_[pos_] | (b_[pos_ + 1] << 8));
    pos_ += 2;
    return static_cast<int16_t>(u);
  }
  int32_t I32() {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(b_[pos_ + k]) << (8 * k);
    pos_ += 4;
    return static_cast<int32_t>(u);
  }
  uint8_t U8() { return b_[pos_++]; }
  std::string Bytes(size_t n) {
    std::string s(reinterpret_cast<const char*>(b_.data() + pos_), n);
    pos_ += n;
    return s;
  }

 private:
  const std::vector<uint8_t>& b_;
  size_t pos_ = 0;
};

// Reads a 2-byte length and then that many bytes into out. It accepts only lengths from 0 to
// kMaxTextBytes and only printable ASCII from 0x20 to 0x7E. The error names the text and record,
// for example "version text of record 2".
bool ReadText(Reader& r, const char* what, int record, std::string& out, std::string& error) {
  const std::string where = std::string(what) + " of record " + std::to_string(record);
  if (!r.Has(2)) {
    error = "the file ends inside the " + where;
    return false;
  }
  const int16_t n = r.I16();
  if (n < 0 || static_cast<size_t>(n) > kMaxTextBytes) {
    error = "the " + where + " claims " + std::to_string(n) + " bytes";
    return false;
  }
  if (!r.Has(static_cast<size_t>(n))) {
    error = "the file ends inside the " + where;
    return false;
  }
  out = r.Bytes(static_cast<size_t>(n));
  // out already holds the bytes when this check fails; ParseReplayFile then discards its whole
  // buffer, so nothing of them reaches the game.
  for (unsigned char ch : out) {
    if (ch < 0x20 || ch > 0x7E) {
      error = "the " + where + " holds a byte that is not plain text";
      return false;
    }
  }
  return true;
}

// Reads one record in file order (stamps, count, flags, three sorcery values, three texts) and
// then validates it as a whole. Returns false with a message at the first problem found.
bool ParseRecord(Reader& r, int index, ReplayRecord& rec, std::string& error) {
  const std::string name = "record " + std::to_string(index);
  if (!r.Has(kReplayRecordFixedBytes)) {
    error = "the file is too short: " + name + " needs at least " + std::to_string(kReplayRecordFixedBytes) +
            " bytes from offset " + std::to_string(r.pos()) + ", only " + std::to_string(r.left()) + " remain";
    return false;
  }
  // These unchecked reads rely on kReplayRecordFixedBytes spanning the stamps, count, flags and
  // sorcery values; the texts check their own room.
  for (auto& f : rec.EventFrame) f = r.I16();
  rec.EventCount = r.I16();
  for (auto& f : rec.EventFlags) f = r.U8();
  rec.SorceryPrimary = r.I32();
  rec.SorcerySecondary = r.I32();
  rec.SorceryOption = r.I32();
  if (!ReadText(r, "reserved text", index, rec.ReservedText, error)) return false;
  if (!ReadText(r, "version text", index, rec.VersionText, error)) return false;
  if (!ReadText(r, "difficulty text", index, rec.DifficultyText, error)) return false;

  // A count equal to kReplayEventSlots is allowed: that is a full record.
  if (rec.EventCount < 0 || rec.EventCount > kReplayEventSlots) {
    error = name + " has an event count of " + std::to_string(rec.EventCount);
    return false;
  }
  // Every slot, including those past EventCount, is checked for a negative stamp and for bit 0x80.
  // Only the counted events must have increasing stamps. previous starts at 0, so the first
  // counted stamp must be at least 1, which keeps 0 free as the end mark. Example: stamps 5, 9, 9
  // with a count of 3 fail at event 2.
  int16_t previous = 0;
  for (int k = 0; k < kReplayEventSlots; ++k) {
    const int16_t stamp = rec.EventFrame[static_cast<size_t>(k)];
    const uint8_t flags = rec.EventFlags[static_cast<size_t>(k)];
    if (stamp < 0) {
      error = name + " has a negative frame stamp at event " + std::to_string(k);
      return false;
    }
    if (flags & 0x80) {
      error = name + " has an unknown input bit at event " + std::to_string(k);
      return false;
    }
    if (k < rec.EventCount) {
      if (stamp <= previous) {
        error = name + ": the frame stamps of its events do not increase (event " + std::to_string(k) + ")";
        return false;
      }
      // Counts which of the bits 1, 2 and 4 are set in the flag byte; two or more of them in one
      // event is refused.
      const int buttons = (flags & 1) + ((flags >> 1) & 1) + ((flags >> 2) & 1);
      if (buttons > 1) {
        error = name + " has more than one button in event " + std::to_string(k);
        return false;
      }
      previous = stamp;
    }
  }
  // An empty difficulty passes along with the three names, and the match is case-sensitive.
  const std::string& d = rec.DifficultyText;
  if (!(d.empty() || d == "EASY" || d == "NORMAL" || d == "HARD")) {
    error = name + " names an unknown difficulty \"" + d + "\"";
    return false;
  }
  if (index == 0) {
    // Only what the selection screen offers: a value it cannot show would play as
    // some other weapon than the one the screen highlights.
    const struct {
      const char* what;
      int32_t value, last;
    } choices[] = {{"primary sorcery", rec.SorceryPrimary, kSorceryPrimaryChoices},
                   {"secondary sorcery", rec.SorcerySecondary, kSorcerySecondaryChoices},
                   {"option sorcery", rec.SorceryOption, kSorceryOptionChoices}};
    for (const auto& c : choices) {
      if (c.value < 1 || c.value > c.last) {
        error = "record 0 names " + std::string(c.what) + " " + std::to_string(c.value) + ", the game offers 1 to " +
                std::to_string(c.last);
        return false;
      }
    }
  }
  return true;
}

// Only a missing file gets its message here; on Refused, error keeps whatever ReadPlayerFile put
// in it.
bool ReadReplayBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  std::string bytes;
  switch (ReadPlayerFile(path, kMaxFileBytes, TooLong::Refuse, bytes, error)) {
    case ReadStatus::Missing:
      error = "the file " + path + " does not exist";
      return false;
    case ReadStatus::Refused:
      return false;
    case ReadStatus::Ok:
      break;
  }
  out.assign(bytes.begin(), bytes.end());
  return true;
}

// Does nothing when the platform has no replay dialogs, so the messages below are then dropped
// without a trace.
void Tell(Game& g, const std::string& text, const std::string& caption) {
  if (g.platform.replayDialogs) g.platform.replayDialogs->Tell(text, caption);
}

}  // namespace

// Sets the file bit of each true flag; with no flag set the byte is 0.
uint8_t InputFlagsToByte(const std::array<VBool, 7>& flags) {
  uint8_t b = 0;
  for (size_t k = 0; k < 7; ++k)
    if (flags[k]) b = static_cast<uint8_t>(b | kFlagBits[k]);
  return b;
}

// Only the seven known bits are read, and any other bit in byte is ignored.
void ByteToInputFlags(uint8_t byte, std::array<VBool, 7>& flags) {
  for (size_t k = 0; k < 7; ++k) flags[k] = ToVBool((byte & kFlagBits[k]) != 0);
}

// Stores nothing outside stages 1 to 4, when the record is full, for a frame below 1, or for a
// frame not later than the last stored one. Example: with stored stamps 10 and 25 and a count of
// 2, frame 25 is dropped. Frame 30 goes to slot 2, the count becomes 3, and slot 3 gets 0.
void RecordInputEvent(Game& g, int16_t frame, const std::array<VBool, 7>& flags) {
  ReplayRecord* r = StageRecord(g);
  if (!r) return;
  const int i = r->EventCount;
  if (i < 0 || i >= kReplayEventSlots) return;             // the stage's log is full
  if (frame < 1) return;                                   // 0 is the end mark
  if (i > 0 && frame <= r->EventFrame[static_cast<size_t>(i - 1)]) return;  // counter stopped
  r->EventFrame[static_cast<size_t>(i)] = frame;
  r->EventFlags[static_cast<size_t>(i)] = InputFlagsToByte(flags);
  r->EventCount = static_cast<int16_t>(i + 1);
  // The end mark follows every stored event, so playback, which matches stamps against a counter
  // that starts at 1, never reaches older stamps left further along.
  if (i + 1 < kReplayEventSlots) r->EventFrame[static_cast<size_t>(i + 1)] = 0;
}

// Rewrites the end mark at the cursor; a full record has no slot left for it.
void MarkInputLogEnd(Game& g) {
  ReplayRecord* r = StageRecord(g);
  if (!r) return;
  const int i = r->EventCount;
  if (i >= 0 && i < kReplayEventSlots) r->EventFrame[static_cast<size_t>(i)] = 0;
}

// EventCount is the index of the next event to apply, so it must point at the stage's first event
// when its playback begins. An event applies only on the frame its stamp equals, and the cursor
// then moves one step, so at most one event applies per frame.
void PlayInputEvent(Game& g) {
  ReplayRecord* r = StageRecord(g);
  if (!r) return;
  const int i = r->EventCount;
  // A full or negative cursor leaves the last applied flags in force.
  if (i < 0 || i >= kReplayEventSlots) return;
  if (r->EventFrame[static_cast<size_t>(i)] != g.FrameCounter) return;
  ByteToInputFlags(r->EventFlags[static_cast<size_t>(i)], g.InputFlags);
  r->EventCount = static_cast<int16_t>(i + 1);
}

// An all-zero ParkedSorceryChoice means nothing is parked. Restoring clears it, so a second call
// leaves SorceryChoice alone.
void RestoreOwnSorceryChoice(Game& g) {
  if (g.ParkedSorceryChoice == std::array<int32_t, 3>{}) return;
  g.SorceryChoice = g.ParkedSorceryChoice;
  g.ParkedSorceryChoice = {};
}

// Marks the buffer filled and copies only the sorcery choices and the difficulty into record 0;
// the event data stays as it is.
void CopyGameSettingsToReplay(Game& g) {
  g.ReplayBufferFilled = true;
  ReplayRecord& r0 = g.ReplayData[0];
  r0.SorceryPrimary = g.SorceryChoice[0];
  r0.SorcerySecondary = g.SorceryChoice[1];
  r0.SorceryOption = g.SorceryChoice[2];
  r0.DifficultyText = g.Difficulty;
}

void StartReplayPlayback(Game& g) {
  g.StageText = "1";
  g.InputScripted = kTrue;
  g.StageChangeFlag = kTrue;
  const ReplayRecord& r0 = g.ReplayData[0];
  // The player's own choices are parked only when nothing is parked yet. Otherwise a second
  // playback in a row would park the replayed choices over them.
  if (g.ParkedSorceryChoice == std::array<int32_t, 3>{}) g.ParkedSorceryChoice = g.SorceryChoice;
  g.SorceryChoice = {r0.SorceryPrimary, r0.SorcerySecondary, r0.SorceryOption};
  // The player's difficulty is kept in record 1's DifficultyText before record 0's replaces it.
  g.ReplayData[1].DifficultyText = g.Difficulty;
  g.Difficulty = r0.DifficultyText;
}

// Returns an empty string for a usable name, and otherwise the reason in English. The extension is
// stripped only for the emptiness, ".." and trailing-dot checks, and only on a case-sensitive
// match. The slash, control-character and length checks see the whole name. A name that is just
// kReplayExtension leaves an empty base and is refused.
std::string CheckReplayFileName(std::string_view name) {
  if (name.empty()) return "the file name is empty";
  std::string_view base = name;
  if (base.size() >= 4 && base.substr(base.size() - 4) == kReplayExtension) base.remove_suffix(4);
  if (base.empty()) return "the file name is empty";
  // Bytes 0x80 and above pass, so names in UTF-8 are allowed.
  for (unsigned char ch : name) {
    if (ch == '/' || ch == '\\') return "a file name must not contain / or \\";
    if (ch < 0x20 || ch == 0x7F) return "a file name must not contain control characters";
  }
  // What the player typed, without the extension the game adds: "x." must not be
  // judged as "x..zkr".
  if (base.find("..") != std::string_view::npos) return "a file name must not contain \"..\"";
  if (base.back() == '.') return "a file name must not end with \".\"";
  // The 200-byte limit counts the extension too.
  if (name.size() > 200) return "the file name is too long";
  return "";
}

// For each record: every stamp and the count as 2 little-endian bytes, the flag bytes as they are,
// the three sorcery values as 4 bytes each, then three texts, each as a 2-byte length and its
// bytes. The reserve is only a size hint.
std::vector<uint8_t> SerializeReplay(const std::array<ReplayRecord, 4>& data) {
  std::vector<uint8_t> out;
  out.reserve(4 * (kReplayRecordFixedBytes + 16));
  for (const ReplayRecord& r : data) {
    for (int16_t f : r.EventFrame) PutU16(out, static_cast<uint16_t>(f));
    PutU16(out, static_cast<uint16_t>(r.EventCount));
    out.insert(out.end(), r.EventFlags.begin(), r.EventFlags.end());
    PutI32(out, r.SorceryPrimary);
    PutI32(out, r.SorcerySecondary);
    PutI32(out, r.SorceryOption);
    for (const std::string* t : {&r.ReservedText, &r.VersionText, &r.DifficultyText}) {
      // A text over kMaxTextBytes is cut to that length here; WriteReplayFile refuses such texts
      // before calling this.
      const size_t n = std::min(t->size(), kMaxTextBytes);
      PutU16(out, static_cast<uint16_t>(n));
      out.insert(out.end(), t->begin(), t->begin() + static_cast<std::ptrdiff_t>(n));
    }
  }
  return out;
}

// Fails on empty input, on any record that does not parse, and on bytes left after the fourth
// record; out is untouched on every failure.
bool ParseReplayFile(const std::vector<uint8_t>& bytes, std::array<ReplayRecord, 4>& out, std::string& error) {
  if (bytes.empty()) {
    error = "the file is empty";
    return false;
  }
  // Parse into a fresh buffer; the caller's buffer changes only on success.
  auto fresh = std::make_unique<std::array<ReplayRecord, 4>>();
  Reader r(bytes);
  for (int k = 0; k < 4; ++k)
    if (!ParseRecord(r, k, (*fresh)[static_cast<size_t>(k)], error)) return false;
  // The file must end exactly with record 3; any trailing bytes make the whole file unusable.
  if (r.left() != 0) {
    error = "the file has " + std::to_string(r.left()) + " bytes after its fourth record";
    return false;
  }
  out = std::move(*fresh);
  return true;
}

// Stamps kReplayVersion into record 0 first, so ReplayData changes even when the save fails later.
bool WriteReplayFile(Game& g, const std::string& path, std::string& error) {
  g.ReplayData[0].VersionText = kReplayVersion;
  for (const ReplayRecord& r : g.ReplayData) {
    // Longer texts are refused here rather than saved cut short by SerializeReplay.
    if (r.ReservedText.size() > kMaxTextBytes || r.VersionText.size() > kMaxTextBytes ||
        r.DifficultyText.size() > kMaxTextBytes) {
      error = "a text of the replay is too long to be saved";
      return false;
    }
  }
  const std::vector<uint8_t> bytes = SerializeReplay(g.ReplayData);
  // Written beside the target and renamed over it once complete, so a failed save
  // never leaves a half-written replay behind.
  return WriteFileAtomically(path, bytes, error);
}

// On failure, error carries the path and the parser's reason, and both ReplayData and
// ReplayBufferFilled stay as they were.
bool ReadReplayFile(Game& g, const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadReplayBytes(path, bytes, error)) return false;
  std::string why;
  if (!ParseReplayFile(bytes, g.ReplayData, why)) {
    error = path + " is not a usable replay: " + why;
    return false;
  }
  g.ReplayBufferFilled = true;
  return true;
}

namespace {

// The path of a replay file in folder, or false (with the notice shown) when the
// typed name is not usable.
bool ReplayPath(Game& g, const std::string& name, const std::string& folder, std::string& path) {
  // The notice shows the reason from CheckReplayFileName. The path joins folder and name with
  // std::filesystem's separator.
  const std::string bad = CheckReplayFileName(name);
  if (!bad.empty()) {
    Tell(g, "そのファイル名は使えません (" + bad + ")", "Bad file name.");
    return false;
  }
  path = (std::filesystem::path(folder) / name).string();
  return true;
}

}  // namespace

// Returns false for an unusable name, for anything other than a regular file at the path, when the
// player declines to overwrite, when there are no dialogs to ask, or when the write fails.
bool SaveReplay(Game& g, const std::string& name, const std::string& folder) {
  std::string path;
  if (!ReplayPath(g, name, folder, path)) return false;
  std::error_code ec;
  // symlink_status also sees a dangling link, while status follows links. So a link to a regular
  // file is overwritten after asking, but a directory or a dangling link is refused.
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    if (!std::filesystem::is_regular_file(std::filesystem::status(path, ec))) {
      Tell(g, "そのファイル名は使えません (" + name + " is not a file)", "Bad file name.");
      return false;
    }
    if (!g.platform.replayDialogs ||
        !g.platform.replayDialogs->AskYesNo("すでに存在するファイルです。上書きしますか？", "File exist. Over write? (Y/N)"))
      return false;
  }
  std::string error;
  if (!WriteReplayFile(g, path, error)) {
    Tell(g, "保存できませんでした (" + error + ")", "Replay not saved.");
    return false;
  }
  return true;
}

// status follows links, so a dangling link counts as missing. A parse failure reaches the player
// with the path and the reason.
bool LoadReplay(Game& g, const std::string& name, const std::string& folder) {
  std::string path;
  if (!ReplayPath(g, name, folder, path)) return false;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::status(path, ec))) {
    Tell(g, "ファイルは存在しません", "File not exist.");
    return false;
  }
  std::string error;
  if (!ReadReplayFile(g, path, error)) {
    Tell(g, "リプレイファイルとして読めません (" + error + ")", "Replay not loaded.");
    return false;
  }
  return true;
}

// Lists the replay files in folder as one sorted, "/"-joined string. An unreadable folder, or a
// failed step of the iteration, ends the list with whatever was gathered so far, possibly nothing.
std::string GetReplayList(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // A folder of countless replays lists the first ones found; the list is text
    // the menu splits every frame, so it stays short.
    if (names.size() >= kMaxListedReplays) break;
    const std::string name = it->path().filename().string();
    // A name of four bytes or fewer has nothing before the extension.
    if (name.size() <= 4) continue;
    std::string ext = name.substr(name.size() - 4);
    // The extension is compared lowercased, so it matches in any case.
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ext != kReplayExtension) continue;
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    // Names the menu could not load again are not offered ("/" also separates the list).
    if (!CheckReplayFileName(name).empty()) continue;
    names.push_back(name);
  }
  // The cap is applied before sorting, so which names reach the list depends on the folder's
  // iteration order. Example: b.zkr and a.zkr give "a.zkr/b.zkr".
  std::sort(names.begin(), names.end());
  std::string list;
  for (const std::string& n : names) {
    if (!list.empty()) list += "/";
    list += n;
  }
  return list;
}

}  // namespace zk
