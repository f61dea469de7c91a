/*
 * Checks that CheckMidiFile accepts well-formed MIDI files and refuses broken ones, each refusal
 * with a non-empty reason. Bytes, Header and Track build files from raw bytes, so each broken case
 * differs from a good file by one defect. Header declares how many tracks follow, and Track wraps
 * an event string in a chunk that carries its own length.
 */
#include "midi_check.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {
namespace {

// Each int is narrowed to one char, so values above 0x7F become bytes with the high bit set.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}

// The track count fills a single byte, so only counts from 0 to 255 can be built.
std::string Header(int tracks) { return "MThd" + Bytes({0, 0, 0, 6, 0, 1, 0, tracks, 1, 0xE0}); }

std::string Track(const std::string& events) {
  const size_t n = events.size();
  // The length is written big-endian into the lower two of four bytes, so an event string must
  // stay below 65536 bytes.
  return "MTrk" + Bytes({0, 0, static_cast<int>(n >> 8), static_cast<int>(n & 0xFF)}) + events;
}

const std::string kNotes = Bytes({0x00, 0xC0, 0x05,                          // program change
                                  0x00, 0x90, 60,   100,                     // note on
                                  0x83, 0x60, 60,   0,                       // running status, delta 480
                                  0x00, 0xFF, 0x51, 3,    7,    0xA1, 0x20,  // tempo
                                  0x00, 0xF0, 2,    0x7E, 0xF7,              // system exclusive
                                  0x00, 0xFF, 0x2F, 0x00});                  // end of track

TEST(MidiCheck, AcceptsWellFormedFiles) {
  std::string why;
  EXPECT_TRUE(CheckMidiFile(Header(1) + Track(kNotes), &why)) << why;
  // The one-byte chunk between the tracks must be skipped and not counted as a track, or the
  // second announced track would be missing.
  EXPECT_TRUE(CheckMidiFile(Header(2) + Track(kNotes) + "XTRA" + Bytes({0, 0, 0, 1, 9}) + Track(kNotes), &why)) << why;
}

TEST(MidiCheck, RejectsBrokenFiles) {
  // In the case of the track longer than the file, Track(kNotes).substr(0, 12) keeps the 8-byte
  // chunk head and 4 event bytes, while the length still counts all of kNotes.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not MIDI", "RIFF....WAVEfmt "},
      {"no tracks announced", Header(0) + Track(kNotes)},
      {"a track missing", Header(2) + Track(kNotes)},
      {"track longer than the file", Header(1) + Track(kNotes).substr(0, 12)},
      {"data byte without status", Header(1) + Track(Bytes({0x00, 60, 100}))},
      {"channel event cut off", Header(1) + Track(Bytes({0x00, 0x90, 60}))},
      {"meta event past its track", Header(1) + Track(Bytes({0x00, 0xFF, 0x01, 20, 'a'}))},
      {"endless delta time", Header(1) + Track(Bytes({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 0}))},
      {"bad data byte", Header(1) + Track(Bytes({0x00, 0x90, 0x80, 0}))},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(CheckMidiFile(c.bytes, &why)) << c.what;
    // A refusal without a reason fails even when the file is refused.
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

}  // namespace
}  // namespace zk
