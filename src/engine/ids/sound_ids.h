// Every sound effect the game plays, by name. The value is the number the sound file
// is named by (snd/zkseNN.wav); PlaySoundEffect takes it as text.
#pragma once

#include <string_view>

namespace zk {

// Leaving a stage for the title, and the last sound at shutdown.
inline constexpr std::string_view kSoundLeave = "00";
// Explosions, smallest to largest.
inline constexpr std::string_view kSoundSmallKill = "01";
inline constexpr std::string_view kSoundMediumKillA = "10";
inline constexpr std::string_view kSoundMediumKillB = "17";
inline constexpr std::string_view kSoundMidExplosion = "22";    // also the slow boss death chain
inline constexpr std::string_view kSoundSharpExplosion = "23";  // also the fast boss death chain
inline constexpr std::string_view kSoundBigExplosion = "08";    // big kills, boss phases and deaths
inline constexpr std::string_view kSoundBossDefeated = "46";    // played with the big explosion
// The heroine.
inline constexpr std::string_view kSoundMagicShot = "03";
inline constexpr std::string_view kSoundNapalmThrow = "05";
inline constexpr std::string_view kSoundLightningStrike = "16";  // a power-10 shot strikes
inline constexpr std::string_view kSoundLaserFired = "19";
inline constexpr std::string_view kSoundLaserHum = "20";  // loops while the beam is held
inline constexpr std::string_view kSoundLaserRelease = "21";
inline constexpr std::string_view kSoundSorceryBlast = "12";  // also the heroine's end
inline constexpr std::string_view kSoundHit = "06";
inline constexpr std::string_view kSoundLastHeartHit = "07";
inline constexpr std::string_view kSoundHitRumble = "09";
inline constexpr std::string_view kSoundHeroineDestroyed = "11";
inline constexpr std::string_view kSoundPainCry = "41";
inline constexpr std::string_view kSoundLastHeartCry = "42";
inline constexpr std::string_view kSoundPowerFull = "50";
// Items.
inline constexpr std::string_view kSoundItemPickup = "45";
inline constexpr std::string_view kSoundExtraLife = "47";  // also a replay saved
// Enemies.
inline constexpr std::string_view kSoundEnemyBullet = "15";
inline constexpr std::string_view kSoundBossWarning = "49";
// Dialogue.
inline constexpr std::string_view kSoundMessageWindow = "02";
inline constexpr std::string_view kSoundTypingBlip = "18";
// Menus and the sorcery selection.
inline constexpr std::string_view kSoundTitleAccepted = "04";
inline constexpr std::string_view kSoundCursor = "24";
inline constexpr std::string_view kSoundConfirm = "25";
inline constexpr std::string_view kSoundGameStart = "26";
inline constexpr std::string_view kSoundVoiceChooseSorcery = "30";
inline constexpr std::string_view kSoundVoiceSecondSorcery = "31";
inline constexpr std::string_view kSoundVoiceLetsGo = "33";
inline constexpr std::string_view kSoundVoiceDestroy = "34";
inline constexpr std::string_view kSoundVoiceGenocide = "35";
inline constexpr std::string_view kSoundVoiceLaser = "36";
inline constexpr std::string_view kSoundVoiceNapalm = "37";

// Every effect above, for checks that must cover them all.
inline constexpr std::string_view kAllSoundIds[] = {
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
