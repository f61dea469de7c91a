// The test stage's characters: the spawner that keeps one asked-for behaviour alive
// (999), the target that shows its life (59), and the spawner that releases enemies
// with turrets from definition lines in the script (25).
#include "stages/test_stage/test_stage.h"

#include <array>
#include <string>
#include <string_view>

#include "core/game.h"
#include "core/numbers.h"
#include "core/platform.h"
#include "engine/chara.h"
#include "engine/ids/sprite_ids.h"
#include "gfx/text.h"

namespace zk {

namespace {

// One character from a definition line of 28 fields (the spawn parameters without
// kind and slot). Throws GameError for a short line or a field that is no number.
SpawnParams ParseDefinition(const std::string& text, int32_t kind) {
  std::array<std::string_view, 28> f{};
  size_t n = 0, from = 0;
  const std::string_view all(text);
  while (n < f.size()) {
    const size_t comma = all.find(',', from);
    f[n++] = all.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  if (n < f.size()) throw GameError("definition needs 28 fields, has " + std::to_string(n) + ": " + text);
  SpawnParams p;
  p.Kind = kind;
  p.InUse = ToVBool(ToBool(f[0]));
  p.Life = ToInt16(f[1]);
  p.Point = ToInt16(f[2]);
  p.AnimeNumber = ToInt16(f[3]);
  p.AnimeLoop = ToVBool(ToBool(f[4]));
  p.AnimePattern = ToInt16(f[5]);
  p.AnimeCount = ToInt16(f[6]);
  (void)ToBool(f[7]);  // read and not used
  p.ShotHantei = ToVBool(ToBool(f[8]));
  p.AI = ToInt16(f[9]);
  p.NextAI = ToInt16(f[10]);
  p.x = ToDouble(f[11]);
  p.Y = ToDouble(f[12]);
  p.WK1 = ToDouble(f[13]);
  p.WK2 = ToDouble(f[14]);
  p.WK3 = ToDouble(f[15]);
  p.WS1 = ToSingle(f[16]);
  p.WS2 = ToSingle(f[17]);
  p.WS3 = ToSingle(f[18]);
  p.WT1 = std::string(f[19]);
  p.WT2 = std::string(f[20]);
  p.WT3 = std::string(f[21]);
  p.WL1 = ToInt16(f[22]);
  p.WL2 = ToInt16(f[23]);
  p.WL3 = ToInt16(f[24]);
  p.WL4 = ToInt16(f[25]);
  p.WL5 = ToInt16(f[26]);
  p.WL6 = ToInt16(f[27]);
  return p;
}

}  // namespace

void BehaviourTestTarget(Game& g, int i) {
  // WK1 speed, WK2 frame counter, WT1 "1" once set up.
  CharaRecord& c = g.Chara[i];
  c.InUse = kFalse;
  if (c.WT1 != "1") {
    c.InUse = kTrue;
    g.Chara.NoteInUse(i);
    SetAnime(g, i, kSpritePortraits);
    c.WK1 = 8;
    c.Kind = kKindPlayer;
    c.PlayerHantei = kFalse;
    c.ShotHantei = kTrue;
    c.x = 1300;
    c.Y = 400;
    c.Life = 4095;
    c.WK2 = 0;
    c.WT1 = "1";
  } else {
    DrawText(g, 400, 150, FormatNumber(c.Life), false, true);
  }
}

void BehaviourTestSpawner(Game& g, int i) {
  // NextAI the behaviour number it keeps alive in slot 1000 (0 = not asked yet).
  CharaRecord& c = g.Chara[i];
  if (c.NextAI == 0) {
    const std::string answer = g.platform.prompt ? g.platform.prompt->Ask(g, "AI number") : std::string();
    const double v = Val(answer);
    c.NextAI = (v >= -2147483648.0 && v <= 2147483647.0) ? CLng(v) : 0;
  }
  // Nothing to run yet: a behaviour 0 here would be a second player.
  if (c.NextAI == 0) return;
  if (g.Chara[1000].InUse) return;
  SpawnCharacter(g, 1000, {.Kind = kKindPlayer, .InUse = kTrue, .AnimeLoop = kTrue, .AI = c.NextAI});
}

// WT1 enemy, WT2 turret, WT3 second turret or "0" (definition lines); WK1, WK2 offset
// of the enemy from the spawner; WK3, WS1 step of the spawner per release; WS2 frames
// between releases; WS3 countdown; Life releases left.
void BehaviourDefinitionSpawner(Game& g, int i) {
  CharaRecord& c = g.Chara[i];
  if (c.WS3 > 0) {
    c.WS3 -= 1;
  } else {
    // Read every definition first, so a bad one releases nothing at all.
    SpawnParams enemy = ParseDefinition(c.WT1, kKindEnemy);
    SpawnParams gun = ParseDefinition(c.WT2, kKindEffect);
    const bool second = c.WT3 != "0";
    SpawnParams gun2 = second ? ParseDefinition(c.WT3, kKindEffect) : SpawnParams{};
    enemy.x = c.x + c.WK1;
    enemy.Y = c.Y + c.WK2;
    const int e = FindFreeSlot(g, 1, true, false);
    SpawnCharacter(g, e, enemy);
    gun.WK1 = e;
    SpawnCharacter(g, FindFreeSlot(g, 1, true, false), gun);
    if (second) {
      gun2.WK1 = e;
      SpawnCharacter(g, FindFreeSlot(g, 1, true, false), gun2);
    }
    c.WS3 = c.WS2;
    c.Life -= 1;
    c.x += c.WK3;
    c.Y += c.WS1;
  }
  if (c.Life <= 0) c.InUse = kFalse;
}

}  // namespace zk
