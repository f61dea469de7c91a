// Playback check: renders every tune with a General MIDI synthesiser and soundfont (when they
// are installed) and measures what a player would hear: length, peak and RMS level, clipping
// and silent holes. Skipped when fluidsynth or the soundfont is missing.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sstream>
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
  const auto u32 = [&](size_t at) { return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24); };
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
  std::ifstream src(fs::path(ZK_MUSIC_DIR) / (std::string(name) + ".txt"));
  std::stringstream text;
  text << src.rdbuf();
  const double tune_seconds = zk::midic::ParseSong(text.str()).Seconds();

  ASSERT_TRUE(RunProgram({synth, "-ni", "-q", "-g", "0.5", "-r", "22050", "-F", wav.string(), ZK_SOUNDFONT, mid.string()}))
      << "fluidsynth failed on " << mid;
  Rendered r;
  ASSERT_TRUE(ReadWav16(wav, r)) << wav;
  fs::remove(wav);
  const size_t frames = r.samples.size() / r.channels;
  const double seconds = static_cast<double>(frames) / r.rate;

  // Levels over one pass of the music; the synthesiser's reverb tail after the end is not
  // part of the loop.
  const size_t music_end = std::min(r.samples.size(), static_cast<size_t>(tune_seconds * r.rate) * r.channels);
  double sum = 0;
  int peak = 0, run = 0, clip_run = 0;
  for (size_t i = 0; i < music_end; ++i) {
    const int a = std::abs(static_cast<int>(r.samples[i]));
    peak = std::max(peak, a);
    sum += static_cast<double>(r.samples[i]) * r.samples[i];
    run = a >= 32700 ? run + 1 : 0;
    clip_run = std::max(clip_run, run);
  }
  // Silent holes: 50 ms windows below -50 dBFS in a row.
  const size_t window = static_cast<size_t>(r.rate / 20) * r.channels;
  double longest_silence = 0, current = 0;
  for (size_t at = 0; at + window <= music_end; at += window) {
    double w = 0;
    for (size_t i = at; i < at + window; ++i) w += static_cast<double>(r.samples[i]) * r.samples[i];
    const double db = 10 * std::log10(w / window / (32768.0 * 32768.0) + 1e-12);
    current = db < -50 ? current + 0.05 : 0;
    longest_silence = std::max(longest_silence, current);
  }
  const double peak_db = 20 * std::log10(std::max(peak, 1) / 32768.0);
  const double rms_db = 10 * std::log10(sum / std::max<size_t>(music_end, 1) / (32768.0 * 32768.0));
  std::printf("%s: loop %.2f s (rendered %.2f s with reverb tail), peak %.2f dBFS, RMS %.2f dBFS, "
              "longest silence %.2f s\n", name, tune_seconds, seconds, peak_db, rms_db, longest_silence);
  RecordProperty("loop_seconds", std::to_string(tune_seconds));
  RecordProperty("peak_dbfs", std::to_string(peak_db));
  RecordProperty("rms_dbfs", std::to_string(rms_db));

  EXPECT_GE(tune_seconds, 60.0);
  EXPECT_GE(seconds, tune_seconds);
  EXPECT_LT(clip_run, 2) << "clipping";
  EXPECT_LT(peak_db, -1.0);
  EXPECT_GT(rms_db, -32.0) << "too quiet";
  EXPECT_LT(rms_db, -10.0) << "too loud";
  EXPECT_LT(longest_silence, 1.0);
}

INSTANTIATE_TEST_SUITE_P(AllTunes, TunePlayback, ::testing::Values(0, 99, 1, 2, 3, 4, 5, 6),
                         [](const auto& info) { return "bgmz" + std::to_string(info.param); });

}  // namespace
