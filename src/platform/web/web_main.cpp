// The browser edition: the game library behind the page's own platform layer. The
// page (web/zk.js) owns the canvas, the keyboard and gamepads, Web Audio and the
// browser storage; this file turns them into the game's platform interfaces and
// runs the frame loop one animation frame at a time.
//
// Everything the page calls is a plain C function named zkw_*. The ones whose name
// starts with zkw_test_ are for the browser test only and have no control on the page.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/files.h"
#include "core/game.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/raster.h"
#include "core/text_codec.h"
#include "engine/loop_error.h"
#include "engine/stage_folder.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "game/input.h"
#include "game/keys.h"
#include "game/state_hash.h"
#include "game/state_trace.h"
#include "lang/lang_texts.h"
#include "replay/replay.h"
#include "ui/front_end.h"
#include "ui/launcher/config.h"
#include "ui/launcher/launcher_dialog.h"
#include "web_pacing.h"

namespace fs = std::filesystem;

// ---- calls into the page (web/zk.js keeps the objects they use)
EM_JS(void, zkjs_play_effect, (const char* number, int channel, int loop),
      { ZK.playEffect(UTF8ToString(number), channel, loop != 0); });
EM_JS(void, zkjs_play_music, (int stage), { ZK.playMusic(stage); });
EM_JS(void, zkjs_stop_music, (), { ZK.stopMusic(); });
EM_JS(void, zkjs_show, (const uint32_t* pixels, int width, int height), { ZK.show(pixels, width, height); });
EM_JS(void, zkjs_caption, (const char* text), { ZK.caption(UTF8ToString(text)); });
EM_JS(int, zkjs_confirm, (const char* text, const char* caption),
      { return ZK.confirm(UTF8ToString(text), UTF8ToString(caption)) ? 1 : 0; });
EM_JS(void, zkjs_tell, (const char* text, const char* caption),
      { ZK.tell(UTF8ToString(text), UTF8ToString(caption)); });
EM_JS(char*, zkjs_ask, (const char* prompt), {
  const answer = ZK.ask(UTF8ToString(prompt));
  const n = lengthBytesUTF8(answer) + 1;
  const p = _malloc(n);
  stringToUTF8(answer, p, n);
  return p;
});
EM_JS(void, zkjs_files_changed, (), { ZK.filesChanged(); });
// A late stage picture the game will want: the page fetches and unpacks it.
EM_JS(void, zkjs_want_picture, (int stage, int now), { ZK.wantPicture(stage, now != 0); });
// Draws a text with the browser's fonts; returns malloc'd coverage bytes (one per
// pixel) and their size through w and h, or null.
EM_JS(uint8_t*, zkjs_text_coverage, (const char* utf8, double size, int italic, int* w, int* h), {
  const r = ZK.textCoverage(UTF8ToString(utf8), size, italic != 0);
  if (!r) return 0;
  const p = _malloc(r.data.length);
  HEAPU8.set(r.data, p);
  HEAP32[w >> 2] = r.width;
  HEAP32[h >> 2] = r.height;
  return p;
});

namespace {

constexpr char kSettingsFile[] = "config.cfg";

// Time for the frame loop: the page's animation clock in microseconds (see
// web_pacing.h for how its waits are answered).
class WebClock : public zk::Clock {
 public:
  bool HasPerfCounter() const override { return true; }
  double Frequency() const override { return 1e6; }
  double Now() override { return pacing.now(); }
  void WaitUntil(double deadline) override { pacing.Wait(deadline); }
  int64_t WallSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
  zk::WebPacing pacing;
};

// Keyboard, the first gamepad and the page's touch controls, as the page last
// reported them. The touch controls hold the keys they stand for (the arrows and
// the keys of the SHOT, SPECIAL and SLOW buttons), so a game played by touch is the
// same game, and the same replay, as one played on the keyboard.
class WebInput : public zk::InputSource {
 public:
  void PollController(zk::Game& g) override {
    zk::DeviceState d = devices;
    if (touchDX) d.keyHeld.set(touchDX < 0 ? zk::kKeyLeft : zk::kKeyRight);
    if (touchDY) d.keyHeld.set(touchDY < 0 ? zk::kKeyUp : zk::kKeyDown);
    const int32_t meaning[3] = {g.ShotButton, g.SpecialButton, g.SlowButton};
    for (int b = 0; b < 3; ++b) {
      if (!(touchButtons & (1 << b))) continue;
      for (int k = 0; k < 4; ++k)
        if (meaning[b] == (1 << k) && g.KeyCodes[k] > 0 && g.KeyCodes[k] < 256)
          d.keyHeld.set(static_cast<size_t>(g.KeyCodes[k]));
    }
    zk::CombineInput(state, d, g.KeyCodes, g.InputDX, g.InputDY, g.InputButtons);
  }
  zk::ControllerState state;
  zk::DeviceState devices;
  int touchDX = 0, touchDY = 0;  // -1, 0, +1
  int touchButtons = 0;          // 1 SHOT, 2 SPECIAL, 4 SLOW
};

// Key presses wait here until the frame loop lets events through, as a window's
// events wait for the desktop loop.
struct KeyEvent {
  int code;
  bool repeat;
  std::string text;  // typed characters (the file-name box)
  bool pad = false;  // the pad's Start (code P) or Back (code Esc)
};

class WebPresenter : public zk::Presenter {
 public:
  // The picture in the canvas's byte order (R, G, B, opaque), converted here where
  // the loop is widened, then handed over without a copy of the page's own.
  void Show(zk::Game& g) override {
    const double began = emscripten_get_now();
    const zk::Surface& s = g.DoubleSize && g.Screen2x.width() > 0 ? g.Screen2x : g.Screen;
    const size_t n = static_cast<size_t>(s.width()) * s.height();
    if (rgba.size() != n) rgba.assign(n, 0);
    ToCanvasOrder(s.data(), rgba.data(), n);
    zkjs_show(rgba.data(), s.width(), s.height());
    ++shown;
    showMs += emscripten_get_now() - began;
  }
  static void ToCanvasOrder(const uint32_t* __restrict src, uint32_t* __restrict dst, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      const uint32_t p = src[i];
      dst[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
  }
  std::vector<uint32_t> rgba;
  double showMs = 0;  // time spent handing pictures to the page
  void SetCaption(const std::string& text) override { zkjs_caption(text.c_str()); }
  void ProcessEvents(zk::Game& g) override {
    while (!events.empty()) {
      const KeyEvent e = events.front();
      events.pop_front();
      try {
        if (!e.text.empty()) {
          zk::ReplayNameBoxTyped(g, e.text);
          continue;
        }
        // The pad's Start pauses and resumes and its Back does what Esc does, as on
        // the desktop; in the file-name box they save and cancel.
        if (e.pad) {
          if (g.ReplayNameBoxVisible)
            zk::ReplayNameBoxKey(g, e.code == zk::kKeyP ? zk::kKeyEnter : zk::kKeyEsc);
          else
            zk::OnKeyDown(g, e.code);
          continue;
        }
        // The open file-name box takes the keyboard; only Backspace repeats.
        if (g.ReplayNameBoxVisible) {
          if (!e.repeat || e.code == zk::kKeyBackspace) zk::ReplayNameBoxKey(g, e.code);
          continue;
        }
        if (!e.repeat) zk::OnKeyDown(g, e.code);
      } catch (const std::exception& ex) { zk::ReportLoopError(g, ex.what()); }
    }
  }
  std::deque<KeyEvent> events;
  int64_t shown = 0;
};

class WebSound : public zk::SoundOutput {
 public:
  void PlaySoundEffect(std::string_view number, std::string_view channel, bool loop) override {
    // Channels "0" (the shared voice) to "6"; anything else plays nothing.
    if (channel.size() != 1 || channel[0] < '0' || channel[0] > '6') return;
    std::string n(number);
    if (n.size() == 1) n = "0" + n;
    zkjs_play_effect(n.c_str(), channel[0] - '0', loop ? 1 : 0);
  }
  void PlayMusic(int stage) override {
    if (musicOff)
      zkjs_stop_music();
    else
      zkjs_play_music(stage);
  }
  void StopMusic() override { zkjs_stop_music(); }
  bool musicOff = false;
};

// config.cfg in the browser storage; the page copies it to IndexedDB afterwards.
class WebSettings : public zk::SettingsStore {
 public:
  void Save(zk::Game& g) override {
    store.Save(g);
    zkjs_files_changed();
  }
  zk::FileSettingsStore store{kSettingsFile};
};

std::string gLanguage = "ja";  // the page's language, for the game's own texts

class WebErrors : public zk::ErrorHandler {
 public:
  Choice OnLoopError(const std::string& description) override {
    zk::Language language = zk::Language::kJapanese;
    zk::ParseLanguage(gLanguage, language);
    const std::string text =
        std::string(zk::UiText(language, zk::lang::TextId::kWindowBoxErrorRunning)) + "\n" + description;
    std::fprintf(stderr, "zelka-kalden: %s\n", description.c_str());
    ++count;
    if (stopOnError) return Choice::End;
    return zkjs_confirm(text.c_str(), "ZELKA KALDEN") ? Choice::End : Choice::Resume;
  }
  bool stopOnError = false;
  int count = 0;
};

class WebPrompt : public zk::TextPrompt {
 public:
  std::string Ask(zk::Game&, const std::string& prompt) override {
    char* p = zkjs_ask(prompt.c_str());
    std::string answer(p);
    free(p);
    return answer;
  }
};

class WebReplayDialogs : public zk::ReplayDialogs {
 public:
  bool AskYesNo(const std::string& text, const std::string& caption) override {
    return zkjs_confirm(text.c_str(), caption.c_str()) != 0;
  }
  void Tell(const std::string& text, const std::string& caption) override { zkjs_tell(text.c_str(), caption.c_str()); }
};

// Window-font texts (typed file names, popups, the debug overlay's numbers) in the
// browser's Japanese fonts. Drawing a text on the page's canvas and reading it back
// costs far more than blending it, and the same texts come back frame after frame
// (each is drawn twice, shadow and letters): their coverage is kept.
class WebFont : public zk::TextRenderer {
 public:
  void DrawUtf8(zk::Surface& s, int x, int y, std::string_view utf8, uint32_t rgb, double size, bool italic) override {
    if (utf8.empty() || s.empty()) return;
    const Coverage* c = Find(utf8, size, italic);
    if (!c) return;
    const int w = c->width, h = c->height;
    const uint32_t cr = (rgb >> 16) & 0xFF, cg = (rgb >> 8) & 0xFF, cb = rgb & 0xFF;
    for (int j = 0; j < h; ++j) {
      const int py = y + j;
      if (py < 0 || py >= s.height()) continue;
      uint32_t* row = s.row(py);
      for (int i = 0; i < w; ++i) {
        const int px = x + i;
        const uint32_t a = c->alpha[static_cast<size_t>(j) * w + i];
        if (px < 0 || px >= s.width() || a == 0) continue;
        const uint32_t d = row[px];
        const uint32_t r = (cr * a + ((d >> 16) & 0xFF) * (255 - a)) / 255;
        const uint32_t g = (cg * a + ((d >> 8) & 0xFF) * (255 - a)) / 255;
        const uint32_t b = (cb * a + (d & 0xFF) * (255 - a)) / 255;
        row[px] = (r << 16) | (g << 8) | b;
      }
    }
  }

 private:
  struct Coverage {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // empty: the page could not draw it
  };
  static constexpr size_t kKept = 512;

  const Coverage* Find(std::string_view utf8, double size, bool italic) {
    char tag[40];
    std::snprintf(tag, sizeof tag, "%.3f/%d/", size, italic ? 1 : 0);
    std::string key = tag;
    key.append(utf8);
    auto it = kept_.find(key);
    if (it == kept_.end()) {
      if (kept_.size() >= kKept) kept_.clear();  // a plain forgetting is enough here
      Coverage c;
      const std::string text(utf8);
      uint8_t* cover = zkjs_text_coverage(text.c_str(), size, italic ? 1 : 0, &c.width, &c.height);
      if (cover) {
        c.alpha.assign(cover, cover + static_cast<size_t>(c.width) * c.height);
        free(cover);
      }
      it = kept_.emplace(std::move(key), std::move(c)).first;
    }
    return it->second.alpha.empty() ? nullptr : &it->second;
  }
  std::unordered_map<std::string, Coverage> kept_;
};

// The tall stage pictures come from the page while the game runs (web/zk.js fetches
// and unpacks them off the page's thread): only when the game is about to want
// them, so a visit that stays on the title never pulls them. Their heights are
// known from the start, so the game is set up exactly as it would be with them in
// hand; a stage is never loaded before its picture is in (zkw_tick waits), so the
// game sees what it would have seen had everything been there from the start.
class WebLatePictures : public zk::LateStagePictures {
 public:
  const std::map<int, int>& Heights() const override { return heights; }
  const zk::Surface* Await(int stage) const override {
    // The stage after the one at hand (after the sorcery selection, stage one) is
    // fetched while this one plays; the title wants none.
    if (stage != 0) Want(stage == 99 ? 1 : stage + 1);
    const auto h = heights.find(stage);
    if (h == heights.end()) return nullptr;
    const auto it = pictures.find(stage);
    if (it != pictures.end()) return &it->second;
    // Not reached in play (see Ready); a plain ground of the right height rather
    // than nothing, as for a picture that cannot be read.
    Want(stage);
    zk::Surface& blank = blanks[stage];
    if (blank.empty()) blank = zk::Surface(320, h->second, zk::kMissingStagePictureColour);
    return &blank;
  }
  bool Ready(int stage) const { return !heights.count(stage) || pictures.count(stage); }
  void Want(int stage) const {
    if (!heights.count(stage) || pictures.count(stage) || asked.count(stage)) return;
    asked.insert(stage);
    zkjs_want_picture(stage, 0);
  }
  std::map<int, int> heights;
  std::map<int, zk::Surface> pictures;
  mutable std::set<int> asked;
  mutable std::map<int, zk::Surface> blanks;
};

// One game and its platform. The browser test makes a fresh one to play a replay
// the way the headless runner does.
struct Session {
  std::unique_ptr<zk::Game> game = std::make_unique<zk::Game>();
  WebClock clock;
  WebInput input;
  WebPresenter presenter;
  WebSound sound;
  WebSettings settings;
  WebErrors errors;
  WebPrompt prompt;
  WebReplayDialogs replayDialogs;
  WebFont font;
  bool started = false;
  bool frozen = false;        // test only: no more frames
  long long frameLimit = -1;  // test only: freeze after this many frames
  long long frames = 0;       // frames run
  long long stageFrames = 0;  // frames since the latest stage load
  size_t stagesSeen = 0;
  bool tabHeld = false;
  bool recordCosts = false;
  std::vector<double> costsUs;  // update plus draw per frame
  std::vector<double> showUs;   // putting each shown picture on the canvas
  bool tracing = false;         // test only: a trace sample after every frame
  std::string trace;            // the samples, as zksim --trace --trace-every 1 writes them
  std::string lastStage;        // StageText after the previous frame
  std::string stageEnds;        // "stage-end" lines, as zksim --stage-hashes prints them
  bool waitingForPicture = false;
  int turbo = 0;  // test only: frames a tick while Tab is held (0: as the desktop)

  Session() {
    zk::Game& g = *game;
    g.platform.clock = &clock;
    g.platform.input = &input;
    g.platform.presenter = &presenter;
    g.platform.sound = &sound;
    g.platform.settings = &settings;
    g.platform.errors = &errors;
    g.platform.prompt = &prompt;
    g.platform.replayDialogs = &replayDialogs;
    g.platform.font = &font;
  }
};

std::shared_ptr<zk::GameAssets> gAssets = std::make_shared<zk::GameAssets>();
// The sheets as the page hands them over, one by one, before the first game starts.
std::shared_ptr<zk::SpriteSheets> gSheets = [] {
  auto s = std::make_shared<zk::SpriteSheets>();
  gAssets->Sheets = s;
  return s;
}();
WebLatePictures* gLate = [] {
  auto late = std::make_shared<WebLatePictures>();
  gAssets->Late = late;
  return late.get();
}();
std::unique_ptr<Session> gSession;
std::string gScratch;  // text handed back to the page

Session& S() {
  if (!gSession) gSession = std::make_unique<Session>();
  return *gSession;
}

void LoadScripts(const std::string& dir) {
  std::vector<std::string> problems;  // the packed folder holds what the build put there
  zk::LoadStageScripts(dir, *gAssets, problems);
}

// A game ready for play with the options already in it: sheets, tables, the stored
// settings.
void PrepareGame(Session& s, const zk::ConfigImage* image) {
  zk::AddMissingStagePictures(*gAssets);
  zk::Game& g = *s.game;
  zk::InitializeGame(g, gAssets);
  g.Difficulty = "NORMAL";
  if (image) zk::LoadSettings(g, *image);
  // The page's language draws the game's texts too (pictures only; not game state).
  zk::ParseLanguage(gLanguage, g.TextLanguage);
  s.input.state = zk::InitController(16384, {});
  s.sound.musicOff = g.MusicOff != 0;
}

void RunOneFrame(Session& s) {
  zk::Game& g = *s.game;
  // Update plus draw, as zksim --stats counts it: the time the page takes to put
  // the picture on its canvas is counted apart.
  const double before = s.recordCosts ? emscripten_get_now() : 0;
  const double shownBefore = s.presenter.showMs;
  zk::RunFrame(g);
  if (s.recordCosts) {
    const double show = s.presenter.showMs - shownBefore;
    s.costsUs.push_back((emscripten_get_now() - before - show) * 1000.0);
    s.showUs.push_back(show * 1000.0);
  }
  ++s.frames;
  ++s.stageFrames;
  if (g.StagesLoaded.size() != s.stagesSeen) {
    s.stagesSeen = g.StagesLoaded.size();
    s.stageFrames = 1;  // the frame that loaded the stage is its first
  }
  if (s.tracing) s.trace += zk::sim::FormatSample(zk::sim::TakeSample(g, s.frames));
  // A stage ends in the frame that names the next one.
  if (!s.lastStage.empty() && g.StageText != s.lastStage)
    s.stageEnds += zk::sim::StageHashLine("stage-end", s.lastStage, g) + "\n";
  s.lastStage = g.StageText;
  if (s.frameLimit >= 0 && s.frames >= s.frameLimit) s.frozen = true;
}

}  // namespace

extern "C" {

// ---- start-up

// Room for a picture the page unpacked, in the game's 0x00RRGGBB form row by row:
// the page writes the pixels straight into it (a stage picture is 5 MB; one copy
// fewer keeps the frame that takes it in short), then names it with zkw_add_picture.
zk::Surface gPendingPicture;
EMSCRIPTEN_KEEPALIVE uint32_t* zkw_picture_room(int width, int height) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 65536) return nullptr;
  gPendingPicture.ResizeForOverwrite(width, height);
  return gPendingPicture.width() == width && gPendingPicture.height() == height ? gPendingPicture.data() : nullptr;
}

// The picture just written into zkw_picture_room: "chip", "msk", "chipr", "mskr" or
// "stageN". Returns 0 for a name the game has no use for.
EMSCRIPTEN_KEEPALIVE int zkw_add_picture(const char* name) {
  zk::Surface s = std::move(gPendingPicture);
  gPendingPicture = zk::Surface();
  const int height = s.height();
  if (s.empty()) return 0;
  const std::string n(name);
  if (n == "chip")
    gSheets->Chip = std::move(s);
  else if (n == "msk")
    gSheets->MSK = std::move(s);
  else if (n == "chipr")
    gSheets->ChipR = std::move(s);
  else if (n == "mskr")
    gSheets->MskR = std::move(s);
  else if (n.rfind("stage", 0) == 0 && n.size() > 5 && n.size() < 10 &&
           n.find_first_not_of("0123456789", 5) == std::string::npos) {
    const int stage = std::stoi(n.substr(5));
    if (gLate->heights.count(stage)) {
      if (gLate->heights[stage] != height) return 0;
      gLate->pictures[stage] = std::move(s);
    } else {
      gAssets->StagePictures[stage] = std::move(s);
    }
  } else {
    return 0;
  }
  return 1;
}

// A stage picture that comes later (when the game is about to need it), and its
// height. Told before the first game starts.
EMSCRIPTEN_KEEPALIVE void zkw_late_picture(int stage, int height) {
  if (height > 0) gLate->heights[stage] = height;
}

// The stage scripts of the packed data folder.
EMSCRIPTEN_KEEPALIVE int zkw_load_scripts(const char* dir) {
  LoadScripts(dir);
  return static_cast<int>(gAssets->StageScripts.size());
}

// The launcher panel's stored choices as bits: 1 size 640 x 480, 2 scan lines,
// 4 no effect pictures, 8 no line effects, 16 frame skip, 32 no music, 64 no effects.
EMSCRIPTEN_KEEPALIVE int zkw_panel_bits() {
  zk::ConfigImage image;
  zk::ReadConfigFile(kSettingsFile, image, nullptr);
  const zk::LauncherDialog d = zk::LoadLauncherDialog(image[0], image[1]);
  return (d.size == 1 ? 1 : 0) | (d.scanLines ? 2 : 0) | (d.noEffectPictures ? 4 : 0) | (d.noRealtimeEffects ? 8 : 0) |
         (d.frameSkip ? 16 : 0) | (d.noMusic ? 32 : 0) | (d.noSoundEffects ? 64 : 0);
}

// START on the panel: saves its choices as the launcher does and starts the game at
// the title. Returns 0 and leaves a message in zkw_message when it cannot.
EMSCRIPTEN_KEEPALIVE int zkw_start(int bits) {
  gSession = std::make_unique<Session>();
  Session& s = *gSession;
  zk::ConfigImage image;
  std::string error;
  zk::ReadConfigFile(kSettingsFile, image, nullptr);
  zk::LauncherDialog d = zk::LoadLauncherDialog(image[0], image[1]);
  // The page is always a window; its size is the game-screen size.
  zk::ChooseDisplayMode(d, 2);
  zk::ChooseScreenSize(d, (bits & 1) ? 1 : 0);
  d.scanLines = (bits & 1) && (bits & 2);
  d.noEffectPictures = bits & 4;
  d.noRealtimeEffects = bits & 8;
  d.frameSkip = bits & 16;
  d.noMusic = bits & 32;
  d.noSoundEffects = bits & 64;
  if (!zk::SaveLauncherDialog(kSettingsFile, d, &error)) {
    gScratch = error;
    return 0;
  }
  if (!zk::ReadConfigFile(kSettingsFile, image, &error)) {
    gScratch = error;
    return 0;
  }
  zk::Game& g = *s.game;
  zk::ApplyLauncherDialog(g, d);
  PrepareGame(s, &image);
  zk::StartOfPlay(g);
  s.started = true;
  zkjs_files_changed();
  return 1;
}

// A replay file watched by its address (the page's ?replay=): the game starts with
// the stored settings and plays it from stage one as the replay menu's PLAY does,
// then goes on at the title. Returns 0 with zkw_message when the file is no replay.
EMSCRIPTEN_KEEPALIVE int zkw_watch_replay(const char* path) {
  auto session = std::make_unique<Session>();
  Session& s = *session;
  zk::Game& g = *s.game;
  zk::ConfigImage image;
  std::string error;
  if (!zk::ReadConfigFile(kSettingsFile, image, &error)) image.fill(0);
  zk::LauncherDialog d = zk::LoadLauncherDialog(image[0], image[1]);
  zk::ChooseDisplayMode(d, 2);
  zk::ApplyLauncherDialog(g, d);
  PrepareGame(s, &image);
  zk::StartOfPlay(g);
  g.StageText = "1";
  g.StageChangeFlag = zk::kTrue;
  if (!zk::ReadReplayFile(g, path, error)) {
    gScratch = error;
    return 0;
  }
  zk::StartReplayPlayback(g);
  g.StageText = "1";
  s.started = true;
  gSession = std::move(session);
  return 1;
}

// The page lost the player's eye (another window, a hidden tab): the game pauses
// as P would pause it, and waits for P or the pad's Start.
EMSCRIPTEN_KEEPALIVE void zkw_focus_lost() {
  if (!gSession || !gSession->started) return;
  try {
    zk::PauseOnFocusLoss(*gSession->game);
  } catch (const std::exception& ex) { zk::ReportLoopError(*gSession->game, ex.what()); }
}

// Whether the game is paused (the page's touch pause button shows it).
EMSCRIPTEN_KEEPALIVE int zkw_paused() { return gSession && gSession->game->Paused ? 1 : 0; }

// The keys of the SHOT, SPECIAL and SLOW buttons as the game has them now (the
// OPTION menu can change them), e.g. "C X Z", for the keys shown beside the game.
EMSCRIPTEN_KEEPALIVE const char* zkw_button_keys() {
  zk::Game& g = *S().game;
  gScratch.clear();
  const int32_t meaning[3] = {g.ShotButton, g.SpecialButton, g.SlowButton};
  static constexpr char kDefault[4] = {'Z', 'X', 'C', 'V'};
  for (int b = 0; b < 3; ++b) {
    char key = '?';
    for (int k = 0; k < 4; ++k)
      if (meaning[b] == (1 << k)) key = kDefault[k];
    if (!gScratch.empty()) gScratch += ' ';
    gScratch += key;
  }
  return gScratch.c_str();
}

// The language the page chose for its own texts ("ja" or "en"), handed to the game
// so that what it draws in its picture may follow.
EMSCRIPTEN_KEEPALIVE void zkw_set_language(const char* lang) {
  gLanguage = lang;
  if (gSession) zk::ParseLanguage(gLanguage, gSession->game->TextLanguage);
}

EMSCRIPTEN_KEEPALIVE const char* zkw_message() { return gScratch.c_str(); }

// The panel's practice choice, right after zkw_start: stage 1-3, attack 0 for the
// whole stage or 1 ... the boss's attacks. Returns 0 and leaves a message in
// zkw_message for a choice the game does not have.
EMSCRIPTEN_KEEPALIVE int zkw_practice(int stage, int attack) {
  zk::PracticeChoice c;
  std::string error;
  const std::string text = std::to_string(stage) + (attack > 0 ? ":" + std::to_string(attack) : "");
  if (!gSession || !zk::ParsePracticeChoice(text, c, error)) {
    gScratch = gSession ? error : "the game has not started";
    return 0;
  }
  zk::StartPractice(*gSession->game, c);
  return 1;
}

// ---- the loop

// One animation frame of the page at time nowMs (its animation clock). Runs the
// frames that are due; returns how many ran, or -1 while the game waits for a stage
// picture.
EMSCRIPTEN_KEEPALIVE int zkw_tick(double nowMs) {
  if (!gSession || !gSession->started || gSession->frozen) return 0;
  Session& s = *gSession;
  zk::Game& g = *s.game;
  int ran = 0;
  s.clock.pacing.BeginTick(nowMs * 1000.0);
  s.waitingForPicture = false;
  // A stage is loaded only once its picture is in: the frames wait meanwhile.
  const auto pictureMissing = [&] {
    if (!g.StageChangeFlag) return false;
    const int stage = g.StageNumber();
    if (gLate->Ready(stage)) return false;
    gLate->Want(stage);
    s.waitingForPicture = true;
    return true;
  };
  while (!g.QuitRequested && !s.frozen && s.clock.pacing.FrameDue(g.LastShowTime, ran) && !pictureMissing()) {
    // Holding Tab while a replay plays back runs eight frames for every one shown.
    const bool fast = s.tabHeld && zk::CanFastForwardReplay(g);
    const int batch = fast ? std::max(s.turbo, zk::kReplayFastForwardFrames) : 1;
    for (int k = 0; k < batch && !g.QuitRequested && !s.frozen && !(k > 0 && pictureMissing()); ++k) {
      g.SkipShowing = k + 1 < batch;
      RunOneFrame(s);
    }
    g.SkipShowing = false;
    ran += batch;
  }
  return s.waitingForPicture ? -1 : ran;
}

EMSCRIPTEN_KEEPALIVE int zkw_quit_requested() { return gSession && gSession->game->QuitRequested ? 1 : 0; }

// ---- input

// A key went down (repeat set for the keyboard's own repeats) or up. code is the
// game's virtual key code.
EMSCRIPTEN_KEEPALIVE void zkw_key(int code, int down, int repeat) {
  Session& s = S();
  if (code <= 0 || code > 255) return;
  s.input.devices.keyHeld[static_cast<size_t>(code)] = down != 0;
  if (code == 9) s.tabHeld = down != 0;
  if (down) s.presenter.events.push_back({code, repeat != 0, {}});
}

// The pad's Start (which 0) or Back (which 1), pressed: window keys, as on the
// desktop.
EMSCRIPTEN_KEEPALIVE void zkw_pad_key(int which) {
  S().presenter.events.push_back({which == 0 ? zk::kKeyP : zk::kKeyEsc, false, {}, true});
}

// The touch controls: a direction (-1, 0, +1 on each axis) and the buttons held
// (1 SHOT, 2 SPECIAL, 4 SLOW).
EMSCRIPTEN_KEEPALIVE void zkw_touch(int dx, int dy, int buttons) {
  WebInput& in = S().input;
  in.touchDX = std::clamp(dx, -1, 1);
  in.touchDY = std::clamp(dy, -1, 1);
  in.touchButtons = buttons & 7;
}

// Characters typed (for the replay file-name box).
EMSCRIPTEN_KEEPALIVE void zkw_text(const char* utf8) {
  Session& s = S();
  if (s.game->ReplayNameBoxVisible) s.presenter.events.push_back({0, false, utf8});
}

// The page lost the keyboard: nothing stays held.
EMSCRIPTEN_KEEPALIVE void zkw_release_keys() {
  Session& s = S();
  s.input.devices.keyHeld.reset();
  s.tabHeld = false;
}

// The first gamepad: present, axes in 0 ... 65535 and the button word (A = 1, B = 2,
// X = 4, Y = 8, then the shoulders, Back, Start, ...).
EMSCRIPTEN_KEEPALIVE void zkw_pad(int present, int x, int y, int buttons) {
  Session& s = S();
  if (present && s.input.state.JoyId < 0) {
    zk::JoystickProbe probe;
    probe.answers = true;
    probe.capsReadable = true;
    s.input.state = zk::InitController(16384, {probe});
  }
  s.input.devices.joyReadOk = present != 0;
  s.input.devices.joyX = present ? x : 32767;
  s.input.devices.joyY = present ? y : 32767;
  s.input.devices.joyButtons = present ? buttons : 0;
}

// ---- replays

// Writes the replay buffer (the latest game) to path, as SAVE in the replay menu
// would. Returns 0 with zkw_message on failure.
EMSCRIPTEN_KEEPALIVE int zkw_write_replay(const char* path) {
  std::string error;
  if (!zk::WriteReplayFile(*S().game, path, error)) {
    gScratch = error;
    return 0;
  }
  return 1;
}

// Checks a file the player brought in: 1 when it reads as a replay, else 0 with
// zkw_message saying why.
EMSCRIPTEN_KEEPALIVE int zkw_check_replay(const char* path) {
  auto scratch = std::make_unique<zk::Game>();
  std::string error;
  if (!zk::ReadReplayFile(*scratch, path, error)) {
    gScratch = error;
    return 0;
  }
  return 1;
}

// Whether a name can be a replay file's name; zkw_message says why not.
EMSCRIPTEN_KEEPALIVE int zkw_check_replay_name(const char* name) {
  gScratch = zk::CheckReplayFileName(name);
  return gScratch.empty() ? 1 : 0;
}

// ---- for the browser test only (no control on the page)

// The state hash of the game world, as zksim --hash prints it.
EMSCRIPTEN_KEEPALIVE const char* zkw_test_state_hash() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(zk::HashGameState(*S().game)));
  gScratch = buf;
  return gScratch.c_str();
}

// stage, score, frames run, frames since the latest stage load, shown frames, errors.
EMSCRIPTEN_KEEPALIVE const char* zkw_test_status() {
  Session& s = S();
  const zk::Game& g = *s.game;
  gScratch = "stage=" + g.StageText + " score=" + std::to_string(g.Score) + " frames=" + std::to_string(s.frames) +
             " stageframes=" + std::to_string(s.stageFrames) + " shown=" + std::to_string(s.presenter.shown) +
             " errors=" + std::to_string(s.errors.count) + " frozen=" + std::to_string(s.frozen ? 1 : 0) +
             " buttons=" + std::to_string(g.InputButtons) + " dx=" + std::to_string(g.InputDX) +
             " dy=" + std::to_string(g.InputDY) + " paused=" + std::to_string(g.Paused ? 1 : 0) +
             " waiting=" + std::to_string(s.waitingForPicture ? 1 : 0);
  return gScratch.c_str();
}

// The readable state zksim --trace writes, for finding where two games part.
EMSCRIPTEN_KEEPALIVE const char* zkw_test_state_text() {
  Session& s = S();
  gScratch = zk::sim::FormatSample(zk::sim::TakeSample(*s.game, s.stageFrames));
  return gScratch.c_str();
}

EMSCRIPTEN_KEEPALIVE void zkw_test_freeze(int on) { S().frozen = on != 0; }

// The "stage-end" lines of the game so far, as zksim --stage-hashes prints them.
EMSCRIPTEN_KEEPALIVE const char* zkw_test_stage_ends() {
  gScratch = S().stageEnds;
  return gScratch.c_str();
}

// Frames a tick while Tab is held during a replay (0: eight, as the desktop).
EMSCRIPTEN_KEEPALIVE void zkw_test_turbo(int frames) { S().turbo = std::max(0, frames); }

// Sets the game's hi-score (unless negative) and saves the settings as the game
// does at a game's end.
EMSCRIPTEN_KEEPALIVE void zkw_test_save_settings(int hiScore) {
  zk::Game& g = *S().game;
  if (hiScore >= 0) g.HiScore = hiScore;
  g.platform.settings->Save(g);
}

// The hi-score the game holds.
EMSCRIPTEN_KEEPALIVE int zkw_test_hi_score() { return S().game->HiScore; }

// Starts (or, with on 0, stops) a trace of every frame from now on; zkw_test_trace
// returns it with zksim's trace header, for zksim --verify or a comparison by stage
// frame.
EMSCRIPTEN_KEEPALIVE void zkw_test_trace_from_now(int on) {
  Session& s = S();
  s.tracing = on != 0;
  s.trace.clear();
}
EMSCRIPTEN_KEEPALIVE const char* zkw_test_trace() {
  gScratch = "zksim-trace 1 every=1\n" + S().trace;
  return gScratch.c_str();
}

// Starts a fresh game that plays the replay file at path from stage (1 to 3) the way
// zksim --replay does, for frames frames (then it freezes), in debug mode when
// asked. Records the cost of every frame.
EMSCRIPTEN_KEEPALIVE int zkw_test_play_replay(const char* path, int stage, int debug, int frames) {
  if (stage < 1 || stage > 3) {
    gScratch = "replays play stages 1 to 3";
    return 0;
  }
  // Options as zksim has them: none of the stored settings.
  gSession = std::make_unique<Session>();
  Session& s = *gSession;
  zk::Game& g = *s.game;
  PrepareGame(s, nullptr);
  s.errors.stopOnError = true;
  g.DebugMode = debug != 0;
  g.RateDetailFlag = zk::kTrue;
  zk::StartOfPlay(g);
  g.StageText = std::to_string(stage);
  g.StageChangeFlag = zk::kTrue;
  std::string error;
  if (!zk::ReadReplayFile(g, path, error)) {
    gScratch = error;
    return 0;
  }
  zk::StartReplayPlayback(g);
  g.StageText = std::to_string(stage);
  s.frameLimit = frames;
  s.recordCosts = true;
  s.started = true;
  return 1;
}

// Records the cost of every frame from now on (with on 0, stops).
EMSCRIPTEN_KEEPALIVE void zkw_test_record_costs(int on) {
  Session& s = S();
  s.recordCosts = on != 0;
  s.costsUs.clear();
  s.showUs.clear();
}

// Frame costs so far: "count p50 p99 max" in microseconds, update plus draw; then
// "p50 p99 max" of putting the picture on the canvas.
EMSCRIPTEN_KEEPALIVE const char* zkw_test_costs() {
  auto stats = [](std::vector<double> v) {
    if (v.empty()) return std::string("0 0 0");
    std::sort(v.begin(), v.end());
    auto pct = [&](double p) { return v[std::min(v.size() - 1, static_cast<size_t>(double(v.size()) * p))]; };
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.0f %.0f %.0f", pct(0.5), pct(0.99), v.back());
    return std::string(buf);
  };
  const Session& s = S();
  gScratch = std::to_string(s.costsUs.size()) + " " + stats(s.costsUs) + " " + stats(s.showUs);
  return gScratch.c_str();
}

}  // extern "C"

int main() { return 0; }
