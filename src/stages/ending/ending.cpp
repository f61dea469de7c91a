// The ending (106): the only character of the last script. It silences the music,
// takes the heroine off the screen, types the closing caption and, three seconds
// later, hands the game back to the title.
#include "stages/ending/ending.h"

#include "audio/sound.h"
#include "core/game.h"
#include "core/numbers.h"
#include "gfx/text.h"

namespace zk {

namespace {

constexpr double kEndingFrames = 180;

}  // namespace

void BehaviourEndingCaption(Game& g, int i) {
  // WK1 first-frame marker, WK2 frame counter (also the letters revealed)
  CharaRecord& c = g.Chara[i];
  c.WK2 += 1;
  const int revealed = static_cast<int>(Int(c.WK2));
  DrawBigText(g, 55, 100, "ZELKA KALDEN", revealed);
  DrawBigText(g, 105, 130, "BE OVER", revealed);
  if (c.WK2 > kEndingFrames) {
    g.StageText = "0";
    g.StageChangeFlag = kTrue;
  }
  if (c.WK1 == 0) {
    c.WK1 = 1;
    StopMusic(g);
    // No heroine on the last screen, and no input reaches her any more.
    g.Chara[0].InUse = kFalse;
  }
}

}  // namespace zk
