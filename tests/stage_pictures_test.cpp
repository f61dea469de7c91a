// Checks the painted stage pictures, launcher previews, icon and cursor that the
// build writes into the data folder.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "io/png_io.h"

namespace {

const std::string kPictures = std::string(ZK_BUILD_DATA_DIR) + "/pictures/";

zk::Surface Load(const std::string& name) {
  zk::Surface s;
  std::string error;
  EXPECT_TRUE(zk::ReadPng(kPictures + name, s, &error)) << error;
  return s;
}

float Luma(uint32_t p) { return 0.299f * ((p >> 16) & 255) + 0.587f * ((p >> 8) & 255) + 0.114f * (p & 255); }

// Mean absolute difference per channel between row a of s and row b of t.
double RowDiff(const zk::Surface& s, int a, const zk::Surface& t, int b) {
  double sum = 0;
  for (int x = 0; x < s.width(); ++x) {
    const uint32_t p = s.at(x, a), q = t.at(x, b);
    for (int sh = 0; sh <= 16; sh += 8)
      sum += std::abs(static_cast<int>((p >> sh) & 255) - static_cast<int>((q >> sh) & 255));
  }
  return sum / (3.0 * s.width());
}

double MeanLuma(const zk::Surface& s, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) sum += Luma(s.at(x, y));
  return sum / ((x1 - x0) * (y1 - y0));
}

struct StageCase {
  const char* file;
  int height;
  bool scrolls;    // the view moves and wraps from row 0 back to height - 240
  int minColours;  // a painted landscape, not a flat fill
};

const StageCase kStages[] = {
    {"stage0.png", 240, false, 2000}, {"stage1.png", 4000, true, 5000}, {"stage2.png", 4000, true, 5000},
    {"stage3.png", 4000, true, 5000}, {"stage4.png", 240, false, 2000}, {"stage99.png", 480, false, 1000},
    {"stage100.png", 480, true, 12},
};

TEST(StagePictures, SizesColourAndContrast) {
  for (const StageCase& c : kStages) {
    SCOPED_TRACE(c.file);
    const zk::Surface s = Load(c.file);
    ASSERT_EQ(s.width(), 320);
    ASSERT_EQ(s.height(), c.height);
    std::set<uint32_t> colours;
    double sum = 0, sum2 = 0;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) {
        colours.insert(s.at(x, y));
        const double l = Luma(s.at(x, y));
        sum += l;
        sum2 += l * l;
      }
    const double n = static_cast<double>(s.width()) * s.height();
    const double spread = std::sqrt(sum2 / n - (sum / n) * (sum / n));
    EXPECT_GE(static_cast<int>(colours.size()), c.minColours);
    EXPECT_GT(spread, 10.0) << "too little contrast";
  }
}

TEST(StagePictures, ScrollingStagesLoopWithoutSeam) {
  for (const StageCase& c : kStages) {
    if (!c.scrolls) continue;
    SCOPED_TRACE(c.file);
    const zk::Surface s = Load(c.file);
    ASSERT_EQ(s.height(), c.height);
    const int restart = c.height - 240;
    // After row 0 the view shows rows from height - 240 again: the top screen must
    // be the bottom screen.
    for (int y = 0; y < 240; ++y) ASSERT_LT(RowDiff(s, y, s, restart + y), 1.0) << "row " << y;
    // And the picture must run on smoothly into that screen: the step from row
    // restart - 1 to restart is no harsher than the picture's sharpest ordinary
    // row-to-row changes (edges of roads, walls, grid lines).
    std::vector<double> steps;
    for (int y = 1; y < s.height(); ++y) steps.push_back(RowDiff(s, y - 1, s, y));
    std::sort(steps.begin(), steps.end());
    const double sharp = steps[steps.size() * 99 / 100];
    EXPECT_LE(RowDiff(s, restart - 1, s, restart), 1.5 * sharp + 2.0);
  }
}

TEST(StagePictures, StillScreensKeepTextAreasDark) {
  // White text with a black shadow is drawn over these places.
  const zk::Surface title = Load("stage0.png");
  ASSERT_EQ(title.height(), 240);
  EXPECT_LT(MeanLuma(title, 70, 150, 300, 236), 90.0) << "title menu area";
  // The logo stands out from the sky above the menu.
  EXPECT_GT(MeanLuma(title, 30, 10, 290, 100), MeanLuma(title, 0, 0, 320, 240) + 15.0);

  const zk::Surface ending = Load("stage4.png");
  ASSERT_EQ(ending.height(), 240);
  EXPECT_LT(MeanLuma(ending, 55, 100, 247, 146), 130.0) << "ending caption area";

  const zk::Surface select = Load("stage99.png");
  ASSERT_EQ(select.height(), 480);
  for (int page = 0; page < 2; ++page) {
    const int top = page == 0 ? 240 : 0;
    EXPECT_LT(MeanLuma(select, 120, top + 20, 300, top + 210), 60.0) << "selection page " << page;
  }
  // The two pages differ, so the jump between them shows.
  double diff = 0;
  for (int y = 0; y < 240; ++y) diff += RowDiff(select, y, select, 240 + y);
  EXPECT_GT(diff / 240, 5.0);
}

TEST(LauncherPictures, PreviewsShowThreeDifferentPictures) {
  const char* names[] = {"gazo1.png", "gazo2.png", "gazo3.png"};
  std::vector<zk::Surface> previews;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    previews.push_back(Load(name));
    EXPECT_EQ(previews.back().width(), 160);
    EXPECT_EQ(previews.back().height(), 120);
  }
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) EXPECT_FALSE(previews[a] == previews[b]) << a << " and " << b;
  // The second shows the small game centred on a black full screen: the screen's
  // corners are black, its middle is not.
  const zk::Surface& centred = previews[1];
  EXPECT_EQ(centred.at(20, 10), 0u);
  EXPECT_EQ(centred.at(140, 98), 0u);
  EXPECT_GT(MeanLuma(centred, 60, 40, 100, 70), 20.0);
}

struct Rgba {
  int width = 0, height = 0;
  std::vector<uint32_t> px;  // 0xAARRGGBB
  uint32_t Alpha(int x, int y) const { return px[static_cast<size_t>(y) * width + x] >> 24; }
};

bool ReadRgba(const std::string& path, Rgba& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.px.assign(static_cast<size_t>(out.width) * out.height, 0);
  if (!png_image_finish_read(&image, nullptr, out.px.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

TEST(LauncherPictures, IconAndCursorHaveTransparency) {
  Rgba icon;
  ASSERT_TRUE(ReadRgba(kPictures + "icon.png", icon));
  EXPECT_EQ(icon.width, 64);
  EXPECT_EQ(icon.height, 64);
  EXPECT_EQ(icon.Alpha(0, 0), 0u);
  EXPECT_EQ(icon.Alpha(63, 63), 0u);
  EXPECT_EQ(icon.Alpha(32, 32), 255u);

  Rgba cursor;
  ASSERT_TRUE(ReadRgba(kPictures + "cursor.png", cursor));
  EXPECT_EQ(cursor.width, 32);
  EXPECT_EQ(cursor.height, 32);
  std::ifstream hot(kPictures + "cursor.txt");
  int hx = -1, hy = -1;
  ASSERT_TRUE(hot >> hx >> hy);
  ASSERT_GE(hx, 0);
  ASSERT_LT(hx, 32);
  ASSERT_GE(hy, 0);
  ASSERT_LT(hy, 32);
  // The hot spot is on the drawn pointer, and most of the square is see-through.
  EXPECT_GT(cursor.Alpha(hx, hy), 128u);
  int clear = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) clear += cursor.Alpha(x, y) == 0;
  EXPECT_GT(clear, 32 * 32 / 3);
}

}  // namespace
