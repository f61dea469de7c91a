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

#include "core/numbers.h"
#include "core/text_codec.h"
#include "command_line.h"
#include "desktop_settings.h"
#include "home_folder.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "io/assets_loader.h"
#include "io/png_io.h"
#include "io/system_font.h"
#include "ui/launcher/config.h"
#include "ui/launcher/launcher_dialog.h"
#include "launcher_window.h"
#include "core/raster.h"
#include "replay/replay.h"
#include "gfx/text.h"
#include "sdl_host.h"
#include "sdl_sound.h"
#include "core/game.h"
#include "view_scale.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSettingsFile[] = "config.cfg";

int Usage(const std::string& message) {
  std::cerr << "zelka-kalden: " << message << "\n" << zk::kCommandLineHelp;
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
  std::printf("frames=%lld shown=%lld renderer=%s\n", frames, static_cast<long long>(window.shownFrames()),
              window.rendererName().c_str());
  if (!v.empty()) {
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    std::sort(v.begin(), v.end());
    auto pct = [&](double p) { return v[std::min(v.size() - 1, static_cast<size_t>(double(v.size()) * p))]; };
    const double slow = targetMs + 2.0;
    const auto late = std::count_if(v.begin(), v.end(), [&](double x) { return x > slow; });
    std::printf("frame interval: mean %.3f ms, p50 %.3f ms, p99 %.3f ms, max %.3f ms, min %.3f ms (%zu intervals, "
                "%ld over %.2f ms)\n",
                mean, pct(0.5), pct(0.99), v.back(), v.front(), v.size(), static_cast<long>(late), slow);
  }
  std::printf("cpu time in the frame loop: %.3f s over %.3f s (%.1f %% of one core)\n", cpu, wall,
              wall > 0 ? 100.0 * cpu / wall : 0.0);
  std::printf("process cpu time: %.3f s, latest wake-up after a deadline %.3f ms\n", CpuSeconds(),
              clock.worstLateness() * 1000.0);
}

// The brief channel start-up line at the foot of the first picture.
void ShowChannelStartUp(zk::Game& g, zk::SdlWindow& window) {
  auto show = [&](int ms) {
    // The frame loop is not running yet: make its stretch and scan lines here.
    if (g.DoubleSize) {
      zk::Stretch2x(g.Screen, g.Screen2x);
      if (g.ScreenSize == 3)
        for (int y = 0; y < g.Screen2x.height(); y += 2)
          zk::RasterLine(g.Screen2x, 0, y, g.Screen2x.width() - 1, y, 0, zk::PenMode::Copy, 1);
    }
    window.Show(g);
    window.ProcessEvents(g);
    SDL_Delay(ms);
  };
  zk::DrawText(g, 1, 230, zk::GameText("ｼｮｳｼﾞｮｷﾄｳﾁｭｳw"));
  show(20);
  for (int n = 1; n <= 5; ++n) {
    zk::DrawText(g, 90 + 10 * n, 230, zk::GameText("+ﾉ"));
    show(20);
  }
  zk::DrawText(g, 150, 230, zk::GameText("COMPLETEv"));
  show(100);
}

}  // namespace

int main(int argc, char** argv) {
  zk::CommandLine o;
  {
    std::string error;
    if (!zk::ParseCommandLine(argc, argv, o, error)) return Usage(error);
  }
  if (o.help) {
    std::cout << zk::kCommandLineHelp;
    return 0;
  }
  if (o.version) {
    std::cout << "zelka-kalden " << ZK_VERSION << "\n";
    return 0;
  }

  // Without a display SDL falls back to drivers that draw nowhere, and the game
  // would run unseen, busy, until killed. Only a driver asked for by name
  // (SDL_VIDEODRIVER=dummy, as tests and tools do) may draw nowhere.
  const char* askedDriver = SDL_getenv("SDL_VIDEODRIVER");
  const bool driverAsked = askedDriver && *askedDriver;
  constexpr char kNoDisplay[] = "zelka-kalden: no display: set DISPLAY or WAYLAND_DISPLAY\n";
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

  const std::string exe = ExecutablePath(argc > 0 ? argv[0] : nullptr);
  // The data folder: --data, else ZK_DATA_DIR, else found next to the program.
  std::string dataDir;
  {
    std::string given = o.data, from = "--data";
    if (given.empty()) {
      const char* env = std::getenv("ZK_DATA_DIR");
      if (env && *env) given = env, from = "ZK_DATA_DIR";
    }
    if (given.empty()) {
      dataDir = zk::FindDataDir(exe);
    } else {
      std::error_code ec;
      const fs::path p = fs::absolute(given, ec);
      if (ec || !(fs::is_directory(p / "stages", ec) || fs::is_directory(p / "pictures", ec))) {
        zk::ShowStartError(nullptr, "The data folder " + given + " given with " + from +
                                        " does not hold the game's data (no stages or pictures folder).");
        SDL_Quit();
        return 1;
      }
      dataDir = p.string();
    }
  }
  // A replay named on the command line is read relative to where the game was
  // started, before it moves to the player's folder.
  std::string replayFile;
  if (!o.replay.empty()) {
    std::error_code ec;
    replayFile = fs::absolute(o.replay, ec).lexically_normal().string();
    if (ec) replayFile = o.replay;
  }

  // The player's files: the current folder in the build tree, the XDG data folder
  // when installed, or --home.
  {
    std::string home, error;
    if (!zk::ChooseHomeFolder(exe, o.home, home, error)) {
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
    // Saves cut short by a crash or a kill leave their temporary files behind.
    for (const std::string& name : zk::RemoveStaleSaves("."))
      std::fprintf(stderr, "zelka-kalden: removed %s, left over from an unfinished save\n", name.c_str());
  }

  // The settings dialog, unless skipped. Its bytes of config.cfg are saved by both
  // of its buttons; START goes on with its choices.
  std::optional<zk::LauncherDialog> dialog;
  if (!o.skipLauncher) {
    zk::ConfigImage image;
    std::string error;
    zk::ReadConfigFile(kSettingsFile, image, &error);
    zk::LauncherDialog d = zk::LoadLauncherDialog(image[0], image[1]);
    const zk::LauncherOutcome outcome = zk::RunLauncherWindow(d, dataDir, kSettingsFile, &error);
    if (!error.empty()) std::fprintf(stderr, "zelka-kalden: %s\n", error.c_str());
    if (outcome == zk::LauncherOutcome::Quit) {
      SDL_Quit();
      return 0;
    }
    if (outcome == zk::LauncherOutcome::Start) dialog = d;
    else std::fprintf(stderr, "zelka-kalden: starting with the stored settings\n");
  }

  auto game = std::make_unique<zk::Game>();
  zk::Game& g = *game;
  zk::SdlClock clock;
  zk::SdlInput input;
  auto window = std::make_unique<zk::SdlWindow>();
  CountingErrorBox errors(window.get());
  zk::SdlTextPrompt prompt(window.get());
  zk::SdlReplayDialogs replayDialogs(window.get());
  // Window-font texts (typed file names, popups) use a Japanese system font; a
  // missing font only means those texts are left out, with one line on stderr.
  zk::FreeTypeFont font(zk::DefaultWindowFontPath());
  zk::FileSettingsStore settings(kSettingsFile);
  // A save that fails is told once on screen, in full on stderr; play goes on.
  settings.onFailure = [&window](const std::string& why) {
    std::fprintf(stderr, "zelka-kalden: %s\n", why.c_str());
    std::string reason = why;
    if (const size_t at = why.rfind(": "); at != std::string::npos) reason = why.substr(at + 2);
    if (const size_t dot = reason.find(". The game goes on"); dot != std::string::npos) reason.resize(dot);
    std::error_code ec;
    const fs::path folder = fs::absolute(kSettingsFile, ec).parent_path();
    window->ShowNotice("Settings and hi-score not saved: " + reason + "\nin " + (ec ? "." : folder.string()) +
                           " (see the terminal)",
                       10.0);
  };
  zk::SdlSound sound(g, dataDir.empty() ? std::string("snd") : (fs::path(dataDir) / "snd").string());
  g.platform.clock = &clock;
  g.platform.input = &input;
  g.platform.presenter = window.get();
  g.platform.errors = &errors;
  g.platform.prompt = &prompt;
  g.platform.settings = &settings;
  g.platform.sound = &sound;
  g.platform.font = &font;
  g.platform.replayDialogs = &replayDialogs;
  window->KeepLastFrame(!o.screenshot.empty());
  window->SetInput(&input);
  if (font.ok()) window->SetNoticeFont(&font);
  window->SetBetweenFrames([&sound] { sound.Tick(); });

  // ---- loading the game window
  try {
    zk::ConfigImage image;
    std::string error;
    if (!zk::ReadConfigFile(kSettingsFile, image, &error)) throw zk::GameError(error);
    if (dialog) zk::ApplyLauncherDialog(g, *dialog);
    else zk::ApplyLauncherOptions(g, image);
    // Neither is stored; the command line can ask for them when the dialog is skipped.
    if (o.vertical) g.VerticalScreen = zk::kTrue;
    if (o.reduceCpu) g.ReduceCpu = zk::kTrue;
    if (dataDir.empty())
      throw zk::GameError("The game data folder was not found (looked next to " + exe + " and in " +
                          ZK_DATA_INSTALL_DIR + ").");
    auto assets = std::make_shared<zk::GameAssets>();
    std::vector<std::string> problems;
    zk::LoadGameAssets(dataDir, *assets, problems, {.turnedSheets = g.VerticalScreen != 0});
    for (const auto& p : problems) std::fprintf(stderr, "zelka-kalden: warning: %s\n", p.c_str());
    zk::AddMissingStagePictures(*assets);
    zk::InitializeGame(g, assets);
    window->SetVertical(g.VerticalScreen);
    window->SetPreferredScale(zk::ParseWindowScale(zk::ReadDesktopSetting(zk::kDesktopSettingsFile, "window_scale")));
    if (!window->Open(g, clock, &error)) throw zk::GameError(error);
    window->LoadIconAndCursor(dataDir);
    zk::LoadControllerMappings({dataDir, "."});
    input.Init(16384);
    if (input.state().JoyId >= 0) std::fprintf(stderr, "zelka-kalden: joystick: %s\n", input.DeviceName().c_str());
    g.Difficulty = "NORMAL";
    zk::LoadSettings(g, image);
    if (!replayFile.empty()) {
      std::string why;
      if (!zk::ReadReplayFile(g, replayFile, why)) {
        std::fprintf(stderr, "zelka-kalden: %s\n", why.c_str());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "ZELKA KALDEN",
                                 ("リプレイファイルとして読めません。\n" + why).c_str(), window->window());
        input.Close();
        window.reset();
        SDL_Quit();
        return 1;
      }
    }
  } catch (const std::exception& e) {
    zk::ShowStartError(window->window(), e.what());
    input.Close();
    window.reset();
    SDL_Quit();
    return 1;
  }

  // ---- start of play
  window->ProcessEvents(g);
  if (!g.SoundEffectsOff || !g.MusicOff) {
    std::string soundFont;
    if (!g.MusicOff) {
      const zk::SoundFontChoice font = zk::FindSoundFont();
      for (const auto& note : font.notes) std::fprintf(stderr, "zelka-kalden: %s\n", note.c_str());
      if (!font.path.empty() && !font.notes.empty())
        std::fprintf(stderr, "zelka-kalden: music uses the sound font %s\n", font.path.c_str());
      if (font.path.empty())
        window->ShowNotice("No music: no General MIDI sound font is installed\n(timgm6mb-soundfont; see the terminal)");
      soundFont = font.path;
    }
    if (!sound.Open(soundFont)) g.SoundEffectsOff = zk::kTrue;
  } else {
    g.SoundEffectsOff = zk::kTrue;
  }
  if (!g.SoundEffectsOff) ShowChannelStartUp(g, *window);
  window->UseGameCursor();
  window->ProcessEvents(g);
  zk::StartOfPlay(g);
  if (!replayFile.empty()) {
    // The replay plays at once; when it ends the game goes on to the title.
    std::fprintf(stderr, "zelka-kalden: playing the replay %s\n", replayFile.c_str());
    zk::StartReplayPlayback(g);
  }

  // ---- the frame loop
  long long frames = 0;
  window->RecordIntervals(o.stats);
  const double cpu0 = CpuSeconds(), wall0 = WallSecondsNow();
  while (!g.QuitRequested && !(o.frames > 0 && frames >= o.frames)) {
    // Holding Tab while a replay plays back runs eight frames for every one shown
    // (each still runs in full, so the replay stays exact).
    const bool fast = SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_TAB] && zk::CanFastForwardReplay(g);
    const int batch = fast ? zk::kReplayFastForwardFrames : 1;
    for (int k = 0; k < batch && !g.QuitRequested; ++k) {
      g.SkipShowing = k + 1 < batch;
      zk::RunFrame(g);
      ++frames;
      if (o.frames > 0 && frames >= o.frames) break;
    }
    g.SkipShowing = false;
  }
  const double cpuLoop = CpuSeconds() - cpu0, wallLoop = WallSecondsNow() - wall0;

  // ---- shutdown: the desktop mode was never changed, so there is none to restore
  int status = errors.endedByError ? 1 : 0;
  sound.EndChannels();
  // The last save: a failure already told during play is not told again, but it
  // shows in the exit status.
  settings.Save(g);
  if (!settings.lastError().empty()) status = 1;
  {
    // The window's scale is remembered for the next start.
    const std::string scale = std::to_string(window->windowScale());
    std::string error;
    if (window->windowScale() > 0 && zk::ReadDesktopSetting(zk::kDesktopSettingsFile, "window_scale") != scale &&
        !zk::WriteDesktopSetting(zk::kDesktopSettingsFile, "window_scale", scale, error))
      std::fprintf(stderr, "zelka-kalden: %s\n", error.c_str());
  }
  if (!o.screenshot.empty()) {
    std::string error;
    const zk::Surface& shot = window->lastFrame().empty() ? g.Screen : window->lastFrame();
    if (!zk::WritePng(o.screenshot, shot, &error)) {
      std::fprintf(stderr, "zelka-kalden: %s\n", error.c_str());
      status = 1;
    }
  }
  if (o.stats) PrintStats(*window, clock, frames, cpuLoop, wallLoop, 1000.0 / 61.0 * std::max(1, g.DrawThreshold));
  sound.Close();
  input.Close();
  window.reset();
  SDL_Quit();
  return status;
}
