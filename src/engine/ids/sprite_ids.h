// Every sprite row the game's code names, by what it shows. Characters store the row
// in AnimeNumber; where each row lies on the sheet is in engine/sprite_rows.cpp. Rows
// only stage scripts or the art name (the spares) are left out.
#pragma once

#include <cstdint>

namespace zk {

enum SpriteId : int32_t {
  kSpriteNone = 0,  // a transparent pixel: controllers, text, line effects

  // The heroine and her magic.
  kSpriteHeroine = 100,
  kSpriteHeroineRight = 98,  // set over row 100 and keeps its box
  kSpriteHeroineLeft = 99,
  kSpriteChargeBadge = 70,  // drawn over her while SLOW charges
  kSpriteAura = 85,
  kSpriteSorceryAura = 58,  // set over row 85 and keeps its box
  kSpriteChargeAura = 84,   // likewise; red while SLOW is held at full power
  kSpriteHomingShot = 5,    // direction-selected; also a bullet of the stage-one boss
  kSpriteSmallWideShot = 90,
  kSpriteLargeWideShot = 91,
  kSpriteMainShot = 97,
  kSpriteSideNeedle = 94,
  kSpriteNapalmBomb = 96,
  kSpriteDamageCloud = 13,  // its box is the area it hurts
  kSpriteLaserHead = 89,
  kSpriteLaserSegment = 88,
  kSpriteLaserTip = 87,
  kSpriteLaserSpark = 37,
  kSpriteCompanion = 75,
  kSpriteCompanionShot = 74,
  kSpriteCapturedBullet = 42,  // a bullet caught by the shield

  // Sparks, debris and explosions.
  kSpriteDebris = 6,
  kSpriteRareHitSpark = 7,
  kSpriteHitSpark = 8,
  kSpriteExplosion = 9,  // at least ten patterns: exploding familiars end on the tenth
  kSpriteBurst = 10,     // fiery smoke puff; also the body of a boss's explosion emitter
  kSpriteGreySmoke = 11,
  kSpriteBlueSmoke = 12,
  kSpriteTrailSpark = 55,

  // Items. Rows from the item up are kept when they leave through the top: they fall back.
  kSpriteItem = 56,
  kSpriteItemTwin = 57,  // never drawn: its width centres a dropped item
  kSpriteExtraLifeItem = 71,
  kSpriteBigScoreItem = 72,

  // Enemy bullets.
  kSpriteDirectedBullet = 4,    // direction-selected: the pattern follows the heading
  kSpriteNeedle = 18,           // direction-selected
  kSpriteReversedNeedle = 114,  // direction-selected; leaves through the top and is gone
  kSpriteSmallRedBullet = 14,
  kSpriteSmallBlueBullet = 15,
  kSpriteSmallGreenBullet = 106,
  kSpriteAimedBullet = 16,  // the most common shot
  kSpriteShowerLeadBullet = 17,
  kSpriteOrbBullet = 109,       // leaves through the top and is gone
  kSpriteHarmlessBullet = 180,  // one-shot: born while the heroine is protected

  // Stage one.
  kSpriteFairy = 30,  // also the gunner diver and the burst diver
  kSpriteSmallDiver = 2,
  kSpritePlane = 48,  // the red plane and the rising plane
  kSpriteRingGunSkull = 31,
  kSpriteAimedGunSkull = 32,
  kSpriteNut = 34,
  kSpriteTileLeft = 39,
  kSpriteTileMiddle = 40,
  kSpriteTileRight = 41,
  // Falling branches, two pictures for each side at each distance. A piece starts
  // far and is switched nearer by adding 18 (middle distance) or 22 (near).
  kSpriteFarBranchRight = 43,
  kSpriteFarBranchRightTwo = 44,
  kSpriteFarBranchLeft = 45,
  kSpriteFarBranchLeftTwo = 46,
  kSpriteMidBranchRight = 61,
  kSpriteMidBranchRightTwo = 62,
  kSpriteMidBranchLeft = 63,
  kSpriteMidBranchLeftTwo = 64,
  kSpriteNearBranchRight = 65,  // 65 and 67 are still drawn with effect pictures off
  kSpriteNearBranchRightTwo = 66,
  kSpriteNearBranchLeft = 67,
  kSpriteNearBranchLeftTwo = 68,
  kSpriteStageOneBoss = 3,  // also the visitor of the stage-one conversation

  // Stage two.
  kSpriteGunship = 77,
  kSpriteShooter = 80,  // the aimed shooter, and the arc fairy of stage three
  kSpriteStageTwoBoss = 81,
  kSpriteBouncingFamiliar = 102,
  kSpriteFamiliars = 103,  // 37 still pictures; the behaviour chooses one
  kSpriteOrbitOrb = 107,

  // Stage three.
  kSpriteCarrier = 76,
  kSpriteBigFairy = 79,
  kSpriteStageThreeBoss = 82,
  kSpriteTwinGunPod = 110,
  kSpriteRingCannon = 111,
  kSpriteFireball = 112,
  kSpriteDriftingEmitter = 113,

  // Every boss.
  kSpriteBossMarker = 69,
  kSpriteStageOneBossPortrait = 50,  // also the cut-in when none is given
  kSpriteStageTwoBossPortrait = 51,
  kSpriteStageThreeBossPortrait = 52,
  // Caption strips of the attack banners, 181 ... 200.
  kSpriteCaptionBossOnePhaseOne = 181,
  kSpriteCaptionBossOnePhaseTwo = 182,
  kSpriteCaptionBossOnePhaseThree = 183,
  kSpriteCaptionBossTwoAttackOne = 184,
  kSpriteCaptionBossTwoAttackTwo = 185,
  kSpriteCaptionBossTwoAttackThree = 186,
  kSpriteCaptionBossTwoAttackFour = 187,
  kSpriteCaptionBossThreeAttackOne = 188,  // attack k shows 187 + k

  // The message window: speaker portraits (pattern n = speaker n, 8 = the test
  // target) and their masks. Rows 19 ... 25 are drawn as portraits.
  kSpritePortraitMasks = 19,
  kSpritePortraits = 20,
  kSpriteLastPortraitRow = 25,
};

// A sprite row number that comes from data (a stage script, a character's work
// field) or from arithmetic on a row: written out, so that a bare number never
// passes for a row by accident.
constexpr SpriteId SpriteNumber(int32_t row) { return static_cast<SpriteId>(row); }

}  // namespace zk
