#include "engine/stage_script.h"

#include <algorithm>

#include "core/game.h"
#include "core/numbers.h"
#include "core/sprite_table.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/loop_error.h"

namespace zk {

std::vector<std::string> SplitScriptLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    size_t end = nl;
    if (end > start && text[end - 1] == '\r') --end;
    lines.emplace_back(text.substr(start, end - start));
    start = nl + 1;
  }
  return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> v;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      v.push_back(line.substr(start));
      break;
    }
    v.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  return v;
}

namespace {

std::string_view Field(const std::vector<std::string_view>& v, size_t i) {
  if (i >= v.size()) throw GameError("Subscript out of range");
  return v[i];
}

// The value of an optional column: the text before its first "'".
std::string_view BeforeComment(std::string_view s) {
  size_t q = s.find('\'');
  return q == std::string_view::npos ? s : s.substr(0, q);
}

// The numbers of a "stage" line, read and checked before the stage changes at all.
struct StageLine {
  int32_t length;
  double position;
  float speed;
};
StageLine ReadStageLine(const std::vector<std::string_view>& v) {
  // A stage is at most as long as a stage picture can be.
  const int64_t asked = ToInt32(Field(v, 2));
  if (asked < 0 || asked > kMaxStageLength)
    throw GameError("Stage length " + std::to_string(asked) + " is out of range (0 to " +
                    std::to_string(kMaxStageLength) + ")");
  return {static_cast<int32_t>(asked), ToDouble(Field(v, 2)) - 240.0, ToSingle(Field(v, 3))};
}

void StageCommand(Game& g, const std::vector<std::string_view>& v) {
  const StageLine line = ReadStageLine(v);
  const int stage = g.StageNumber();
  const Surface* picture = g.Assets ? g.Assets->StagePicture(stage) : nullptr;
  // The background is drawn from the stage picture itself (gfx/draw_character.cpp):
  // loading a stage only says which picture and how much of it, never copies it.
  const int length = line.length;
  g.BackgroundStage = picture ? stage : -1;
  g.BackgroundRows = length + 2;
  g.BackgroundPictureRows = picture ? std::min(length, picture->height()) : 0;
  g.StageLength = line.length;
  g.StagePosition = static_cast<float>(line.position);
  g.BackgroundScrollSpeed = line.speed;
  if (!picture) throw GameError("Stage picture " + std::to_string(stage) + " is missing");
}

// The line of a stage's script that brings its boss: the boss itself, or in stage
// one the tile rows that summon it. -1 when the script has none.
int BossLine(const Game& g) {
  const int stage = g.StageNumber();
  const int32_t ai = stage == 1 ? kAiTileRowGenerator : stage == 2 ? kAiStageTwoBoss : kAiStageThreeBoss;
  for (int k = static_cast<int>(g.ScriptLines.size()) - 1; k > g.ScriptLine; --k) {
    const std::vector<std::string_view> v = SplitFields(g.ScriptLines[static_cast<size_t>(k)]);
    const size_t column = v[0] == "simple"                                                            ? 3
                          : (v[0] == "player" || v[0] == "enemy" || v[0] == "bg" || v[0] == "effect") ? 10
                                                                                                      : 0;
    if (column > 0 && column < v.size() && CLng(Val(v[column])) == ai) return k;
  }
  return -1;
}

// A practice starts with full hearts and a full power gauge. A boss attack's
// practice skips the stage's waves: the script goes on at the line that brings the
// boss, with the view already there.
void StartPracticeStage(Game& g) {
  if (g.Practice.stage == 0 || g.StageNumber() != g.Practice.stage) return;
  g.Chara[0].Life = 2000;
  g.Chara[0].Point = 2000;
  if (g.Practice.attack == 0) return;
  const int line = BossLine(g);
  if (line < 0) return;
  const std::vector<std::string_view> v = SplitFields(g.ScriptLines[static_cast<size_t>(line)]);
  g.StagePosition = std::min(g.StagePosition, ToSingle(Field(v, 1)));
  g.ScriptLine = line - 1;  // the caller steps past the jiki line
}

void JikiCommand(Game& g) {
  const int stage = g.StageNumber();
  double remembered = g.Chara[0].Life;
  if (remembered < 0) remembered = 0;
  SpawnHeroine(g);
  SpawnCharacter(g, 1501,
                 {.Kind = kKindPlayer,
                  .InUse = kTrue,
                  .Life = 1,
                  .Point = 0,
                  .AnimeNumber = kSpriteAura,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .ShotHantei = 0,
                  .AI = kAiPlayerAura,
                  .NextAI = 0,
                  .x = 1440,
                  .Y = 1440});
  const SpawnParams companion{.Kind = kKindPlayer,
                              .InUse = kTrue,
                              .Life = 0,
                              .AnimeNumber = kSpriteNone,
                              .AnimeLoop = kTrue,
                              .AnimePattern = 0,
                              .AnimeCount = 0,
                              .AI = kAiCompanion};
  if (stage >= 2 && stage < 99) {
    SpawnCharacter(g, 1502, companion);
    g.Chara[0].Life = remembered;  // life carries over between stages
  }
  if (stage == 100) SpawnCharacter(g, 1502, companion);
  g.ActionHistory.clear();
  g.Chara[0].Rate = 10;
  g.FrameCounter = 0;
  int record = ReplayRecordForStage(stage);
  if (record >= 0) g.ReplayData[static_cast<size_t>(record)].EventCount = 0;
  g.InputFlags.fill(0);
  StartPracticeStage(g);
}

// Columns 14-28 of a long-form line, those present, onto the new character.
void ApplyOptionalColumns(CharaRecord& c, const std::vector<std::string_view>& v) {
  for (size_t col = 14; col < v.size() && col <= 28; ++col) {
    std::string_view t = BeforeComment(v[col]);
    switch (col) {
      case 14: c.WK1 = ToDouble(t); break;
      case 15: c.WK2 = ToDouble(t); break;
      case 16: c.WK3 = ToDouble(t); break;
      case 17: c.WS1 = ToSingle(t); break;
      case 18: c.WS2 = ToSingle(t); break;
      case 19: c.WS3 = ToSingle(t); break;
      case 20: c.WT1 = std::string(t); break;
      case 21: c.WT2 = std::string(t); break;
      case 22: c.WT3 = std::string(t); break;
      case 23: c.WL1 = ToInt32(t); break;
      case 24: c.WL2 = ToInt32(t); break;
      case 25: c.WL3 = ToInt32(t); break;
      case 26: c.WL4 = ToInt32(t); break;
      case 27: c.WL5 = ToInt32(t); break;
      case 28: c.WL6 = ToInt32(t); break;
    }
  }
}

// The fixed columns 2-13 of a long-form line; any that cannot be read throws.
SpawnParams ReadLongForm(const std::vector<std::string_view>& v, int32_t kind) {
  const bool enemy = kind == kKindEnemy;
  SpawnParams p;
  p.Kind = kind;
  p.InUse = kTrue;
  p.Life = ToInt16(Field(v, 2));
  p.Point = ToInt16(Field(v, 3));
  p.AnimeNumber = ToInt16(Field(v, 4));
  p.AnimeLoop = ToVBool(ToBool(Field(v, 5)));
  p.AnimePattern = ToInt16(Field(v, 6));
  p.AnimeCount = ToInt16(Field(v, 7));
  if (enemy) {
    (void)ToBool(Field(v, 8));  // read and not used
    p.ShotHantei = ToVBool(ToBool(Field(v, 9)));
  }
  p.AI = ToInt16(Field(v, 10));
  p.NextAI = ToInt16(Field(v, 11));
  p.x = ToInt16(Field(v, 12));
  p.Y = ToInt16(Field(v, 13));
  return p;
}

int32_t LongFormKind(std::string_view cmd) {
  return cmd == "player" ? kKindPlayer : cmd == "enemy" ? kKindEnemy : cmd == "bg" ? kKindBg : kKindEffect;
}

void LongFormCommand(Game& g, const std::vector<std::string_view>& v, int32_t kind) {
  const SpawnParams p = ReadLongForm(v, kind);
  const int s = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, s, p);
  ApplyOptionalColumns(g.Chara[s], v);
}

// The kind a "simple" line names: the digit before the first occurrence of its word
// in the kinds text. A word not found, or found at the very start, throws.
int32_t SimpleKind(const std::vector<std::string_view>& v) {
  std::string_view kinds = kKindNames;
  std::string_view word = Field(v, 2);
  size_t pos = kinds.find(word);
  if (pos == std::string_view::npos || pos == 0) throw GameError("Invalid procedure call or argument");
  char k = kinds[pos - 1];
  return (k >= '0' && k <= '9') ? k - '0' : 0;
}

void SimpleCommand(Game& g, const std::vector<std::string_view>& v) {
  SpawnParams p;
  p.Kind = SimpleKind(v);
  p.InUse = kTrue;
  p.AnimeLoop = kTrue;
  p.AnimePattern = 1;
  p.AnimeCount = 1;
  p.AI = CLng(Val(Field(v, 3)));
  p.x = Val(Field(v, 4));
  p.Y = Val(Field(v, 5));
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false), p);
}

bool IsDue(const Game& g, const std::vector<std::string_view>& v) { return !(ToSingle(Field(v, 1)) < g.StagePosition); }

}  // namespace

void SpawnHeroine(Game& g) {
  SpawnCharacter(g, 0,
                 {.Kind = kKindPlayer,
                  .InUse = kTrue,
                  .Life = 2000,
                  .Point = 0,
                  .AnimeNumber = kSpriteHeroine,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .ShotHantei = 0,
                  .AI = kAiPlayer,
                  .NextAI = 0,
                  .x = 1440,
                  .Y = 1440,
                  .WK3 = 1.0});
}

ScriptCheck CheckStageScript(std::string_view text) {
  if (text.empty()) return {1, "the script is empty"};
  const std::vector<std::string> lines = SplitScriptLines(text);
  // The interpreter stops for good at the first line that is empty or has an empty
  // command; a script ends with a line break, which gives it that line.
  size_t end = 0;
  while (end < lines.size() && !lines[end].empty() && lines[end][0] != ',') ++end;
  if (end == lines.size())
    return {static_cast<int>(lines.size()), "the last line has no line break: the script is cut short"};
  for (size_t k = end + 1; k < lines.size(); ++k)
    if (!lines[k].empty())
      return {static_cast<int>(end + 1), "the script ends at this line, before line " + std::to_string(k + 1)};
  bool staged = false;
  float fixedView = 0;  // the one row a stage that does not scroll ever shows
  bool scrolls = true;
  CharaRecord scratch;
  for (size_t k = 0; k < end; ++k) {
    const std::vector<std::string_view> v = SplitFields(lines[k]);
    const std::string_view cmd = v[0];
    const int line = static_cast<int>(k + 1);
    if (cmd[0] == '\'') continue;  // a comment
    try {
      if (cmd == "stage") {
        const StageLine s = ReadStageLine(v);
        staged = true;
        scrolls = s.speed > 0;
        fixedView = static_cast<float>(s.position);
        continue;
      }
      if (!staged) return {line, "the script does not begin with its \"stage\" line"};
      if (cmd == "jiki") continue;
      const bool longForm = cmd == "player" || cmd == "enemy" || cmd == "bg" || cmd == "effect";
      if (!longForm && cmd != "simple") return {line, "unknown command \"" + std::string(cmd) + "\""};
      const float due = ToSingle(Field(v, 1));
      if (longForm) {
        const SpawnParams p = ReadLongForm(v, LongFormKind(cmd));
        // What the spawn would refuse.
        if (p.AnimeNumber < 0 || p.AnimeNumber >= kSpriteRows)
          return {line, "sprite " + std::to_string(p.AnimeNumber) + " is outside the sprite table"};
        ApplyOptionalColumns(scratch, v);
      } else {
        (void)SimpleKind(v);
        (void)Field(v, 5);
      }
      if (!scrolls && due < fixedView)
        return {line, "the stage does not scroll, so this line never comes due and the lines after it never run"};
    } catch (const std::exception& e) { return {line, e.what()}; }
  }
  if (!staged) return {1, "the script has no \"stage\" line"};
  return {};
}

void RunStageScript(Game& g) {
  for (;;) {
    if (g.ScriptLine < 0 || static_cast<size_t>(g.ScriptLine) >= g.ScriptLines.size()) return;
    const std::string& line = g.ScriptLines[static_cast<size_t>(g.ScriptLine)];
    if (line.empty()) return;
    bool stop = false;
    try {
      const std::vector<std::string_view> v = SplitFields(line);
      std::string_view cmd = v[0];
      if (cmd.empty()) return;
      if (cmd == "stage") {
        StageCommand(g, v);
        stop = true;
      } else if (cmd == "jiki") {
        JikiCommand(g);
        stop = true;
      } else if (cmd == "player" || cmd == "enemy" || cmd == "bg" || cmd == "effect") {
        if (!IsDue(g, v)) return;
        LongFormCommand(g, v, LongFormKind(cmd));
      } else if (cmd == "simple") {
        if (!IsDue(g, v)) return;
        SimpleCommand(g, v);
      }
    } catch (const std::exception& e) {
      // The failing line is left partly applied and the script goes on after it.
      std::string where = "stage " + g.StageText + " script line " + std::to_string(g.ScriptLine + 1);
      ++g.ScriptLine;
      if (!ReportLoopError(g, std::string(e.what()) + " (" + where + ": " + line + ")")) return;
      continue;
    }
    ++g.ScriptLine;
    if (stop) return;
  }
}

}  // namespace zk
