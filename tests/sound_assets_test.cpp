// Checks the generated sound effects and tunes in the build's data folder: every file the game
// asks for is there and well-formed, none it never asks for, and each one fits its use. The
// files are read with parsers written here, independent of the tools that wrote them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSnd = fs::path(ZK_BUILD_DATA_DIR) / "snd";

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  return (static_cast<uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}
uint16_t Be16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>((b[at] << 8) | b[at + 1]); }

// ---------------------------------------------------------------------------------------------
// Effects

struct Wav {
  int channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;  // interleaved
};

// Returns an empty string on success, else what is wrong.
std::string ParseWav(const std::vector<uint8_t>& b, Wav& w) {
  if (b.size() < 44) return "too short for a WAV file";
  if (std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return "no RIFF/WAVE header";
  if (Le32(b, 4) + 8 != b.size()) return "RIFF size does not match the file size";
  bool fmt = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const uint32_t size = Le32(b, at + 4);
    if (at + 8 + size > b.size()) return "chunk " + id + " runs past the end";
    if (id == "fmt ") {
      if (Le16(b, at + 8) != 1) return "not PCM";
      w.channels = Le16(b, at + 10);
      w.rate = static_cast<int>(Le32(b, at + 12));
      w.bits = Le16(b, at + 22);
      fmt = true;
    } else if (id == "data") {
      if (!fmt) return "data before fmt";
      w.samples.resize(size / 2);
      for (size_t i = 0; i < w.samples.size(); ++i) w.samples[i] = static_cast<int16_t>(Le16(b, at + 8 + 2 * i));
      return "";
    }
    at += 8 + size + (size & 1);
  }
  return "no data chunk";
}

struct EffectCase {
  int number;
  double min_s, max_s;  // expected length
};

// Every effect number the game plays, with the length its use allows: the shutdown cue must
// end inside the 300 ms wait, rapid-fire sounds stay very short, explosions carry a tail.
const std::vector<EffectCase> kEffects = {
    {0, 0.1, 0.3},  {1, 0.05, 0.3},   {2, 0.08, 0.4}, {3, 0.03, 0.12}, {4, 0.4, 1.2},     {5, 0.1, 0.5},
    {6, 0.1, 0.5},  {7, 0.2, 0.8},    {8, 1.0, 1.6},  {9, 0.2, 0.8},   {10, 0.3, 1.0},    {11, 1.0, 2.5},
    {12, 1.5, 2.2}, {15, 0.02, 0.08}, {16, 0.3, 1.0}, {17, 0.3, 1.0},  {18, 0.015, 0.06}, {19, 0.5, 1.5},
    {20, 0.5, 2.0}, {21, 0.2, 0.8},   {22, 0.3, 1.0}, {23, 0.2, 0.6},  {24, 0.02, 0.08},  {25, 0.1, 0.5},
    {26, 0.6, 1.5}, {30, 0.6, 2.0},   {31, 0.6, 2.0}, {33, 0.4, 1.6},  {34, 0.4, 1.5},    {35, 0.4, 1.5},
    {36, 0.4, 1.5}, {37, 0.4, 1.5},   {41, 0.2, 0.8}, {42, 0.4, 1.2},  {45, 0.05, 0.25},  {46, 0.8, 2.0},
    {47, 0.7, 1.3}, {49, 0.6, 1.6},   {50, 0.6, 1.6},
};

std::string EffectName(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "zkse%02d.wav", n);
  return buf;
}

class EffectFile : public ::testing::TestWithParam<EffectCase> {};

TEST_P(EffectFile, IsWellFormedAndFitsItsUse) {
  const EffectCase c = GetParam();
  const fs::path p = kSnd / EffectName(c.number);
  ASSERT_TRUE(fs::exists(p)) << p;
  Wav w;
  const std::string err = ParseWav(ReadAll(p), w);
  ASSERT_EQ(err, "") << p;
  EXPECT_EQ(w.rate, 44100);
  EXPECT_EQ(w.bits, 16);
  ASSERT_TRUE(w.channels == 1 || w.channels == 2);
  const double seconds = static_cast<double>(w.samples.size()) / w.channels / w.rate;
  EXPECT_GE(seconds, c.min_s) << p;
  EXPECT_LE(seconds, c.max_s) << p;

  // No clipping: no run of samples stuck at full scale.
  int run = 0, longest = 0, peak = 0;
  double sum = 0;
  for (int16_t s : w.samples) {
    const int a = std::abs(static_cast<int>(s));
    peak = std::max(peak, a);
    sum += static_cast<double>(s) * s;
    run = a >= 32700 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_LT(longest, 2) << p << " clips";
  // Loud enough to be heard, with headroom to spare.
  const double peak_db = 20 * std::log10(peak / 32768.0);
  const double rms_db = 10 * std::log10(sum / w.samples.size() / (32768.0 * 32768.0));
  EXPECT_GT(peak_db, -24.0) << p << " is nearly silent";
  EXPECT_LT(peak_db, -0.5) << p << " has no headroom";
  EXPECT_GT(rms_db, -40.0) << p;
}

INSTANTIATE_TEST_SUITE_P(AllRequested, EffectFile, ::testing::ValuesIn(kEffects),
                         [](const auto& info) { return "zkse" + std::to_string(info.param.number); });

TEST(SoundFolder, HoldsNoEffectTheGameNeverPlays) {
  std::set<std::string> expected, found;
  for (const EffectCase& c : kEffects) expected.insert(EffectName(c.number));
  ASSERT_TRUE(fs::is_directory(kSnd));
  for (const auto& e : fs::directory_iterator(kSnd)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("zkse", 0) == 0) found.insert(name);
  }
  EXPECT_EQ(found, expected);
  EXPECT_EQ(expected.size(), 39u);
}

TEST(SoundFolder, LaserHumLoopsWithoutAClick) {
  // zkse20 loops on the direct channel while the beam is held: its last sample must run on
  // into its first like any two neighbouring samples inside the file.
  Wav w;
  ASSERT_EQ(ParseWav(ReadAll(kSnd / "zkse20.wav"), w), "");
  ASSERT_EQ(w.channels, 1);
  int max_step = 0;
  for (size_t i = 1; i < w.samples.size(); ++i)
    max_step = std::max(max_step, std::abs(w.samples[i] - w.samples[i - 1]));
  const int seam = std::abs(w.samples.front() - w.samples.back());
  EXPECT_LE(seam, max_step);
  // And it keeps its level to the very end, instead of fading out like one-shot effects.
  double head = 0, tail = 0;
  const size_t n = 4410;
  for (size_t i = 0; i < n; ++i) {
    head += std::abs(w.samples[i]);
    tail += std::abs(w.samples[w.samples.size() - 1 - i]);
  }
  EXPECT_GT(tail, head * 0.5);
  EXPECT_GT(head, tail * 0.5);
}

// ---------------------------------------------------------------------------------------------
// Tunes

struct Note {
  uint32_t on, off;
};

struct Smf {
  int format = -1, division = 0;
  std::vector<uint32_t> track_ends;  // tick of each track's End of Track
  std::set<int> channels_with_notes;
  int tracks_with_notes = 0;
  int hanging_notes = 0;
  uint32_t bar_ticks = 0;
  std::map<uint32_t, uint32_t> tempo;  // tick -> microseconds per quarter
  std::vector<Note> notes;
  uint32_t last_note_off = 0;
};

uint32_t ReadVlq(const std::vector<uint8_t>& b, size_t& at, size_t end, bool& ok) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    if (at >= end) {
      ok = false;
      return 0;
    }
    const uint8_t c = b[at++];
    v = (v << 7) | (c & 0x7F);
    if (!(c & 0x80)) return v;
  }
  ok = false;
  return 0;
}

std::string ParseSmf(const std::vector<uint8_t>& b, Smf& s) {
  if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd" || Be32(b, 4) != 6) return "no MThd";
  s.format = Be16(b, 8);
  const int ntracks = Be16(b, 10);
  s.division = Be16(b, 12);
  size_t at = 14;
  for (int t = 0; t < ntracks; ++t) {
    if (at + 8 > b.size() || std::string(b.begin() + at, b.begin() + at + 4) != "MTrk") return "missing MTrk";
    const size_t end = at + 8 + Be32(b, at + 4);
    if (end > b.size()) return "MTrk length runs past the end of the file";
    at += 8;
    uint32_t tick = 0;
    uint8_t status = 0;
    bool ended = false, ok = true, notes = false;
    std::map<std::pair<int, int>, std::vector<uint32_t>> open;  // (channel, key) -> on ticks
    while (at < end && !ended) {
      tick += ReadVlq(b, at, end, ok);
      if (!ok || at >= end) return "bad delta time";
      if (b[at] & 0x80) status = b[at++];
      if (status == 0xFF) {
        const uint8_t type = b[at++];
        const uint32_t len = ReadVlq(b, at, end, ok);
        if (!ok || at + len > end) return "bad meta event";
        if (type == 0x2F) ended = true;
        if (type == 0x51 && len == 3) s.tempo[tick] = (b[at] << 16) | (b[at + 1] << 8) | b[at + 2];
        if (type == 0x58 && len == 4) s.bar_ticks = b[at] * 4 * s.division / (1u << b[at + 1]);
        at += len;
        status = 0;
      } else if (status == 0xF0 || status == 0xF7) {
        const uint32_t len = ReadVlq(b, at, end, ok);
        at += len;
      } else if (status >= 0x80) {
        const int kind = status & 0xF0, ch = status & 0x0F;
        const int n = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        if (at + n > end) return "truncated channel message";
        const int key = b[at], vel = n > 1 ? b[at + 1] : 0;
        at += n;
        if (kind == 0x90 && vel > 0) {
          open[{ch, key}].push_back(tick);
          s.channels_with_notes.insert(ch);
          notes = true;
        } else if (kind == 0x80 || (kind == 0x90 && vel == 0)) {
          auto& v = open[{ch, key}];
          if (v.empty()) return "note-off without note-on";
          s.notes.push_back({v.front(), tick});
          v.erase(v.begin());
          s.last_note_off = std::max(s.last_note_off, tick);
        }
      } else {
        return "data byte without status";
      }
    }
    if (!ended || at != end) return "track does not end with End of Track at its stated length";
    for (const auto& [k, v] : open) s.hanging_notes += static_cast<int>(v.size());
    s.track_ends.push_back(tick);
    if (notes) ++s.tracks_with_notes;
  }
  if (at != b.size()) return "bytes after the last track";
  return "";
}

double TicksToSeconds(const Smf& s, uint32_t ticks) {
  double sec = 0, us = 500000;
  uint32_t at = 0;
  for (const auto& [tick, tempo] : s.tempo) {
    if (tick >= ticks) break;
    sec += (tick - at) * us / s.division / 1e6;
    at = tick;
    us = tempo;
  }
  return sec + (ticks - at) * us / s.division / 1e6;
}

struct TuneCase {
  int number;
  double min_s, max_s;
};

const std::vector<TuneCase> kTunes = {
    {0, 60, 120}, {99, 60, 120}, {1, 60, 120}, {2, 60, 120}, {3, 60, 150}, {5, 60, 150}, {6, 60, 150}, {4, 30, 120},
};

std::string TuneName(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "bgmz%02d.mid", n);
  return buf;
}

class TuneFile : public ::testing::TestWithParam<TuneCase> {};

TEST_P(TuneFile, IsASeamlessLoopOfRealMusic) {
  const TuneCase c = GetParam();
  const fs::path p = kSnd / TuneName(c.number);
  ASSERT_TRUE(fs::exists(p)) << p;
  Smf s;
  ASSERT_EQ(ParseSmf(ReadAll(p), s), "") << p;
  EXPECT_EQ(s.format, 1);
  ASSERT_GT(s.division, 0);
  ASSERT_GE(s.track_ends.size(), 5u);  // conductor + melody, harmony, bass, drums
  EXPECT_GE(s.tracks_with_notes, 4);
  EXPECT_TRUE(s.channels_with_notes.count(9)) << "no drums on channel 10";

  // Every track stops at the same tick, which is a bar line: the restart is seamless.
  const uint32_t end = s.track_ends.front();
  for (uint32_t e : s.track_ends) EXPECT_EQ(e, end);
  ASSERT_GT(s.bar_ticks, 0u);
  EXPECT_EQ(end % s.bar_ticks, 0u);
  EXPECT_EQ(s.hanging_notes, 0);

  const double seconds = TicksToSeconds(s, end);
  EXPECT_GE(seconds, c.min_s) << p;
  EXPECT_LE(seconds, c.max_s) << p;

  // No trailing silence before the loop point, and no long hole anywhere in the music.
  EXPECT_GE(TicksToSeconds(s, s.last_note_off), seconds - 0.5);
  std::vector<Note> notes = s.notes;
  std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.on < b.on; });
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.front().on, 0u) << "the loop starts with silence";
  uint32_t covered = 0, longest_gap = 0;
  for (const Note& n : notes) {
    if (n.on > covered) longest_gap = std::max(longest_gap, n.on - covered);
    covered = std::max(covered, n.off);
  }
  EXPECT_LT(TicksToSeconds(s, longest_gap), 1.0);
}

INSTANTIATE_TEST_SUITE_P(AllRequested, TuneFile, ::testing::ValuesIn(kTunes),
                         [](const auto& info) { return "bgmz" + std::to_string(info.param.number); });

// Each tune the game plays, and no other: its MIDI file, and its pre-rendered loop
// when the build renders them (for every tune, or for none).
TEST(SoundFolder, HoldsOnlyTheTunesTheGamePlays) {
  std::set<std::string> expected, found;
  const bool loops = fs::exists(fs::path(kSnd) / "bgmz00.ogg");
  for (const TuneCase& c : kTunes) {
    const std::string mid = TuneName(c.number);
    expected.insert(mid);
    if (loops) expected.insert(mid.substr(0, mid.size() - 4) + ".ogg");
  }
  for (const auto& e : fs::directory_iterator(kSnd)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("bgmz", 0) == 0) found.insert(name);
  }
  EXPECT_EQ(found, expected);
}

}  // namespace
