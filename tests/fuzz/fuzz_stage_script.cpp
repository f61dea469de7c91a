// Stage scripts: any text is run for a few frames with every error resumed, as a
// player who answers "go on" to every error box would. Nothing may crash.
//
// A stage scrolls half a row a frame, so in a few frames only a script's first
// lines would ever come due. Once the stage is set up, the view is moved on to the
// lowest row any line of the input names, so every line comes due within the same
// eight frames (a "stage" or "jiki" line still takes a frame of its own).
//
// One game serves every input. Making a game is what cost the time (the 5 MB work
// picture freshly allocated, faulted in and filled, then the stage picture copied
// into it), not the script: the game is made anew in place for every input, so
// inputs stay independent, but its work picture keeps its memory from one input to
// the next.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "engine/stage_script.h"

#include "core/text_codec.h"
#include "fixtures.h"
#include "fuzz_target.h"
#include "game/initialize_game.h"

namespace {

struct Runner {
  std::shared_ptr<zk::GameAssets> assets = [] {
    auto a = zk::test::MakeFixtureAssets();
    // A short picture: the stage line may ask for far more rows than it has.
    a->StagePictures[1] = zk::Surface(320, 480, 0x406080);
    return a;
  }();
  zk::test::TestGame t{assets};

  // A fresh game, as TestGame makes one.
  void Reset() {
    std::destroy_at(&t.g);
    std::construct_at(&t.g);
    t.clock = zk::VirtualClock();
    t.input = zk::ScriptedInput();
    t.sound = zk::RecordingSound();
    t.errors.errors.clear();
    t.g.platform.clock = &t.clock;
    t.g.platform.input = &t.input;
    t.g.platform.presenter = &t.presenter;
    t.g.platform.errors = &t.errors;
    t.g.platform.sound = &t.sound;
    zk::InitializeGame(t.g, assets);
  }
};

// The lowest row a line of the script names (its column 1), kept within rows a
// long stage's view really passes; +inf when no line names one.
float LowestDueRow(const std::string& script) {
  float lowest = INFINITY;
  for (const std::string& line : zk::SplitScriptLines(script)) {
    const std::vector<std::string_view> v = zk::SplitFields(line);
    if (v.size() < 2 || v[0] == "stage") continue;
    try {
      const float row = zk::ToSingle(v[1]);
      if (std::isfinite(row)) lowest = std::min(lowest, row);
    } catch (const std::exception&) {}
  }
  return std::max(lowest, -2.0f * zk::kMaxStageLength);
}

}  // namespace

ZK_FUZZ_TARGET(stage_script) {
  static Runner* runner = new Runner;  // lives as long as the fuzzer
  const std::string& script = runner->assets->StageScripts[1] = std::string(zk::fuzz::Text(data, size));
  const float lowest = LowestDueRow(script);
  runner->Reset();
  zk::test::TestGame& t = runner->t;
  t.Start(1);
  // Every frame decides and moves everything; only the last one's pixels are
  // drawn, which is where a script's wild positions meet the drawing code.
  t.g.Screen.SetPixelWorkSkipped(true);
  for (int frame = 1; frame <= 8; ++frame) {
    if (frame == 8) t.g.Screen.SetPixelWorkSkipped(false);
    // From the frame after the stage was loaded on, every line is due.
    if (frame > 1 && t.g.StagePosition > lowest) t.g.StagePosition = lowest;
    t.Frames(1);
  }
  // A sound script with few lines that take a frame of their own is read to its
  // end in that budget (unless a character it made moved the game on).
  const std::vector<std::string> lines = zk::SplitScriptLines(script);
  const auto ownFrames = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("stage", 0) == 0 || l.rfind("jiki", 0) == 0;
  });
  if (zk::CheckStageScript(script).ok() && ownFrames <= 6 && t.g.StagesLoaded.size() == 1 && !t.g.StageChangeFlag) {
    const auto end =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.empty() || l[0] == ','; });
    zk::fuzz::Check(t.g.ScriptLine == end - lines.begin(), "a sound script is read to its end");
  }
  return 0;
}
