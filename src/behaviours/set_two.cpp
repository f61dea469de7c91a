#include "behaviours/behaviours.h"

#include "behaviours/set_two.h"
#include "host/game.h"

namespace zk {

void RunBehaviourSetTwo(Game& g, int index) {
  const int ai = g.Chara[index].AI;
  switch (ai) {
    case 26:  // does nothing
      break;
    case 21: LightningTrail(g, index); break;
    case 22: ExpandingRing(g, index); break;
    case 24: ExplosionFlash(g, index); break;
    case 36: FloatingLabel(g, index); break;
    case 37: FallingParticle(g, index); break;
    case 38: Bomb(g, index); break;
    case 39: BombBeam(g, index); break;
    case 40: PlayerAura(g, index); break;
    case 43: BlastSpark(g, index); break;
    case 59: TestTarget(g, index); break;
    case 60: CapturedBullet(g, index); break;
    case 70: Companion(g, index); break;
    case 999: TestSpawner(g, index); break;
    // Numbers of this set whose routines have not been written yet do nothing.
    case 23: case 25:
    case 41: case 42: case 44: case 45:
    case 46: case 47: case 48: case 49: case 50: case 51: case 52: case 53: case 54: case 55:
    case 56: case 57: case 58: case 62: case 66: case 67: case 68: case 69:
    case 71: case 72: case 73: case 74: case 75: case 76: case 78: case 79: case 80:
    case 81: case 82: case 83: case 84: case 85: case 86: case 87: case 88:
      break;
    default:
      RunFrontEnd(g, index);
      break;
  }
}

}  // namespace zk
