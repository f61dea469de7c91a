/*
 * Checks a Standard MIDI File's structure without decoding the music. CheckMidiFile reads the
 * header, then steps chunk by chunk and hands each MTrk chunk's byte range to CheckTrack, which
 * walks the events with a running-status byte. Every read is first bounded by the chunk or the
 * file, and the first problem found is reported through Fail.
 */
#include "midi_check.h"

#include <cstdint>

namespace zk {

namespace {

// Reads n bytes big-endian from at, so the bytes 00 00 00 06 give 6. The caller keeps at + n
// inside b.
uint32_t Be(std::string_view b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

bool Fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// A variable-length number of at most four bytes inside [pos, end).
bool ReadVlq(std::string_view b, size_t& pos, size_t end, uint32_t& out) {
  // Each byte gives seven bits, and its high bit is set on all but the last: 81 48 gives (1 << 7)
  // | 0x48 = 200. A fifth byte, or reaching end first, fails.
  out = 0;
  for (int i = 0; i < 4; ++i) {
    if (pos >= end) return false;
    const uint8_t c = static_cast<uint8_t>(b[pos++]);
    out = (out << 7) | (c & 0x7Fu);
    if (!(c & 0x80)) return true;
  }
  return false;
}

bool CheckTrack(std::string_view b, size_t pos, size_t end, std::string* why) {
  // Zero means no running status. It holds at the start and after a meta or system exclusive
  // event, so a data byte where a status belongs is then an error.
  uint8_t running = 0;
  while (pos < end) {
    uint32_t delta;
    if (!ReadVlq(b, pos, end, delta)) return Fail(why, "a delta time runs past its track");
    if (pos >= end) return Fail(why, "a track ends inside an event");
    uint8_t status = static_cast<uint8_t>(b[pos]);
    if (status & 0x80) {
      ++pos;
    } else {
      if (!running) return Fail(why, "a data byte without a status byte");
      status = running;
    }
    if (status == 0xFF) {
      if (pos >= end) return Fail(why, "a meta event is cut off");
      const uint8_t type = static_cast<uint8_t>(b[pos++]);
      uint32_t len;
      if (!ReadVlq(b, pos, end, len) || len > end - pos) return Fail(why, "a meta event runs past its track");
      pos += len;
      // The end-of-track event ends the check, and bytes after it in the chunk are not examined.
      if (type == 0x2F) return true;  // end of track
      running = 0;
    } else if (status == 0xF0 || status == 0xF7) {
      uint32_t len;
      if (!ReadVlq(b, pos, end, len) || len > end - pos)
        return Fail(why, "a system exclusive event runs past its track");
      pos += len;
      running = 0;
    } else if (status >= 0xF1) {
      return Fail(why, "a system message inside a track");
    } else {
      const int kind = status & 0xF0;
      // Program change and channel pressure take one data byte, and other channel messages take
      // two. Each data byte must have its high bit clear.
      const size_t n = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      if (n > end - pos) return Fail(why, "a channel event runs past its track");
      for (size_t i = 0; i < n; ++i)
        if (static_cast<uint8_t>(b[pos + i]) & 0x80) return Fail(why, "a channel event with a bad data byte");
      pos += n;
      running = status;
    }
  }
  return true;
}

}  // namespace

bool CheckMidiFile(std::string_view b, std::string* why) {
  if (b.size() < 14 || b.substr(0, 4) != "MThd") return Fail(why, "no MIDI header");
  const uint32_t headerLength = Be(b, 4, 4);
  // The header must hold at least the six bytes read below. Any larger header is stepped over,
  // because pos starts after headerLength.
  if (headerLength < 6 || headerLength > b.size() - 8) return Fail(why, "a bad MIDI header length");
  const uint32_t format = Be(b, 8, 2), tracks = Be(b, 10, 2), division = Be(b, 12, 2);
  if (format > 2) return Fail(why, "an unknown MIDI format " + std::to_string(format));
  if (tracks == 0) return Fail(why, "no tracks");
  if (division == 0) return Fail(why, "a time division of 0");
  size_t pos = 8 + headerLength;
  uint32_t found = 0;
  while (found < tracks) {
    if (b.size() - pos < 8)
      return Fail(why, "only " + std::to_string(found) + " of " + std::to_string(tracks) + " tracks");
    const std::string_view id = b.substr(pos, 4);
    const uint32_t length = Be(b, pos + 4, 4);
    pos += 8;
    if (length > b.size() - pos) return Fail(why, "a chunk runs past the end of the file");
    if (id == "MTrk") {
      if (!CheckTrack(b, pos, pos + length, why)) return false;
      ++found;
    }
    pos += length;  // other chunks are skipped
  }
  return true;
}

}  // namespace zk
