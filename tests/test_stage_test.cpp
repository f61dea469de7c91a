// The test stage through the real frame loop: its spawner asks which behaviour to
// run and keeps that behaviour alive in slot 1000.
#include <gtest/gtest.h>

#include "behaviour_fixture.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "game/frame_loop.h"
#include "io/assets_loader.h"

namespace zk {
namespace {

TEST(TestStage, SpawnerRunsTheAnsweredBehaviourInTheFrameLoop) {
  auto assets = test::BlankAssets();
  std::vector<std::string> problems;
  LoadStageScripts(std::string(ZK_SOURCE_DIR) + "/assets/stages", *assets, problems);
  ASSERT_TRUE(assets->StageScripts.count(100));
  assets->StagePictures[100] = Surface(320, 480, 0);
  auto game = std::make_unique<Game>();
  Game& g = *game;
  FixedPrompt prompt({"38"});
  g.platform.prompt = &prompt;
  InitializeGame(g, assets);
  StartOfPlay(g);
  g.StageText = "100";
  g.StageChangeFlag = kTrue;
  int rings = 0, beams = 0;
  for (int f = 0; f < 40; ++f) {
    RunFrame(g);
    for (int i = 1; i <= kCharaLast; ++i) {
      if (!g.Chara[i].InUse) continue;
      rings += g.Chara[i].AI == kAiExpandingRing ? 1 : 0;
      beams += g.Chara[i].AI == kAiBombBeam ? 1 : 0;
    }
  }
  EXPECT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(g.Chara[1000].AI, kAiBomb);
  EXPECT_GT(rings, 0);
  EXPECT_GT(beams, 0);
  EXPECT_EQ(g.Chara[1502].AI, kAiCompanion);  // the test stage has the companion too
  EXPECT_EQ(g.Chara[1502].AnimeNumber, kSpriteCompanion);
}

}  // namespace
}  // namespace zk
