/*
 * Passes effect and music requests on to the platform's sound output, which may be absent.
 * Channels are checked and effect numbers are padded to two digits.
 */
#include "audio/sound.h"

#include <cstdio>

#include "core/game.h"
#include "core/numbers.h"

namespace zk {

std::string TwoDigits(std::string_view number) {
  // Numbers are formatted with "00": numeric texts get at least two digits.
  double v = Val(number);
  // Only whole numbers from 0 to 99 are padded: "5" becomes "05", while "120", "-1" or "2.5" come
  // back as given.
  if (v >= 0 && v < 100 && v == Int(v)) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(v));
    return buf;
  }
  return std::string(number);
}

void PlaySoundEffect(Game& g, SoundId effect, std::string_view channel, bool loop) {
  // A request for a channel outside "0" to "6" is dropped, and looping is kept only on channel
  // "0".
  if (channel.size() != 1 || channel[0] < '0' || channel[0] > '6') return;
  if (g.platform.sound) g.platform.sound->PlaySoundEffect(TwoDigits(effect.number), channel, loop && channel == "0");
}

void PlayMusic(Game& g, int stage) {
  if (g.platform.sound) {
    if (g.MusicOff) {
      g.platform.sound->StopMusic();
      return;
    }
    g.platform.sound->PlayMusic(stage);
  }
}

void StopMusic(Game& g) {
  if (g.platform.sound) g.platform.sound->StopMusic();
}

}  // namespace zk
