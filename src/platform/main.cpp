// zelka-kalden: the game as a desktop program. Opens the game window with the
// options stored in config.cfg and runs the frame loop until the game ends.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "board_client.h"
#include "comfort_settings.h"
#include "command_line.h"
#include "core/game.h"
#include "core/numbers.h"
#include "core/raster.h"
#include "core/text_codec.h"
#include "desktop_settings.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "gfx/text.h"
#include "home_folder.h"
#include "io/assets_loader.h"
#include "io/png_io.h"
#include "io/system_font.h"
#include "key_bindings.h"
#include "lang/lang_texts.h"
#include "launcher_window.h"
#include "message_box.h"
#include "practice_settings.h"
#include "replay/replay.h"
#include "sdl_clock.h"
#include "sdl_error_box.h"
#include "sdl_input.h"
#include "sdl_replay_dialogs.h"
#include "sdl_sound.h"
#include "sdl_text_prompt.h"
#include "sdl_window.h"
#include "startup_log.h"
#include "ui/launcher/config.h"
#include "ui/launcher/launcher_dialog.h"
#include "view_scale.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSettingsFile[] = "config.cfg";

// The help's language before the player's folder is known: --lang, else the locale.
bool HelpInEnglish(const zk::CommandLine& o) {
  zk::Language language = zk::LanguageFromLocale(zk::LocaleFromEnvironment());
  zk::ParseLanguage(o.language, language);
  return language == zk::Language::kEnglish;
}

int Usage(const std::string& message, const zk::CommandLine& o) {
  std::cerr << "zelka-kalden: " << message << "\n" << zk::CommandLineHelp(HelpInEnglish(o));
  return 2;
}

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double WallSecondsNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::string ExecutablePath(const char* argv0) {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !p.empty()) return p.string();
  return argv0 ? argv0 : "";
}

// Counts the loop's errors so an error that ends the game shows in the exit status.
class CountingErrorBox : public zk::SdlErrorBox {
 public:
  using zk::SdlErrorBox::SdlErrorBox;
  Choice OnLoopError(const std::string& description) override {
    const Choice c = zk::SdlErrorBox::OnLoopError(description);
    if (c == Choice::End) endedByError = true;
    return c;
  }
  bool endedByError = false;
};

// target: the interval the frame loop aims at without load (frame skip included).
void PrintStats(const zk::SdlWindow& window, const zk::SdlClock& clock, long long frames, double cpu, double wall,
                double targetMs) {
  std::vector<double> v = window.stats().intervalsMs;
  std::printf("frames=%lld shown=%lld (unchanged, not handed over again: %lld) renderer=%s\n", frames,
              static_cast<long long>(window.shownFrames()), static_cast<long long>(window.skippedPictures()),
              window.rendererName().c_str());
  if (!v.empty()) {
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    std::sort(v.begin(), v.end());
    auto pct = [&](double p) { return v[std::min(v.size() - 1, static_cast<size_t>(double(v.size()) * p))]; };
    const double slow = targetMs + 2.0;
    const auto late = std::count_if(v.begin(), v.end(), [&](double x) { return x > slow; });
    std::printf(
        "frame interval: mean %.3f ms, p50 %.3f ms, p99 %.3f ms, max %.3f ms, min %.3f ms (%zu intervals, "
        "%ld over %.2f ms)\n",
        mean, pct(0.5), pct(0.99), v.back(), v.front(), v.size(), static_cast<long>(late), slow);
  }
  std::printf("cpu time in the frame loop: %.3f s over %.3f s (%.1f %% of one core)\n", cpu, wall,
              wall > 0 ? 100.0 * cpu / wall : 0.0);
  std::printf("process cpu time: %.3f s, latest wake-up after a deadline %.3f ms, wake-up margin %.3f ms\n",
              CpuSeconds(), clock.worstLateness() * 1000.0, clock.wakeMarginMs());
}

// Shows g.Screen now; the frame loop, not running yet, would make its stretch
// and scan lines.
void ShowNow(zk::Game& g, zk::SdlWindow& window) {
  if (g.DoubleSize) {
    zk::Stretch2x(g.Screen, g.Screen2x);
    if (g.ScreenSize == 3)
      for (int y = 0; y < g.Screen2x.height(); y += 2)
        zk::RasterLine(g.Screen2x, 0, y, g.Screen2x.width() - 1, y, 0, zk::PenMode::Copy, 1);
  }
  window.Show(g);
  window.ProcessEvents(g);
}

// The channel start-up line at the foot of the first picture: its first words
// while the sound device opens and the effects load, its end once they have.
// It stays as long as that work takes, and no longer.
void ShowChannelsStarting(zk::Game& g, zk::SdlWindow& window) {
  zk::DrawText(g, 1, 230, zk::GameText("ｼｮｳｼﾞｮｷﾄｳﾁｭｳw"));
  ShowNow(g, window);
}

void ShowChannelsStarted(zk::Game& g, zk::SdlWindow& window) {
  for (int n = 1; n <= 5; ++n) zk::DrawText(g, 90 + 10 * n, 230, zk::GameText("+ﾉ"));
  zk::DrawText(g, 150, 230, zk::GameText("COMPLETEv"));
  ShowNow(g, window);
}

// Everything settled before the game exists: the folders and the dialog's answer.
struct Folders {
  std::string exe;
  std::string dataDir;
  std::string replayFile;  // absolute, or "" without a replay
  std::string unwritable;  // why the player's folder cannot be written, or ""
};

// How play starts besides the stored options: a practice (from the command line or
// the dialog) and the play-aid switches of zelka-kalden.ini (or the dialog).
struct PlayStart {
  zk::PracticeChoice practice;
  zk::PlayAidSwitches aids;
};

// The program ends at once with the status held, or goes on (nothing held).
using EarlyExit = std::optional<int>;

EarlyExit StartSdl() {
  // Without a display SDL falls back to drivers that draw nowhere, and the game
  // would run unseen, busy, until killed. Only a driver asked for by name
  // (SDL_VIDEODRIVER=dummy, as tests and tools do) may draw nowhere.
  const char* askedDriver = SDL_getenv("SDL_VIDEODRIVER");
  const bool driverAsked = askedDriver && *askedDriver;
  constexpr char kNoDisplay[] = "zelka-kalden: no display: set DISPLAY or WAYLAND_DISPLAY\n";
  // The windows' class is the desktop entry's StartupWMClass (X) and its name
  // (Wayland), whatever the program file is called, so that docks group the
  // windows with the launcher. The environment may still name another.
  SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "zelka-kalden");
  SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", "org.zelka_kalden.zelka_kalden");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    if (!driverAsked) {
      std::fprintf(stderr, "%s", kNoDisplay);
      return 1;
    }
    zk::ShowStartError(nullptr, std::string("SDL: ") + SDL_GetError());
    return 1;
  }
  if (const char* driver = SDL_GetCurrentVideoDriver();
      !driverAsked && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    std::fprintf(stderr, "%s", kNoDisplay);
    SDL_Quit();
    return 1;
  }
  // A missing joystick layer only means keyboard play.
  SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  // The frame loop keeps its 16 ms rhythm better when other programs are busy;
  // where the system does not allow it, the normal priority stays.
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
  return std::nullopt;
}

// The data folder: --data, else ZK_DATA_DIR, else found next to the program.
EarlyExit FindDataFolder(const zk::CommandLine& o, Folders& f) {
  std::string given = o.data, from = "--data";
  if (given.empty()) {
    const char* env = std::getenv("ZK_DATA_DIR");
    if (env && *env) given = env, from = "ZK_DATA_DIR";
  }
  if (given.empty()) {
    f.dataDir = zk::FindDataDir(f.exe);
    return std::nullopt;
  }
  std::error_code ec;
  const fs::path p = fs::absolute(given, ec);
  if (ec || !(fs::is_directory(p / "stages", ec) || fs::is_directory(p / "pictures", ec))) {
    zk::ShowStartError(nullptr, "The data folder " + given + " given with " + from +
                                    " does not hold the game's data (no stages or pictures folder).");
    SDL_Quit();
    return 1;
  }
  f.dataDir = p.string();
  return std::nullopt;
}

// The player's files: the current folder in the build tree, the XDG data folder
// when installed, or --home. The program moves there.
EarlyExit EnterHomeFolder(const zk::CommandLine& o, Folders& f) {
  std::string home, error;
  if (!zk::ChooseHomeFolder(f.exe, o.home, home, error)) {
    zk::ShowStartError(nullptr, error);
    SDL_Quit();
    return 1;
  }
  std::error_code ec;
  if (!home.empty()) fs::current_path(home, ec);
  if (ec) {
    zk::ShowStartError(nullptr, "Cannot use the folder " + home + ": " + ec.message());
    SDL_Quit();
    return 1;
  }
  // A folder the player may read but not write (a read-only medium, a shared
  // account): the game plays with the settings it reads and saves nothing.
  f.unwritable = zk::FolderRefusesWrites(".");
  // Saves cut short by a crash or a kill leave their temporary files behind.
  for (const std::string& name : zk::RemoveStaleSaves("."))
    std::fprintf(stderr, "zelka-kalden: removed %s, left over from an unfinished save\n", name.c_str());
  return std::nullopt;
}

// The dialog's practice list and switches, from zelka-kalden.ini.
zk::LauncherPlayExtras PlayExtrasForDialog(const PlayStart& play) {
  zk::LauncherPlayExtras extras;
  extras.bossLifeBar = play.aids.bossLifeBar;
  extras.hitPoint = play.aids.hitPoint;
  extras.practice = zk::PracticeEntries(zk::ReadStoredProgress(zk::kDesktopSettingsFile));
  return extras;
}

// Both buttons keep the switches as the dialog left them; a practice chosen there
// starts with the game.
void KeepPlayExtras(const zk::LauncherPlayExtras& extras, zk::LauncherOutcome outcome, PlayStart& play) {
  play.aids = {extras.bossLifeBar, extras.hitPoint};
  std::string error;
  if (!zk::WritePlayAidSwitches(zk::kDesktopSettingsFile, play.aids, error))
    std::fprintf(stderr, "zelka-kalden: %s\n", error.c_str());
  if (outcome == zk::LauncherOutcome::Practice) play.practice = extras.chosen;
}

// The settings dialog, unless skipped. Its bytes of config.cfg are saved by both
// of its buttons; START goes on with its choices, which *dialog then holds.
// The dialog's language choice is stored when the player changed it.
EarlyExit RunSettingsDialog(const zk::CommandLine& o, const Folders& f, std::optional<zk::LauncherDialog>& dialog,
                            zk::ComfortSettings& comfort, PlayStart& play, zk::Language& language) {
  if (o.skipLauncher) return std::nullopt;
  zk::ConfigImage image;
  std::string error;
  zk::ReadConfigFile(kSettingsFile, image, &error);
  zk::LauncherDialog d = zk::LoadLauncherDialog(image[0], image[1]);
  zk::LauncherPlayExtras extras = PlayExtrasForDialog(play);
  const zk::Language opened = language;
  const zk::LauncherOutcome outcome = zk::RunLauncherWindow(d, f.dataDir, kSettingsFile, &error,
                                                            {&comfort, zk::kDesktopSettingsFile}, &extras, &language);
  if (!error.empty()) std::fprintf(stderr, "zelka-kalden: %s\n", error.c_str());
  if (outcome != zk::LauncherOutcome::Unavailable) KeepPlayExtras(extras, outcome, play);
  if (language != opened) {
    zk::SetBoxLanguage(language);
    if (!zk::StoreLanguage(zk::kDesktopSettingsFile, language, error))
      std::fprintf(stderr, "zelka-kalden: the language is not stored: %s\n", error.c_str());
  }
  if (outcome == zk::LauncherOutcome::Quit) {
    SDL_Quit();
    return 0;
  }
  if (outcome == zk::LauncherOutcome::Start || outcome == zk::LauncherOutcome::Practice)
    dialog = d;
  else
    std::fprintf(stderr, "zelka-kalden: starting with the stored settings\n");
  return std::nullopt;
}

// The game and the desktop's implementations of its platform interfaces, from
// loading the game window to shutdown.
class DesktopGame {
 public:
  DesktopGame(const zk::CommandLine& options, const Folders& folders, const std::optional<zk::LauncherDialog>& dialog,
              const zk::ComfortSettings& comfort);
  // The practice to start and the play aids to show (before Load).
  void SetPlayStart(const PlayStart& play) { play_ = play; }
  // Loading the game window. False when the game cannot start: the box was shown
  // and SDL is shut down.
  bool Load();
  // The language the game's texts are drawn in.
  void SetLanguage(zk::Language language) { g_.TextLanguage = language; }
  // Sound, the channel start-up line and the start of play (or of the replay).
  void StartPlay();
  void RunLoop();
  // Saves, writes the screenshot and the figures, closes everything. Returns the
  // exit status.
  int ShutDown();

 private:
  void ConnectPlatform();
  void OpenSound();
  // The load failed: the window goes and SDL shuts down.
  void Abandon();

  const zk::CommandLine& o_;
  const Folders& folders_;
  const std::optional<zk::LauncherDialog>& dialog_;
  const zk::ComfortSettings& comfort_;
  std::unique_ptr<zk::Game> game_ = std::make_unique<zk::Game>();
  zk::Game& g_ = *game_;
  zk::SdlClock clock_;
  zk::SdlInput input_;
  std::unique_ptr<zk::SdlWindow> window_ = std::make_unique<zk::SdlWindow>();
  CountingErrorBox errors_{window_.get()};
  zk::SdlTextPrompt prompt_{window_.get()};
  zk::SdlReplayDialogs replayDialogs_{window_.get()};
  // Window-font texts (typed file names, popups) use a Japanese system font; a
  // missing font only means those texts are left out, with one line on stderr.
  zk::FreeTypeFont font_{zk::DefaultWindowFontPath()};
  zk::FileSettingsStore settings_{kSettingsFile};
  zk::SdlSound sound_;
  bool settingsIgnored_ = false;  // config.cfg is no file the game can read
  long long frames_ = 0;
  double cpuLoop_ = 0, wallLoop_ = 0;
  PlayStart play_;
};

DesktopGame::DesktopGame(const zk::CommandLine& options, const Folders& folders,
                         const std::optional<zk::LauncherDialog>& dialog, const zk::ComfortSettings& comfort)
    : o_(options),
      folders_(folders),
      dialog_(dialog),
      comfort_(comfort),
      sound_(*game_, folders.dataDir.empty() ? std::string("snd") : (fs::path(folders.dataDir) / "snd").string()) {
  ConnectPlatform();
}

void DesktopGame::ConnectPlatform() {
  // A save that fails is told once on screen, in full on stderr; play goes on.
  settings_.onFailure = [this](const std::string& why) {
    std::fprintf(stderr, "zelka-kalden: %s\n", why.c_str());
    std::string reason = why;
    if (const size_t at = why.rfind(": "); at != std::string::npos) reason = why.substr(at + 2);
    if (const size_t dot = reason.find(". The game goes on"); dot != std::string::npos) reason.resize(dot);
    std::error_code ec;
    const fs::path folder = fs::absolute(kSettingsFile, ec).parent_path();
    window_->ShowNotice(zk::FillText(zk::UiText(g_.TextLanguage, zk::lang::TextId::kWindowNoticeNotSaved),
                                     {reason, ec ? "." : folder.string()}),
                        10.0);
  };
  g_.platform.clock = &clock_;
  g_.platform.input = &input_;
  g_.platform.presenter = window_.get();
  g_.platform.errors = &errors_;
  g_.platform.prompt = &prompt_;
  // Nothing is saved in a folder that cannot be written (told once at start).
  g_.platform.settings = folders_.unwritable.empty() ? &settings_ : nullptr;
  g_.platform.sound = &sound_;
  g_.platform.font = &font_;
  g_.platform.replayDialogs = &replayDialogs_;
  window_->KeepLastFrame(!o_.screenshot.empty());
  window_->SetInput(&input_);
  if (font_.ok()) window_->SetNoticeFont(&font_);
  window_->SetBetweenFrames([this] { sound_.Tick(); });
}

void DesktopGame::Abandon() {
  input_.Close();
  window_.reset();
  SDL_Quit();
}

bool DesktopGame::Load() {
  try {
    zk::ConfigImage image;
    std::string error;
    // A pipe, a device or a folder under the settings file's name is ignored, as
    // one under the ini's name is: the game starts with the defaults and says so.
    if (!zk::ReadConfigFile(kSettingsFile, image, &error)) {
      std::fprintf(stderr, "zelka-kalden: %s; its settings are not used and nothing is saved in it\n", error.c_str());
      image.fill(0);
      settingsIgnored_ = true;
      g_.platform.settings = nullptr;
    }
    if (dialog_)
      zk::ApplyLauncherDialog(g_, *dialog_);
    else
      zk::ApplyLauncherOptions(g_, image);
    // Neither is stored; the command line can ask for them when the dialog is skipped.
    if (o_.vertical) g_.VerticalScreen = zk::kTrue;
    if (o_.reduceCpu) g_.ReduceCpu = zk::kTrue;
    zk::ApplyCommandLineOverrides(o_, g_);
    zk::ApplyComfortSettings(g_, comfort_);
    zk::SetActiveKeyBindings(comfort_.keys);
    sound_.SetLevels(comfort_.musicVolume, comfort_.effectsVolume);
    g_.ShowBossLifeBar = play_.aids.bossLifeBar;
    g_.ShowHitPoint = play_.aids.hitPoint;
    if (folders_.dataDir.empty())
      throw zk::GameError("The game data folder was not found (looked next to " + folders_.exe + " and in " +
                          ZK_DATA_INSTALL_DIR + ").");
    auto assets = std::make_shared<zk::GameAssets>();
    std::vector<std::string> problems;
    // The stages' long pictures are decoded while the title already shows.
    zk::LoadGameAssets(
        folders_.dataDir, *assets, problems,
        {.turnedSheets = g_.VerticalScreen != 0, .laterStagePictures = true, .onLateProblem = [](const std::string& p) {
           std::fprintf(stderr, "zelka-kalden: warning: %s\n", p.c_str());
         }});
    for (const auto& p : problems) std::fprintf(stderr, "zelka-kalden: warning: %s\n", p.c_str());
    zk::StartupStep("data files read");
    // A damaged or missing script would end the game when play reaches it (or give
    // a stage that never ends): found now, it stops the start instead.
    if (const std::string damaged = zk::CheckNeededStageScripts(folders_.dataDir, *assets); !damaged.empty())
      throw zk::GameError(damaged);
    zk::StartupStep("stage scripts checked");
    zk::AddMissingStagePictures(*assets);
    zk::InitializeGame(g_, assets);
    zk::StartupStep("pictures and scripts loaded");
    window_->SetVertical(g_.VerticalScreen);
    // The title and the menus stand still most of the time (four frames in five at
    // the title): a picture already in the window is not scaled and sent again.
    window_->SetSkipUnchangedPictures(true);
    window_->SetPreferredScale(zk::ParseWindowScale(zk::ReadDesktopSetting(zk::kDesktopSettingsFile, "window_scale")));
    if (!window_->Open(g_, clock_, &error)) throw zk::GameError(error);
    zk::StartupStep("window open");
    if (!folders_.unwritable.empty()) {
      std::error_code ec;
      const std::string here = fs::current_path(ec).string();
      std::fprintf(stderr,
                   "zelka-kalden: nothing will be saved: the folder %s cannot be written (%s). The game plays with "
                   "the settings read from it.\n",
                   here.c_str(), folders_.unwritable.c_str());
      window_->ShowNotice(
          zk::FillText(zk::UiText(g_.TextLanguage, zk::lang::TextId::kWindowNoticeUnwritable), {folders_.unwritable}),
          10.0);
    }
    // Debug mode can only come from the settings file (a damaged one sets it).
    if (g_.DebugMode)
      window_->ShowNotice(std::string(zk::UiText(g_.TextLanguage, zk::lang::TextId::kWindowNoticeDebugMode)), 10.0);
    window_->LoadIconAndCursor(folders_.dataDir);
    zk::LoadControllerMappings({folders_.dataDir, "."});
    input_.Init(16384);
    if (input_.state().JoyId >= 0) std::fprintf(stderr, "zelka-kalden: joystick: %s\n", input_.DeviceName().c_str());
    g_.Difficulty = "NORMAL";
    zk::LoadSettings(g_, image);
    if (!folders_.replayFile.empty()) {
      std::string why;
      if (!zk::ReadReplayFile(g_, folders_.replayFile, why)) {
        std::fprintf(stderr, "zelka-kalden: %s\n", why.c_str());
        // Wrapped: the reason names the file and would run off the window's edge.
        SDL_ShowSimpleMessageBox(
            SDL_MESSAGEBOX_ERROR, "ZELKA KALDEN",
            zk::WrapForMessageBox(std::string(zk::UiText(g_.TextLanguage, zk::lang::TextId::kWindowBoxNotAReplayLine)) +
                                  "\n" + why)
                .c_str(),
            window_->window());
        Abandon();
        return false;
      }
    }
  } catch (const std::exception& e) {
    zk::ShowStartError(window_->window(), e.what());
    Abandon();
    return false;
  }
  return true;
}

void DesktopGame::OpenSound() {
  if (g_.SoundEffectsOff && g_.MusicOff) {
    g_.SoundEffectsOff = zk::kTrue;
    return;
  }
  std::string soundFont;
  zk::MusicSource music = zk::MusicSource::kLive;
  if (!g_.MusicOff) {
    const zk::SoundFontChoice font = zk::FindSoundFont();
    if (!font.named && sound_.HasMusicLoops()) {
      // The loops rendered at build time: nothing to synthesise while playing. A font
      // the player named but that is missing is still told; that no font is
      // installed at all does not matter here.
      music = zk::MusicSource::kLoops;
      for (size_t k = 0; k < font.notes.size(); ++k)
        if (!(font.path.empty() && k + 1 == font.notes.size()))
          std::fprintf(stderr, "zelka-kalden: %s\n", font.notes[k].c_str());
    } else {
      for (const auto& note : font.notes) std::fprintf(stderr, "zelka-kalden: %s\n", note.c_str());
      if (!font.path.empty() && !font.notes.empty())
        std::fprintf(stderr, "zelka-kalden: music uses the sound font %s\n", font.path.c_str());
      if (font.path.empty())
        window_->ShowNotice(std::string(zk::UiText(g_.TextLanguage, zk::lang::TextId::kWindowNoticeNoSoundFont)));
      soundFont = font.path;
    }
  }
  if (!sound_.Open(soundFont, music)) g_.SoundEffectsOff = zk::kTrue;
}

void DesktopGame::StartPlay() {
  window_->ProcessEvents(g_);
  if (!g_.SoundEffectsOff) ShowChannelsStarting(g_, *window_);
  OpenSound();
  zk::StartupStep("sound open");
  if (!g_.SoundEffectsOff) ShowChannelsStarted(g_, *window_);
  window_->UseGameCursor();
  window_->ProcessEvents(g_);
  zk::StartOfPlay(g_);
  if (!folders_.replayFile.empty()) {
    // The replay plays at once; when it ends the game goes on to the title.
    std::fprintf(stderr, "zelka-kalden: playing the replay %s\n", folders_.replayFile.c_str());
    zk::StartReplayPlayback(g_);
  } else if (play_.practice.stage != 0) {
    // The practice plays at once; when it ends the game goes on to the title.
    std::fprintf(stderr, "zelka-kalden: practising %s\n", zk::PracticeChoiceText(play_.practice).c_str());
    zk::StartPractice(g_, play_.practice);
  }
}

void DesktopGame::RunLoop() {
  window_->RecordIntervals(o_.stats);
  const double cpu0 = CpuSeconds(), wall0 = WallSecondsNow();
  while (!g_.QuitRequested && !(o_.frames > 0 && frames_ >= o_.frames)) {
    // Holding Tab while a replay plays back runs eight frames for every one shown
    // (each still runs in full, so the replay stays exact).
    const bool fast = SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_TAB] && zk::CanFastForwardReplay(g_);
    const int batch = fast ? zk::kReplayFastForwardFrames : 1;
    for (int k = 0; k < batch && !g_.QuitRequested; ++k) {
      g_.SkipShowing = k + 1 < batch;
      zk::RunFrame(g_);
      if (++frames_ == 1) zk::StartupStep("first frame of play");
      if (o_.frames > 0 && frames_ >= o_.frames) break;
    }
    g_.SkipShowing = false;
  }
  cpuLoop_ = CpuSeconds() - cpu0;
  wallLoop_ = WallSecondsNow() - wall0;
}

// The desktop mode was never changed, so there is none to restore.
int DesktopGame::ShutDown() {
  int status = errors_.endedByError ? 1 : 0;
  sound_.EndChannels();
  // The last save: a failure already told during play is not told again, but it
  // shows in the exit status.
  if (folders_.unwritable.empty() && !settingsIgnored_) settings_.Save(g_);
  if (!settings_.lastError().empty()) status = 1;
  if (folders_.unwritable.empty()) {
    // The window's scale is remembered for the next start.
    const std::string scale = std::to_string(window_->windowScale());
    std::string error;
    if (window_->windowScale() > 0 && zk::ReadDesktopSetting(zk::kDesktopSettingsFile, "window_scale") != scale &&
        !zk::WriteDesktopSetting(zk::kDesktopSettingsFile, "window_scale", scale, error) && !error.empty())
      std::fprintf(stderr, "zelka-kalden: %s\n", error.c_str());
  }
  {
    // What was reached and seen in this run's live play can be practised next time.
    std::string error;
    if (!zk::StoreProgressOfGame(zk::kDesktopSettingsFile, g_, error))
      std::fprintf(stderr, "zelka-kalden: %s\n", error.c_str());
  }
  if (!o_.screenshot.empty()) {
    std::string error;
    const zk::Surface& shot = window_->lastFrame().empty() ? g_.Screen : window_->lastFrame();
    if (!zk::WritePng(o_.screenshot, shot, &error)) {
      std::fprintf(stderr, "zelka-kalden: %s\n", error.c_str());
      status = 1;
    }
  }
  if (o_.stats)
    PrintStats(*window_, clock_, frames_, cpuLoop_, wallLoop_, 1000.0 / 61.0 * std::max(1, g_.DrawThreshold));
  // The window goes at once; the farewell effect plays to its end.
  input_.Close();
  window_.reset();
  sound_.Close();
  SDL_Quit();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  zk::StartupStep("main");
  zk::CommandLine o;
  {
    std::string error;
    if (!zk::ParseCommandLine(argc, argv, o, error)) return Usage(error, o);
  }
  if (o.help) {
    std::cout << zk::CommandLineHelp(HelpInEnglish(o));
    return 0;
  }
  if (o.version) {
    std::cout << "zelka-kalden " << ZK_VERSION << "\n";
    return 0;
  }
  // Sends only what the player named, only when asked; no window is opened.
  if (!o.submit.empty())
    return zk::board::SubmitReplayFile(o.submit, o.submitName,
                                       o.submitServer.empty() ? zk::board::kDefaultBoardUrl : o.submitServer, 120,
                                       std::cout, std::cerr);
  if (const EarlyExit status = StartSdl()) return *status;
  zk::StartupStep("SDL started");
  Folders folders;
  folders.exe = ExecutablePath(argc > 0 ? argv[0] : nullptr);
  if (const EarlyExit status = FindDataFolder(o, folders)) return *status;
  // A replay named on the command line is read relative to where the game was
  // started, before it moves to the player's folder.
  if (!o.replay.empty()) {
    std::error_code ec;
    folders.replayFile = fs::absolute(o.replay, ec).lexically_normal().string();
    if (ec) folders.replayFile = o.replay;
  }
  if (const EarlyExit status = EnterHomeFolder(o, folders)) return *status;
  zk::Language language = zk::Language::kJapanese;
  {
    std::string error;
    language = zk::DecideLanguage(zk::kDesktopSettingsFile, o.language, zk::LocaleFromEnvironment(), &error,
                                  folders.unwritable.empty());
    if (!error.empty()) std::fprintf(stderr, "zelka-kalden: the language is not stored: %s\n", error.c_str());
    zk::SetBoxLanguage(language);
  }
  std::optional<zk::LauncherDialog> dialog;
  zk::ComfortSettings comfort;
  {
    std::vector<std::string> problems;
    comfort = zk::ReadComfortSettings(zk::kDesktopSettingsFile, problems);
    for (const std::string& p : problems) std::fprintf(stderr, "zelka-kalden: %s\n", p.c_str());
  }
  PlayStart play{o.practice, zk::ReadPlayAidSwitches(zk::kDesktopSettingsFile)};
  if (const EarlyExit status = RunSettingsDialog(o, folders, dialog, comfort, play, language)) return *status;

  zk::StartupStep("folders and settings");
  DesktopGame game(o, folders, dialog, comfort);
  game.SetPlayStart(play);
  game.SetLanguage(language);
  zk::StartupStep("window font");
  if (!game.Load()) return 1;
  game.StartPlay();
  game.RunLoop();
  return game.ShutDown();
}
