// zkaudio: plays the game headless, with scripted input, through the desktop
// program's sound code (SdlSound on SDL2_mixer and FluidSynth), and notes where
// each scene starts in the sound it produces. Run it with SDL's disk audio driver
// (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=FILE, SDL_DISKAUDIODELAY=1): the game and
// the mixer then go in step, one frame for every 44100 / 61 samples, as fast as the
// machine allows, and FILE holds exactly what a player would have heard.
// scripts/measure-audio.sh turns FILE and the scene list into a level table.
#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/game.h"
#include "engine/ids/behaviour_ids.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "io/assets_loader.h"
#include "platform/headless/headless.h"
#include "sdl_sound.h"
#include "sim_input.h"

namespace {

const char* kUsage =
    "usage: zkaudio --stage N --frames K --scenes FILE [--input FILE] [--debug] [--no-music] [--no-effects]\n"
    "               [--one-stage] [--difficulty EASY|NORMAL|HARD] [--sorcery P,S,O] [--soundfont FILE] [--data DIR]\n"
    "Plays K frames from stage N (0 is the title) with the sound on, in step with the\n"
    "audio device, and writes to --scenes one line \"SAMPLE FRAME NAME\" where each scene starts\n"
    "(title, selection, stageN, stageN-boss, ending); --one-stage ends the run when the\n"
    "next stage loads. Meant for SDL_AUDIODRIVER=disk.\n";

constexpr int kRate = 44100;
constexpr double kSamplesPerFrame = kRate / 61.0;

std::atomic<long long> g_samples{0};  // sample frames mixed so far (one per channel pair)

void SDLCALL CountSamples(void*, Uint8*, int len) { g_samples += len / 4; }  // 16-bit stereo

int Usage(const std::string& why) {
  std::fprintf(stderr, "zkaudio: %s\n%s", why.c_str(), kUsage);
  return 2;
}

std::string SceneOf(const zk::Game& g) {
  const int stage = std::atoi(g.StageText.c_str());
  if (stage == 0) return "title";
  if (stage == 99) return "selection";
  if (stage == 4) return "ending";
  for (int i = 1; i < zk::kCharaCount - 1; ++i) {
    const auto& c = g.Chara[i];
    if (c.InUse && (c.AI == zk::kAiBossDuel || c.AI == zk::kAiStageTwoBoss || c.AI == zk::kAiStageThreeBoss))
      return "stage" + std::to_string(stage) + "-boss";
  }
  return "stage" + std::to_string(stage);
}

// The mixer opens exactly one playback device; SDL numbers such devices from 2.
SDL_AudioDeviceID MixerDevice() {
  for (SDL_AudioDeviceID id = 1; id < 16; ++id)
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string stage, scenesFile, inputFile, dataDir, soundFont = zk::FindSoundFont().path, difficulty = "NORMAL";
  long long frames = 0;
  bool debug = false, noMusic = false, noEffects = false, oneStage = false;
  std::array<int32_t, 3> sorcery{1, 1, 1};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--debug" || a == "--no-music" || a == "--no-effects" || a == "--one-stage") {
      if (a == "--one-stage") oneStage = true;
      if (a == "--debug") debug = true;
      if (a == "--no-music") noMusic = true;
      if (a == "--no-effects") noEffects = true;
      continue;
    }
    if (!v) return Usage(a + " needs a value");
    ++i;
    if (a == "--stage")
      stage = v;
    else if (a == "--frames")
      frames = std::atoll(v);
    else if (a == "--scenes")
      scenesFile = v;
    else if (a == "--input")
      inputFile = v;
    else if (a == "--data")
      dataDir = v;
    else if (a == "--soundfont")
      soundFont = v;
    else if (a == "--difficulty")
      difficulty = v;
    else if (a == "--sorcery") {
      if (std::sscanf(v, "%d,%d,%d", &sorcery[0], &sorcery[1], &sorcery[2]) != 3) return Usage("--sorcery is P,S,O");
    } else {
      return Usage("unknown option " + a);
    }
  }
  if (stage.empty() || frames < 1 || scenesFile.empty()) return Usage("--stage, --frames and --scenes are needed");

  std::vector<zk::SimInputLine> lines;
  if (!inputFile.empty()) {
    std::string text, error;
    if (!zk::ReadWholeFile(inputFile, text)) return Usage("cannot read " + inputFile);
    if (!zk::ParseSimInput(text, lines, error)) return Usage(error);
  }
  if (dataDir.empty()) dataDir = zk::FindDataDir(argv[0]);
  auto assets = std::make_shared<zk::GameAssets>();
  std::vector<std::string> problems;
  zk::LoadGameAssets(dataDir, *assets, problems);
  for (const auto& p : problems) std::fprintf(stderr, "zkaudio: warning: %s\n", p.c_str());

  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "zkaudio: SDL: %s\n", SDL_GetError());
    return 1;
  }
  zk::Game g;
  zk::VirtualClock clock;
  zk::ScriptedInput input;
  zk::HeadlessPresenter presenter;
  zk::FixedErrorPolicy errors(zk::ErrorHandler::Choice::Resume);
  zk::SdlSound sound(g, (std::filesystem::path(dataDir) / "snd").string());
  g.platform.clock = &clock;
  g.platform.input = &input;
  g.platform.presenter = &presenter;
  g.platform.errors = &errors;
  g.platform.sound = &sound;
  for (const auto& l : lines)
    if (!l.isKey && !l.isText) input.Add(l.frame, l.dx, l.dy, l.buttons);
  zk::InitializeGame(g, assets);
  g.Screen.SetPixelWorkSkipped(true);  // nothing is shown: only the sound counts
  g.Screen2x.SetPixelWorkSkipped(true);
  g.Difficulty = difficulty;
  g.DebugMode = debug;
  // Either half alone shows how the music sits under the effects.
  g.MusicOff = noMusic ? zk::kTrue : 0;
  g.SoundEffectsOff = noEffects ? zk::kTrue : 0;
  // Counted from the device's very first buffer, so the scene offsets match the file.
  Mix_SetPostMix(CountSamples, nullptr);
  if (!sound.Open(noMusic ? std::string() : soundFont)) return 1;
  const SDL_AudioDeviceID device = MixerDevice();
  if (!device) {
    std::fprintf(stderr, "zkaudio: the mixer's audio device was not found\n");
    return 1;
  }
  zk::StartOfPlay(g);
  g.SorceryChoice = sorcery;
  g.StageText = stage;
  g.StageChangeFlag = zk::kTrue;

  std::FILE* scenes = std::fopen(scenesFile.c_str(), "w");
  if (!scenes) return Usage("cannot write " + scenesFile);
  std::string scene;
  // The game runs a frame while the mixer waits, then the mixer catches up with it.
  SDL_LockAudioDevice(device);
  const long long start = g_samples.load();  // the silence written while the sounds loaded
  long long ran = 0;
  for (long long f = 1; f <= frames && !g.QuitRequested; ++f) {
    zk::RunFrame(g);
    sound.Tick();
    ran = f;
    if (oneStage && g.StageText != stage) break;  // the next stage starts: this one is done
    if (const std::string now = SceneOf(g); now != scene) {
      scene = now;
      std::fprintf(scenes, "%lld %lld %s\n", g_samples.load(), f, scene.c_str());
    }
    // The mixer is let go only while it is behind, and taken back as soon as it has
    // caught up, so it never runs more than a buffer ahead of the game.
    const long long due = start + static_cast<long long>(f * kSamplesPerFrame);
    if (g_samples.load() < due) {
      SDL_UnlockAudioDevice(device);
      while (g_samples.load() < due) std::this_thread::yield();
      SDL_LockAudioDevice(device);
    }
  }
  SDL_UnlockAudioDevice(device);
  std::fprintf(scenes, "%lld %lld end\n", g_samples.load(), ran + 1);
  std::fclose(scenes);
  for (const auto& e : errors.errors) std::fprintf(stderr, "zkaudio: %s\n", e.c_str());
  Mix_SetPostMix(nullptr, nullptr);
  sound.Close();
  SDL_Quit();
  std::printf("stage=%s frames=%lld samples=%lld\n", g.StageText.c_str(), frames, g_samples.load());
  return 0;
}
