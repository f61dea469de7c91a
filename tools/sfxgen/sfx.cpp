/*
 * Turns a text patch into mono 16-bit samples and handles the WAV container around them.
 * ParsePatch reads the patch line by line into global settings and a list of layers, and each
 * layer word applies to the most recent "layer" line. Render chooses layers by their "when"
 * condition and whether speech audio is present, and calls RenderLayer once per repeat to add each
 * layer into one shared double-precision mix. It then applies echo, then either the loop crossfade
 * or edge ramps, then loudness scaling before quantising. ReadWavAsMono44k turns the speech
 * program's WAV into float samples at kSampleRate for speech layers to replay, and EncodeWav
 * writes the final samples.
 */
#include "sfx.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>

namespace zk::sfx {
namespace {

constexpr double kPi = std::numbers::pi;

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Small, fast generator of our own with a fixed algorithm, so noise is the same on every build.
struct Rng {
  uint64_t s;
  // The added constant keeps seed 0 from starting at a zero state, where the xorshift steps would
  // stay at zero forever.
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  double Next() {  // uniform in [-1, 1)
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    // The top 53 bits divided by 2^52 fall in [0, 2), so subtracting 1 gives [-1, 1).
    return static_cast<double>(s >> 11) / static_cast<double>(1ull << 52) - 1.0;
  }
};

// The highest frequency a patch may name: just under half the sample rate.
constexpr int kMaxFrequency = 22000;

// Note names ("a4", "c#5", "eb3") or plain numbers in Hz.
double ParseFrequency(const std::string& w, int line) {
  if (w.empty()) throw SfxError(line, "missing frequency");
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(w[0])));
  if (c >= 'a' && c <= 'g') {
    // Semitones above c within the octave for the letters a to g.
    static const int kSemi[7] = {9, 11, 0, 2, 4, 5, 7};
    // Worked example: "a4" gives semi 9 and octave 4, so midi (4 + 1) * 12 + 9 = 69, which is
    // exactly 440 Hz. For "c#5", semi is 1 and midi is 73, about 554.4 Hz.
    int semi = kSemi[c - 'a'];
    size_t i = 1;
    while (i < w.size() && (w[i] == '#' || w[i] == 'b')) semi += w[i++] == '#' ? 1 : -1;
    if (i >= w.size() || !std::isdigit(static_cast<unsigned char>(w[i])))
      throw SfxError(line, "note '" + w + "' needs an octave");
    // One digit: octaves 0 to 9 span everything a WAV at this rate can hold, and a
    // longer number would only overflow or make an infinite frequency.
    if (i + 1 != w.size()) {
      const bool digits = std::all_of(w.begin() + static_cast<std::ptrdiff_t>(i), w.end(),
                                      [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; });
      throw SfxError(line, digits ? "note '" + w + "': octaves run from 0 to 9" : "bad note '" + w + "'");
    }
    const int octave = w[i] - '0';
    const int midi = (octave + 1) * 12 + semi;
    const double hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    // Octaves stop at 9, but a run of sharps can still push a note past the limit, so the result
    // is checked as well.
    if (hz > kMaxFrequency) throw SfxError(line, "note '" + w + "' is above " + std::to_string(kMaxFrequency) + " Hz");
    return hz;
  }
  // A plain number must use the whole word and lie in [0, kMaxFrequency]. 0 is allowed. Writing
  // the test as !(...) also rejects NaN. Every conversion error from stod becomes an SfxError
  // carrying the line.
  try {
    size_t used = 0;
    const double hz = std::stod(w, &used);
    if (used != w.size() || !(hz >= 0 && hz <= kMaxFrequency)) throw std::invalid_argument("");
    return hz;
  } catch (const std::exception&) { throw SfxError(line, "bad frequency '" + w + "'"); }
}

// Band-limiting correction for a step at phase wrap. t is the phase in [0, 1) and dt is the phase
// advance per sample. The result is nonzero only within one sample of the jump: it rises from -1
// at t = 0 to 0 at t = dt, and from 0 at t = 1 - dt to 1 at t = 1.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Topology-preserving state-variable filter: stays stable under fast cutoff sweeps.
struct Svf {
  // Integrator states carried from sample to sample. Each filter of each layer render needs its
  // own Svf, and Process must be called once per sample, in order.
  double ic1 = 0, ic2 = 0;
  double Process(double x, double fc, double q, FilterKind kind) {
    // Keeping the cutoff below Nyquist keeps tan finite. The floor on q limits the damping k to at
    // most 10.
    fc = std::clamp(fc, 10.0, kSampleRate * 0.45);
    const double g = std::tan(kPi * fc / kSampleRate);
    const double k = 1.0 / std::max(q, 0.1);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    switch (kind) {
      case FilterKind::kLowpass: return v2;
      case FilterKind::kHighpass: return x - k * v1 - v2;
      case FilterKind::kBandpass: return v1;
      // An unknown kind passes the input through, although the state has still advanced.
      default: return x;
    }
  }
};

// Linear rise from 0 to 1 over attack, then a quadratic fall from 1 to sustain over decay, then
// sustain. The parser keeps attack at 0.0001 or more. A zero decay is never divided by, because
// its branch cannot be reached once t >= attack.
double SustainedLevel(const Layer& l, double t) {
  if (t < l.attack) return t / l.attack;
  if (t < l.attack + l.decay) {
    const double u = 1.0 - (t - l.attack) / l.decay;
    return l.sustain + (1.0 - l.sustain) * u * u;
  }
  return l.sustain;
}

// hold is the time at which release starts, whether or not attack and decay have finished. The
// release falls quadratically to 0 from whatever level was reached at hold. Example: attack 0.01,
// decay 0.1, sustain 0.5, hold 0.05 gives u = 0.6 at hold, so the release starts from 0.5 + 0.5 *
// 0.36 = 0.68.
double Adsr(const Layer& l, double t) {
  if (t < 0) return 0;
  if (t < l.hold) return SustainedLevel(l, t);
  const double r = t - l.hold;
  if (r >= l.release) return 0;
  const double u = 1.0 - r / l.release;
  return SustainedLevel(l, l.hold) * u * u;
}

// Adds one pass of a layer into mix, from start seconds for hold + release seconds, and stops at
// the end of mix. Pitch is recomputed every sample: the pitch sweep value times 2^(semis / 12),
// where semis sums the repeat shift, the current arpeggio offset and the vibrato.
void RenderLayer(const Layer& l, int index, uint32_t seed, double repeat_shift, double start,
                 const std::optional<std::vector<float>>& speech, std::vector<double>& mix) {
  // Mixing the patch seed with the layer index gives each layer and each repeat its own noise
  // stream, while the same patch always renders the same noise.
  Rng rng(seed * 7919u + static_cast<uint32_t>(index) * 104729u + 1u);
  const double dur = l.hold + l.release;
  const size_t first = static_cast<size_t>(std::lround(start * kSampleRate));
  const size_t count = static_cast<size_t>(std::ceil(dur * kSampleRate));
  const double gain = DbToGain(l.gain_db);
  std::vector<Svf> filters(l.filters.size());
  double phase = 0, held = 0, speech_pos = 0;
  for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double semis = repeat_shift;
    // Arpeggio step index is floor(t / arp_step) modulo the offset count. With "arp 0.05 0 4 7", t
    // = 0.12 gives index 2, which adds 7 semitones.
    if (!l.arp.empty() && l.arp_step > 0) { semis += l.arp[static_cast<size_t>(t / l.arp_step) % l.arp.size()]; }
    if (l.vib_rate > 0) semis += l.vib_depth * std::sin(2 * kPi * l.vib_rate * t);
    const double freq = l.pitch.At(t) * std::pow(2.0, semis / 12.0);
    const double dt = freq / kSampleRate;
    double x = 0;
    switch (l.wave) {
      case Wave::kSine: x = std::sin(2 * kPi * phase); break;
      case Wave::kSquare:
        x = (phase < l.duty ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 1.0 - l.duty, 1.0), dt);
        break;
      case Wave::kSaw: x = 2 * phase - 1 - PolyBlep(phase, dt); break;
      case Wave::kTriangle: x = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
      case Wave::kNoise:
        // A zero frequency gives a fresh value every sample, which is white noise; "wave noise"
        // sets this up unless a pitch was given. Otherwise the value is held and redrawn freq
        // times a second, when the phase is about to wrap. i == 0 draws the first held value.
        if (freq <= 0) {
          x = rng.Next();
        } else {
          if (phase + dt >= 1.0 || i == 0) held = rng.Next();
          x = held;
        }
        break;
      case Wave::kSpeech: {
        // Without speech audio, the layer adds nothing at all.
        if (!speech) return;
        const size_t p = static_cast<size_t>(speech_pos);
        // Once the recording runs out, the rest of the layer is silent.
        if (p + 1 >= speech->size()) {
          x = 0;
          break;
        }
        const double f = speech_pos - p;
        x = (*speech)[p] * (1 - f) + (*speech)[p + 1] * f;
        // The read position advances by shift times the semitone ratio for each output sample, so
        // shift 2 plays twice as fast and an octave higher. The pitch sweep has no effect here,
        // because the speech branch never uses phase.
        speech_pos += l.shift * std::pow(2.0, semis / 12.0);
        break;
      }
    }
    phase += dt;
    // Keeps phase in [0, 1), which the waveform formulas and PolyBlep expect.
    phase -= std::floor(phase);
    for (size_t f = 0; f < l.filters.size(); ++f) {
      x = filters[f].Process(x, l.filters[f].cutoff.At(t), l.filters[f].q, l.filters[f].kind);
    }
    // Soft clipping, scaled so that an input of 1 still comes out as 1.
    if (l.drive > 0) x = std::tanh(x * (1 + l.drive)) / std::tanh(1 + l.drive);
    double amp = Adsr(l, t) * gain;
    // Tremolo scales the level between 1 and 1 - trem_depth, and starts at full level at t = 0.
    if (l.trem_rate > 0) amp *= 1.0 - l.trem_depth * 0.5 * (1 - std::cos(2 * kPi * l.trem_rate * t));
    mix[first + i] += x * amp;
  }
}

}  // namespace

// Window is a tenth of a second, or the whole sound if that is shorter; an empty input gives 0.
// Prefix sums of squares give each window's energy in constant time, and the result is the square
// root of the largest mean square.
double LoudestWindowRms(const std::vector<double>& x) {
  const size_t window = std::min<size_t>(x.size(), kSampleRate / 10);
  if (window == 0) return 0;
  std::vector<double> prefix(x.size() + 1, 0.0);
  for (size_t i = 0; i < x.size(); ++i) prefix[i + 1] = prefix[i] + x[i] * x[i];
  double best = 0;
  for (size_t i = 0; i + window <= x.size(); ++i) best = std::max(best, prefix[i + window] - prefix[i]);
  return std::sqrt(best / window);
}

double Sweep::At(double t) const {
  // With no sweep time, past the end of the sweep, or with equal ends, the value is constant. Time
  // 0 returns to at every t >= 0.
  if (time <= 0 || t >= time || from == to) return t >= time ? to : from;
  // A zero or negative end cannot form a ratio, so the sweep is linear instead.
  if (from <= 0 || to <= 0) return from + (to - from) * (t / time);
  // Exponential sweep, with an equal ratio for equal spans of time: 1000 to 250 over 0.5 s gives
  // 500 at 0.25 s.
  return from * std::pow(to / from, t / time);
}

Patch ParsePatch(std::string_view text) {
  Patch p;
  std::istringstream in{std::string(text)};
  std::string raw;
  int line = 0;
  Layer* layer = nullptr;
  while (std::getline(in, raw)) {
    ++line;
    const size_t hash = raw.find('#');
    // Everything from the first '#' to the end of the line is dropped before the words are split.
    std::string s = hash == std::string::npos ? raw : raw.substr(0, hash);
    std::istringstream words(s);
    std::string key;
    if (!(words >> key)) continue;
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    // The whole word must convert and the value must be finite: "3x", "inf" and "nan" are
    // rejected.
    const auto num = [&](size_t i) -> double {
      if (i >= args.size()) throw SfxError(line, "'" + key + "' needs more values");
      try {
        size_t used = 0;
        const double v = std::stod(args[i], &used);
        if (used != args[i].size() || !std::isfinite(v)) throw std::invalid_argument("");
        return v;
      } catch (const std::exception&) { throw SfxError(line, "'" + args[i] + "' is not a number"); }
    };
    const auto count = [&](size_t lo, size_t hi) {
      if (args.size() < lo || args.size() > hi)
        throw SfxError(line, "'" + key + "' takes " + std::to_string(lo) + (hi != lo ? ".." + std::to_string(hi) : "") +
                                 " values");
    };
    // Both bounds are inclusive.
    const auto range = [&](double v, double lo, double hi) {
      if (v < lo || v > hi) throw SfxError(line, "value of '" + key + "' out of range");
      return v;
    };
    const auto need_layer = [&]() -> Layer& {
      if (!layer) throw SfxError(line, "'" + key + "' belongs inside a layer");
      return *layer;
    };
    // Reads from, an optional to (which defaults to from) and an optional time in [0, 30] starting
    // at args[at]. When freq is true, the two ends are read as frequencies or note names.
    const auto sweep = [&](size_t at, bool freq) {
      Sweep w;
      w.from = freq ? ParseFrequency(args[at], line) : num(at);
      w.to = args.size() > at + 1 ? (freq ? ParseFrequency(args[at + 1], line) : num(at + 1)) : w.from;
      w.time = args.size() > at + 2 ? range(num(at + 2), 0, 30) : 0;
      return w;
    };

    if (key == "length") {
      count(1, 1);
      p.length = range(num(0), 0.01, 10);
    } else if (key == "level") {
      count(1, 1);
      p.level_db = range(num(0), -60, 0);
    } else if (key == "peak") {
      count(1, 1);
      p.peak_db = range(num(0), -40, -0.1);
    } else if (key == "seed") {
      count(1, 1);
      // Any fractional part is truncated by the cast.
      p.seed = static_cast<uint32_t>(range(num(0), 0, 1e9));
    } else if (key == "echo") {
      count(3, 3);
      p.echo_time = range(num(0), 0.005, 2);
      p.echo_feedback = range(num(1), 0, 0.95);
      p.echo_mix = range(num(2), 0, 1);
    } else if (key == "loop") {
      count(1, 1);
      p.loop_fade = range(num(0), 0.001, 1);
    } else if (key == "speech") {
      // speech VOICE SPEED PITCH text...
      if (args.size() < 4) throw SfxError(line, "speech needs a voice, speed, pitch and text");
      p.speech_voice = args[0];
      p.speech_speed = static_cast<int>(range(num(1), 80, 450));
      p.speech_pitch = static_cast<int>(range(num(2), 0, 99));
      // The remaining words are joined with single spaces, so runs of blank space collapse.
      for (size_t i = 3; i < args.size(); ++i) p.speech_text += (i > 3 ? " " : "") + args[i];
      for (char c : p.speech_voice)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-')
          throw SfxError(line, "bad voice name");
      for (char c : p.speech_text)
        if (!std::isalpha(static_cast<unsigned char>(c)) && std::string(" !?,.'").find(c) == std::string::npos)
          throw SfxError(line, "speech text may hold only letters, spaces and ! ? , . '");
    } else if (key == "layer") {
      count(0, 0);
      p.layers.emplace_back();
      // Re-pointed after every emplace_back, because growing the vector may move the earlier
      // layers.
      layer = &p.layers.back();
      layer->line = line;
    } else if (key == "wave") {
      count(1, 1);
      static const std::map<std::string, Wave> kWaves = {{"sine", Wave::kSine},   {"square", Wave::kSquare},
                                                         {"saw", Wave::kSaw},     {"triangle", Wave::kTriangle},
                                                         {"noise", Wave::kNoise}, {"speech", Wave::kSpeech}};
      const auto it = kWaves.find(args[0]);
      if (it == kWaves.end()) throw SfxError(line, "unknown wave '" + args[0] + "'");
      need_layer().wave = it->second;
      // Noise is white unless the layer asks for a hold rate, before or after this line.
      if (it->second == Wave::kNoise && !layer->pitch_set) layer->pitch = Sweep{0, 0, 0};
    } else if (key == "at") {
      count(1, 1);
      need_layer().at = range(num(0), 0, 10);
    } else if (key == "hold") {
      count(1, 1);
      need_layer().hold = range(num(0), 0, 10);
    } else if (key == "adsr") {
      count(4, 4);
      Layer& l = need_layer();
      l.attack = range(num(0), 0.0001, 10);
      l.decay = range(num(1), 0, 10);
      l.sustain = range(num(2), 0, 1);
      l.release = range(num(3), 0.0001, 10);
    } else if (key == "pitch") {
      count(1, 3);
      need_layer().pitch = sweep(0, true);
      // Marks the pitch as given, so a later "wave noise" line keeps it instead of resetting it to
      // white noise.
      layer->pitch_set = true;
    } else if (key == "arp") {
      if (args.size() < 2) throw SfxError(line, "arp needs a step time and offsets");
      Layer& l = need_layer();
      l.arp_step = range(num(0), 0.001, 5);
      // A second arp line replaces the offsets instead of adding to them.
      l.arp.clear();
      for (size_t i = 1; i < args.size(); ++i) l.arp.push_back(range(num(i), -48, 48));
    } else if (key == "vibrato") {
      count(2, 2);
      need_layer().vib_rate = range(num(0), 0, 100);
      layer->vib_depth = range(num(1), 0, 24);
    } else if (key == "tremolo") {
      count(2, 2);
      need_layer().trem_rate = range(num(0), 0, 200);
      layer->trem_depth = range(num(1), 0, 1);
    } else if (key == "duty") {
      count(1, 1);
      need_layer().duty = range(num(0), 0.05, 0.95);
    } else if (key == "lowpass" || key == "highpass" || key == "bandpass") {
      count(1, 4);
      Filter f;
      f.kind = key == "lowpass"    ? FilterKind::kLowpass
               : key == "highpass" ? FilterKind::kHighpass
                                   : FilterKind::kBandpass;
      // "lowpass 800" holds still; "lowpass 4000 300 0.5 [q]" sweeps.
      if (args.size() == 2) throw SfxError(line, "filters take 'from' or 'from to time [q]'");
      f.cutoff = sweep(0, true);
      // Only the four-value form sets q; the other forms keep the Filter default.
      if (args.size() == 4) f.q = range(num(3), 0.1, 20);
      need_layer().filters.push_back(f);
    } else if (key == "drive") {
      count(1, 1);
      need_layer().drive = range(num(0), 0, 50);
    } else if (key == "gain") {
      count(1, 1);
      need_layer().gain_db = range(num(0), -60, 24);
    } else if (key == "shift") {
      count(1, 1);
      need_layer().shift = range(num(0), 0.25, 4);
    } else if (key == "repeat") {
      count(2, 4);
      Layer& l = need_layer();
      // Capped at 64, which Render relies on to keep the noise-stream index of each layer
      // distinct.
      l.repeat = static_cast<int>(range(num(0), 1, 64));
      l.repeat_every = range(num(1), 0.001, 5);
      if (args.size() > 2) l.repeat_semitones = range(num(2), -24, 24);
      if (args.size() > 3) l.repeat_gain_db = range(num(3), -24, 12);
    } else if (key == "when") {
      count(1, 1);
      if (args[0] == "speech")
        need_layer().when = Layer::When::kSpeech;
      else if (args[0] == "nospeech")
        need_layer().when = Layer::When::kNoSpeech;
      else
        throw SfxError(line, "when takes 'speech' or 'nospeech'");
    } else {
      throw SfxError(line, "unknown word '" + key + "'");
    }
  }
  // These checks run after every line has been read, so a "speech" line may come after the layers
  // that depend on it.
  if (p.layers.empty()) throw SfxError(0, "a patch needs at least one layer");
  for (const Layer& l : p.layers) {
    if (l.wave == Wave::kSpeech && l.when != Layer::When::kSpeech)
      throw SfxError(l.line, "a speech layer must say 'when speech'");
    if (l.when != Layer::When::kAlways && p.speech_text.empty())
      throw SfxError(l.line, "'when' needs a speech line in the patch");
  }
  return p;
}

// The mix is rendered fade samples longer than the loop length, so the loop crossfade has a tail
// to fold back into the start.
std::vector<int16_t> Render(const Patch& p, const std::optional<std::vector<float>>& speech) {
  const size_t n = static_cast<size_t>(std::lround(p.length * kSampleRate));
  const size_t fade = static_cast<size_t>(std::lround(p.loop_fade * kSampleRate));
  std::vector<double> mix(n + fade, 0.0);
  const bool have_speech = speech.has_value() && !speech->empty();
  for (size_t i = 0; i < p.layers.size(); ++i) {
    const Layer& l = p.layers[i];
    if (l.when == Layer::When::kSpeech && !have_speech) continue;
    if (l.when == Layer::When::kNoSpeech && have_speech) continue;
    // Repeat r starts r * repeat_every later, is shifted r * repeat_semitones, and gains r *
    // repeat_gain_db. Because r stays below 64, index i * 64 + r never repeats across layers.
    for (int r = 0; r < l.repeat; ++r) {
      Layer one = l;
      one.gain_db += r * l.repeat_gain_db;
      RenderLayer(one, static_cast<int>(i) * 64 + r, p.seed, r * l.repeat_semitones, l.at + r * l.repeat_every, speech,
                  mix);
    }
  }
  if (p.echo_time > 0 && p.echo_mix > 0) {
    const size_t d = static_cast<size_t>(std::lround(p.echo_time * kSampleRate));
    std::vector<double> wet(mix.size(), 0.0);
    // Feedback delay: each echo is the one before it scaled by feedback. With "echo 0.25 0.5 0.3",
    // the echoes reach the mix at 0.25 s at 0.3 and at 0.5 s at 0.15. This runs before the loop
    // fold, so the echo tail wraps into the start too.
    for (size_t i = d; i < mix.size(); ++i) wet[i] = mix[i - d] + p.echo_feedback * wet[i - d];
    for (size_t i = 0; i < mix.size(); ++i) mix[i] += p.echo_mix * wet[i];
  }
  if (fade > 0) {
    // Seamless loop: the sound rendered past the loop length is blended into its start, so
    // the last sample runs straight on into the first.
    for (size_t i = 0; i < fade; ++i) {
      const double w = static_cast<double>(i) / fade;
      // At i = 0 the sample is taken entirely from the tail, and the blend reaches the original at
      // i = fade. So new sample 0 equals old sample n, which followed sample n - 1 in the render.
      mix[i] = mix[i] * w + mix[n + i] * (1 - w);
    }
  }
  mix.resize(n);
  if (fade == 0) {
    // Short ramps at both ends keep starts and cut-offs free of clicks.
    const size_t in = std::min<size_t>(n / 4, kSampleRate / 1000);
    const size_t out = std::min<size_t>(n / 4, kSampleRate / 200);
    for (size_t i = 0; i < in; ++i) mix[i] *= static_cast<double>(i) / in;
    for (size_t i = 0; i < out; ++i) mix[n - 1 - i] *= static_cast<double>(i) / out;
  }
  // Loudness: the loudest 100 ms of the sound is aimed at the target RMS, so a short blip and
  // a long explosion set to the same level sound about as loud; the peak never passes the
  // ceiling.
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  const double rms = LoudestWindowRms(mix);
  double gain = 0;
  // Takes the smaller of the level-based and peak-based gains, so both limits hold. Example: level
  // -12 dB over an RMS of 0.5 gives 0.50, and peak -1 dB over a peak of 1.5 gives 0.59, so 0.50 is
  // chosen. Silence keeps gain 0 and comes out as zeros.
  if (rms > 1e-9 && peak > 1e-9) gain = std::min(DbToGain(p.level_db) / rms, DbToGain(p.peak_db) / peak);
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double v = std::clamp(mix[i] * gain * 32767.0, -32767.0, 32767.0);
    out[i] = static_cast<int16_t>(std::nearbyint(v));
  }
  return out;
}

// Walks the RIFF chunks in order. The "fmt " chunk has to come before "data", or the format checks
// fail. Only 16-bit PCM, mono or stereo, at 4000 to 192000 Hz is accepted; stereo is averaged and
// the result is resampled linearly to kSampleRate.
std::optional<std::vector<float>> ReadWavAsMono44k(const std::vector<uint8_t>& b) {
  const auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24));
  };
  const auto u16 = [&](size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); };
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return std::nullopt;
  size_t at = 12;
  int channels = 0, rate = 0, bits = 0;
  while (at + 8 <= b.size()) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    uint32_t size = u32(at + 4);
    const size_t body = at + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
      if (u16(body) != 1) return std::nullopt;  // PCM only
      channels = u16(body + 2);
      rate = static_cast<int>(u32(body + 4));
      bits = u16(body + 14);
    } else if (id == "data") {
      if (channels < 1 || channels > 2 || bits != 16 || rate < 4000 || rate > 192000) return std::nullopt;
      // A writer that streamed to a pipe may leave the size unset: take what is there.
      size = static_cast<uint32_t>(std::min<size_t>(size, b.size() - body));
      // A trailing partial frame is ignored.
      const size_t frames = size / (2 * channels);
      std::vector<float> src(frames);
      for (size_t f = 0; f < frames; ++f) {
        double s = 0;
        for (int c = 0; c < channels; ++c) s += static_cast<int16_t>(u16(body + (f * channels + c) * 2));
        src[f] = static_cast<float>(s / channels / 32768.0);
      }
      const double step = static_cast<double>(rate) / kSampleRate;
      // For a source at half of kSampleRate, step is 0.5: the output has twice as many samples,
      // and each odd sample lies midway between two source samples.
      const size_t out_n = static_cast<size_t>(frames / step);
      std::vector<float> out(out_n);
      for (size_t i = 0; i < out_n; ++i) {
        const double pos = i * step;
        const size_t p = static_cast<size_t>(pos);
        const double f = pos - p;
        // The last source frame has no following frame, so it is paired with itself.
        const float a = src[p], c = p + 1 < frames ? src[p + 1] : src[p];
        out[i] = static_cast<float>(a * (1 - f) + c * f);
      }
      return out;
    }
    // Chunks of odd size are followed by one pad byte.
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

// Writes a 44-byte little-endian header for mono 16-bit PCM at kSampleRate, followed by the
// samples. The RIFF size is 36 plus the data size, the byte rate is two bytes per sample, and the
// block alignment is 2.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& s) {
  std::vector<uint8_t> b;
  const auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const auto put16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  const uint32_t data = static_cast<uint32_t>(s.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(kSampleRate);
  put32(kSampleRate * 2);
  put16(2);
  put16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(data);
  for (int16_t v : s) put16(static_cast<uint16_t>(v));
  return b;
}

}  // namespace zk::sfx
