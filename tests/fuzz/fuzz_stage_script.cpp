// Stage scripts: any text is run for a few frames with every error resumed, as a
// player who answers "go on" to every error box would. Nothing may crash.
//
// One game serves every input. Making a game is what cost the time (the 5 MB work
// picture freshly allocated, faulted in and filled, then the stage picture copied
// into it), not the script: the game is made anew in place for every input, so
// inputs stay independent, but its work picture keeps its memory from one input to
// the next.
#include <memory>
#include <string>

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

}  // namespace

ZK_FUZZ_TARGET(stage_script) {
  static Runner* runner = new Runner;  // lives as long as the fuzzer
  runner->assets->StageScripts[1] = std::string(zk::fuzz::Text(data, size));
  runner->Reset();
  zk::test::TestGame& t = runner->t;
  t.Start(1);
  // Every frame decides and moves everything; only the last one's pixels are
  // drawn, which is where a script's wild positions meet the drawing code.
  t.g.Screen.SetPixelWorkSkipped(true);
  t.Frames(7);
  t.g.Screen.SetPixelWorkSkipped(false);
  t.Frames(1);
  return 0;
}
