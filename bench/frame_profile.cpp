// Frame profile of whole games and whole stages: plays recorded games of the replay
// corpus back, as its checks do, and prints what each frame cost.
//
//   zk_frame_profile [--scenes LIST] [--repeat R] [--worst K] [--fast] [--screens]
//                    [--replays DIR] [--data DIR]
//
// LIST is comma-separated corpus entry names, or "games" (the whole game at every
// difficulty, the default), "stages" (each stage at every difficulty) or "all".
// Each scene plays R times (default 3) and every frame counts with its cheapest
// run: this machine counts time it was paused as CPU time, and a frame that is dear
// every time is dear while one that the machine delayed once is not.
//
// Per scene: p50, p99 and the dearest frame; the K dearest frames (default 5) with
// their stage and live characters; the busiest frame (most characters alive); the
// frame the most characters arrive in (a spawn burst); the dearest stage load; frames per second of the playback's own
// CPU time.
// --fast skips the pixels as `zksim --fast` does. --screens prints a checksum of
// every shown screen, to compare the pixels of two builds.
// Exits with 1 when a playback differs between its runs, 2 on a usage error.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "game/state_hash.h"
#include "io/assets_loader.h"
#include "io/system_font.h"
#include "platform/headless/headless.h"
#include "replay/replay.h"

namespace {

using namespace zk;

double ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// One recorded game of the corpus, with the options its check plays it back with.
struct Scene {
  std::string name;
  int stage = 1;  // playback starts here (a recording from the title starts at 1)
  bool wholeGame = false;
  bool debug = false;
  std::string difficulty = "NORMAL";
  long frames = 0;
};

// What one frame did, besides its cost.
struct FrameFacts {
  int stage = 0;
  int live = 0;
  int arrived = 0;  // slots in use after the frame that were not before it
  bool loadedStage = false;
};

struct Run {
  std::vector<double> us;
  std::vector<FrameFacts> facts;
  uint64_t hash = 0;
  uint64_t screens = 0;
  double totalUs = 0;
};

class QuietErrors : public ErrorHandler {
 public:
  Choice OnLoopError(const std::string& description) override {
    if (count++ == 0) std::fprintf(stderr, "zk_frame_profile: run-time error: %s\n", description.c_str());
    return Choice::Resume;
  }
  int count = 0;
};

class NoReplayDialogs : public ReplayDialogs {
 public:
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  void Tell(const std::string&, const std::string&) override {}
};

uint64_t HashScreen(uint64_t h, const Surface& s) {
  const uint32_t* p = s.data();
  const size_t n = static_cast<size_t>(s.width()) * static_cast<size_t>(s.height());
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Counts the slots in use, and those of them that were not in use before
// (`inUse` holds the last frame's answer and is brought up to date).
void CountLive(const Game& g, std::vector<char>& inUse, FrameFacts& facts) {
  for (int i = 0; i <= kCharaLast; ++i) {
    const char now = g.Chara.at_unchecked(i).InUse ? 1 : 0;
    facts.live += now;
    facts.arrived += now && !inUse[static_cast<size_t>(i)];
    inUse[static_cast<size_t>(i)] = now;
  }
}

bool PlayOnce(const std::shared_ptr<const GameAssets>& assets, TextRenderer* font, const Scene& scene,
              const std::string& replayPath, bool fast, bool screens, Run& run) {
  Game g;
  VirtualClock clock;
  ScriptedInput input;
  HeadlessPresenter presenter;
  QuietErrors errors;
  NoReplayDialogs dialogs;
  g.platform.clock = &clock;
  g.platform.input = &input;
  g.platform.presenter = &presenter;
  g.platform.errors = &errors;
  g.platform.font = font;
  g.platform.replayDialogs = &dialogs;
  InitializeGame(g, assets);
  if (fast) {
    g.Screen.SetPixelWorkSkipped(true);
    g.Screen2x.SetPixelWorkSkipped(true);
  }
  g.Difficulty = scene.difficulty;
  g.DebugMode = scene.debug;
  g.RateDetailFlag = kTrue;
  StartOfPlay(g);
  std::string error;
  if (!ReadReplayFile(g, replayPath, error)) {
    std::fprintf(stderr, "zk_frame_profile: %s\n", error.c_str());
    return false;
  }
  StartReplayPlayback(g);
  g.StageText = std::to_string(scene.stage);
  g.StageChangeFlag = kTrue;

  run.us.clear();
  run.facts.clear();
  run.us.reserve(static_cast<size_t>(scene.frames));
  run.facts.reserve(static_cast<size_t>(scene.frames));
  run.screens = 1469598103934665603ull;
  run.totalUs = 0;
  std::vector<char> inUse(kCharaLast + 1, 0);
  for (long f = 1; f <= scene.frames; ++f) {
    const size_t loadedBefore = g.StagesLoaded.size();
    const double t0 = ThreadCpuMicros();
    RunFrame(g);
    const double t = ThreadCpuMicros() - t0;
    run.us.push_back(t);
    run.totalUs += t;
    FrameFacts facts;
    facts.stage = g.StageNumber();
    CountLive(g, inUse, facts);
    facts.loadedStage = g.StagesLoaded.size() != loadedBefore;
    run.facts.push_back(facts);
    if (screens && g.IsShownFrame() && !fast) run.screens = HashScreen(run.screens, g.Screen);
    if (g.QuitRequested) break;
    // A whole game ends back at the title; a stage ends where the next one loads.
    if (facts.loadedStage && f > 1 && (scene.wholeGame ? facts.stage == 0 : facts.stage != scene.stage)) break;
  }
  run.hash = HashGameState(g);
  return true;
}

double Rank(std::vector<double> sorted, double q) {
  std::sort(sorted.begin(), sorted.end());
  return sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5)];
}

// The corpus entries that are recorded games, from corpus.txt.
std::vector<Scene> ReadCorpus(const std::string& dir) {
  std::vector<Scene> scenes;
  std::ifstream in(dir + "/corpus.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string name, kind, inputFile, w;
    if (!(words >> name >> kind >> inputFile) || kind != "replay") continue;
    Scene s;
    s.name = name;
    while (words >> w) {
      if (w == "--stage" && words >> w) {
        s.stage = std::atoi(w.c_str());
        if (s.stage == 0) {
          s.wholeGame = true;
          s.stage = 1;
        }
      } else if (w == "--difficulty") {
        words >> s.difficulty;
      } else if (w == "--debug") {
        s.debug = true;
      } else if (w == "--frames" && words >> w) {
        s.frames = std::atol(w.c_str());
      }
    }
    if (s.frames > 0) scenes.push_back(s);
  }
  return scenes;
}

int Usage(const std::string& message) {
  std::fprintf(stderr,
               "zk_frame_profile: %s\nusage: zk_frame_profile [--scenes games|stages|all|NAME,...] [--repeat R] "
               "[--worst K] [--fast] [--screens] [--replays DIR] [--data DIR]\n",
               message.c_str());
  return 2;
}

bool ParseCount(const char* s, long& out) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (!*s || *end || v < 1 || v > 1000) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenesArg = "games", replayDir = ZK_SOURCE_DIR "/tests/replays", dataDir;
  long repeat = 3, worstCount = 5;
  bool fast = false, screens = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--scenes" && i + 1 < argc) {
      scenesArg = argv[++i];
    } else if (a == "--repeat" && i + 1 < argc) {
      if (!ParseCount(argv[++i], repeat)) return Usage("--repeat needs a whole number from 1 to 1000");
    } else if (a == "--worst" && i + 1 < argc) {
      if (!ParseCount(argv[++i], worstCount)) return Usage("--worst needs a whole number from 1 to 1000");
    } else if (a == "--fast") {
      fast = true;
    } else if (a == "--screens") {
      screens = true;
    } else if (a == "--replays" && i + 1 < argc) {
      replayDir = argv[++i];
    } else if (a == "--data" && i + 1 < argc) {
      dataDir = argv[++i];
    } else {
      return Usage("unknown option " + a);
    }
  }
  if (fast && screens) return Usage("--screens needs the pixels that --fast skips");

  const std::vector<Scene> corpus = ReadCorpus(replayDir);
  if (corpus.empty()) return Usage("no recorded games in " + replayDir + "/corpus.txt");
  std::vector<Scene> scenes;
  std::stringstream list(scenesArg);
  std::string want;
  while (std::getline(list, want, ',')) {
    bool found = false;
    for (const Scene& s : corpus) {
      const bool pick =
          want == "all" || want == s.name || (want == "games" && s.wholeGame) || (want == "stages" && !s.wholeGame);
      if (pick) scenes.push_back(s);
      found = found || pick;
    }
    if (!found) return Usage("no recorded game named " + want + " in " + replayDir + "/corpus.txt");
  }

  if (dataDir.empty()) dataDir = FindDataDir(argv[0]);
  if (dataDir.empty()) dataDir = ZK_BUILD_DATA_DIR;
  auto assets = std::make_shared<GameAssets>();
  std::vector<std::string> problems;
  LoadGameAssets(dataDir, *assets, problems);
  for (const auto& [stage, text] : assets->StageScripts)
    if (!assets->StagePictures.count(stage)) assets->StagePictures[stage] = Surface(320, 4000, 0x101018);
  if (!assets->StageScripts.count(1)) return Usage("no stage scripts in the data folder " + dataDir);
  FreeTypeFont font(DefaultWindowFontPath());

  int status = 0;
  std::printf("# cheapest of %ld runs per frame, microseconds of CPU time%s\n", repeat, fast ? ", pixels skipped" : "");
  for (const Scene& scene : scenes) {
    const std::string path = replayDir + "/" + scene.name + ".zkr";
    Run best, again;
    if (!PlayOnce(assets, &font, scene, path, fast, screens, best)) return 2;
    double cheapestTotal = best.totalUs;
    for (long k = 1; k < repeat; ++k) {
      if (!PlayOnce(assets, &font, scene, path, fast, screens, again)) return 2;
      if (again.hash != best.hash || again.us.size() != best.us.size() || again.screens != best.screens) {
        std::fprintf(stderr, "zk_frame_profile: %s plays differently from one run to the next\n", scene.name.c_str());
        status = 1;
        break;
      }
      for (size_t f = 0; f < best.us.size(); ++f) best.us[f] = std::min(best.us[f], again.us[f]);
      cheapestTotal = std::min(cheapestTotal, again.totalUs);
    }
    const std::vector<double>& us = best.us;
    std::vector<size_t> order(us.size());
    for (size_t f = 0; f < order.size(); ++f) order[f] = f;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return us[a] > us[b]; });
    size_t busiest = 0, burst = 0, dearestLoad = SIZE_MAX;
    for (size_t f = 0; f < us.size(); ++f) {
      if (best.facts[f].live > best.facts[busiest].live) busiest = f;
      if (best.facts[f].arrived > best.facts[burst].arrived && !best.facts[f].loadedStage) burst = f;
      if (best.facts[f].loadedStage && (dearestLoad == SIZE_MAX || us[f] > us[dearestLoad])) dearestLoad = f;
    }
    std::printf("%s: frames=%zu p50=%.1f p99=%.1f max=%.1f fps=%.0f hash=%016llx", scene.name.c_str(), us.size(),
                Rank(us, 0.5), Rank(us, 0.99), us[order[0]], us.size() / (cheapestTotal / 1e6),
                static_cast<unsigned long long>(best.hash));
    if (screens) std::printf(" screens=%016llx", static_cast<unsigned long long>(best.screens));
    std::printf("\n");
    for (size_t k = 0; k < order.size() && k < static_cast<size_t>(worstCount); ++k) {
      const size_t f = order[k];
      std::printf("  worst  frame=%-6zu stage=%d us=%.1f live=%d arrived=%d%s\n", f + 1, best.facts[f].stage, us[f],
                  best.facts[f].live, best.facts[f].arrived, best.facts[f].loadedStage ? " stage-load" : "");
    }
    std::printf("  busiest frame=%-6zu stage=%d us=%.1f live=%d arrived=%d\n", busiest + 1, best.facts[busiest].stage,
                us[busiest], best.facts[busiest].live, best.facts[busiest].arrived);
    std::printf("  burst  frame=%-6zu stage=%d us=%.1f live=%d arrived=%d\n", burst + 1, best.facts[burst].stage,
                us[burst], best.facts[burst].live, best.facts[burst].arrived);
    if (dearestLoad != SIZE_MAX)
      std::printf("  load   frame=%-6zu stage=%d us=%.1f\n", dearestLoad + 1, best.facts[dearestLoad].stage,
                  us[dearestLoad]);
    std::fflush(stdout);
  }
  return status;
}
