// A small world for tests of the heroine, enemy fire and replays: a blank sheet, a
// plain stage picture and a stage script (MakeFixtureAssets(PlayStage(...)) of
// fixtures.h), run through the real frame loop.
#pragma once

#include <memory>
#include <string>

#include "fixtures.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sprite_ids.h"
#include "game/frame_loop.h"
#include "platform/headless/headless.h"
#include "game/initialize_game.h"
#include "core/game.h"
#include "engine/chara.h"

namespace zk::test {

// A game about to load stage 1 of the fixture: its first frame loads the stage, the
// second places the heroine. Attach the platform pointers before calling this.
inline void StartFixtureStage(Game& g, std::shared_ptr<const GameAssets> assets) {
  InitializeGame(g, std::move(assets));
  StartOfPlay(g);
  g.StageText = "1";
  g.StageChangeFlag = kTrue;
}

// A bare table with the heroine in slot 0 as the stage script places her, for
// tests that call one routine at a time.
inline void PlaceHeroine(Game& g, const char* stage = "1") {
  InitializeGame(g, nullptr);
  g.StageText = stage;
  g.BulletSpeedFactor = 10000;
  g.RandomState = 0.3333f;
  SpawnCharacter(g, 0, {.Kind = kKindPlayer, .InUse = kTrue, .Life = 2000, .Point = 0, .AnimeNumber = kSpriteHeroine,
                        .AnimeLoop = kTrue, .AnimePattern = 1, .AnimeCount = 1, .ShotHantei = 0, .AI = kAiPlayer,
                        .NextAI = 0, .x = 1440, .Y = 1440, .WK3 = 1.0});
  g.ActionHistory.clear();
  g.FrameCounter = 0;
  g.InputFlags.fill(0);
}

}  // namespace zk::test
