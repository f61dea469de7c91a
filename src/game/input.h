// The controller: the first working joystick and the keyboard, combined into a
// direction pair and a button word once per frame. The device reading lives in the
// desktop program; this is the part that decides what the game sees.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace zk {

struct Game;

// Virtual key codes of the arrow keys (the button keys are in Game::KeyCodes).
enum ArrowKey : int { kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40 };

// What start-up learns about one joystick device. Axis ranges are in the units the
// positions are reported in (0 ... 65535 on the desktop).
struct JoystickProbe {
  bool answers = false;       // its position could be read
  bool capsReadable = false;  // its axis ranges are known
  int32_t xMin = 0, xMax = 65535, yMin = 0, yMax = 65535;
};

struct ControllerState {
  int32_t JoyId = -1;  // device in use; -1 none found, -2 found but its ranges unreadable
  int32_t JoyXLow = 0, JoyXHigh = 0, JoyYLow = 0, JoyYHigh = 0;
};

// The devices' state at the moment of polling.
struct DeviceState {
  bool joyReadOk = false;  // the joystick answered this time
  int32_t joyX = 32767, joyY = 32767;
  int32_t joyButtons = 0;    // button 1 = bit value 1, button 2 = 2, ...
  std::bitset<256> keyHeld;  // by virtual key code; code 0 is never a key
};

// Picks the first device that answers and sets the thresholds dead zone inside
// each end of its axis ranges.
ControllerState InitController(int32_t deadZone, const std::vector<JoystickProbe>& devices);

// The frame's InputDX, InputDY and InputButtons from the device state: the
// joystick first, then held arrows override an axis and any held button key
// replaces the whole button word.
void CombineInput(const ControllerState& c, const DeviceState& d, const std::array<int32_t, 4>& keyCodes, int32_t& dx,
                  int32_t& dy, int32_t& buttons);

}  // namespace zk
