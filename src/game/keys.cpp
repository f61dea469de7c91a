#include "game/keys.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "audio/sound.h"
#include "core/files.h"
#include "core/game.h"
#include "core/numbers.h"
#include "core/raster.h"
#include "core/text_codec.h"
#include "engine/ids/sound_ids.h"
#include "gfx/text.h"

namespace zk {

namespace {

// Back to the title from a stage; on the title itself the window closes.
void Leave(Game& g) {
  if (g.StageNumber() != 0) {
    if (!g.SoundEffectsOff) PlaySoundEffect(g, kSoundLeave, "0");
    g.InputScripted = kFalse;
    g.Paused = kFalse;
    g.StageText = "0";
    g.StageChangeFlag = kTrue;
    CharaRecord& p = g.Chara[0];
    p.InUse = kFalse;
    p.Life = -1;
    p.Point = 0;
    p.WK1 = 0;
    p.WK2 = 0;
  } else {
    g.QuitRequested = true;
  }
}

}  // namespace

void OnKeyDown(Game& g, int key) {
  // The replay file-name box takes every key while it is shown.
  if (g.ReplayNameBoxVisible) return;
  if (g.DebugMode) {
    if (key == kKeyS) {
      g.StagePosition -= 100;
      if (g.StagePosition < -600) g.StagePosition = -600;
    } else if (key == kKeyD) {
      g.StagePosition = 240;
      g.BackgroundScrollSpeed = 0;
      g.StageText = "100";
      g.StageChangeFlag = kTrue;
    } else if (key == kKeyN) {
      g.StageText = FormatNumber(Val(g.StageText) + 1);
      g.StageChangeFlag = kTrue;
    }
  }
  if (key == kKeyEnter) g.ReplayNameBoxTag = "enter";
  if (key == kKeyL && !WriteCharacterDump(g, "LOG.csv"))
    std::fprintf(stderr, "The character dump LOG.csv could not be written.\n");
  if (key == kKeyF4) Leave(g);
  if (key == kKeyP || (key == kKeyEsc && !g.Paused)) {
    const bool wasRunning = !g.Paused;
    g.Paused = ToVBool(wasRunning);
    if (wasRunning) DrawPauseOverlay(g);
  } else if (key == kKeyEsc) {
    Leave(g);
  }
}

void PauseOnFocusLoss(Game& g) {
  if (g.Paused || g.ReplayNameBoxVisible || g.QuitRequested) return;
  OnKeyDown(g, kKeyP);
}

void DrawPauseOverlay(Game& g) {
  // The game always composes its frame at 320 x 240 (the 640 x 480 picture is a
  // stretch of it), so the mesh and the band use those sizes in both screen sizes.
  // Black copy-pen lines at every odd column (1 ... 319) and every odd row up to
  // 240: written directly, as whole rows and single pixels.
  Surface& s = g.Screen;
  const int w = std::min(s.width(), 320), h = s.pixelWorkSkipped() ? 0 : s.height();
  for (int y = 0; y < h; ++y) {
    uint32_t* row = s.row(y);
    if (y % 2 == 1 && y <= 240) {
      std::fill(row, row + s.width(), 0u);
    } else {
      for (int x = 1; x < w; x += 2) row[x] = 0;
    }
  }
  // Only the red channel of what lies under the band survives.
  RasterFillRect(s, 0, 144, 320, 174, FromGameColor(255), PenMode::And);
  g.DrawMode = PenMode::Or;
  g.DrawWidth = 1;
}

void DrawPauseScreen(Game& g) {
  static const std::string kTitlePicture = "\\0";
  static const std::string kResume = GameText("\\2ｦzｽﾄ､+ｹﾞｰﾑ-ﾆyﾘﾏｽ｡");
  static const std::string kQuit = GameText("\\3ｶ\\1ｦzｽﾄ､+ｹﾞｰﾑ-ｦｼｭｳﾘｮｳｼﾏｽ｡");
  static const std::string kToTitle = GameText("\\3ｶ\\1ｦzｽﾄ､+ﾀｲﾄﾙ-ｶﾞﾒﾝﾆyﾘﾏｽ｡");
  DrawPauseOverlay(g);
  DrawText(g, 123, 120, kTitlePicture, false, false);
  DrawText(g, 74, 160, kResume, false, false);
  DrawText(g, 74, 150, g.StageNumber() == 0 ? kQuit : kToTitle, false, false);
}

bool WriteCharacterDump(const Game& g, const std::string& path) {
  std::string out;
  for (int i = 0; i <= kCharaLast; ++i) {
    const CharaRecord& c = g.Chara.at_unchecked(i);
    if (!c.InUse) continue;
    out += std::to_string(i);
    out += ",WK1" + FormatNumber(c.WK1);
    out += ",AI" + FormatNumber(c.AI);
    out += ",AnimeNumber" + FormatNumber(c.AnimeNumber);
    out += ",Point" + FormatNumber(c.Point);
    out += ",Rate" + FormatNumber(c.Rate);
    out += ",x" + FormatNumber(c.x);
    out += ",Y" + FormatNumber(c.Y);
    out += std::string(",PlayerHantei") + FormatBool(c.PlayerHantei);
    out += std::string(",ShotHantei") + FormatBool(c.ShotHantei);
    out += ",Life" + FormatNumber(c.Life);
    out += "\r\n";
  }
  // Written beside the target and renamed into place, so a failed write never
  // leaves a half-written dump.
  std::string error;
  return WriteFileAtomically(path, out, error);
}

}  // namespace zk
