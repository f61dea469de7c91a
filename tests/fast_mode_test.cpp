// Fast headless runs skip the pixel work and nothing else: a game whose screen
// skips its pixels goes through the same states, frame by frame, as one that draws.
// Drawing code that decides something (random draws, counters, text typing) keeps
// doing so, so any state change hidden in a pixel path shows up here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ids/behaviour_ids.h"
#include "fixtures.h"
#include "game/state_hash.h"
#include "io/assets_loader.h"

namespace zk {
namespace {

std::shared_ptr<GameAssets> RealScripts() {
  auto assets = test::MakeFixtureAssets();
  std::vector<std::string> problems;
  LoadStageScripts(std::string(ZK_SOURCE_DIR) + "/assets/stages", *assets, problems);
  for (const auto& [stage, text] : assets->StageScripts) {
    (void)text;
    assets->StagePictures[stage] = Surface(320, 4000, 0x203040);
  }
  return assets;
}

struct Scene {
  std::string name;
  int stage;
  std::string answer;  // the test spawner's behaviour number
  std::vector<ScriptedInput::Change> input;
  int frames;
};

struct SceneRun {
  test::TestGame t;
  FixedPrompt prompt;
  explicit SceneRun(const std::shared_ptr<GameAssets>& assets, const Scene& s, bool skipPixels)
      : t(assets), prompt(std::vector<std::string>(50, s.answer)) {
    t.g.platform.prompt = &prompt;
    t.g.DebugMode = true;
    t.g.Difficulty = "NORMAL";
    t.g.SorceryChoice = {1, 1, 1};
    t.g.Screen.SetPixelWorkSkipped(skipPixels);
    t.g.Screen2x.SetPixelWorkSkipped(skipPixels);
    for (const auto& c : s.input) t.input.Add(c.frame, c.dx, c.dy, c.buttons);
    t.Start(s.stage);
    t.g.SorceryChoice = {1, 1, 1};
  }
};

TEST(FastMode, SkippingPixelsLeavesEveryFrameTheSame) {
  const auto assets = RealScripts();
  std::vector<Scene> scenes = {
      {"title", 0, "", {{30, 0, 0, 4}, {32, 0, 0, 0}}, 300},
      {"ending", 4, "", {}, 300},
      {"sorcery selection", 99, "", {{40, 1, 0, 0}, {60, 0, 0, 4}}, 300},
      {"sorcery blast", 100, std::to_string(kAiTestTarget), {{5, 0, 0, 4}, {40, 0, 0, 2}}, 400},
  };
  // Behaviours with drawing of their own (rings, beams, texts, sparks, the aura).
  for (BehaviourId ai : {kAiBomb, kAiExpandingRing, kAiLightningTrail, kAiExplosionFlash, kAiFloatingLabel,
                         kAiPlayerAura, kAiGameOver, kAiItem, kAiEightWayTurret, kAiTestTarget})
    scenes.push_back({"test stage, behaviour " + std::to_string(ai),
                      100,
                      std::to_string(ai),
                      {{5, 1, -1, 4}, {200, -1, 0, 5}},
                      300});
  for (const Scene& s : scenes) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(assets->StageScripts.count(s.stage)) << "no script for stage " << s.stage;
    auto drawn = std::make_unique<SceneRun>(assets, s, false);
    auto fast = std::make_unique<SceneRun>(assets, s, true);
    if (s.name == "sorcery blast") {
      drawn->t.Frames(3);
      fast->t.Frames(3);
      drawn->t.g.Chara[0].Point = 2000;
      fast->t.g.Chara[0].Point = 2000;
    }
    for (int f = 1; f <= s.frames; ++f) {
      drawn->t.Frames(1);
      fast->t.Frames(1);
      ASSERT_EQ(HashGameState(fast->t.g), HashGameState(drawn->t.g)) << "first difference at frame " << f;
    }
    EXPECT_TRUE(fast->t.g.Screen == Surface(320, 240, 0)) << "the skipped screen was drawn on";
  }
}

}  // namespace
}  // namespace zk
