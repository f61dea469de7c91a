// Worst-frame table: runs the test stage's spawner with every behaviour number the
// game has, each alone for a number of frames, and reports the CPU time of the
// dearest frame (update plus draw). A few heavy moments that no single number shows
// on its own (the heroine's sorcery blast) are run as named scenes.
//
//   zk_worst_frames [--frames N] [--repeat R] [--limit-us U] [--data DIR] [--only AI]
//
// Each scene runs R times (default 3) and every frame counts with its cheapest
// run: a frame that is dear every time is dear, one that a busy machine delayed
// once is not.
// Exits with 1 when a worst frame exceeds --limit-us (default: no limit), 2 on a
// usage error. New behaviours join the table by being listed in kAllBehaviourIds.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "engine/ids/behaviour_ids.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "io/assets_loader.h"
#include "platform/headless/headless.h"

namespace {

using namespace zk;

double ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Numbers the spawner cannot run alone:
//   0    the spawner treats 0 as "no answer yet" (and a second heroine makes no sense);
//   -1   clears its own slot at once, so it measures nothing but the respawn;
//   14   the title front end loads other stages and needs the title's set-up;
//   999  the spawner itself.
bool RunsAlone(int ai) { return ai != kAiPlayer && ai != kAiRemove && ai != kAiFrontEnd && ai != kAiTestSpawner; }

class Answer : public TextPrompt {
 public:
  explicit Answer(std::string a) : a_(std::move(a)) {}
  std::string Ask(Game&, const std::string&) override { return a_; }

 private:
  std::string a_;
};

struct Result {
  std::string label;
  double worstUs = 0;
  long worstFrame = 0;
  double p50Us = 0;
};

// Runs stage 100 with the spawner answering `answer`; `beforeFrame` may change the
// game before each frame (frame numbers from 1).
std::vector<double> RunSceneOnce(const std::shared_ptr<const GameAssets>& assets, const std::string& label,
                                 const std::string& answer, long frames,
                                 const std::function<void(Game&, ScriptedInput&, long)>& beforeFrame) {
  Game g;
  VirtualClock clock;
  ScriptedInput input;
  HeadlessPresenter presenter;
  FixedErrorPolicy errors(ErrorHandler::Choice::Resume);
  Answer prompt(answer);
  g.platform.clock = &clock;
  g.platform.input = &input;
  g.platform.presenter = &presenter;
  g.platform.errors = &errors;
  g.platform.prompt = &prompt;
  InitializeGame(g, assets);
  g.DebugMode = true;  // the heroine survives whatever the behaviour throws at her
  g.Difficulty = "NORMAL";
  StartOfPlay(g);
  g.SorceryChoice = {1, 1, 1};
  g.StageText = "100";
  g.StageChangeFlag = kTrue;
  std::vector<double> us;
  us.reserve(static_cast<size_t>(frames));
  for (long f = 1; f <= frames; ++f) {
    if (beforeFrame) beforeFrame(g, input, f);
    const double t0 = ThreadCpuMicros();
    RunFrame(g);
    us.push_back(ThreadCpuMicros() - t0);
  }
  if (!errors.errors.empty())
    std::fprintf(stderr, "zk_worst_frames: %s: %zu run-time errors, first: %s\n", label.c_str(), errors.errors.size(),
                 errors.errors.front().c_str());
  return us;
}

Result RunScene(const std::shared_ptr<const GameAssets>& assets, const std::string& label, const std::string& answer,
                long frames, long repeat, const std::function<void(Game&, ScriptedInput&, long)>& beforeFrame) {
  std::vector<double> us = RunSceneOnce(assets, label, answer, frames, beforeFrame);
  for (long k = 1; k < repeat; ++k) {
    const std::vector<double> again = RunSceneOnce(assets, label, answer, frames, beforeFrame);
    for (size_t f = 0; f < us.size(); ++f) us[f] = std::min(us[f], again[f]);
  }
  Result r;
  r.label = label;
  const auto worst = std::max_element(us.begin(), us.end());
  r.worstUs = *worst;
  r.worstFrame = static_cast<long>(worst - us.begin()) + 1;
  std::sort(us.begin(), us.end());
  r.p50Us = us[us.size() / 2];
  return r;
}

int Usage(const char* message) {
  std::fprintf(
      stderr,
      "zk_worst_frames: %s\nusage: zk_worst_frames [--frames N] [--repeat R] [--limit-us U] [--data DIR] [--only AI]\n",
      message);
  return 2;
}

bool ParseLong(const char* s, long& out) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (!*s || *end || v < 1 || v > 100000000) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long frames = 600, limitUs = 0, repeat = 3;
  std::string dataDir, only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      if (!ParseLong(argv[++i], frames)) return Usage("--frames needs a whole number from 1");
    } else if (a == "--repeat" && i + 1 < argc) {
      if (!ParseLong(argv[++i], repeat)) return Usage("--repeat needs a whole number from 1");
    } else if (a == "--limit-us" && i + 1 < argc) {
      if (!ParseLong(argv[++i], limitUs)) return Usage("--limit-us needs a whole number from 1");
    } else if (a == "--data" && i + 1 < argc) {
      dataDir = argv[++i];
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else {
      return Usage(("unknown option " + a).c_str());
    }
  }
  if (dataDir.empty()) dataDir = FindDataDir(argv[0]);
  auto assets = std::make_shared<GameAssets>();
  std::vector<std::string> problems;
  if (!dataDir.empty()) LoadGameAssets(dataDir, *assets, problems);
  if (!assets->StageScripts.count(100)) {
    std::fprintf(stderr, "zk_worst_frames: no script for the test stage 100 (data folder: %s)\n",
                 dataDir.empty() ? "not found" : dataDir.c_str());
    return 2;
  }
  AddMissingStagePictures(*assets);

  std::vector<Result> results;
  for (BehaviourId ai : kAllBehaviourIds) {
    if (!RunsAlone(ai)) continue;
    const std::string number = std::to_string(static_cast<int>(ai));
    if (!only.empty() && only != number) continue;
    results.push_back(RunScene(assets, "ai " + number, number, frames, repeat, nullptr));
  }
  if (only.empty() || only == "blast") {
    // The sorcery from a full gauge, held until it runs dry: the blast with its
    // sparks and rings comes about 90 frames in. Test targets stand around to be hit.
    results.push_back(RunScene(assets, "sorcery blast", std::to_string(kAiTestTarget), frames, repeat,
                               [](Game& g, ScriptedInput& input, long f) {
                                 if (f == 1) input.Add(10, 0, 0, g.SpecialButton);
                                 if (f == 10 && g.Chara[0].InUse) g.Chara[0].Point = 2000;
                               }));
  }

  int status = 0;
  std::printf("%-16s %10s %8s %10s\n", "scene", "worst-us", "frame", "p50-us");
  for (const Result& r : results) {
    const bool over = limitUs > 0 && r.worstUs > static_cast<double>(limitUs);
    if (over) status = 1;
    std::printf("%-16s %10.0f %8ld %10.0f%s\n", r.label.c_str(), r.worstUs, r.worstFrame, r.p50Us,
                over ? "  OVER" : "");
  }
  return status;
}
