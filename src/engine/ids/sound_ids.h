// Every sound effect the game plays, by name. The value is the number the sound file
// is named by (snd/zkseNN.wav), as a SoundId.
#pragma once

#include <string_view>

#include "audio/sound.h"  // SoundId

namespace zk {

// Leaving a stage for the title, and the last sound at shutdown.
inline constexpr SoundId kSoundLeave{"00"};
// Explosions, smallest to largest.
inline constexpr SoundId kSoundSmallKill{"01"};
inline constexpr SoundId kSoundMediumKillA{"10"};
inline constexpr SoundId kSoundMediumKillB{"17"};
inline constexpr SoundId kSoundMidExplosion{"22"};    // also the slow boss death chain
inline constexpr SoundId kSoundSharpExplosion{"23"};  // also the fast boss death chain
inline constexpr SoundId kSoundBigExplosion{"08"};    // big kills, boss phases and deaths
inline constexpr SoundId kSoundBossDefeated{"46"};    // played with the big explosion
// The heroine.
inline constexpr SoundId kSoundMagicShot{"03"};
inline constexpr SoundId kSoundNapalmThrow{"05"};
inline constexpr SoundId kSoundLightningStrike{"16"};  // a power-10 shot strikes
inline constexpr SoundId kSoundLaserFired{"19"};
inline constexpr SoundId kSoundLaserHum{"20"};  // loops while the beam is held
inline constexpr SoundId kSoundLaserRelease{"21"};
inline constexpr SoundId kSoundSorceryBlast{"12"};  // also the heroine's end
inline constexpr SoundId kSoundHit{"06"};
inline constexpr SoundId kSoundLastHeartHit{"07"};
inline constexpr SoundId kSoundHitRumble{"09"};
inline constexpr SoundId kSoundHeroineDestroyed{"11"};
inline constexpr SoundId kSoundPainCry{"41"};
inline constexpr SoundId kSoundLastHeartCry{"42"};
inline constexpr SoundId kSoundPowerFull{"50"};
// Items.
inline constexpr SoundId kSoundItemPickup{"45"};
inline constexpr SoundId kSoundExtraLife{"47"};  // also a replay saved
// Enemies.
inline constexpr SoundId kSoundEnemyBullet{"15"};
inline constexpr SoundId kSoundBossWarning{"49"};
// Dialogue.
inline constexpr SoundId kSoundMessageWindow{"02"};
inline constexpr SoundId kSoundTypingBlip{"18"};
// Menus and the sorcery selection.
inline constexpr SoundId kSoundTitleAccepted{"04"};
inline constexpr SoundId kSoundCursor{"24"};
inline constexpr SoundId kSoundConfirm{"25"};
inline constexpr SoundId kSoundGameStart{"26"};
inline constexpr SoundId kSoundVoiceChooseSorcery{"30"};
inline constexpr SoundId kSoundVoiceSecondSorcery{"31"};
inline constexpr SoundId kSoundVoiceLetsGo{"33"};
inline constexpr SoundId kSoundVoiceDestroy{"34"};
inline constexpr SoundId kSoundVoiceGenocide{"35"};
inline constexpr SoundId kSoundVoiceLaser{"36"};
inline constexpr SoundId kSoundVoiceNapalm{"37"};

// Every effect above, for checks that must cover them all.
inline constexpr SoundId kAllSoundIds[] = {
    kSoundLeave,
    kSoundSmallKill,
    kSoundMediumKillA,
    kSoundMediumKillB,
    kSoundMidExplosion,
    kSoundSharpExplosion,
    kSoundBigExplosion,
    kSoundBossDefeated,
    kSoundMagicShot,
    kSoundNapalmThrow,
    kSoundLightningStrike,
    kSoundLaserFired,
    kSoundLaserHum,
    kSoundLaserRelease,
    kSoundSorceryBlast,
    kSoundHit,
    kSoundLastHeartHit,
    kSoundHitRumble,
    kSoundHeroineDestroyed,
    kSoundPainCry,
    kSoundLastHeartCry,
    kSoundPowerFull,
    kSoundItemPickup,
    kSoundExtraLife,
    kSoundEnemyBullet,
    kSoundBossWarning,
    kSoundMessageWindow,
    kSoundTypingBlip,
    kSoundTitleAccepted,
    kSoundCursor,
    kSoundConfirm,
    kSoundGameStart,
    kSoundVoiceChooseSorcery,
    kSoundVoiceSecondSorcery,
    kSoundVoiceLetsGo,
    kSoundVoiceDestroy,
    kSoundVoiceGenocide,
    kSoundVoiceLaser,
    kSoundVoiceNapalm,
};

}  // namespace zk
