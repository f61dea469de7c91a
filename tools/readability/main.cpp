// zkreadability: draws every page of every dialogue over the brightest and the busiest
// stretch of the stage where it is spoken, and the heads-up display with a boss's time
// ring and caption over those of each stage picture, with the heroine firing underneath, and lays the frames out as
// contact sheets (dialogue.png and dialogue-en.png in Japanese and English, hud.png) for a person to look at.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"
#include "core/text_codec.h"
#include "dialogue/dialogue_texts.h"
#include "engine/chara.h"
#include "engine/emitters.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "io/assets_loader.h"
#include "io/png_io.h"
#include "platform/headless/headless.h"

namespace {

using namespace zk;

struct Background {
  int stage;
  int position;  // StagePosition: the picture row at the top of the screen
  const char* what;
};

double Luma(uint32_t c) { return 0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255); }

// The brightest and the busiest (largest change from pixel to pixel) stretch of rows
// [top, top + rows) of a screen over the stage picture, stepping 10 rows at a time.
void Pick(const Surface& pic, int stage, int top, int rows, std::vector<Background>& out) {
  double bestBright = -1, bestBusy = -1;
  int bright = 0, busy = 0;
  for (int p = 0; p + 240 <= pic.height(); p += 10) {
    double sum = 0, change = 0;
    for (int y = p + top; y < p + top + rows; ++y)
      for (int x = 0; x < pic.width(); ++x) {
        const double l = Luma(pic.at(x, y));
        sum += l;
        if (x > 0) change += std::abs(l - Luma(pic.at(x - 1, y)));
      }
    if (sum > bestBright) bestBright = sum, bright = p;
    if (change > bestBusy) bestBusy = change, busy = p;
  }
  out.push_back({stage, bright, "brightest"});
  out.push_back({stage, busy, "busiest"});
}

struct Run {
  Game g;
  VirtualClock clock;
  ScriptedInput input;
  HeadlessPresenter presenter;
  FixedErrorPolicy errors{ErrorHandler::Choice::Resume};
  Run(const std::shared_ptr<GameAssets>& assets, const Background& b) {
    g.platform.clock = &clock;
    g.platform.input = &input;
    g.platform.presenter = &presenter;
    g.platform.errors = &errors;
    InitializeGame(g, assets);
    g.SorceryChoice = {1, 1, 1};
    StartOfPlay(g);
    g.StageText = std::to_string(b.stage);
    g.StageChangeFlag = kTrue;
    RunFrame(g);
    g.StagePosition = static_cast<float>(b.position);
    g.BackgroundScrollSpeed = 0;
  }
  // The heroine high up, weaving and firing, so her shots cross the message window.
  void Frame(int f, bool laser) {
    g.Chara[0].Life = 2000;
    if (g.Chara[0].Y > 450) g.Chara[0].Y = 450;
    g.InputButtons = laser ? g.SlowButton : g.ShotButton;
    g.InputDX = (f / 30) % 2 ? 1 : -1;
    g.InputDY = 0;
    RunFrame(g);
  }
};

// The pages of a dialogue: speaker digit and text, split at "@".
std::vector<std::pair<int, std::string>> Pages(std::string_view text) {
  std::vector<std::pair<int, std::string>> pages;
  size_t at = text.find('@');
  while (at != std::string_view::npos) {
    const size_t next = text.find('@', at + 1);
    const std::string_view piece = text.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
    if (!piece.empty()) pages.push_back({piece[0] - '0', std::string(piece.substr(1))});
    at = next;
  }
  return pages;
}

void Paste(Surface& sheet, const Surface& from, int fx, int fy, int w, int h, int tx, int ty) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) sheet.set(tx + x, ty + y, from.at(fx + x, fy + y));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zkreadability OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string outDir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  const std::string dataDir = FindDataDir(argv[0]);
  auto assets = std::make_shared<GameAssets>();
  std::vector<std::string> problems;
  LoadGameAssets(dataDir, *assets, problems);
  for (const auto& p : problems) std::fprintf(stderr, "zkreadability: warning: %s\n", p.c_str());
  // Just the heroine over the real stage pictures, the scroll held still.
  for (int stage : {1, 2, 3}) {
    char text[64];
    std::snprintf(text, sizeof text, "stage,%02d,4000,0\r\njiki\r\n", stage);
    assets->StageScripts[stage] = text;
  }
  std::vector<Background> top, bottom;
  for (int stage : {1, 2, 3}) {
    const auto it = assets->StagePictures.find(stage);
    if (it == assets->StagePictures.end()) continue;
    Pick(it->second, stage, 0, 90, top);        // where the message window is
    Pick(it->second, stage, 120, 120, bottom);  // where the ring, caption and gauges are
  }

  // Dialogue: one strip of the top 96 rows per page, over the two stretches of the
  // stage where it is spoken, four to a row; a sheet per language.
  const std::string_view dialogues[] = {
      dialogue::kStage1Visitor,   dialogue::kStage1BossOpening, dialogue::kStage1BossClosing,
      dialogue::kStage2Companion, dialogue::kStage2BossBefore,  dialogue::kStage2BossMiddle,
      dialogue::kStage2BossAfter, dialogue::kStage3BossOpening, dialogue::kStage3BossClosing};
  const int dialogueStage[] = {1, 1, 1, 2, 2, 2, 2, 3, 3};  // where each is spoken
  std::string error;
  size_t pages = 0;
  for (const Language language : {Language::kJapanese, Language::kEnglish}) {
    std::vector<Surface> strips;
    for (const auto& b : top)
      for (size_t k = 0; k < std::size(dialogues); ++k) {
        if (dialogueStage[k] != b.stage) continue;
        for (const auto& [speaker, page] : Pages(GameText(dialogues[k]))) {
          Run r(assets, b);
          r.g.TextLanguage = language;
          const int w = FindFreeSlot(r.g, 1, false, false);
          SpawnCharacter(r.g, w,
                         {.Kind = kKindPlayer,
                          .InUse = kTrue,
                          .Life = 1,
                          .Point = 0,
                          .AnimeNumber = kSpritePortraits,
                          .AI = kAiMessageWindow,
                          .x = 10,
                          .Y = 10,
                          .WK1 = static_cast<double>(speaker),
                          .WT1 = page});
          // Keeps the last frame that shows the whole page, just before the window closes.
          Surface strip(320, 96);
          for (int f = 0; f < 3000; ++f) {
            r.Frame(f, (f / 150) % 2 == 1);
            const CharaRecord& c = r.g.Chara[w];
            if (!c.InUse || c.Point != 1) break;
            Paste(strip, r.g.Screen, 0, 0, 320, 96, 0, 0);
          }
          strips.push_back(std::move(strip));
        }
      }
    const int perRow = 4;
    Surface sheet(perRow * 322, static_cast<int>((strips.size() + perRow - 1) / perRow) * 98, 0x404040);
    for (size_t k = 0; k < strips.size(); ++k)
      Paste(sheet, strips[k], 0, 0, 320, 96, static_cast<int>(k % perRow) * 322 + 1,
            static_cast<int>(k / perRow) * 98 + 1);
    const std::string name = language == Language::kEnglish ? "/dialogue-en.png" : "/dialogue.png";
    if (!WritePng(outDir + name, sheet, &error)) {
      std::fprintf(stderr, "zkreadability: %s\n", error.c_str());
      return 1;
    }
    pages = strips.size();
  }

  // HUD: a boss with its time ring and caption, the heroine firing, at three states of
  // life and power, per background.
  struct HudState {
    int32_t life, point;
  };
  const HudState states[] = {{2000, 1999}, {1500, 1000}, {900, 100}};
  std::vector<Surface> frames;
  for (const auto& b : bottom)
    for (const HudState& s : states) {
      Run r(assets, b);
      const int boss = FindFreeSlot(r.g, 1, false, false);
      SpawnCharacter(r.g, boss,
                     {.Kind = kKindEnemy,
                      .InUse = kTrue,
                      .Life = 6400,
                      .AnimeNumber = kSpriteStageTwoBoss,
                      .AnimeLoop = kTrue,
                      .AnimePattern = 1,
                      .AnimeCount = 1,
                      .ShotHantei = kTrue,
                      .AI = kAiIdle,
                      .x = 1440,
                      .Y = 900,
                      .WK1 = 20,
                      .WT2 = "BOSS"});
      int32_t slot = 0;
      SpawnSimple(r.g, kKindPlayer, kAiBossTimeLimit, 0, 0, kSpriteNone, 0, 0, false, slot);
      r.g.Chara[slot].WL6 = boss;
      r.g.Chara[slot].WK3 = 2000;
      slot = 0;  // a fresh slot for the caption
      SpawnSimple(r.g, kKindPlayer, kAiCaptionBanner, 0, 0, kSpriteNone, 0, 0, false, slot);
      r.g.Chara[slot].WK1 = 184 + b.stage;
      for (int f = 0; f < 420; ++f) {
        r.Frame(f, false);
        r.g.Chara[0].Point = s.point;
        r.g.Chara[0].Life = s.life;
        if (f < 200) r.g.Chara[0].x = 600;
        r.g.Chara[0].Y = 2000;
      }
      frames.push_back(r.g.Screen);
    }
  Surface hud(3 * 322, static_cast<int>((frames.size() + 2) / 3) * 242, 0x404040);
  for (size_t k = 0; k < frames.size(); ++k)
    Paste(hud, frames[k], 0, 0, 320, 240, static_cast<int>(k % 3) * 322 + 1, static_cast<int>(k / 3) * 242 + 1);
  if (!WritePng(outDir + "/hud.png", hud, &error)) {
    std::fprintf(stderr, "zkreadability: %s\n", error.c_str());
    return 1;
  }
  for (const auto& b : top) std::printf("dialogue: stage %d, %s rows from %d\n", b.stage, b.what, b.position);
  for (const auto& b : bottom) std::printf("hud: stage %d, %s rows from %d\n", b.stage, b.what, b.position);
  std::printf("%zu dialogue pages in each language, %zu HUD frames\n", pages, frames.size());
  return 0;
}
