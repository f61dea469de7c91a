#include "paint.h"
#include "stages.h"
namespace stagegen {
zk::Surface MakeSkyStage() {
  constexpr int P = kStage2Length - kScreenHeight;
  Canvas c(kStageWidth, P, true);
  for (int y = 0; y < P; ++y)
    for (int x = 0; x < kStageWidth; ++x)
      c.Set(x, y, Mix(Rgb(0x3060a0), Rgb(0xf0f4ff), Fbm(x, y, 64, 5, P, 201)));
  return c.ToSurface(kStage2Length);
}
}  // namespace stagegen
