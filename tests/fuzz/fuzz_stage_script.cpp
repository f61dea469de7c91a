// Stage scripts: any text is run for a few frames with every error resumed, as a
// player who answers "go on" to every error box would. Nothing may crash.
#include <memory>
#include <string>

#include "base/text_codec.h"
#include "fixtures.h"
#include "fuzz_target.h"

ZK_FUZZ_TARGET(stage_script) {
  // The sheets take a while to make; every run shares them and changes only the script.
  static const std::shared_ptr<zk::GameAssets> assets = [] {
    auto a = zk::test::MakeFixtureAssets();
    a->StagePictures[1] = zk::Surface(320, 4000, 0x406080);
    return a;
  }();
  assets->StageScripts[1] = std::string(zk::fuzz::Text(data, size));
  zk::test::TestGame t(assets);
  t.Start(1);
  t.Frames(8);
  return 0;
}
