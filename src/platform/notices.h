// The desktop program's own notices across the foot of the picture, each in
// English and in Japanese, kept together so that they are translated in one place.
#pragma once

namespace zk {

struct NoticeText {
  const char* en;
  const char* ja;
};

// Debug mode is a bit of config.cfg that no choice of the game sets: a damaged
// file can switch it on, and the player is told at start why the game changed.
inline constexpr NoticeText kDebugModeNotice = {
    "debug mode is on: see config.cfg",
    "デバッグモードがオンになっています（config.cfg をごらんください）",
};

}  // namespace zk
