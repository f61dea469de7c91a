// Stage pictures decoded while the game already runs (AssetNeeds::laterStagePictures)
// must give the game exactly what decoding everything first gives: the same
// pictures, the same replacements for broken or missing ones, the same heights and
// the same problems, only some of them told later.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/game.h"
#include "io/assets_loader.h"
#include "io/png_io.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

struct Loaded {
  std::shared_ptr<GameAssets> assets = std::make_shared<GameAssets>();
  std::vector<std::string> problems;  // told at once
  std::vector<std::string> late;      // told by the decoding thread
  std::mutex lateLock;
};

// Loads dataDir as the desktop game does (late) or as the tools do (all first).
std::unique_ptr<Loaded> Load(const std::string& dataDir, bool later) {
  auto l = std::make_unique<Loaded>();
  Loaded* raw = l.get();
  LoadGameAssets(dataDir, *l->assets, l->problems,
                 {.laterStagePictures = later, .onLateProblem = [raw](const std::string& p) {
                    const std::lock_guard<std::mutex> hold(raw->lateLock);
                    raw->late.push_back(p);
                  }});
  AddMissingStagePictures(*l->assets);
  return l;
}

std::set<int> StagesOf(const GameAssets& a) {
  std::set<int> stages;
  for (const auto& [stage, picture] : a.StagePictures) stages.insert(stage);
  if (a.Late)
    for (const auto& [stage, height] : a.Late->Heights()) stages.insert(stage);
  for (const auto& [stage, script] : a.StageScripts) stages.insert(stage);
  return stages;
}

// Every stage's picture and the problems told, late or not. Asked for backwards,
// pictures let go on the way forwards are decoded again.
void ExpectSameGame(Loaded& first, Loaded& late, bool backwards = false) {
  // A late stage whose picture turns out broken keeps its number (its picture then
  // being none, as without late decoding), so the pictures are compared, not the lists.
  std::set<int> stages = StagesOf(*first.assets);
  stages.merge(StagesOf(*late.assets));
  std::vector<int> order(stages.begin(), stages.end());
  if (backwards) std::reverse(order.begin(), order.end());
  for (int stage : order) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    const Surface* a = first.assets->StagePicture(stage);
    const Surface* b = late.assets->StagePicture(stage);
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (a) {
      EXPECT_EQ(a->width(), b->width());
      EXPECT_EQ(a->height(), b->height());
      EXPECT_TRUE(*a == *b);
    }
  }
  EXPECT_TRUE(first.late.empty());
  std::vector<std::string> told = late.problems;
  {
    const std::lock_guard<std::mutex> hold(late.lateLock);
    told.insert(told.end(), late.late.begin(), late.late.end());
  }
  std::sort(told.begin(), told.end());
  std::vector<std::string> want = first.problems;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(told, want);
}

TEST(LateStagePictures, TheGamesOwnDataComesOutTheSame) {
  auto first = Load(ZK_BUILD_DATA_DIR, false);
  auto late = Load(ZK_BUILD_DATA_DIR, true);
  ASSERT_TRUE(late->assets->Late) << "nothing was left to decode later";
  // The title's picture is there before the game starts; the long ones come later.
  EXPECT_TRUE(late->assets->StagePictures.count(0));
  EXPECT_TRUE(late->assets->Late->Heights().count(1));
  EXPECT_EQ(late->assets->TallestStagePicture(), first->assets->TallestStagePicture());
  ExpectSameGame(*first, *late);
  ExpectSameGame(*first, *late, true);
  EXPECT_TRUE(late->problems.empty());
  EXPECT_TRUE(late->late.empty());

  // Ending the game while the pictures are still being decoded neither waits for
  // all of them nor leaves the thread writing into freed pictures.
  auto gone = Load(ZK_BUILD_DATA_DIR, true);
  gone.reset();
}

// A data folder with every way a stage picture can fail: all of them must end as
// they do without late decoding, the ones only the decoding finds told then.
TEST(LateStagePictures, BrokenAndMissingPicturesEndAsBefore) {
  const fs::path dir = fs::temp_directory_path() / ("zk_late_pictures_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "stages");
  fs::create_directories(dir / "pictures");
  std::string why;
  for (int stage : {0, 1, 2, 4, 6})
    ASSERT_TRUE(WriteFileAtomically((dir / "stages" / ("stage" + std::to_string(stage) + ".txt")).string(),
                                    "stage,0" + std::to_string(stage) + ",240,0\n", why));
  // Noise, so that a cut file loses picture data rather than an empty tail.
  auto noisy = [](int w, int h) {
    Surface s(w, h);
    uint32_t x = 12345;
    for (int y = 0; y < h; ++y)
      for (int i = 0; i < w; ++i) s.set(i, y, x = x * 1103515245u + 12345u);
    return s;
  };
  auto put = [&](const std::string& name, const Surface& s) {
    ASSERT_TRUE(WritePng((dir / "pictures" / name).string(), s));
  };
  auto cut = [&](const std::string& name, size_t keep) {
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile((dir / "pictures" / name).string(), bytes));
    ASSERT_GT(bytes.size(), keep);
    ASSERT_TRUE(WriteFileAtomically((dir / "pictures" / name).string(), bytes.substr(0, keep), why));
  };
  put("stage0.png", noisy(320, 240));  // the title: always decoded first
  put("stage1.png", noisy(320, 600));  // fine
  put("stage2.png", noisy(320, 500));  // header fine, data cut off: found late, stage scripted
  cut("stage2.png", 400);
  put("stage3.png", noisy(320, 500));  // the same without a script
  cut("stage3.png", 400);
  put("stage4.png", noisy(320, 300));  // header itself broken: told at once
  cut("stage4.png", 20);
  // stage 6 has a script and no picture; stage 7 a picture and no script.
  put("stage7.png", noisy(320, 260));

  auto first = Load(dir.string(), false);
  auto late = Load(dir.string(), true);
  ASSERT_TRUE(late->assets->Late);
  const std::map<int, int>& heights = late->assets->Late->Heights();
  EXPECT_EQ(std::set<int>({1, 2, 3, 7}), [&] {
    std::set<int> s;
    for (const auto& [stage, h] : heights) s.insert(stage);
    return s;
  }());
  ExpectSameGame(*first, *late);
  ExpectSameGame(*first, *late, true);  // a broken picture is not read (nor told) again
  // What the stages end with: a scripted stage keeps a stand-in, the others none.
  EXPECT_EQ(late->assets->StagePicture(2)->height(), kMissingStagePictureRows);
  EXPECT_EQ(late->assets->StagePicture(3), nullptr);
  EXPECT_EQ(late->assets->StagePicture(4)->height(), kMissingStagePictureRows);
  EXPECT_EQ(late->assets->StagePicture(6)->height(), kMissingStagePictureRows);
  EXPECT_EQ(late->assets->StagePicture(7)->height(), 260);
  // Only what the decoding alone can find was told late, each naming its file:
  // both broken pictures, and that the scripted one's stage is left without one.
  ASSERT_EQ(late->late.size(), 3u);
  for (const std::string& p : late->late) {
    const bool names = p.find("stage2.png") != std::string::npos || p.find("stage3.png") != std::string::npos;
    EXPECT_TRUE(names) << p;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zk
