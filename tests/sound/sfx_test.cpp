// The effect synthesiser: patch errors, timing, pitch, loudness targets, determinism, loops,
// the speech fallback and WAV reading/writing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sfx.h"

namespace {

using zk::sfx::kSampleRate;

// Parses the patch text and renders it. The optional float samples stand in for the speech
// synthesiser's output; without them, speech layers are rendered as absent.
std::vector<int16_t> RenderText(const std::string& text,
                                const std::optional<std::vector<float>>& speech = std::nullopt) {
  return zk::sfx::Render(zk::sfx::ParsePatch(text), speech);
}

// Window bounds in seconds become sample indices, and the end is clamped to the buffer. The result
// is RMS as a fraction of full scale, and 0 when the window is empty or starts past the end.
double WindowRms(const std::vector<int16_t>& s, double from, double to) {
  const size_t a = static_cast<size_t>(from * kSampleRate),
               b = std::min(s.size(), static_cast<size_t>(to * kSampleRate));
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
  return b > a ? std::sqrt(sum / (b - a)) / 32768.0 : 0.0;
}

int Peak(const std::vector<int16_t>& s) {
  int p = 0;
  // Widening to int before abs keeps -32768 from overflowing; it reads as 32768.
  for (int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
  return p;
}

// Messages are matched as substrings, so each case pins the line prefix and the start of the
// wording. Octave numbers too large for an int still get the octave-range message.
TEST(Sfx, RejectsBrokenPatchesWithTheirLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"layer\n  wobble 3\n", "line 2: unknown word 'wobble'"},
      {"length 20\nlayer\n", "line 1: value of 'length' out of range"},
      {"pitch 440\nlayer\n", "line 1: 'pitch' belongs inside a layer"},
      {"layer\n  pitch h4\n", "line 2: bad frequency 'h4'"},
      {"layer\n  pitch c\n", "line 2: note 'c' needs an octave"},
      {"layer\n  pitch A1100\n", "line 2: note 'A1100': octaves run from 0 to 9"},
      {"layer\n  pitch A2147483647\n", "line 2: note 'A2147483647': octaves run from 0 to 9"},
      {"layer\n  pitch A99999999999\n", "line 2: note 'A99999999999': octaves run from 0 to 9"},
      {"layer\n  pitch a4x\n", "line 2: bad note 'a4x'"},
      // '#' opens a comment, so a run of sharps leaves a bare note behind.
      {"\nlayer\n  pitch c###############9\n", "line 3: note 'c' needs an octave"},
      {"layer\n  pitch 30000\n", "line 2: bad frequency '30000'"},
      {"layer\n  pitch 440 nan\n", "line 2: bad frequency 'nan'"},
      {"layer\n  adsr 0.1 0.1 0.5\n", "line 2: 'adsr' takes 4 values"},
      {"layer\n  lowpass 800 400\n", "line 2: filters take"},
      {"layer\n  gain loud\n", "line 2: 'loud' is not a number"},
      {"length 0.5\n", "at least one layer"},
      {"speech en+f3 160 50 Hi\nlayer\n  wave speech\n", "line 2: a speech layer must say 'when speech'"},
      {"layer\n  when nospeech\n", "line 1: 'when' needs a speech line"},
      {"speech en+f3 160 50 rm -rf;\nlayer\n", "line 1: speech text may hold only"},
      {"speech en/../x 160 50 Hi\nlayer\n", "line 1: bad voice name"},
  };
  for (const auto& c : cases) {
    try {
      zk::sfx::ParsePatch(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const zk::sfx::SfxError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << " -> " << e.what();
    }
  }
}

TEST(Sfx, LayersSoundOnlyBetweenTheirStartAndRelease) {
  const auto s = RenderText(
      "length 0.5\n"
      "layer\n  wave square\n  pitch 440\n  at 0.1\n  hold 0.1\n  adsr 0.001 0 1 0.05\n");
  ASSERT_EQ(s.size(), static_cast<size_t>(0.5 * kSampleRate));
  EXPECT_EQ(WindowRms(s, 0.0, 0.099), 0.0);
  EXPECT_GT(WindowRms(s, 0.11, 0.19), 0.05);
  EXPECT_EQ(WindowRms(s, 0.251, 0.5), 0.0);
}

TEST(Sfx, PitchAndSweepsLandWhereWritten) {
  // A steady a4 crosses zero 880 times a second.
  const auto steady = RenderText("length 1\nlayer\n  pitch a4\n  hold 1\n  adsr 0.001 0 1 0.001\n");
  int crossings = 0;
  for (size_t i = static_cast<size_t>(0.1 * kSampleRate); i < static_cast<size_t>(0.9 * kSampleRate); ++i)
    if ((steady[i - 1] < 0) != (steady[i] < 0)) ++crossings;
  EXPECT_NEAR(crossings / 0.8, 880, 4);

  // The sweep falls from 1000 to 250 over 0.2 s. Exponential means At(0.1) = 1000 × (250/1000)^0.5
  // = 500, and times past the end stay at 250.
  zk::sfx::Sweep sweep{1000, 250, 0.2};
  EXPECT_DOUBLE_EQ(sweep.At(0), 1000);
  EXPECT_NEAR(sweep.At(0.1), 500, 1e-9);  // exponential: halfway in time is halfway in pitch
  EXPECT_DOUBLE_EQ(sweep.At(0.5), 250);
}

TEST(Sfx, LoudnessIsNormalisedAndNeverPassesTheCeiling) {
  // The loudest 100 ms is brought to the target level however loud the layers were written.
  for (const char* gain : {"-30", "0", "12"}) {
    const auto s = RenderText(std::string("length 0.5\nlevel -20\npeak -1\nlayer\n  wave saw\n  pitch 220\n"
                                          "  hold 0.5\n  adsr 0.001 0 1 0.001\n  gain ") +
                              gain + "\n");
    EXPECT_NEAR(20 * std::log10(WindowRms(s, 0.1, 0.2)), -20.0, 0.3) << gain;
  }
  // A target the peak cannot allow is capped by the ceiling instead of clipping.
  const auto capped =
      RenderText("length 0.3\nlevel -1\npeak -6\nlayer\n  wave noise\n  hold 0.3\n  adsr 0.001 0 1 0.001\n");
  EXPECT_NEAR(20 * std::log10(Peak(capped) / 32768.0), -6.0, 0.1);
}

TEST(Sfx, NoiseIsRepeatableAndFollowsTheSeed) {
  const std::string patch = "length 0.2\nlayer\n  wave noise\n  hold 0.2\n";
  // The same seed gives identical samples, and a different seed changes them.
  EXPECT_EQ(RenderText("seed 4\n" + patch), RenderText("seed 4\n" + patch));
  EXPECT_NE(RenderText("seed 4\n" + patch), RenderText("seed 5\n" + patch));
  // A hold rate makes coarser noise, whichever order the lines come in.
  const auto coarse = RenderText("length 0.2\nlayer\n  pitch 500\n  wave noise\n  hold 0.2\n");
  EXPECT_EQ(coarse, RenderText("length 0.2\nlayer\n  wave noise\n  pitch 500\n  hold 0.2\n"));
  EXPECT_NE(coarse, RenderText(patch));
}

TEST(Sfx, LoopedSoundRunsOnFromItsEndIntoItsStart) {
  // The loop's first and last samples may differ by no more than the largest step between
  // neighbours anywhere in the file.
  const std::string body =
      "length 0.5\nlayer\n  wave saw\n  pitch 97\n  vibrato 3 0.5\n  hold 1\n  adsr 0.0001 0 1 0.01\n";
  const auto loop = RenderText("loop 0.05\n" + body);
  const auto once = RenderText(body);
  int max_step = 0;
  for (size_t i = 1; i < loop.size(); ++i) max_step = std::max(max_step, std::abs(loop[i] - loop[i - 1]));
  EXPECT_LE(std::abs(loop.front() - loop.back()), max_step);
  // A one-shot fades out over its last milliseconds; a loop keeps its level to the last sample.
  EXPECT_LT(WindowRms(once, 0.498, 0.5), 0.3 * WindowRms(once, 0.2, 0.3));
  EXPECT_GT(WindowRms(loop, 0.49, 0.5), 0.5 * WindowRms(loop, 0.2, 0.3));
}

// Without speech samples, only the 'when nospeech' layer sounds (from 0 for 0.2 s) and everything
// from 0.3 on is silent. With samples, that layer drops out entirely and the speech layer sounds
// from 0.3.
TEST(Sfx, SpeechLayersAndTheirFallback) {
  const std::string patch =
      "length 0.6\n"
      "speech en+f3 160 50 Hello\n"
      "layer\n  wave speech\n  when speech\n  at 0.3\n  hold 0.2\n"
      "layer\n  when nospeech\n  pitch 300\n  hold 0.2\n";
  const auto without = RenderText(patch);
  EXPECT_GT(WindowRms(without, 0.05, 0.15), 0.01);
  EXPECT_EQ(WindowRms(without, 0.3, 0.6), 0.0);

  // A half-second sine at half scale serves as the voice.
  std::vector<float> voice(kSampleRate / 2);
  for (size_t i = 0; i < voice.size(); ++i) voice[i] = static_cast<float>(0.5 * std::sin(i * 0.05));
  const auto with = RenderText(patch, voice);
  EXPECT_EQ(WindowRms(with, 0.0, 0.29), 0.0);
  EXPECT_GT(WindowRms(with, 0.35, 0.45), 0.01);
}

TEST(Sfx, WavWrittenAndReadBack) {
  const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 5};
  const auto bytes = zk::sfx::EncodeWav(samples);
  // The header is 44 bytes, followed by 2 bytes per mono sample.
  ASSERT_EQ(bytes.size(), 44u + samples.size() * 2);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  const auto back = zk::sfx::ReadWavAsMono44k(bytes);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), samples.size());
  // Read-back samples are floats on a ±1 scale, so multiplying by 32768 must return each integer
  // within half a step.
  for (size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR((*back)[i] * 32768.0, samples[i], 0.5) << i;

  // A 22050 Hz stereo file (what a speech program may write) comes back as mono at 44100.
  std::vector<uint8_t> st = zk::sfx::EncodeWav(std::vector<int16_t>(200, 1000));
  // Byte 22 holds the channel count, and bytes 24 to 27 hold the little-endian rate: 0x5622 =
  // 22050.
  st[22] = 2;                                // channels
  st[24] = 0x22, st[25] = 0x56, st[26] = 0;  // 22050
  const auto mono = zk::sfx::ReadWavAsMono44k(st);
  ASSERT_TRUE(mono.has_value());
  // 200 samples at 1000 make 100 stereo frames. Mixed to mono and doubled in rate, they give 200
  // samples.
  EXPECT_EQ(mono->size(), 200u);  // 100 stereo frames at half the rate
  // Ten bytes cannot hold a header, so reading gives no value.
  EXPECT_FALSE(zk::sfx::ReadWavAsMono44k(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10)).has_value());
}

TEST(Sfx, EveryPatchStillSoundsWithoutASpeechSynthesiser) {
  // A build machine without espeak-ng renders the voice cues from their non-verbal layers:
  // every patch in the game must then still parse and make itself heard.
  int patches = 0;
  // Only zkse*.txt files count as patches. Each is rendered with no speech samples and must peak
  // above 1/16 of full scale, about -24 dBFS.
  for (const auto& e : std::filesystem::directory_iterator(ZK_SFX_DIR)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("zkse", 0) != 0 || e.path().extension() != ".txt") continue;
    ++patches;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    std::vector<int16_t> s;
    ASSERT_NO_THROW(s = RenderText(text.str())) << e.path();
    EXPECT_GT(Peak(s), 32768 / 16) << e.path() << " is silent without speech";
  }
  EXPECT_EQ(patches, 39);
}

}  // namespace
