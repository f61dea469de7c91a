/*
 * Turns a tune text into a format-1 Standard MIDI File in two stages. ParseSong reads the text
 * line by line and sorts it into header lines (title, tempo, meter), macro definitions and track
 * bodies. It expands each body's macros into a SourceText that keeps a source line for every
 * character, then hands that text to a TrackCompiler. The compiler walks the note language,
 * holding notes back until the end but emitting controls at once; tempo changes from any track go
 * into the shared conductor event list. Every track must end on a bar line and last as long as the
 * first, and EncodeSmf then writes the conductor followed by each track from the sorted events
 * ParseSong leaves behind.
 */
#include "midic.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

namespace zk::midic {
namespace {

// ---------------------------------------------------------------------------------------------
// Source handling: comments, macros, line numbers.

// A '#' starts a comment when it opens the line or follows white space; right after a note
// letter it is a sharp ("c#4").
std::string StripComment(const std::string& line) {
  // Scans left to right and cuts at the first qualifying '#', so "c#4 # melody" keeps "c#4 " and
  // drops the rest, while "c #" reads as the note c followed by a comment.
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
      return line.substr(0, i);
    }
  }
  return line;
}

// Returns an empty string when s is only white space, because b then meets e.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Music text with the source line of every character, so errors inside expanded macros still
// point at a line the composer can find.
struct SourceText {
  // The expanded characters; lines holds one entry per character, so lines.size() always equals
  // text.size().
  std::string text;
  std::vector<int> lines;
  // Appends s and repeats line s.size() times, keeping the two vectors in step.
  void Append(const std::string& s, int line) {
    text += s;
    lines.insert(lines.end(), s.size(), line);
  }
};

using MacroTable = std::map<std::string, std::pair<std::string, int>>;  // body, line

// Copies s into out and replaces each "$name" (letters, digits, '_') with that macro's body, which
// is itself expanded recursively. depth counts nested uses, so a macro that names itself, directly
// or through others, fails once depth passes 16 instead of recursing forever.
void ExpandInto(SourceText& out, const std::string& s, int line, const MacroTable& macros, int depth) {
  if (depth > 16) throw MidicError(line, "macros nest too deeply (a macro that uses itself?)");
  for (size_t i = 0; i < s.size();) {
    if (s[i] != '$') {
      out.Append(std::string(1, s[i]), line);
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < s.size() && IsNameChar(s[j])) ++j;
    const std::string name = s.substr(i + 1, j - i - 1);
    if (name.empty()) throw MidicError(line, "'$' must be followed by a macro name");
    const auto it = macros.find(name);
    if (it == macros.end()) throw MidicError(line, "unknown macro $" + name);
    // Errors inside a macro body are reported at the line that uses it.
    out.Append(" ", line);
    // The spaces on both sides keep the body from merging with its neighbours: "c$x" with x = "4"
    // becomes "c 4 ", so the 4 is not read as c's length.
    ExpandInto(out, it->second.first, line, macros, depth + 1);
    out.Append(" ", line);
    i = j;
  }
}

// ---------------------------------------------------------------------------------------------
// Note language.

// Drum hits by letter (General MIDI percussion key map, channel 10).
int DrumKey(char c) {
  // Returns -1 for every other character, which is how Sequence and Chord tell a drum letter from
  // anything else. All drum letters are upper case, so they never clash with the lower-case note
  // letters and commands.
  switch (c) {
    case 'K': return 36;  // bass drum
    case 'J': return 35;  // second bass drum
    case 'S': return 38;  // snare
    case 'X': return 40;  // electric snare
    case 'D': return 37;  // side stick
    case 'P': return 39;  // hand clap
    case 'H': return 42;  // closed hi-hat
    case 'F': return 44;  // pedal hi-hat
    case 'O': return 46;  // open hi-hat
    case 'C': return 49;  // crash cymbal
    case 'Z': return 57;  // second crash
    case 'R': return 51;  // ride cymbal
    case 'B': return 53;  // ride bell
    case 'T': return 50;  // high tom
    case 'M': return 47;  // mid tom
    case 'L': return 45;  // low tom
    case 'G': return 41;  // floor tom
    case 'A': return 54;  // tambourine
    case 'W': return 81;  // open triangle
    case 'Q': return 56;  // cowbell
    case 'Y': return 52;  // china cymbal
    case 'N': return 55;  // splash cymbal
    default: return -1;
  }
}

// One note waiting to be written: on and off are absolute ticks, and off is already shortened by
// the gate or the drum limit.
struct PendingNote {
  uint32_t on = 0;
  uint32_t off = 0;
  int key = 0;
  int velocity = 0;
};

// Compiles one track's expanded text. Parsing and timing share the cursor pos_ and the running
// tick_. Octave, default length, velocity, gate and transpose persist from one command to the
// next, including across repeat passes. Controls are emitted at once, while notes wait in notes_
// until Compile ends.
class TrackCompiler {
 public:
  TrackCompiler(const SourceText& src, const std::string& name, int channel, uint32_t bar_ticks,
                std::vector<MidiEvent>& conductor)
      : src_(src), name_(name), channel_(channel), bar_ticks_(bar_ticks), conductor_(conductor) {}

  // Appends the initial events and compiles the body; returns the end tick.
  uint32_t Compile(std::vector<MidiEvent>& events) {
    // Emit writes through events_, so it must be set before parsing starts.
    events_ = &events;
    pos_ = 0;
    Sequence(/*in_repeat=*/false);
    // Notes are emitted only after the whole body is parsed, each as a note-on and a note-off with
    // release velocity 64; ParseSong's SortEvents puts them in tick order afterwards.
    for (const PendingNote& n : notes_) {
      Emit(n.on,
           {static_cast<uint8_t>(0x90 | channel_), static_cast<uint8_t>(n.key), static_cast<uint8_t>(n.velocity)});
      Emit(n.off, {static_cast<uint8_t>(0x80 | channel_), static_cast<uint8_t>(n.key), 64});
    }
    // tick_ is the total written length, rests included, which ParseSong checks against the bar
    // and against the other tracks.
    return tick_;
  }

 private:
  const SourceText& src_;
  std::string name_;
  int channel_;
  uint32_t bar_ticks_;
  std::vector<MidiEvent>& conductor_;
  std::vector<MidiEvent>* events_ = nullptr;
  // Every note of the track in written order; a repeat adds a copy for each pass.
  std::vector<PendingNote> notes_;
  size_t pos_ = 0;
  uint32_t tick_ = 0;
  int octave_ = 4;
  // Changed by 'l'; used by notes with no written length and by bare '^' ties.
  uint32_t default_len_ = kTicksPerQuarter;
  int velocity_ = 96;
  int gate_ = 8;  // eighths of the written length that sound
  // Semitones added to every non-drum note in AddNote; drum letters and 'n' notes are not shifted.
  int transpose_ = 0;

  // Source line of the cursor. Past the end it reports the last character's line, so an unclosed
  // '(' or '{' names the track's last line.
  int Line() const {
    if (src_.lines.empty()) return 0;
    return src_.lines[std::min(pos_, src_.lines.size() - 1)];
  }
  [[noreturn]] void Fail(const std::string& what) const { throw MidicError(Line(), "track " + name_ + ": " + what); }
  bool AtEnd() const { return pos_ >= src_.text.size(); }
  char Peek() const { return AtEnd() ? '\0' : src_.text[pos_]; }
  void SkipSpace() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(Peek()))) ++pos_;
  }
  bool Digit() const { return std::isdigit(static_cast<unsigned char>(Peek())) != 0; }

  // Reads unsigned decimal digits only; a sign is handled by SignedNumber. It fails as soon as the
  // value passes 100000, so a long digit string can never overflow v.
  int Number() {
    if (!Digit()) Fail(std::string("expected a number at '") + Peek() + "'");
    long v = 0;
    while (Digit()) {
      v = v * 10 + (Peek() - '0');
      if (v > 100000) Fail("number too large");
      ++pos_;
    }
    return static_cast<int>(v);
  }
  // Accepts one optional '+' or '-' before the digits: "k-3" gives -3.
  int SignedNumber() {
    int sign = 1;
    if (Peek() == '+')
      ++pos_;
    else if (Peek() == '-') {
      sign = -1;
      ++pos_;
    }
    return sign * Number();
  }

  void Emit(uint32_t tick, std::vector<uint8_t> bytes) {
    // The cap counts everything already in the vector, including the initial events ParseSong put
    // there and the controls, as well as the note pairs Compile adds.
    if (events_->size() >= 2 * kMaxNotes) Fail("too many events (runaway repeat?)");
    events_->push_back(MidiEvent{tick, std::move(bytes)});
  }

  // One length: a divisor of the whole note with dots ("4." = dotted quarter).
  uint32_t OneLength() {
    // With Q ticks per quarter, "8." gives len = Q/2, then add = Q/4, so len = 3Q/4; each further
    // dot halves add again.
    const int div = Number();
    const uint32_t whole = 4 * kTicksPerQuarter;
    // The divisor must split the whole note 4 * kTicksPerQuarter into whole ticks, so "12" passes
    // only when that count is divisible by 12; 0 is caught before the modulo can run.
    if (div <= 0 || div > 96 || whole % div != 0) Fail("length " + std::to_string(div) + " does not fit the tick grid");
    uint32_t len = whole / div, add = len;
    while (Peek() == '.') {
      ++pos_;
      // A dot is refused when the value to halve is odd, so the number of dots allowed depends on
      // how many times the length divides by two.
      if (add % 2 != 0) Fail("too many dots");
      add /= 2;
      len += add;
    }
    return len;
  }
  // Optional length with ^ ties ("4^16"); the default length when none is written.
  uint32_t Length() {
    uint32_t len = default_len_;
    if (Digit())
      len = OneLength();
    else if (Peek() == '.') {  // "c." = dotted default length
      uint32_t add = len;
      while (Peek() == '.') {
        ++pos_;
        if (add % 2 != 0) Fail("too many dots");
        add /= 2;
        len += add;
      }
    }
    // Each '^' adds another length to the same note: "4^16" is a quarter plus a sixteenth, and a
    // bare "^" adds the default length.
    while (Peek() == '^') {
      ++pos_;
      len += Digit() ? OneLength() : default_len_;
    }
    return len;
  }

  // Key number of a note letter at the current octave, with accidentals; -1 if not a note.
  int NoteKey(int octave) {
    // Semitones above C for each letter, indexed by c - 'a'. With key = (octave + 1) * 12 +
    // semitone, c in octave 4 is 60 and a in octave 4 is 69.
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    const char c = Peek();
    if (c < 'a' || c > 'g') return -1;
    ++pos_;
    int key = (octave + 1) * 12 + kSemitone[c - 'a'];
    // '+' and '#' each raise by one and '-' lowers by one, and they may repeat: "c++" is d, "e-"
    // is e flat. The result may fall outside 0..127; AddNote checks it after transposition.
    while (Peek() == '+' || Peek() == '#' || Peek() == '-') {
      key += Peek() == '-' ? -1 : 1;
      ++pos_;
    }
    return key;
  }

  // Far beyond any tune, but keeps runaway repeats from eating memory and keeps every delta
  // time inside the four bytes a MIDI file allows.
  static constexpr uint32_t kMaxTicks = 1u << 26;
  // Caps notes per track; Emit allows twice this many events, and Control allows this many
  // conductor events.
  static constexpr size_t kMaxNotes = 500000;

  // Checked after every note, rest and chord, so a repeat that grows the tune fails at the first
  // step past the limit.
  void Advance(uint32_t len) {
    tick_ += len;
    if (tick_ > kMaxTicks) Fail("tune too long (runaway repeat?)");
  }

  // drum is true for percussion letters and for 'n' notes, which skip transposition and sound for
  // at most half a quarter. Other notes sound len * gate_ / 8 ticks but never less than 1: with
  // gate 6, a quarter of Q ticks sounds 3Q/4.
  void AddNote(int key, uint32_t len, bool drum) {
    if (notes_.size() >= kMaxNotes) Fail("too many notes (runaway repeat?)");
    if (!drum) key += transpose_;
    if (key < 0 || key > 127) Fail("note out of the MIDI range");
    uint32_t sounding = drum ? std::min<uint32_t>(len, kTicksPerQuarter / 2)
                             : std::max<uint32_t>(1, len * static_cast<uint32_t>(gate_) / 8);
    notes_.push_back(PendingNote{tick_, tick_ + sounding, key, velocity_});
  }

  // Collects keys until ']', with octave changes that apply only inside the brackets. It then
  // reads one length after ']' for all the keys and advances the tick once: "[ceg]4" is a C chord
  // lasting a quarter.
  void Chord() {
    ++pos_;  // '['
    int octave = octave_;
    std::vector<std::pair<int, bool>> keys;
    for (;;) {
      SkipSpace();
      const char c = Peek();
      if (c == ']') {
        ++pos_;
        break;
      }
      if (AtEnd()) Fail("chord is not closed with ']'");
      if (c == '>') {
        ++octave;
        ++pos_;
        continue;
      }
      if (c == '<') {
        --octave;
        ++pos_;
        continue;
      }
      if (c == 'o') {
        ++pos_;
        octave = Number();
        continue;
      }
      if (DrumKey(c) >= 0) {
        keys.push_back({DrumKey(c), true});
        ++pos_;
        continue;
      }
      const int key = NoteKey(octave);
      if (key < 0) Fail(std::string("unexpected '") + c + "' inside a chord");
      keys.push_back({key, false});
    }
    // "[]" and "[ ]" fail here, before any length is read.
    if (keys.empty()) Fail("empty chord");
    const uint32_t len = Length();
    for (const auto& [key, drum] : keys) AddNote(key, len, drum);
    Advance(len);
  }

  // Reads a brace command "{word n ...}": the text up to '}' is split into a word and integers,
  // and need() checks how many integers there are and their range.
  void Control() {
    ++pos_;  // '{'
    std::string body;
    while (!AtEnd() && Peek() != '}') body += src_.text[pos_++];
    if (AtEnd()) Fail("'{' without '}'");
    ++pos_;
    std::istringstream in(body);
    std::string word;
    in >> word;
    std::vector<int> args;
    int v;
    while (in >> v) args.push_back(v);
    // Reading stops at the first token that is not an integer, and only reaching the end of the
    // body proves every token parsed, so "{vol 9x}" fails here.
    if (!in.eof()) Fail("bad control {" + body + "}");
    const auto need = [&](size_t n, int lo, int hi) {
      if (args.size() != n) Fail("{" + word + "} takes " + std::to_string(n) + " value(s)");
      for (int a : args)
        if (a < lo || a > hi) Fail("{" + body + "}: value out of range");
    };
    const uint8_t cc = static_cast<uint8_t>(0xB0 | channel_);
    if (word == "tempo") {
      need(1, 20, 400);
      // Tempo is stored as microseconds per quarter in three big-endian bytes: 120 gives 500000.
      // The event goes to the shared conductor at this track's current tick, not into the track.
      const uint32_t us = static_cast<uint32_t>(60000000 / args[0]);
      if (conductor_.size() >= kMaxNotes) Fail("too many tempo changes");
      conductor_.push_back(MidiEvent{
          tick_,
          {0xFF, 0x51, 3, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)}});
    } else if (word == "program") {
      need(1, 1, 128);
      // Program numbers are written 1..128 and stored as 0..127.
      Emit(tick_, {static_cast<uint8_t>(0xC0 | channel_), static_cast<uint8_t>(args[0] - 1)});
    } else if (word == "vol") {
      // vol, pan and expr are controllers 7, 10 and 11 on this track's channel; {cc N V} sends any
      // controller.
      need(1, 0, 127);
      Emit(tick_, {cc, 7, static_cast<uint8_t>(args[0])});
    } else if (word == "pan") {
      need(1, 0, 127);
      Emit(tick_, {cc, 10, static_cast<uint8_t>(args[0])});
    } else if (word == "expr") {
      need(1, 0, 127);
      Emit(tick_, {cc, 11, static_cast<uint8_t>(args[0])});
    } else if (word == "cc") {
      need(2, 0, 127);
      Emit(tick_, {cc, static_cast<uint8_t>(args[0]), static_cast<uint8_t>(args[1])});
    } else {
      Fail("unknown control {" + word + "}");
    }
  }

  // Parses items until the end of the text (top level) or a ')' (inside a repeat). On ')' it
  // returns with pos_ still on it, and the caller steps past it. Items are tried in a fixed order:
  // repeat, bar check, chord, control, octave shifts, commands, 'n', drum letter, then note
  // letter.
  void Sequence(bool in_repeat) {
    for (;;) {
      SkipSpace();
      if (AtEnd()) {
        if (in_repeat) Fail("repeat '(' is not closed with ')'");
        return;
      }
      const char c = Peek();
      if (c == ')') {
        if (!in_repeat) Fail("')' without '('");
        return;
      }
      if (c == '(') {
        ++pos_;
        // A repeat runs its body once while parsing it, then rewinds pos_ to body and runs it
        // times - 1 more times. "(c d)3" plays c d three times and "(c d)" plays it twice, and
        // commands inside such as '>' take effect again on each pass.
        const size_t body = pos_;
        // Kept so that a bad count is reported at the line of '(' rather than at the cursor.
        const int open_line = Line();
        Sequence(true);
        ++pos_;  // ')'
        int times = 2;
        if (Digit()) times = Number();
        if (times < 1 || times > 64) throw MidicError(open_line, "track " + name_ + ": bad repeat count");
        const size_t after = pos_;
        for (int i = 1; i < times; ++i) {
          pos_ = body;
          Sequence(true);
        }
        pos_ = after;
        continue;
      }
      if (c == '|') {
        ++pos_;
        // '|' emits nothing; it only checks that the ticks so far fall on a bar line. With
        // bar_ticks 4Q and tick_ 5Q, the message names bar 2 with Q extra ticks.
        if (tick_ % bar_ticks_ != 0) {
          Fail("bar check: bar " + std::to_string(tick_ / bar_ticks_ + 1) + " has " +
               std::to_string(tick_ % bar_ticks_) + " extra ticks (" + std::to_string(bar_ticks_) + " per bar)");
        }
        continue;
      }
      if (c == '[') {
        Chord();
        continue;
      }
      if (c == '{') {
        Control();
        continue;
      }
      if (c == '>') {
        ++pos_;
        ++octave_;
        continue;
      }
      if (c == '<') {
        ++pos_;
        --octave_;
        continue;
      }
      if (c == 'r') {
        ++pos_;
        Advance(Length());
        continue;
      }
      if (c == 'o') {
        ++pos_;
        octave_ = Number();
        // Number reads no sign, so 'o' can only give 0..9 here. Octaves reached by '<' and '>'
        // show up only as a key outside 0..127 in AddNote.
        if (octave_ > 9) Fail("octave out of range");
        continue;
      }
      if (c == 'l') {
        ++pos_;
        default_len_ = OneLength();
        continue;
      }
      if (c == 'v') {
        ++pos_;
        velocity_ = Number();
        if (velocity_ < 1 || velocity_ > 127) Fail("velocity must be 1..127");
        continue;
      }
      if (c == 'q') {
        ++pos_;
        // q8 sounds the full written length and q4 half of it.
        gate_ = Number();
        if (gate_ < 1 || gate_ > 8) Fail("gate must be 1..8");
        continue;
      }
      if (c == 'k') {
        ++pos_;
        transpose_ = SignedNumber();
        if (std::abs(transpose_) > 48) Fail("transpose out of range");
        continue;
      }
      // 'n' plays a raw key number with an optional ",length" ("n60,8"); without the comma it uses
      // the default length.
      if (c == 'n') {
        ++pos_;
        const int key = Number();
        if (key > 127) Fail("note number out of range");
        uint32_t len = default_len_;
        if (Peek() == ',') {
          ++pos_;
          len = Length();
        }
        AddNote(key, len, true);
        Advance(len);
        continue;
      }
      if (DrumKey(c) >= 0) {
        ++pos_;
        const uint32_t len = Length();
        AddNote(DrumKey(c), len, true);
        Advance(len);
        continue;
      }
      // Note letters are tried last, and anything NoteKey rejects is an unknown character.
      const int key = NoteKey(octave_);
      if (key >= 0) {
        const uint32_t len = Length();
        AddNote(key, len, false);
        Advance(len);
        continue;
      }
      Fail(std::string("unexpected '") + c + "'");
    }
  }
};

// Type 0x03 is used here for the song title and for each track's name.
std::vector<uint8_t> MetaText(uint8_t type, const std::string& s) {
  std::vector<uint8_t> b = {0xFF, type};
  // Names are short; a one-byte variable-length quantity is enough below 128.
  const std::string t = s.substr(0, 127);
  b.push_back(static_cast<uint8_t>(t.size()));
  b.insert(b.end(), t.begin(), t.end());
  return b;
}

// Rounds 60000000 / bpm to whole microseconds per quarter: 140 bpm gives 428571.
std::vector<uint8_t> TempoEvent(double bpm) {
  const uint32_t us = static_cast<uint32_t>(std::lround(60000000.0 / bpm));
  return {0xFF, 0x51, 3, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)};
}

// Note-offs first, then controls and program changes, then note-ons: a repeated note stays
// separate and a program change applies to the note on the same tick.
int EventRank(const MidiEvent& e) {
  const uint8_t s = e.bytes[0] & 0xF0;
  // End-of-track (FF 2F) ranks after everything else, other meta events rank 1, and controls and
  // program changes fall through to rank 2.
  if (e.bytes[0] == 0xFF) return e.bytes[1] == 0x2F ? 4 : 1;
  if (s == 0x80) return 0;
  if (s == 0x90) return 3;
  return 2;
}

void SortEvents(std::vector<MidiEvent>& ev) {
  // stable_sort keeps the written order among events with equal tick and rank, so two controls on
  // one tick stay in source order.
  std::stable_sort(ev.begin(), ev.end(), [](const MidiEvent& a, const MidiEvent& b) {
    if (a.tick != b.tick) return a.tick < b.tick;
    return EventRank(a) < EventRank(b);
  });
}

// Writes v in 7-bit groups, most significant first, with the high bit set on every byte but the
// last: 200 becomes 0x81 0x48. Five bytes cover any uint32_t.
void PutVlq(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7F;
  while (v >>= 7) buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
  while (n) out.push_back(buf[--n]);
}

void PutBE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Writes one MTrk chunk from events already sorted by tick, each as a delta from the previous
// event, then the end-of-track meta at end, which must not come before the last event. The body is
// built first because the chunk header needs its byte count.
void PutTrack(std::vector<uint8_t>& out, const std::vector<MidiEvent>& events, uint32_t end) {
  std::vector<uint8_t> body;
  uint32_t last = 0;
  for (const MidiEvent& e : events) {
    PutVlq(body, e.tick - last);
    last = e.tick;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  PutVlq(body, end - last);
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  out.insert(out.end(), {'M', 'T', 'r', 'k'});
  PutBE(out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
}

}  // namespace

// Adds up time segment by segment: ticks before each tempo event use the previous rate, and then
// the rate switches. At 120 bpm, 8 quarters last 4 s. Only FF 51 events at or before the end
// count, and the conductor must be in tick order, as ParseSong leaves it.
double Song::Seconds() const {
  double seconds = 0.0;
  double us_per_tick = 60000000.0 / tempo_bpm / kTicksPerQuarter;
  uint32_t at = 0;
  for (const MidiEvent& e : conductor) {
    if (e.bytes.size() == 6 && e.bytes[0] == 0xFF && e.bytes[1] == 0x51 && e.tick <= length_ticks) {
      seconds += (e.tick - at) * us_per_tick / 1e6;
      at = e.tick;
      us_per_tick = static_cast<double>((e.bytes[3] << 16) | (e.bytes[4] << 8) | e.bytes[5]) / kTicksPerQuarter;
    }
  }
  return seconds + (length_ticks - at) * us_per_tick / 1e6;
}

// Both passes finish before anything is compiled, so a def may appear after the track that uses
// it. Every failure throws MidicError with a source line.
Song ParseSong(std::string_view text) {
  Song song;
  MacroTable macros;
  struct TrackSource {
    std::string name;
    int line = 0;
    std::map<std::string, int> options;
    std::vector<std::pair<std::string, int>> body;
  };
  std::vector<TrackSource> tracks;

  // Pass 1: split into header lines, macro definitions and track bodies.
  std::istringstream in{std::string(text)};
  std::string raw;
  int line = 0;
  bool tempo_seen = false;
  while (std::getline(in, raw)) {
    ++line;
    // Drops a trailing CR so files with CRLF line ends parse the same way.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string s = Trim(StripComment(raw));
    if (s.empty()) continue;
    std::istringstream words(s);
    std::string word;
    words >> word;
    // Header words count only as the first word of a line; the title is the rest of the line after
    // the word, spaces included.
    if (word == "title") {
      song.title = Trim(s.substr(5));
    } else if (word == "tempo") {
      double bpm = 0;
      // Fractional tempos are accepted here, unlike {tempo N} inside a track, which takes only
      // integers.
      if (!(words >> bpm) || bpm < 20 || bpm > 400) throw MidicError(line, "tempo must be 20..400");
      if (tempo_seen) throw MidicError(line, "tempo given twice (use {tempo N} inside a track to change it)");
      song.tempo_bpm = bpm;
      tempo_seen = true;
    } else if (word == "meter") {
      std::string m;
      words >> m;
      const size_t slash = m.find('/');
      int num = 0, den = 0;
      try {
        // A missing '/' is thrown into the same handler, so every malformed meter gets one
        // message; stoi also throws on text that is not a number.
        if (slash == std::string::npos) throw std::invalid_argument("");
        num = std::stoi(m.substr(0, slash));
        den = std::stoi(m.substr(slash + 1));
      } catch (const std::exception&) { throw MidicError(line, "meter must look like 4/4"); }
      if (num < 1 || num > 16 || (den != 2 && den != 4 && den != 8 && den != 16))
        throw MidicError(line, "unsupported meter " + m);
      song.meter_num = num;
      song.meter_den = den;
      // bar_ticks = num * 4Q / den: 3/4 gives 3Q, 6/8 gives 3Q, and 7/16 gives 7Q/4.
      song.bar_ticks = static_cast<uint32_t>(num * 4 * kTicksPerQuarter / den);
    } else if (word == "def") {
      // The macro name is everything between "def" and '=', trimmed, and the body is the rest of
      // the line, untrimmed: "def riff = c d e" defines $riff as " c d e".
      const size_t eq = s.find('=');
      if (eq == std::string::npos) throw MidicError(line, "def needs 'name = notes'");
      const std::string name = Trim(s.substr(3, eq - 3));
      if (name.empty() || !std::all_of(name.begin(), name.end(), IsNameChar))
        throw MidicError(line, "bad macro name '" + name + "'");
      if (macros.count(name)) throw MidicError(line, "macro $" + name + " defined twice");
      macros[name] = {s.substr(eq + 1), line};
    } else if (word == "track") {
      // Options are key=value words after the name, such as "track bass ch=2 program=34"; their
      // ranges are checked later, in pass 2.
      TrackSource t;
      t.line = line;
      if (!(words >> t.name)) throw MidicError(line, "track needs a name");
      std::string opt;
      while (words >> opt) {
        const size_t eq = opt.find('=');
        if (eq == std::string::npos) throw MidicError(line, "track option '" + opt + "' needs key=value");
        const std::string key = opt.substr(0, eq);
        if (key != "ch" && key != "program" && key != "volume" && key != "pan" && key != "reverb" && key != "chorus")
          throw MidicError(line, "unknown track option '" + key + "'");
        try {
          t.options[key] = std::stoi(opt.substr(eq + 1));
        } catch (const std::exception&) { throw MidicError(line, "track option '" + opt + "' needs a number"); }
      }
      tracks.push_back(std::move(t));
    } else {
      // Every other line is notes for the most recent track and is kept with its line number.
      if (tracks.empty()) throw MidicError(line, "notes before the first 'track' line");
      tracks.back().body.push_back({s, line});
    }
  }
  if (tracks.empty()) throw MidicError(0, "no tracks");

  // The conductor starts with the title, the header tempo and the time signature at tick 0; tempo
  // changes from tracks are added while those tracks compile.
  song.conductor.push_back(MidiEvent{0, MetaText(0x03, song.title.empty() ? "untitled" : song.title)});
  song.conductor.push_back(MidiEvent{0, TempoEvent(song.tempo_bpm)});
  int den_pow = 0;
  // den_pow is the log2 of the denominator, as the time signature event stores it: 8 gives 3. The
  // bytes 24 and 8 are MIDI clocks per metronome click and 32nd notes per quarter.
  for (int d = song.meter_den; d > 1; d /= 2) ++den_pow;
  song.conductor.push_back(
      MidiEvent{0, {0xFF, 0x58, 4, static_cast<uint8_t>(song.meter_num), static_cast<uint8_t>(den_pow), 24, 8}});

  // Pass 2: compile every track.
  uint32_t length = 0;
  int length_line = 0;
  std::string length_track;
  for (const TrackSource& t : tracks) {
    // Looks up an option, uses the fallback when it is absent, and fails at the track's line when
    // it is out of range.
    const auto opt = [&](const char* key, int fallback, int lo, int hi) {
      const auto it = t.options.find(key);
      const int v = it == t.options.end() ? fallback : it->second;
      if (v < lo || v > hi) throw MidicError(t.line, std::string("track option ") + key + " out of range");
      return v;
    };
    MidiTrack track;
    track.name = t.name;
    // Channels are written 1..16 and stored as 0..15.
    track.channel = opt("ch", 1, 1, 16) - 1;
    const uint8_t ch = static_cast<uint8_t>(track.channel);
    track.events.push_back(MidiEvent{0, MetaText(0x03, t.name)});
    // A program change is sent only when the option is given, while volume, pan, reverb (91) and
    // chorus (93) always get a start value.
    if (t.options.count("program")) {
      track.events.push_back(
          MidiEvent{0, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(opt("program", 1, 1, 128) - 1)}});
    }
    track.events.push_back(
        MidiEvent{0, {static_cast<uint8_t>(0xB0 | ch), 7, static_cast<uint8_t>(opt("volume", 100, 0, 127))}});
    track.events.push_back(
        MidiEvent{0, {static_cast<uint8_t>(0xB0 | ch), 10, static_cast<uint8_t>(opt("pan", 64, 0, 127))}});
    track.events.push_back(
        MidiEvent{0, {static_cast<uint8_t>(0xB0 | ch), 91, static_cast<uint8_t>(opt("reverb", 40, 0, 127))}});
    track.events.push_back(
        MidiEvent{0, {static_cast<uint8_t>(0xB0 | ch), 93, static_cast<uint8_t>(opt("chorus", 0, 0, 127))}});

    SourceText src;
    // Each body line is expanded with its own line number and ended with a newline, so characters
    // keep their source lines and tokens never run across lines.
    for (const auto& [s, l] : t.body) {
      ExpandInto(src, s, l, macros, 0);
      src.Append("\n", l);
    }
    TrackCompiler compiler(src, t.name, track.channel, song.bar_ticks, song.conductor);
    const uint32_t end = compiler.Compile(track.events);
    const int last_line = t.body.empty() ? t.line : t.body.back().second;
    // A track whose body takes no time, because it is empty or holds only controls, is refused.
    if (end == 0) throw MidicError(t.line, "track " + t.name + " has no notes or rests");
    // In 4/4, a track of 9 quarters fails here as ending Q ticks into bar 3.
    if (end % song.bar_ticks != 0) {
      throw MidicError(last_line, "track " + t.name + " ends " + std::to_string(end % song.bar_ticks) +
                                      " ticks into bar " + std::to_string(end / song.bar_ticks + 1) +
                                      ": a loop must end on a bar line");
    }
    // The first track sets the length that every later track must match exactly.
    if (length == 0) {
      length = end;
      length_line = t.line;
      length_track = t.name;
    } else if (end != length) {
      throw MidicError(last_line, "track " + t.name + " lasts " + std::to_string(end / song.bar_ticks) +
                                      " bars but track " + length_track + " (line " + std::to_string(length_line) +
                                      ") lasts " + std::to_string(length / song.bar_ticks));
    }
    SortEvents(track.events);
    song.tracks.push_back(std::move(track));
  }
  song.length_ticks = length;
  // The conductor is sorted only after all tracks, because any of them may have added tempo
  // events.
  SortEvents(song.conductor);
  return song;
}

std::vector<uint8_t> EncodeSmf(const Song& song) {
  // The header chunk holds length 6 and format 1, then the track count (one more than the tracks,
  // counting the conductor) and the ticks per quarter. Every track's end-of-track falls at
  // length_ticks.
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  PutBE(out, static_cast<uint32_t>(song.tracks.size() + 1), 2);
  PutBE(out, kTicksPerQuarter, 2);
  PutTrack(out, song.conductor, song.length_ticks);
  for (const MidiTrack& t : song.tracks) PutTrack(out, t.events, song.length_ticks);
  return out;
}

}  // namespace zk::midic
