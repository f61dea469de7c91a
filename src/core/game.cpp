/*
 * Keeps the stage pictures that games share, merging pictures decoded up front with late ones a
 * LateStagePictures source decodes during play, and reads the stage number from the stage text.
 * Any stage listed in Late's heights is answered by Late and never gets a placeholder.
 */
#include "core/game.h"

#include <algorithm>

namespace zk {

Game::Game() = default;

void AddMissingStagePictures(GameAssets& assets) {
  for (const auto& [stage, text] : assets.StageScripts) {
    (void)text;
    if (assets.Late && assets.Late->Heights().count(stage)) continue;
    if (!assets.StagePictures.count(stage))
      assets.StagePictures[stage] = Surface(320, kMissingStagePictureRows, kMissingStagePictureColour);
  }
}

const Surface* GameAssets::StagePicture(int stage) const {
  if (Late) {
    // Told of every stage asked for, so that it can prepare the next one.
    const Surface* late = Late->Await(stage);
    // Await runs before this check so the late source hears of every stage asked for; stages it
    // does not list fall through to the decoded map.
    if (Late->Heights().count(stage)) return late;
  }
  const auto it = StagePictures.find(stage);
  return it == StagePictures.end() ? nullptr : &it->second;
}

int GameAssets::TallestStagePicture() const {
  int tallest = 0;
  for (const auto& [stage, picture] : StagePictures) tallest = std::max(tallest, picture.height());
  if (Late)
    for (const auto& [stage, height] : Late->Heights()) tallest = std::max(tallest, height);
  return tallest;
}

int Game::StageNumber() const {
  double v = Val(StageText);
  // Out-of-range values give 0 rather than overflowing: "3000000000" gives 0, "2.7" gives 2.
  if (v < -2147483648.0 || v > 2147483647.0) return 0;
  return static_cast<int>(Int(v));
}

}  // namespace zk
