// The heroine's work fields that code outside her own routine reads or sets, named
// over the same storage (her record, always slot 0). The full map of her fields is
// at the top of UpdatePlayer (actors/heroine/player.cpp).
#pragma once

#include "core/chara_record.h"
#include "core/game.h"

namespace zk {

inline constexpr int kHeroineSlot = 0;

inline CharaRecord& Heroine(Game& g) { return g.Chara[kHeroineSlot]; }
inline const CharaRecord& Heroine(const Game& g) { return g.Chara[kHeroineSlot]; }

// WK1: how hard the screen shakes; big blasts and hits set it, the frame loop shakes
// the picture by it and counts it down.
inline double& ScreenShake(CharaRecord& heroine) { return heroine.WK1; }
// WS3: frames of protection after a hit; she is drawn over the enemies and bullets
// aimed at her are harmless while it runs.
inline float& ProtectionFrames(CharaRecord& heroine) { return heroine.WS3; }
inline float ProtectionFrames(const CharaRecord& heroine) { return heroine.WS3; }

}  // namespace zk
