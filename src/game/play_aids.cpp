#include "game/play_aids.h"

#include <algorithm>

#include "bosses/boss_framework.h"
#include "core/game.h"
#include "core/raster.h"
#include "engine/heroine_fields.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "gfx/dialogue_page.h"
#include "gfx/draw_character.h"
#include "stages/stage1/boss.h"
#include "stages/stage2/boss.h"

namespace zk {

namespace {

// The bar's place: a dark strip under the score lines. The attack's caption sits at
// its right end, where the caption banner comes to rest, so the banner slides into
// the strip when it has been read.
constexpr int kPanelLeft = 3, kPanelTop = 24, kPanelRight = 316, kPanelBottom = 41;
constexpr int kBarLeft = 7, kBarRight = 158, kBarTop = 29, kBarBottom = 36;
constexpr int kCaptionX = 163, kCaptionY = 25;

// Green while the boss is strong, yellow from half its life, red from a quarter.
uint32_t BarColour(double share) {
  if (share > 0.5) return 0x40E060;
  if (share > 0.25) return 0xF0D040;
  return 0xFF4040;
}

void DrawBossLifeBar(Game& g) {
  const BossFightView fight = FindBossFight(g);
  if (fight.boss < 0) return;
  const CharaRecord& t = g.Chara[fight.target];
  const double share = t.MaxLife > 0 ? std::clamp(t.Life / t.MaxLife, 0.0, 1.0) : 0.0;
  Surface& s = g.Screen;
  DarkenPanel(s, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom);
  RasterRect(s, kBarLeft - 2, kBarTop - 2, kBarRight + 2, kBarBottom + 2, 0xFFFFFF, PenMode::Copy, 1);
  RasterFillRect(s, kBarLeft - 1, kBarTop - 1, kBarRight + 1, kBarBottom + 1, 0x000000, PenMode::Copy);
  const int length = static_cast<int>(share * (kBarRight - kBarLeft + 1) + 0.5);
  if (length > 0)
    RasterFillRect(s, kBarLeft, kBarTop, kBarLeft + length - 1, kBarBottom, BarColour(share), PenMode::Copy);
  DrawSpriteAt(g, fight.caption, kCaptionX * 10.0, kCaptionY * 10.0);
}

// The point the hit test measures from: the heroine's centre. A bullet hurts once
// its centre comes within its own radius of this point.
void DrawHitPoint(Game& g) {
  const CharaRecord& p = Heroine(g);
  if (!p.InUse || p.AI != kAiPlayer || !g.InputFlags[kFlagSlow]) return;
  const int cx = ToPixel((p.x + p.Width / 2.0) / 10.0);
  const int cy = ToPixel((p.Y + p.Height / 2.0) / 10.0);
  Surface& s = g.Screen;
  RasterArc(s, cx, cy, 4, 0, 0, 1, 0x000000, PenMode::Copy, 1);
  RasterArc(s, cx, cy, 3, 0, 0, 1, 0xFFFFFF, PenMode::Copy, 1);
  RasterFillRect(s, cx - 1, cy - 1, cx + 1, cy + 1, 0xFF2020, PenMode::Copy);
  PlotPixel(s, cx, cy, 0xFFFFFF, PenMode::Copy);
}

}  // namespace

BossFightView FindBossFight(const Game& g) {
  BossFightView v;
  for (int i = g.Chara.NextMaybeLive(1); i <= kCharaLast; i = g.Chara.NextMaybeLive(i + 1)) {
    const CharaRecord& c = g.Chara.at_unchecked(i);
    if (!c.InUse) continue;
    int attack = 0, stage = 0;
    SpriteId caption = kSpriteNone;
    switch (c.AI) {
      case kAiBossDuel: attack = StageOneBossAttack(c), stage = 1, caption = kSpriteCaptionBossOnePhaseOne; break;
      case kAiStageTwoBoss: attack = StageTwoBossAttack(c), stage = 2, caption = kSpriteCaptionBossTwoAttackOne; break;
      case kAiStageThreeBoss:
        attack = std::min(BossFrameworkAttack(c), BossAttackCount(3)), stage = 3,
        caption = kSpriteCaptionBossThreeAttackOne;
        break;
      default: continue;
    }
    if (attack <= 0 || c.MaxLife <= 0) continue;
    v.boss = v.target = i;
    v.stage = stage;
    v.attack = attack;
    v.caption = SpriteNumber(caption + attack - 1);
    // While the boss cannot be hit, the piece that must be destroyed first (stage
    // three's gun pod and ring cannon) is what the fight is about.
    const int piece = c.WL5;
    if (!c.ShotHantei && piece > 0 && piece <= kCharaLast) {
      const CharaRecord& p = g.Chara.at_unchecked(piece);
      if (p.InUse && p.ShotHantei && p.Kind == kKindEnemy && p.MaxLife > 0) v.target = piece;
    }
    return v;
  }
  return v;
}

void DrawPlayAids(Game& g) {
  if (g.Screen.pixelWorkSkipped()) return;
  if (g.ShowBossLifeBar) DrawBossLifeBar(g);
  if (g.ShowHitPoint) DrawHitPoint(g);
}

}  // namespace zk
