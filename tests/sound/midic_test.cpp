// The music compiler: timing in ticks, pitches, controls, loop length, file encoding and the
// errors a composer gets for a broken tune.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "midic.h"

namespace {

using zk::midic::MidiEvent;
using zk::midic::ParseSong;
using zk::midic::Song;

// One note's sounding span as Notes() rebuilds it from raw events; channel is 0-based as in the
// status byte, and off stays 0 until a matching note-off is found.
struct NoteSpan {
  uint32_t on = 0, off = 0;
  int key = 0, channel = 0, velocity = 0;
};

// Pairs every note-on of a track with its note-off.
std::vector<NoteSpan> Notes(const zk::midic::MidiTrack& t) {
  // The first pass records every note-on, in event order, with its tick, key, 0-based channel and
  // velocity. The second pass closes each note-off against the earliest span with the same key
  // that is still open and began no later than the off. Channel is not compared, so two channels
  // sounding the same key share one match.
  std::vector<NoteSpan> out;
  for (const MidiEvent& e : t.events) {
    if ((e.bytes[0] & 0xF0) == 0x90) out.push_back({e.tick, 0, e.bytes[1], e.bytes[0] & 0x0F, e.bytes[2]});
  }
  for (const MidiEvent& e : t.events) {
    if ((e.bytes[0] & 0xF0) != 0x80) continue;
    for (NoteSpan& n : out) {
      if (n.key == e.bytes[1] && n.off == 0 && n.on <= e.tick) {
        n.off = e.tick;
        break;
      }
    }
  }
  return out;
}

// Wraps a tune body in a single track on channel 1, with optional header lines before it and a
// final newline.
Song OneTrack(const std::string& body, const std::string& header = "") {
  return ParseSong(header + "track t ch=1\n" + body + "\n");
}

// In 4/4 a bar is 1920 ticks, so a quarter is 480 and l8 gives 240. The phrase c d e4 r4 [ceg]4
// fills 240+240+480+480+480 = 1920, exactly one bar. At tempo 150 a quarter lasts 0.4 s, so four
// quarters give 1.6 s.
TEST(Midic, SmallPhraseComesOutInTicks) {
  const Song s = ParseSong(
      "title Test\n"
      "tempo 150\n"
      "meter 4/4\n"
      "track lead ch=2 program=81 volume=90\n"
      "  o4 l8 c d e4 r4 [ceg]4 |\n");
  ASSERT_EQ(s.tracks.size(), 1u);
  // ch=2 in the source comes out as channel index 1.
  EXPECT_EQ(s.tracks[0].channel, 1);
  EXPECT_EQ(s.length_ticks, 1920u);
  EXPECT_DOUBLE_EQ(s.Seconds(), 1.6);

  const std::vector<NoteSpan> n = Notes(s.tracks[0]);
  ASSERT_EQ(n.size(), 6u);
  // The rest r4 covers ticks 960 to 1440, so the chord starts at 1440 and its three keys share the
  // same span.
  const NoteSpan expected[] = {{0, 240, 60, 1, 96},     {240, 480, 62, 1, 96},   {480, 960, 64, 1, 96},
                               {1440, 1920, 60, 1, 96}, {1440, 1920, 64, 1, 96}, {1440, 1920, 67, 1, 96}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(n[i].on, expected[i].on) << i;
    EXPECT_EQ(n[i].off, expected[i].off) << i;
    EXPECT_EQ(n[i].key, expected[i].key) << i;
    EXPECT_EQ(n[i].channel, 1) << i;
  }

  // Program 81 in the usual 1-based list is byte 80; it and the volume come before any note.
  const auto& ev = s.tracks[0].events;
  // 0xC1 is a program change on channel index 1, matching ch=2.
  const auto program = std::find_if(ev.begin(), ev.end(), [](const MidiEvent& e) { return e.bytes[0] == 0xC1; });
  ASSERT_NE(program, ev.end());
  EXPECT_EQ(program->tick, 0u);
  EXPECT_EQ(program->bytes[1], 80);
  // Controller 7 on status 0xB1 is the channel volume.
  const auto volume =
      std::find_if(ev.begin(), ev.end(), [](const MidiEvent& e) { return e.bytes[0] == 0xB1 && e.bytes[1] == 7; });
  ASSERT_NE(volume, ev.end());
  EXPECT_EQ(volume->bytes[2], 90);
  // The program change's position in the event list must come before the first note-on.
  EXPECT_LT(program - ev.begin(), std::find_if(ev.begin(), ev.end(), [](const MidiEvent& e) {
                                    return (e.bytes[0] & 0xF0) == 0x90;
                                  }) - ev.begin());

  // Tempo 150 = 400000 microseconds per quarter.
  const auto tempo = std::find_if(s.conductor.begin(), s.conductor.end(),
                                  [](const MidiEvent& e) { return e.bytes[0] == 0xFF && e.bytes[1] == 0x51; });
  ASSERT_NE(tempo, s.conductor.end());
  EXPECT_EQ(tempo->bytes, (std::vector<uint8_t>{0xFF, 0x51, 3, 0x06, 0x1A, 0x80}));
}

// Every case fills one 4/4 bar of 1920 ticks. The first note's length is traced as follows: c4. =
// 480+240 = 720, c8^16 = 240+120 = 360, c12 = 1920/12 = 160, c16. = 120+60 = 180, and c4^4^2 =
// 480+480+960 = 1920. "l4 c." dots the default length.
TEST(Midic, LengthsDotsTiesAndTriplets) {
  const struct {
    const char* bar;
    uint32_t first_len;
  } cases[] = {
      {"c1", 1920},         {"c4. r8 r2", 720},         {"c8^16 r16 r4 r2", 360}, {"c12 c12 c12 r4 r2", 160},
      {"l4 c. r8 r2", 720}, {"c16. r32 r8 r4 r2", 180}, {"l2 c c", 960},          {"c4^4^2", 1920},
  };
  for (const auto& c : cases) {
    const Song s = OneTrack(std::string(c.bar) + " |");
    const auto n = Notes(s.tracks[0]);
    ASSERT_FALSE(n.empty()) << c.bar;
    EXPECT_EQ(n[0].off - n[0].on, c.first_len) << c.bar;
    EXPECT_EQ(s.length_ticks, 1920u) << c.bar;
  }
}

// o4 c is key 60, and each octave adds 12, so o5 a = 72+9 = 81. > and < step the octave, b#
// carries into the next octave (72), k shifts by semitones, and n36 names a key number directly.
TEST(Midic, PitchesOctavesAccidentalsAndTranspose) {
  const struct {
    const char* note;
    int key;
  } cases[] = {
      {"o4 c1 |", 60},     {"o4 c#1 |", 61},     {"o4 c+1 |", 61},  {"o4 d-1 |", 61},
      {"o5 a1 |", 81},     {"o4 > c1 |", 72},    {"o4 < b1 |", 59}, {"o4 b#1 |", 72},
      {"k-3 o4 c1 |", 57}, {"k+12 o3 e1 |", 64}, {"n36,1 |", 36},   {"o4 [< g]1 |", 55},
  };
  for (const auto& c : cases) {
    const auto n = Notes(OneTrack(c.note).tracks[0]);
    ASSERT_EQ(n.size(), 1u) << c.note;
    EXPECT_EQ(n[0].key, c.key) << c.note;
  }
  // Octave moves inside a chord stay inside it.
  const auto n = Notes(OneTrack("o4 [c > c]2 c2 |").tracks[0]);
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(n[2].key, 60);
}

// ($step)2 plays c8 d8 twice at 0, 240, 480 and 720. (e16 (f32)2)2 then runs e at 960, f at 1080
// and 1140, e at 1200, f at 1320 and 1380, and ends at 1440. r4 fills the bar to 1920.
TEST(Midic, RepeatsMacrosGateAndVelocity) {
  const Song s = ParseSong(
      "def step = c8 d8\n"
      "track t\n"
      "  v80 q4 ($step)2 (e16 (f32)2)2 r4 |\n");
  const auto n = Notes(s.tracks[0]);
  ASSERT_EQ(n.size(), 10u);
  const uint32_t ons[] = {0, 240, 480, 720, 960, 1080, 1140, 1200, 1320, 1380};
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(n[i].on, ons[i]) << i;
  EXPECT_EQ(n[0].off, 120u);  // q4: half the written length sounds
  EXPECT_EQ(n[0].velocity, 80);
  EXPECT_EQ(s.length_ticks, 1920u);
}

// ch=10 becomes channel index 9. The letters map to fixed keys: K=36, S=38, H=42 and O=46.
TEST(Midic, DrumLettersOnChannelTen) {
  const Song d = ParseSong("track drums ch=10\n K4 S4 [KH]4 O4 |\n");
  EXPECT_EQ(d.tracks[0].channel, 9);
  const auto n = Notes(d.tracks[0]);
  ASSERT_EQ(n.size(), 5u);
  EXPECT_EQ(n[0].key, 36);
  EXPECT_EQ(n[1].key, 38);
  // The order of the two hits in [KH] is not pinned, so only the sum of their keys is checked.
  EXPECT_EQ(n[2].key + n[3].key, 36 + 42);
  EXPECT_EQ(n[4].key, 46);
  // Drum hits are short whatever their written length, and transposition never moves them.
  EXPECT_LE(n[0].off - n[0].on, 240u);
  EXPECT_EQ(Notes(ParseSong("track d ch=10\n k+5 K1 |\n").tracks[0])[0].key, 36);
}

TEST(Midic, TempoChangesAndProgramChangesInsideATrack) {
  // The second c2 starts at tick 960, and the program change placed before it lands there too.
  // Program 49 becomes byte 48 on channel index 0, the default channel.
  const Song s = ParseSong(
      "tempo 120\n"
      "track t\n"
      "  c2 {tempo 100} {program 49} c2 |\n");
  // Two beats at 120 (1 s) and two at 100 (1.2 s).
  EXPECT_NEAR(s.Seconds(), 2.2, 1e-9);
  bool found = false;
  for (const MidiEvent& e : s.tracks[0].events) {
    if (e.bytes[0] == 0xC0) {
      EXPECT_EQ(e.tick, 960u);
      EXPECT_EQ(e.bytes[1], 48);
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

// A 3/4 bar is 3 × 480 = 1440 ticks. Track a's two bars and track b's six quarters both end at
// 2880.
TEST(Midic, LoopLengthFollowsTheMeter) {
  const Song s = ParseSong("meter 3/4\ntrack a\n c2. | d2. |\ntrack b\n (e4)6 |\n");
  EXPECT_EQ(s.bar_ticks, 1440u);
  EXPECT_EQ(s.length_ticks, 2880u);
  for (const auto& t : s.tracks) {
    for (const MidiEvent& e : t.events) EXPECT_LE(e.tick, s.length_ticks);
  }
}

TEST(Midic, ReportsFaultsWithTheirLine) {
  const struct {
    const char* text;
    const char* message;
    int line;
  } cases[] = {
      {"track t\n c4 | c2 c4 |\n", "bar check", 2},
      {"track t\n c1 |\n c2\n", "loop must end on a bar line", 3},
      {"track a\n c1 |\ntrack b\n c1 c1 |\n", "lasts 2 bars", 4},
      {"track t\n $nope c1\n", "unknown macro", 2},
      {"def a = $a\ntrack t\n $a\n", "nest too deeply", 3},
      {"track t\n c1 x\n", "unexpected 'x'", 2},
      {"track t\n c1 [ceg\n", "not closed", 2},
      {"track t\n (c4 c1\n", "not closed", 2},
      {"c4\ntrack t\n c1\n", "before the first 'track'", 1},
      {"meter 5/3\ntrack t\n c1\n", "unsupported meter", 1},
      {"track t\n v0 c1\n", "velocity", 2},
      {"track t program=129\n c1\n", "out of range", 1},
      {"tempo 100\ntempo 120\ntrack t\n c1\n", "tempo given twice", 2},
      {"track t\n c7 c1\n", "does not fit", 2},
      {"", "no tracks", 0},
      {"track t\n r1 {tempo 9} |\n", "out of range", 2},
      {"track t\n ((((c64)64)64)64)64 |\n", "runaway repeat", 2},
      {"track t\n ((((({vol 1})64)64)64)64)64 r1 |\n", "runaway repeat", 2},
  };
  // A parse that returns without throwing is itself a failure.
  for (const auto& c : cases) {
    try {
      ParseSong(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const zk::midic::MidicError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << " -> " << e.what();
      EXPECT_EQ(e.line(), c.line) << c.text << " -> " << e.what();
    }
  }
  // o9 c is key 120, so o9 b is 131.
  EXPECT_THROW(ParseSong("track t\n o9 b1 |\n"), zk::midic::MidicError);  // above key 127
}

// The header checks the chunk length 6, format 1, two tracks (conductor plus track a) and division
// 0x01E0 = 480 ticks per quarter.
TEST(Midic, EncodesAFormatOneFile) {
  const Song s = ParseSong("tempo 120\ntrack a ch=3\n r1 r1 c1 |\n");
  const std::vector<uint8_t> f = zk::midic::EncodeSmf(s);
  ASSERT_GE(f.size(), 14u);
  EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.begin() + 14),
            (std::vector<uint8_t>{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0}));
  // Walk the two MTrk chunks by their stated lengths; they must exactly fill the file.
  size_t at = 14;
  for (int t = 0; t < 2; ++t) {
    ASSERT_EQ(std::string(f.begin() + at, f.begin() + at + 4), "MTrk");
    // Chunk lengths are big-endian 32-bit.
    const uint32_t len = (f[at + 4] << 24) | (f[at + 5] << 16) | (f[at + 6] << 8) | f[at + 7];
    at += 8 + len;
    // Each chunk closes with End of Track.
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + at - 3, f.begin() + at), (std::vector<uint8_t>{0xFF, 0x2F, 0}));
  }
  EXPECT_EQ(at, f.size());
  // The note after two bars of rest: delta 3840 = variable-length 0x9E 0x00, then note-on ch 3.
  const std::vector<uint8_t> want = {0x9E, 0x00, 0x92, 60, 96};
  EXPECT_NE(std::search(f.begin(), f.end(), want.begin(), want.end()), f.end());
  // Its note-off falls exactly on the end, 1920 ticks later (0x8F 0x00), then End of Track at 0.
  const std::vector<uint8_t> tail = {0x8F, 0x00, 0x82, 60, 64, 0x00, 0xFF, 0x2F, 0x00};
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), f.end() - tail.size()));
}

}  // namespace
