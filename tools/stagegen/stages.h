// The pictures this generator makes. Every function is deterministic: the same
// build makes the same pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/raster.h"

namespace stagegen {

// Stage picture sizes. Scrolling stages repeat: the top screen (rows 0-239) is the
// same as the bottom screen, because the view jumps from row 0 back to
// length - 240 when it runs out of picture.
constexpr int kStageWidth = 320;
constexpr int kScreenHeight = 240;
constexpr int kStage1Length = 4000;
constexpr int kStage2Length = 4000;
constexpr int kStage3Length = 4000;
constexpr int kSelectLength = 480;  // two screens: page one at the bottom, page two on top
constexpr int kTestLength = 480;

zk::Surface MakeForestStage();                             // stage 1
zk::Surface MakeSkyStage();                                // stage 2
zk::Surface MakeFortressStage();                           // stage 3
zk::Surface MakeTitleScreen(const std::string& fontPath);  // stage 0
zk::Surface MakeEndingScreen();                            // stage 4
zk::Surface MakeSelectScreen();                            // stage 99
zk::Surface MakeTestStage();                               // stage 100

// Launcher previews: 0 the game filling the monitor, 1 a small game centred on a
// black full screen, 2 the game in a window on a desktop. `game` is a 320 x 240
// frame to show inside them.
constexpr int kPreviewWidth = 160;
constexpr int kPreviewHeight = 120;
zk::Surface MakeLauncherPreview(int which, const zk::Surface& game);

// Pictures with an alpha channel: 0xAARRGGBB per pixel.
struct AlphaPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> px;
};
constexpr int kIconSize = 64;
constexpr int kCursorSize = 32;
AlphaPicture MakeWindowIcon();
AlphaPicture MakeCursor(int* hotX, int* hotY);

}  // namespace stagegen
