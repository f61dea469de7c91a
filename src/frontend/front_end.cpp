// The front-end routine: the title and menus (14), and the stage-three cast and the
// ending (89-106), which reach the game through this same routine. Their code lives
// in behaviours/; this switch only routes the numbers.
#include "behaviours/behaviours.h"

#include "behaviours/ending.h"
#include "behaviours/final_boss.h"
#include "behaviours/stage_three.h"
#include "frontend/front_end.h"
#include "state/game.h"
#include "world/behaviour_ids.h"

namespace zk {

void RunFrontEnd(Game& g, int index) {
  switch (g.Chara[index].AI) {
    case kAiFrontEnd: UpdateFrontEnd(g, index); break;
    case kAiRisingCarrier: BehaviourRisingCarrier(g, index); break;
    case kAiCarrierTurret: BehaviourCarrierTurret(g, index); break;
    case kAiCarrierWave: BehaviourCarrierWave(g, index); break;
    case kAiArcFairy: BehaviourArcFairy(g, index); break;
    case kAiBigFairy: BehaviourBigFairy(g, index); break;
    case kAiBigFairySpawner: BehaviourBigFairySpawner(g, index); break;
    case kAiLifeItemDrop: BehaviourLifeItemDrop(g, index); break;
    case kAiStageThreeBoss: BehaviourStageThreeBoss(g, index); break;
    case kAiTwinGunPod: BehaviourTwinGunPod(g, index); break;
    case kAiRingCannon: BehaviourRingCannon(g, index); break;
    case kAiFireballVolley: BehaviourFireballVolley(g, index); break;
    case kAiConvergingFireball: BehaviourConvergingFireball(g, index); break;
    case kAiClosingCircle: BehaviourClosingCircle(g, index); break;
    case kAiConvergingBullet: BehaviourConvergingBullet(g, index); break;
    case kAiDriftingEmitter: BehaviourDriftingEmitter(g, index); break;
    case kAiAcceleratingNeedle: BehaviourAcceleratingNeedle(g, index); break;
    case kAiEmitterSpiral: BehaviourEmitterSpiral(g, index); break;
    case kAiEndingCaption: BehaviourEndingCaption(g, index); break;
    default: break;  // 27-35, 77 and every other number: nothing
  }
}

}  // namespace zk
