#include "game/frame_loop.h"

#include <exception>

#include "core/numbers.h"
#include "game/hit_test.h"
#include "game/keys.h"
#include "gfx/dialogue_page.h"
#include "gfx/draw_character.h"
#include "gfx/hud.h"
#include "gfx/lines.h"
#include "core/raster.h"
#include "gfx/text.h"
#include "replay/replay.h"
#include "audio/sound.h"
#include "core/game.h"
#include "engine/chara.h"
#include "engine/motion.h"
#include "engine/loop_error.h"
#include "engine/stage_script.h"
#include "game/dispatch.h"

namespace zk {

namespace {

// Runs one unit of work under the loop's error handler. Returns false when the
// game has to stop.
template <typename F>
bool Guard(Game& g, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    return ReportLoopError(g, e.what());
  }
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
  }
  g.RandomSeedLong = FixedSeedLong();
  g.RandomState = 0.3333f;
  PlayMusic(g, stage);
  g.BulletSpeedFactor = g.Difficulty == "HARD" ? 15000 : 10000;
  if (stage == 0) g.Score = 0;
  if (stage == 1) ClearTableForNewGame(g);  // stage one always begins a game
  else
    for (int i = 1; i <= kCharaLast; ++i) g.Chara.at_unchecked(i).InUse = kFalse;
  g.ScriptLines.clear();
  g.ScriptLine = 0;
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

template <typename Pred>
bool DrawLayer(Game& g, Pred pred) {
  for (int i = g.Chara.NextMaybeLive(1); i <= kCharaLast; i = g.Chara.NextMaybeLive(i + 1)) {
    CharaRecord& c = g.Chara.at_unchecked(i);
    if (c.InUse && pred(c)) {
      if (!Guard(g, [&] { DrawCharacter(g, i); })) return false;
    }
  }
  return true;
}

bool UpdatePass(Game& g) {
  if (g.Paused) return true;
  for (int i = 0; i <= kCharaLast; ++i) {
    CharaRecord& c = g.Chara.at_unchecked(i);
    if (c.Kind == kKindDead)
      c.Kind = kKindFree;
    else if (c.InUse == 0 && c.Kind != kKindFree)
      c.Kind = kKindDead;
    if (c.InUse) {
      if (!Guard(g, [&] {
            UpdateCharacter(g, i);
            if (c.Kind == kKindGround && c.ShotHantei) DrawCharacter(g, i);
          }))
        return false;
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
    if (!DrawLayer(g, [](const CharaRecord& c) { return c.Kind == kKindBg; })) return;
    const bool noEffects = g.NoEffectPictures != 0;
    if (!DrawLayer(g, [noEffects](const CharaRecord& c) {
          return c.Kind == kKindGround && c.ShotHantei == 0 &&
                 (!noEffects || c.AnimeNumber == 65 || c.AnimeNumber == 67);
        }))
      return;
    if (!DrawLayer(g, [](const CharaRecord& c) { return c.Kind == kKindGround && c.ShotHantei != 0; })) return;
    if (!UpdatePass(g)) return;
    if (!DrawLayer(g, [](const CharaRecord& c) { return c.Kind == kKindPlayer; })) return;
    if (!DrawLayer(g, [](const CharaRecord& c) { return c.Kind == kKindEnemy; })) return;
    if (!DrawLayer(g, [](const CharaRecord& c) { return c.Kind == kKindShot; })) return;
    if (!noEffects && !DrawLayer(g, [](const CharaRecord& c) { return c.Kind == kKindEffect; })) return;
    CharaRecord& player = g.Chara[0];
    if (player.InUse && player.WS3 > 0 && !Guard(g, [&] { DrawCharacter(g, 0); })) return;
    if (player.WK1 > 0 && !g.Paused) {
      if (!Guard(g, [&] {
            const float r1 = NextRandom(g);
            const float r2 = NextRandom(g);
            const int dx = CLng((r1 - 0.5) * player.WK1);
            const int dy = CLng((r2 - 0.5) * player.WK1);
            Blit(g.Screen, 0, 0, 320, 240, g.Screen, dx, dy, Rop::Copy);
            player.WK1 -= 1;
          }))
        return;
    }
    if (player.InUse && player.WS3 == 0 && !Guard(g, [&] { DrawCharacter(g, 0); })) return;
    if (!DrawLayer(g, [](const CharaRecord& c) { return c.Kind == kKindBullet; })) return;
    if (g.ActionHistory.size() >= 15 && g.ActionHistory.find_first_not_of('1') >= 15 && player.AI == 0 &&
        player.InUse) {
      if (!Guard(g, [&] { DrawSpriteAt(g, 70, player.x, player.Y); })) return;
    }
    // 7. Screen flash.
    if (g.TransitionLength > 0 && !Guard(g, [&] { DrawTransition(g); })) return;
    // 8. Queued box.
    if (!Guard(g, [&] { QueueBox(g, 0, 0, 0, 0, 0, true); })) return;
    // The message window's page, over every character and under the HUD.
    if (!Guard(g, [&] { DrawDialoguePage(g); })) return;
    // 9. HUD and the hi-score.
    if (!Guard(g, [&] { DrawHud(g); })) return;
    if (g.Score > g.HiScore && !g.InputScripted) g.HiScore = g.Score;
  }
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
    if (!g.Paused && player.WS3 > 0) player.WS3 -= 1;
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
