/*
 * Converts Game::ReplayData's four records to their little-endian byte form and back, and saves or
 * loads them as a file. SerializeReplay writes each record's fixed part and then three
 * length-prefixed texts. ParseReplayFile reads them back in the same order through Reader and
 * checks each record with ParseRecord. It commits only if all four records pass and the input is
 * used up exactly. Reading caps the file size at kMaxFileBytes, and writing goes through
 * WriteFileAtomically.
 */
#include "replay/replay_file.h"

#include <algorithm>
#include <memory>

#include "core/files.h"
#include "core/game.h"

namespace zk {

namespace {

// Per-text cap: ReadText refuses longer lengths, and WriteReplayFile refuses to save longer texts.
constexpr size_t kMaxTextBytes = 255;  // far above anything the game writes
// Size cap handed to ReadPlayerFile: four fixed parts plus three texts at the cap per record.
constexpr size_t kMaxFileBytes = 4 * (kReplayRecordFixedBytes + 3 * kMaxTextBytes);

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutI32(std::vector<uint8_t>& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(u >> (8 * k)));
}

// Reads little-endian values from a vector it only references, with no bounds checks; Has must
// confirm room before each read.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& b) : b_(b) {}
  bool Has(size_t n) const { return b_.size() - pos_ >= n; }
  size_t pos() const { return pos_; }
  size_t left() const { return b_.size() - pos_; }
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

// Accepts a 2-byte length from 0 to kMaxTextBytes followed only by printable ASCII bytes from 0x20
// to 0x7E.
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
  for (unsigned char ch : out) {
    if (ch < 0x20 || ch > 0x7E) {
      error = "the " + where + " holds a byte that is not plain text";
      return false;
    }
  }
  return true;
}

// Fills rec in file order and then validates it. A failure leaves rec partly filled, and
// ParseReplayFile discards it.
bool ParseRecord(Reader& r, int index, ReplayRecord& rec, std::string& error) {
  const std::string name = "record " + std::to_string(index);
  if (!r.Has(kReplayRecordFixedBytes)) {
    error = "the file is too short: " + name + " needs at least " + std::to_string(kReplayRecordFixedBytes) +
            " bytes from offset " + std::to_string(r.pos()) + ", only " + std::to_string(r.left()) + " remain";
    return false;
  }
  for (auto& f : rec.EventFrame) f = r.I16();
  rec.EventCount = r.I16();
  for (auto& f : rec.EventFlags) f = r.U8();
  rec.SorceryPrimary = r.I32();
  rec.SorcerySecondary = r.I32();
  rec.SorceryOption = r.I32();
  if (!ReadText(r, "reserved text", index, rec.ReservedText, error)) return false;
  if (!ReadText(r, "version text", index, rec.VersionText, error)) return false;
  if (!ReadText(r, "difficulty text", index, rec.DifficultyText, error)) return false;

  if (rec.EventCount < 0 || rec.EventCount > kReplayEventSlots) {
    error = name + " has an event count of " + std::to_string(rec.EventCount);
    return false;
  }
  // The stamps of counted events must rise from above 0, keeping 0 for the end mark. Every slot,
  // counted or not, must have a non-negative stamp and no 0x80 bit.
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
      // At most one of the bits 1, 2 and 4 may be set in a counted event.
      const int buttons = (flags & 1) + ((flags >> 1) & 1) + ((flags >> 2) & 1);
      if (buttons > 1) {
        error = name + " has more than one button in event " + std::to_string(k);
        return false;
      }
      previous = stamp;
    }
  }
  const std::string& d = rec.DifficultyText;
  if (!(d.empty() || d == "EASY" || d == "NORMAL" || d == "HARD")) {
    error = name + " names an unknown difficulty \"" + d + "\"";
    return false;
  }
  // Only record 0 carries the practice mark and the sorcery choices checked here; the other
  // records pass without these checks.
  if (index == 0) {
    // A practice's replay names the stage and attack it starts at; one that names
    // none the game has could not be played back as it was played.
    PracticeChoice practice;
    if (std::string why; !ReadPracticeReplayMark(rec.ReservedText, practice, why)) {
      error = "record 0: " + why;
      return false;
    }
    // Only what the selection screen offers: a value it cannot show would play as
    // some other weapon than the one the screen highlights.
    const struct {
      const char* what;
      int32_t value, last;
    } choices[] = {{"primary sorcery", rec.SorceryPrimary, kSorceryPrimaryChoices},
                   {"secondary sorcery", rec.SorcerySecondary, kSorcerySecondaryChoices},
                   {"option sorcery", rec.SorceryOption, kSorceryOptionChoices}};
    for (const auto& c : choices) {
      // Each choice must lie between 1 and its count, so 0 is refused as well.
      if (c.value < 1 || c.value > c.last) {
        error = "record 0 names " + std::string(c.what) + " " + std::to_string(c.value) + ", the game offers 1 to " +
                std::to_string(c.last);
        return false;
      }
    }
  }
  return true;
}

// Only Missing gets a message here; on Refused, error holds whatever ReadPlayerFile wrote.
bool ReadReplayBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  std::string bytes;
  switch (ReadPlayerFile(path, kMaxFileBytes, TooLong::Refuse, bytes, error)) {
    case ReadStatus::Missing: error = "the file " + path + " does not exist"; return false;
    case ReadStatus::Refused: return false;
    case ReadStatus::Ok: break;
  }
  out.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

// Writes the records in order, each as its fixed part and then three texts, each text a 2-byte
// length and up to kMaxTextBytes bytes. ParseRecord reads back in the same order.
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
      const size_t n = std::min(t->size(), kMaxTextBytes);
      PutU16(out, static_cast<uint16_t>(n));
      out.insert(out.end(), t->begin(), t->begin() + static_cast<std::ptrdiff_t>(n));
    }
  }
  return out;
}

// The four records are parsed into a heap buffer and moved into out only when all of them pass and
// no byte is left over.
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
  if (r.left() != 0) {
    error = "the file has " + std::to_string(r.left()) + " bytes after its fourth record";
    return false;
  }
  out = std::move(*fresh);
  return true;
}

// Record 0's version is set before the length check, so ReplayData changes even on a failed save.
bool WriteReplayFile(Game& g, const std::string& path, std::string& error) {
  g.ReplayData[0].VersionText = kReplayVersion;
  for (const ReplayRecord& r : g.ReplayData) {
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

// ReplayBufferFilled is set only after a successful parse, and a parse error is prefixed with the
// path.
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

}  // namespace zk
