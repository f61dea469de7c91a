// Playback check: renders every tune with a General MIDI synthesiser and soundfont (when they
// are installed) and measures what a player would hear: length, peak and RMS level, clipping
// and silent holes. Skipped when fluidsynth or the soundfont is missing. A tune is rendered
// again only when something that goes into its rendering changed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "midic.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Rendered {
  int channels = 0, rate = 0;
  std::vector<int16_t> samples;
};

bool ReadWav16(const fs::path& p, Rendered& r) {
  std::ifstream in(p, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto u32 = [&](size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
  };
  const auto u16 = [&](size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); };
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF") return false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const uint32_t size = std::min<uint32_t>(u32(at + 4), static_cast<uint32_t>(b.size() - at - 8));
    if (id == "fmt ") {
      r.channels = u16(at + 10);
      r.rate = static_cast<int>(u32(at + 12));
      if (u16(at + 22) != 16) return false;
    } else if (id == "data") {
      r.samples.resize(size / 2);
      for (size_t i = 0; i < r.samples.size(); ++i) r.samples[i] = static_cast<int16_t>(u16(at + 8 + 2 * i));
      return r.channels > 0 && r.rate > 0;
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

bool RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What a player hears of one pass of a tune.
struct Levels {
  double seconds = 0;  // rendered, with the reverb tail
  double peak_db = 0, rms_db = 0;
  double longest_silence = 0;  // seconds
  int clip_run = 0;            // samples in a row at full scale
};

Levels Measure(const Rendered& r, double tune_seconds) {
  Levels l;
  const size_t frames = r.samples.size() / r.channels;
  l.seconds = static_cast<double>(frames) / r.rate;
  // Levels over one pass of the music; the synthesiser's reverb tail after the end is not
  // part of the loop.
  const size_t music_end = std::min(r.samples.size(), static_cast<size_t>(tune_seconds * r.rate) * r.channels);
  double sum = 0;
  int peak = 0, run = 0;
  for (size_t i = 0; i < music_end; ++i) {
    const int a = std::abs(static_cast<int>(r.samples[i]));
    peak = std::max(peak, a);
    sum += static_cast<double>(r.samples[i]) * r.samples[i];
    run = a >= 32700 ? run + 1 : 0;
    l.clip_run = std::max(l.clip_run, run);
  }
  // Silent holes: 50 ms windows below -50 dBFS in a row.
  const size_t window = static_cast<size_t>(r.rate / 20) * r.channels;
  double current = 0;
  for (size_t at = 0; at + window <= music_end; at += window) {
    double w = 0;
    for (size_t i = at; i < at + window; ++i) w += static_cast<double>(r.samples[i]) * r.samples[i];
    const double db = 10 * std::log10(w / window / (32768.0 * 32768.0) + 1e-12);
    current = db < -50 ? current + 0.05 : 0;
    l.longest_silence = std::max(l.longest_silence, current);
  }
  l.peak_db = 20 * std::log10(std::max(peak, 1) / 32768.0);
  l.rms_db = 10 * std::log10(sum / std::max<size_t>(music_end, 1) / (32768.0 * 32768.0));
  return l;
}

// Rendering a tune takes seconds of CPU, and its figures only change when what goes
// into the rendering changes: the compiled tune, the synthesiser, the soundfont or
// the options. The figures are kept in the build tree under a key made of all of
// them, so a run with nothing changed measures from the cache.
uint64_t Fnv1a(uint64_t h, const std::string& bytes) {
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

std::string FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file's identity without reading it: path, size and time of its last change.
std::string FileStamp(const fs::path& p) {
  std::error_code ec;
  const auto size = fs::file_size(p, ec);
  const auto time = fs::last_write_time(p, ec).time_since_epoch().count();
  return p.string() + ":" + std::to_string(size) + ":" + std::to_string(time);
}

bool ReadCachedLevels(const fs::path& p, Levels& l) {
  std::ifstream in(p);
  return static_cast<bool>(in >> l.seconds >> l.peak_db >> l.rms_db >> l.longest_silence >> l.clip_run);
}

void WriteCachedLevels(const fs::path& p, const Levels& l) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  const fs::path tmp = p.string() + ".tmp";
  {
    std::ofstream out(tmp);
    out.precision(17);
    out << l.seconds << " " << l.peak_db << " " << l.rms_db << " " << l.longest_silence << " " << l.clip_run << "\n";
    if (!out) return;
  }
  fs::rename(tmp, p, ec);
}

class TunePlayback : public ::testing::TestWithParam<int> {};

TEST_P(TunePlayback, SoundsRightThroughAGeneralMidiSynthesiser) {
  const std::string synth = ZK_FLUIDSYNTH;
  if (synth.empty() || !fs::exists(ZK_SOUNDFONT)) GTEST_SKIP() << "fluidsynth or its soundfont is not installed";
  char name[16];
  std::snprintf(name, sizeof name, "bgmz%02d", GetParam());
  const fs::path mid = fs::path(ZK_BUILD_DATA_DIR) / "snd" / (std::string(name) + ".mid");
  const fs::path wav = fs::path(ZK_SOUND_WORK_DIR) / (std::string(name) + ".render.wav");
  ASSERT_TRUE(fs::exists(mid)) << mid;

  // Length of one pass, from the tune's source.
  const std::string source = FileBytes(fs::path(ZK_MUSIC_DIR) / (std::string(name) + ".txt"));
  const double tune_seconds = zk::midic::ParseSong(source).Seconds();

  const std::vector<std::string> args = {synth,   "-ni", "-q",         "-g",         "0.5",       "-r",
                                         "22050", "-F",  wav.string(), ZK_SOUNDFONT, mid.string()};
  uint64_t key = 0xcbf29ce484222325ull;
  key = Fnv1a(key, FileBytes(mid));
  key = Fnv1a(key, source);
  key = Fnv1a(key, FileStamp(synth) + "|" + FileStamp(ZK_SOUNDFONT));
  for (const std::string& a : args) key = Fnv1a(key, a + "|");
  char keyText[24];
  std::snprintf(keyText, sizeof keyText, "%016llx", static_cast<unsigned long long>(key));
  const fs::path cached = fs::path(ZK_SOUND_WORK_DIR) / "tune-levels" / (std::string(name) + "-" + keyText + ".txt");

  Levels l;
  if (!ReadCachedLevels(cached, l)) {
    ASSERT_TRUE(RunProgram(args)) << "fluidsynth failed on " << mid;
    Rendered r;
    ASSERT_TRUE(ReadWav16(wav, r)) << wav;
    fs::remove(wav);
    l = Measure(r, tune_seconds);
    WriteCachedLevels(cached, l);
  }
  std::printf(
      "%s: loop %.2f s (rendered %.2f s with reverb tail), peak %.2f dBFS, RMS %.2f dBFS, "
      "longest silence %.2f s\n",
      name, tune_seconds, l.seconds, l.peak_db, l.rms_db, l.longest_silence);
  RecordProperty("loop_seconds", std::to_string(tune_seconds));
  RecordProperty("peak_dbfs", std::to_string(l.peak_db));
  RecordProperty("rms_dbfs", std::to_string(l.rms_db));

  EXPECT_GE(tune_seconds, 60.0);
  EXPECT_GE(l.seconds, tune_seconds);
  EXPECT_LT(l.clip_run, 2) << "clipping";
  EXPECT_LT(l.peak_db, -1.0);
  EXPECT_GT(l.rms_db, -32.0) << "too quiet";
  EXPECT_LT(l.rms_db, -10.0) << "too loud";
  EXPECT_LT(l.longest_silence, 1.0);
}

INSTANTIATE_TEST_SUITE_P(AllTunes, TunePlayback, ::testing::Values(0, 99, 1, 2, 3, 4, 5, 6),
                         [](const auto& info) { return "bgmz" + std::to_string(info.param); });

}  // namespace
