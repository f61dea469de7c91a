// Virtual key codes the window forwards to the game.
#pragma once

namespace zk {

// Virtual key codes the window forwards.
enum KeyCode : int {
  kKeyEnter = 13,
  kKeyEsc = 27,
  kKeyD = 68,
  kKeyL = 76,
  kKeyN = 78,
  kKeyP = 80,
  kKeyS = 83,
  kKeyF4 = 115,
};

// Key codes the replay name box understands besides Enter and Esc.
inline constexpr int kKeyBackspace = 8;

}  // namespace zk
