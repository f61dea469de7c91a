/*
 * Builds the readable side of a desync trace. A sample pairs the state hash with text lines for
 * the globals, each live character and each released slot that is not blank. Every line is a
 * prefix followed by space-separated key=value tokens. Texts are escaped so each value stays one
 * token, and floating values are printed with enough digits to read back exactly. TakeSample and
 * StageHashLine compute the hash themselves with HashGameState, so the text and the hash always
 * describe the same moment.
 */
#include "game/state_trace.h"

#include <cinttypes>
#include <cstdio>

#include "core/game.h"
#include "game/state_hash.h"

namespace zk::sim {

// A byte at or below space, at or above 0x7F, '%' or '=' becomes %XX in upper-case hex, so "a b"
// becomes "a%20b". Escaping '%' itself keeps the text decodable, and escaping '=' keeps it from
// being read as a key separator.
std::string EscapeTraceText(const std::string& s) {
  std::string out;
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char ch : s) {
    if (ch <= 0x20 || ch >= 0x7F || ch == '%' || ch == '=') {
      out += '%';
      out += hex[ch >> 4];
      out += hex[ch & 15];
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

namespace {

// Accumulates "prefix key=value key=value ..." and returns itself from each setter, so fields
// chain on one expression.
class Line {
 public:
  explicit Line(std::string start) : s_(std::move(start)) {}
  Line& I(const char* key, long long v) { return Put(key, std::to_string(v)); }
  // Doubles and singles with enough digits to tell any two values apart.
  Line& D(const char* key, double v) { return Put(key, Format("%.17g", v)); }
  Line& F(const char* key, float v) { return Put(key, Format("%.9g", static_cast<double>(v))); }
  Line& T(const char* key, const std::string& v) { return Put(key, EscapeTraceText(v)); }
  const std::string& str() const { return s_; }

 private:
  // The longest %.17g text of a double is about 24 characters, so 40 bytes hold it.
  static std::string Format(const char* f, double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
  }
  Line& Put(const char* key, const std::string& v) {
    s_ += ' ';
    s_ += key;
    s_ += '=';
    s_ += v;
    return *this;
  }
  std::string s_;
};

std::string CharacterLine(int slot, const CharaRecord& c) {
  Line l("C " + std::to_string(slot));
  l.I("AI", c.AI).I("Kind", c.Kind).D("x", c.x).D("Y", c.Y).D("Life", c.Life).D("MaxLife", c.MaxLife);
  l.D("WK1", c.WK1).D("WK2", c.WK2).D("WK3", c.WK3).F("WS1", c.WS1).F("WS2", c.WS2).F("WS3", c.WS3);
  l.I("WL1", c.WL1).I("WL2", c.WL2).I("WL3", c.WL3).I("WL4", c.WL4).I("WL5", c.WL5).I("WL6", c.WL6);
  l.T("WT1", c.WT1).T("WT2", c.WT2).T("WT3", c.WT3);
  l.I("NextAI", c.NextAI).I("Point", c.Point).I("Anime", c.AnimeNumber).I("Loop", c.AnimeLoop);
  l.I("Pattern", c.AnimePattern).I("Count", c.AnimeCount).I("PH", c.PlayerHantei).I("SH", c.ShotHantei);
  l.I("W", c.Width).I("H", c.Height).I("Rate", c.Rate).I("RateBase", c.RateBase).I("Flash", c.HitFlash);
  l.I("InUse", c.InUse);
  return l.str();
}

// A released slot: the fields of it the hash covers (what the slot search looks at).
std::string ReleasedLine(int slot, const CharaRecord& c) {
  Line l("R " + std::to_string(slot));
  l.I("Kind", c.Kind).I("SH", c.ShotHantei).I("PH", c.PlayerHantei).I("Anime", c.AnimeNumber);
  return l.str();
}

// TransitionCounter is written raw here, while the hash counts it as 0 once the transition is
// over. Two samples can therefore differ on this line yet share a hash.
std::string GlobalLine(const Game& g) {
  Line l("G");
  l.T("stage", g.StageText).I("change", g.StageChangeFlag).I("length", g.StageLength);
  l.F("pos", g.StagePosition).F("scroll", g.BackgroundScrollSpeed).I("score", g.Score);
  l.T("difficulty", g.Difficulty).I("sorcery1", g.SorceryChoice[0]).I("sorcery2", g.SorceryChoice[1]);
  l.I("sorcery3", g.SorceryChoice[2]).T("history", g.ActionHistory).I("frame", g.FrameCounter);
  l.D("bulletSpeed", g.BulletSpeedFactor).F("random", g.RandomState).I("seed", g.RandomSeedLong);
  l.I("transition", g.TransitionLength).I("transitionAt", g.TransitionCounter);
  l.I("box", g.QueuedBox.pending).I("dialogue", g.DialogueActive).I("paused", g.Paused);
  l.I("scriptLine", g.ScriptLine).F("load", g.LoadFactor);
  return l.str();
}

}  // namespace

TraceSample TakeSample(const Game& g, long long frame) {
  TraceSample s;
  s.frame = frame;
  s.stage = g.StageText;
  s.stageFrame = g.FrameCounter;
  s.hash = HashGameState(g);
  s.lines.push_back(GlobalLine(g));
  // A released slot gets a line only if one of the four fields the hash reads of it is not blank,
  // so an untouched slot adds nothing to the sample.
  for (int i = kCharaFirst; i <= kCharaLast; ++i) {
    const CharaRecord& c = g.Chara.at_unchecked(i);
    if (c.InUse)
      s.lines.push_back(CharacterLine(i, c));
    else if (c.Kind != kKindFree || c.ShotHantei || c.PlayerHantei || c.AnimeNumber)
      s.lines.push_back(ReleasedLine(i, c));
  }
  return s;
}

std::string FormatSample(const TraceSample& s) {
  char head[160];
  // The hash is printed as 16 lower-case hex digits, zero-padded, so 0xAB appears as
  // 00000000000000ab.
  std::snprintf(head, sizeof head, "@ %lld stage=%s frame=%d hash=%016" PRIx64 "\n", s.frame,
                EscapeTraceText(s.stage).c_str(), s.stageFrame, s.hash);
  std::string out = head;
  for (const auto& l : s.lines) out += l + "\n";
  return out;
}

// The stage name comes from the argument, not from g.StageText. Frame, hash and score are read
// from g as it is now.
std::string StageHashLine(const char* what, const std::string& stage, const Game& g) {
  char line[200];
  std::snprintf(line, sizeof line, "%s stage=%s frame=%d hash=%016" PRIx64 " score=%d", what,
                EscapeTraceText(stage).c_str(), g.FrameCounter, HashGameState(g), g.Score);
  return line;
}

}  // namespace zk::sim
