#include "game/frame_loop.h"

#include <array>
#include <cstdint>
#include <exception>

#include "audio/sound.h"
#include "core/game.h"
#include "core/numbers.h"
#include "core/raster.h"
#include "engine/chara.h"
#include "engine/heroine_fields.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "engine/loop_error.h"
#include "engine/motion.h"
#include "engine/stage_script.h"
#include "game/dispatch.h"
#include "game/hit_test.h"
#include "game/keys.h"
#include "game/play_aids.h"
#include "gfx/dialogue_page.h"
#include "gfx/draw_character.h"
#include "gfx/hud.h"
#include "gfx/lines.h"
#include "gfx/text.h"
#include "replay/replay.h"

namespace zk {

namespace {

// Runs one unit of work under the loop's error handler. Returns false when the
// game has to stop.
template <typename F>
bool Guard(Game& g, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) { return ReportLoopError(g, e.what()); }
}

// The platform generator is reseeded to one fixed state at every stage load; only
// the value it then yields matters.
double FixedPlatformRandom() {
  uint32_t x = 327680u;  // the fixed seed
  x = (x * 1140671485u + 12820163u) & 0xFFFFFFu;
  return x / 16777216.0;
}

}  // namespace

int32_t FixedSeedLong() { return IntL(FixedPlatformRandom() * 1000.0); }

float LoadFactorFor(float count) {
  if (count < 500) return 1.0f;
  return static_cast<float>(1.0 + (count - 300.0) / 256.0);
}

double NextShowTime(const Game& g) {
  if (g.HasPerfCounter) return g.LastShowTime + g.TimerFrequency / 61.0 * g.DrawThreshold * g.LoadFactor;
  return g.LastShowTime + 16.0 * g.LoadFactor;
}

bool CanFastForwardReplay(const Game& g) {
  const int stage = g.StageNumber();
  return g.InputScripted && stage >= 1 && stage <= 4 && !g.Paused && !g.ReplayNameBoxVisible;
}

void StartOfPlay(Game& g) {
  g.StageText = "0";
  if (g.HiScore < 1) g.HiScore = 1;
  g.DrawThreshold = g.FrameSkipSetting;
  g.StageChangeFlag = kTrue;
  g.Screen.Fill(0);
  g.BulletSpeedFactor = 10000;
  g.ActionHistory = std::string(40, '0');
}

void LoadStage(Game& g) {
  const int stage = g.StageNumber();
  if (stage == 0) {
    // The replayed choices were the recording's, never the player's: they are not saved.
    RestoreOwnSorceryChoice(g);
    if (g.platform.settings) g.platform.settings->Save(g);
    g.Chara[0].Life = -1;
    if (!g.ReplayData[1].DifficultyText.empty()) g.Difficulty = g.ReplayData[1].DifficultyText;
    g.Practice = {};
  }
  if (!g.InputScripted && stage >= 1 && stage <= kPracticeStages && stage > g.StageReached) g.StageReached = stage;
  g.RandomSeedLong = FixedSeedLong();
  g.RandomState = 0.3333f;
  PlayMusic(g, stage);
  g.BulletSpeedFactor = g.Difficulty == "HARD" ? 15000 : 10000;
  if (stage == 0) g.Score = 0;
  if (stage == 1)
    ClearTableForNewGame(g);  // stage one always begins a game
  else
    for (int i = 1; i <= kCharaLast; ++i) g.Chara.at_unchecked(i).InUse = kFalse;
  g.ScriptLines.clear();
  g.ScriptLine = 0;
  g.InputLogStoppedThisStage = false;
  g.StageChangeFlag = kFalse;
  const std::string* script = nullptr;
  if (g.Assets) {
    auto it = g.Assets->StageScripts.find(stage);
    if (it != g.Assets->StageScripts.end()) script = &it->second;
  }
  if (!script) throw GameError("Stage script " + g.StageText + " is missing");
  g.ScriptLines = SplitScriptLines(*script);
  g.StagesLoaded.push_back(stage);
}

namespace {

// The drawing layers: the characters of each, in slot order. One walk over the
// live characters sorts them all. Drawing a character changes nothing of any other
// (its picture, hit flash and animation only), and the layers' kinds exclude each
// other, so the lists hold just what a walk per layer would have met; the layers
// drawn after the update pass are sorted after it.
enum Layer : uint8_t {
  kLayerBg,
  kLayerGroundUnder,  // ground characters that cannot be hit
  kLayerGroundOver,   // ground characters that can (drawn again by the update pass)
  kLayerPlayer,
  kLayerEnemy,
  kLayerShot,
  kLayerEffect,
  kLayerBullet,
  kLayerCount,
  kLayerNone = kLayerCount,
};

class LayerLists {
 public:
  // Sorts the live characters from slot 1 on into the layers first ... last.
  template <typename LayerOf>
  void Sort(Game& g, Layer first, Layer last, LayerOf layerOf) {
    int count[kLayerCount + 1] = {};
    int n = 0;
    for (int i = g.Chara.NextMaybeLive(1); i <= kCharaLast; i = g.Chara.NextMaybeLive(i + 1)) {
      const CharaRecord& c = g.Chara.at_unchecked(i);
      if (!c.InUse) continue;
      const Layer l = layerOf(c);
      if (l < first || l > last) continue;
      slot_[n] = static_cast<int16_t>(i);
      layer_[n] = l;
      ++count[l];
      ++n;
    }
    int at = 0;
    for (int l = first; l <= last; ++l) {
      begin_[l] = at;
      end_[l] = at;
      at += count[l];
    }
    for (int k = 0; k < n; ++k) sorted_[end_[layer_[k]]++] = slot_[k];
  }
  // Draws the characters of one layer.
  bool Draw(Game& g, Layer l) const {
    for (int k = begin_[l]; k < end_[l]; ++k) {
      const int i = sorted_[k];
      if (!Guard(g, [&] { DrawCharacter(g, i); })) return false;
    }
    return true;
  }

 private:
  std::array<int16_t, kCharaCount> slot_, sorted_;
  std::array<uint8_t, kCharaCount> layer_;
  int begin_[kLayerCount] = {}, end_[kLayerCount] = {};
};

Layer LayerUnder(const CharaRecord& c, bool noEffects) {
  if (c.Kind == kKindBg) return kLayerBg;
  if (c.Kind != kKindGround) return kLayerNone;
  if (c.ShotHantei != 0) return kLayerGroundOver;
  return !noEffects || c.AnimeNumber == kSpriteNearBranchRight || c.AnimeNumber == kSpriteNearBranchLeft
             ? kLayerGroundUnder
             : kLayerNone;
}

Layer LayerOver(const CharaRecord& c) {
  switch (c.Kind) {
    case kKindPlayer: return kLayerPlayer;
    case kKindEnemy: return kLayerEnemy;
    case kKindShot: return kLayerShot;
    case kKindEffect: return kLayerEffect;
    case kKindBullet: return kLayerBullet;
    default: return kLayerNone;
  }
}

bool UpdatePass(Game& g) {
  if (g.Paused) return true;
  for (int i = 0; i <= kCharaLast; ++i) {
    CharaRecord& c = g.Chara.at_unchecked(i);
    if (c.Kind == kKindDead) {
      c.Kind = kKindFree;
      g.Chara.NoteKindFree(i);
    } else if (c.InUse == 0 && c.Kind != kKindFree) {
      c.Kind = kKindDead;
    }
    if (c.InUse) {
      // A character may free its own slot while it runs (an item collected).
      g.Chara.BeginUpdate(i);
      const bool ok = Guard(g, [&] {
        UpdateCharacter(g, i);
        if (c.Kind == kKindGround && c.ShotHantei) DrawCharacter(g, i);
      });
      g.Chara.EndUpdate();
      if (!ok) return false;
    }
  }
  return true;
}

void PaceAndShow(Game& g) {
  Presenter* presenter = g.platform.presenter;
  if (g.FastForward) {
    if (presenter) presenter->ProcessEvents(g);
    return;
  }
  if (g.DrawCounter < g.DrawThreshold) return;
  if (g.SkipShowing) {
    // Counted as shown, so the frames that draw are the same as at normal speed.
    g.DrawCounter = 0;
    if (presenter) presenter->ProcessEvents(g);
    return;
  }
  if (g.platform.clock) {
    g.platform.clock->WaitUntil(NextShowTime(g));
    g.TimerNow = g.platform.clock->Now();
  }
  g.LastShowTime = g.TimerNow;
  if (presenter) {
    presenter->Show(g);
    presenter->ProcessEvents(g);
  }
  g.DrawCounter = 0;
}

void FrameCounters(Game& g) {
  g.DrawCounter += 1;
  const double now = g.platform.clock ? static_cast<double>(g.platform.clock->WallSeconds()) : g.FpsTime;
  if (now != g.FpsTime) {
    if (g.platform.presenter)
      g.platform.presenter->SetCaption(std::to_string(g.FpsFrames) + "/" + FormatSingle(FpsTarget(g)) + "fps");
    g.Fps = g.FpsFrames;
    g.FpsFrames = 0;
  } else {
    g.FpsFrames += 1;
  }
  g.FpsTime = now;
}

}  // namespace

void RunFrame(Game& g) {
  if (g.QuitRequested) return;
  // The live index holds for this frame only: between frames anyone may set
  // fields directly.
  struct LiveIndexScope {
    CharaTable& t;
    explicit LiveIndexScope(CharaTable& table) : t(table) { t.BeginLiveIndex(); }
    ~LiveIndexScope() { t.EndLiveIndex(); }
  } liveIndex(g.Chara);
  // 1. Input.
  if (g.platform.input && !Guard(g, [&] { g.platform.input->PollController(g); })) return;
  // 2. Stage load.
  if (g.StageChangeFlag && !Guard(g, [&] { LoadStage(g); })) return;
  // 3. Script.
  RunStageScript(g);
  if (g.QuitRequested) return;
  // 4. Background.
  if (!Guard(g, [&] { DrawBackground(g); })) return;
  // 5. Fast-forward check.
  g.FastForward = g.DebugMode && (g.InputButtons & 16) != 0;
  if (g.FastForward) {
    if (!UpdatePass(g)) return;
  } else {
    // 6. Layers and the update pass.
    LayerLists layers;
    const bool noEffects = g.NoEffectPictures != 0;
    layers.Sort(g, kLayerBg, kLayerGroundOver, [noEffects](const CharaRecord& c) { return LayerUnder(c, noEffects); });
    if (!layers.Draw(g, kLayerBg) || !layers.Draw(g, kLayerGroundUnder) || !layers.Draw(g, kLayerGroundOver)) return;
    if (!UpdatePass(g)) return;
    layers.Sort(g, kLayerPlayer, kLayerBullet, LayerOver);
    if (!layers.Draw(g, kLayerPlayer) || !layers.Draw(g, kLayerEnemy) || !layers.Draw(g, kLayerShot)) return;
    if (!noEffects && !layers.Draw(g, kLayerEffect)) return;
    CharaRecord& player = g.Chara[0];
    if (player.InUse && ProtectionFrames(player) > 0 && !Guard(g, [&] { DrawCharacter(g, 0); })) return;
    if (ScreenShake(player) > 0 && !g.Paused) {
      if (!Guard(g, [&] {
            const float r1 = NextRandom(g);
            const float r2 = NextRandom(g);
            const int dx = CLng((r1 - 0.5) * ScreenShake(player));
            const int dy = CLng((r2 - 0.5) * ScreenShake(player));
            if (!g.CalmShake) Blit(g.Screen, 0, 0, 320, 240, g.Screen, dx, dy, Rop::Copy);
            ScreenShake(player) -= 1;
          }))
        return;
    }
    if (player.InUse && ProtectionFrames(player) == 0 && !Guard(g, [&] { DrawCharacter(g, 0); })) return;
    if (!layers.Draw(g, kLayerBullet)) return;
    if (g.ActionHistory.size() >= 15 && g.ActionHistory.find_first_not_of('1') >= 15 && player.AI == kAiPlayer &&
        player.InUse) {
      if (!Guard(g, [&] { DrawSpriteAt(g, kSpriteChargeBadge, player.x, player.Y); })) return;
    }
    // 7. Screen flash.
    if (g.TransitionLength > 0 && !Guard(g, [&] { DrawTransition(g); })) return;
    // 8. Queued box.
    if (!Guard(g, [&] { QueueBox(g, 0, 0, 0, 0, 0, true); })) return;
    // The message window's page, over every character and under the HUD.
    if (!Guard(g, [&] { DrawDialoguePage(g); })) return;
    // 9. HUD and the hi-score.
    if (!Guard(g, [&] { DrawHud(g); })) return;
    if (!Guard(g, [&] { DrawPlayAids(g); })) return;
    if (g.Score > g.HiScore && !g.InputScripted && g.Practice.stage == 0) g.HiScore = g.Score;
    if (!Guard(g, [&] { DrawInputLogNotice(g); })) return;
  }
  if (!g.Paused) AgeInputLogNotice(g);
  // 10. Pause overlay.
  if (g.Paused) {
    if (!Guard(g, [&] { DrawPauseScreen(g); })) return;
    g.DisplayScale = 1;
    if (g.platform.clock) g.platform.clock->SleepMs(10);
  }
  // 11. Player hit test and protection countdown.
  if (!Guard(g, [&] { PlayerHitTest(g); })) return;
  {
    CharaRecord& player = g.Chara[0];
    if (!g.Paused && ProtectionFrames(player) > 0) ProtectionFrames(player) -= 1;
  }
  // 12. Load measurement, debug overlay, stretch.
  {
    int a = 0, b = 0;
    for (int i = g.Chara.NextMaybeLive(0); i <= kCharaLast; i = g.Chara.NextMaybeLive(i + 1)) {
      const CharaRecord& c = g.Chara.at_unchecked(i);
      if (!c.InUse) continue;
      if (c.ShotHantei) ++a;
      if (c.PlayerHantei) ++b;
    }
    g.LoadFactor = LoadFactorFor(static_cast<float>(a) + static_cast<float>(b));
  }
  if (g.DebugMode && !Guard(g, [&] { DrawDebugOverlay(g); })) return;
  if (g.DoubleSize && !g.FastForward && !g.SkipShowing) {
    Stretch2x(g.Screen, g.Screen2x);
    if (g.ScreenSize == 3)
      for (int y = 0; y < g.Screen2x.height(); y += 2) RasterLine(g.Screen2x, 0, y, 639, y, 0, PenMode::Copy, 1);
  }
  // 13. Pacing and show.
  PaceAndShow(g);
  // 14. Frame counters.
  FrameCounters(g);
}

}  // namespace zk
