// Music compiler: turns our text notation for tunes into Standard MIDI Files.
//
// The notation is described in assets/music/README.md. In short: a song has header lines
// (tempo, meter, def) and one block per track ("track NAME ch=.. program=.."), whose body is a
// compact note language: c d e f g a b with # / + (sharp) and - (flat), lengths 1 2 4 8 16 32
// (3 6 12 24 48 for triplets) with dots and ^ ties, r for rests, upper-case letters for drum
// hits, [ceg] chords, ( ... )N repeats, $name macros, o/>/< octaves, l default length,
// v velocity, q gate, k transpose, {tempo|program|vol|pan|cc ...} controls and | bar checks.
//
// Every track must last the same whole number of bars: the game restarts the file at its end,
// so the loop point has to be a bar line with no hanging notes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zk::midic {

inline constexpr int kTicksPerQuarter = 480;

// A syntax or consistency error, with the 1-based source line it was found on (0 if none).
class MidicError : public std::runtime_error {
 public:
  MidicError(int line, const std::string& what)
      : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + what : what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// One MIDI event at an absolute tick. `bytes` is the complete event: a channel message
// (status byte with channel, then data) or a meta event (0xFF, type, length, data).
struct MidiEvent {
  uint32_t tick = 0;
  std::vector<uint8_t> bytes;
};

struct MidiTrack {
  std::string name;
  int channel = 0;                // 0-based MIDI channel (drums are 9)
  std::vector<MidiEvent> events;  // sorted by tick; note-offs before note-ons at equal ticks
};

struct Song {
  std::string title;
  double tempo_bpm = 120.0;  // initial tempo
  int meter_num = 4;
  int meter_den = 4;
  uint32_t bar_ticks = 4 * kTicksPerQuarter;
  uint32_t length_ticks = 0;         // loop length: where every track ends
  std::vector<MidiEvent> conductor;  // tempo and meter events (track 0)
  std::vector<MidiTrack> tracks;

  // Length of one pass in seconds, following the tempo map.
  double Seconds() const;
};

// Parses a whole song text. Throws MidicError on any fault.
Song ParseSong(std::string_view text);

// Encodes a song as a format-1 Standard MIDI File: track 0 holds title, tempo and meter,
// then one track per song track.
std::vector<uint8_t> EncodeSmf(const Song& song);

}  // namespace zk::midic
