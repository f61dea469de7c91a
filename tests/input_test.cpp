/*
 * Checks how the controller is set up from probed joysticks and how one frame's joystick reading
 * and held keys merge into a direction and a button word. InitController takes the first device
 * that answers and sets each axis threshold that far inside that device's own range. CombineInput
 * then reads that ControllerState with a DeviceState and four key codes, and writes dx, dy and
 * buttons.
 */
#include "game/input.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace zk {
namespace {

// Key codes for the four keyboard buttons: in the table Z and X held together give 3, and C and V
// give 12.
const std::array<int32_t, 4> kZXCV = {90, 88, 67, 86};

// One answering probe with readable caps and its default ranges: device 0, with thresholds 16384
// and 65535 - 16384 = 49151.
ControllerState StandardJoystick() {
  JoystickProbe p;
  p.answers = true;
  p.capsReadable = true;
  return InitController(16384, {p});
}

TEST(InputInit, ThresholdsAndDeviceChoice) {
  EXPECT_EQ(InitController(16384, {}).JoyId, -1);  // no device: keyboard only

  const ControllerState c = StandardJoystick();
  EXPECT_EQ(c.JoyId, 0);
  EXPECT_EQ(c.JoyXLow, 16384);
  EXPECT_EQ(c.JoyXHigh, 65535 - 16384);
  EXPECT_EQ(c.JoyYLow, 16384);
  EXPECT_EQ(c.JoyYHigh, 49151);

  // The first device that answers is used; its own ranges set the thresholds.
  JoystickProbe silent, odd;
  odd.answers = odd.capsReadable = true;
  odd.xMin = 100;
  odd.xMax = 900;
  odd.yMin = -50;
  odd.yMax = 50;
  // The silent probe is passed over, so the device is 1. The threshold 10 moves each limit inward:
  // 100 + 10 = 110, 900 - 10 = 890, -50 + 10 = -40.
  const ControllerState second = InitController(10, {silent, odd});
  EXPECT_EQ(second.JoyId, 1);
  EXPECT_EQ(second.JoyXLow, 110);
  EXPECT_EQ(second.JoyXHigh, 890);
  EXPECT_EQ(second.JoyYLow, -40);
  EXPECT_EQ(second.JoyYHigh, 40);

  JoystickProbe noCaps;
  noCaps.answers = true;
  // The first answering device decides. Without readable caps the id is -2 and the later usable
  // device is not tried; when no device answers, the id is -1.
  EXPECT_EQ(InitController(16384, {noCaps, odd}).JoyId, -2);
  EXPECT_EQ(InitController(16384, {silent, silent}).JoyId, -1);
}

struct Row {
  const char* what;
  bool joystick;  // a joystick is in use and answers
  int32_t joyX, joyY, joyButtons;
  std::initializer_list<int> keys;
  std::array<int32_t, 4> keyCodes;
  int32_t dx, dy, buttons;
};

TEST(InputCombine, Table) {
  const int L = kKeyLeft, R = kKeyRight, U = kKeyUp, D = kKeyDown;
  // The limits are strict: against the low threshold 16384 only 16383 reads left, and against the
  // high threshold 49151 only 49152 reads right. A held key among the four codes replaces the
  // whole joystick button word. Opposite arrows held together leave the joystick direction
  // standing.
  const Row rows[] = {
      {"nothing at all", false, 0, 0, 0, {}, kZXCV, 0, 0, 0},
      {"joystick centred", true, 32767, 32767, 0, {}, kZXCV, 0, 0, 0},
      {"joystick right and down", true, 65535, 65535, 0, {}, kZXCV, 1, 1, 0},
      {"x = 16384 is not left", true, 16384, 32767, 0, {}, kZXCV, 0, 0, 0},
      {"x = 16383 is left", true, 16383, 32767, 0, {}, kZXCV, -1, 0, 0},
      {"x = 49151 is not right", true, 49151, 49152, 0, {}, kZXCV, 0, 1, 0},
      {"keyboard Left beats joystick right", true, 65535, 32767, 0, {L}, kZXCV, -1, 0, 0},
      {"Left and Right keep the joystick", true, 65535, 32767, 0, {L, R}, kZXCV, 1, 0, 0},
      {"Up and Down keep the joystick", true, 32767, 0, 0, {U, D}, kZXCV, 0, -1, 0},
      {"arrows alone", false, 0, 0, 0, {R, U}, kZXCV, 1, -1, 0},
      {"joystick buttons as reported", true, 32767, 32767, 16 | 2, {}, kZXCV, 0, 0, 18},
      {"Z and X hide every joystick button", true, 32767, 32767, 16 | 4, {90, 88}, kZXCV, 0, 0, 3},
      {"C and V", false, 0, 0, 0, {67, 86}, kZXCV, 0, 0, 12},
      {"other keys are no buttons", true, 32767, 32767, 16, {65, 13}, kZXCV, 0, 0, 16},
      {"key codes all 0: no keyboard buttons", false, 0, 0, 0, {90, 88, 67, 86, L}, {0, 0, 0, 0}, -1, 0, 0},
      {"key codes all 0 keep the joystick word", true, 32767, 32767, 8, {90}, {0, 0, 0, 0}, 0, 0, 8},
  };
  for (const Row& r : rows) {
    ControllerState c = r.joystick ? StandardJoystick() : ControllerState{};
    DeviceState d;
    d.joyReadOk = r.joystick;
    d.joyX = r.joyX;
    d.joyY = r.joyY;
    d.joyButtons = r.joyButtons;
    for (int k : r.keys) d.keyHeld.set(static_cast<size_t>(k));
    // Set to 99 so that any output CombineInput leaves unwritten fails the row.
    int32_t dx = 99, dy = 99, buttons = 99;
    CombineInput(c, d, r.keyCodes, dx, dy, buttons);
    EXPECT_EQ(dx, r.dx) << r.what;
    EXPECT_EQ(dy, r.dy) << r.what;
    EXPECT_EQ(buttons, r.buttons) << r.what;
  }
}

TEST(InputCombine, UnusableJoystickReadsAsZero) {
  DeviceState d;
  d.joyReadOk = true;
  d.joyX = 0;
  d.joyButtons = 1;
  int32_t dx, dy, buttons;
  ControllerState noCaps;
  noCaps.JoyId = -2;
  CombineInput(noCaps, d, kZXCV, dx, dy, buttons);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(buttons, 0);
  // A joystick that stops answering (unplugged) gives no direction either.
  d.joyReadOk = false;
  CombineInput(StandardJoystick(), d, kZXCV, dx, dy, buttons);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(buttons, 0);
}

}  // namespace
}  // namespace zk
