#include "paint.h"
#include "stages.h"
namespace stagegen {
zk::Surface MakeFortressStage() {
  constexpr int P = kStage3Length - kScreenHeight;
  Canvas c(kStageWidth, P, true);
  for (int y = 0; y < P; ++y)
    for (int x = 0; x < kStageWidth; ++x)
      c.Set(x, y, Mix(Rgb(0x201818), Rgb(0xff6020), Ridged(x, y, 64, 5, P, 301)));
  return c.ToSurface(kStage3Length);
}
}  // namespace stagegen
