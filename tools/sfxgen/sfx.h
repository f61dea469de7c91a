// Sound-effect synthesiser: renders a small text patch (assets/sfx/zkseNN.txt) into 16-bit
// 44100 Hz mono PCM. The patch language is described in assets/sfx/README.md.
//
// Rendering is deterministic: noise comes from a seeded generator of our own and every step is
// plain double arithmetic, so the same patch gives the same samples on every build.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zk::sfx {

inline constexpr int kSampleRate = 44100;

class SfxError : public std::runtime_error {
 public:
  SfxError(int line, const std::string& what)
      : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + what : what) {}
};

enum class Wave { kSine, kSquare, kSaw, kTriangle, kNoise, kSpeech };
enum class FilterKind { kNone, kLowpass, kHighpass, kBandpass };

struct Sweep {  // exponential glide from `from` to `to` over `time` seconds, then steady
  double from = 0, to = 0, time = 0;
  double At(double t) const;
};

struct Filter {
  FilterKind kind = FilterKind::kNone;
  Sweep cutoff;
  double q = 0.707;
};

struct Layer {
  int line = 0;
  Wave wave = Wave::kSine;
  double at = 0;      // start, seconds
  double hold = 0.1;  // note-on to release
  double attack = 0.002, decay = 0.0, sustain = 1.0, release = 0.05;
  Sweep pitch{440, 440, 0};  // Hz; for noise the sample-and-hold rate (0 = white)
  bool pitch_set = false;
  std::vector<double> arp;  // semitone offsets stepped through every arp_step seconds
  double arp_step = 0;
  double vib_rate = 0, vib_depth = 0;    // Hz, semitones
  double trem_rate = 0, trem_depth = 0;  // Hz, 0..1
  double duty = 0.5;
  std::vector<Filter> filters;
  double drive = 0;  // tanh saturation amount (0 = clean)
  double gain_db = 0;
  double shift = 1.0;           // speech playback-rate ratio
  int repeat = 1;               // the layer sounds this many times ...
  double repeat_every = 0;      // ... this far apart,
  double repeat_semitones = 0;  // each time this much higher (negative: lower)
  double repeat_gain_db = 0;    // and this much louder (negative: softer)
  enum class When { kAlways, kSpeech, kNoSpeech } when = When::kAlways;
};

struct Patch {
  double length = 0.5;    // seconds
  double level_db = -18;  // RMS target for the loudest 100 ms
  double peak_db = -1;    // ceiling for the loudest sample
  uint32_t seed = 1;
  double echo_time = 0, echo_feedback = 0, echo_mix = 0;
  double loop_fade = 0;  // >0: a seamless loop, the tail crossfaded into the head
  std::string speech_voice, speech_text;
  int speech_speed = 160, speech_pitch = 50;
  std::vector<Layer> layers;
};

Patch ParsePatch(std::string_view text);

// Renders the patch. `speech` holds the spoken text (44100 Hz mono, -1..1) when it could be
// made; without it the layers marked "when nospeech" stand in for the voice.
std::vector<int16_t> Render(const Patch& patch, const std::optional<std::vector<float>>& speech);

// Reads a 16-bit PCM WAV (any rate, mono or stereo) as mono floats at 44100 Hz.
std::optional<std::vector<float>> ReadWavAsMono44k(const std::vector<uint8_t>& bytes);

// RMS of the loudest 100 ms of a sound (of the whole sound when it is shorter).
double LoudestWindowRms(const std::vector<double>& samples);

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples);

}  // namespace zk::sfx
