/*
 * Picks the controller once at start-up and combines it with the keyboard each frame.
 * InitController turns the probed devices into a joystick id and axis thresholds. CombineInput
 * then reads those thresholds with every poll.
 */
#include "game/input.h"

namespace zk {

ControllerState InitController(int32_t deadZone, const std::vector<JoystickProbe>& devices) {
  ControllerState c;
  for (size_t id = 0; id < devices.size(); ++id) {
    if (!devices[id].answers) continue;
    const JoystickProbe& p = devices[id];
    c.JoyId = static_cast<int32_t>(id);
    // A device that answers but whose ranges cannot be read ends the search with -2, so no later
    // device is tried and CombineInput ignores the joystick.
    if (!p.capsReadable) {
      c.JoyId = -2;
      return c;
    }
    // With dead zone 5000 and range 0 ... 65535, the thresholds are 5000 and 60535, and positions
    // between them count as centred.
    c.JoyXLow = p.xMin + deadZone;
    c.JoyXHigh = p.xMax - deadZone;
    c.JoyYLow = p.yMin + deadZone;
    c.JoyYHigh = p.yMax - deadZone;
    return c;
  }
  return c;
}

void CombineInput(const ControllerState& c, const DeviceState& d, const std::array<int32_t, 4>& keyCodes, int32_t& dx,
                  int32_t& dy, int32_t& buttons) {
  dx = dy = buttons = 0;
  if (c.JoyId >= 0 && d.joyReadOk) {
    dx = (d.joyX > c.JoyXHigh ? 1 : 0) - (d.joyX < c.JoyXLow ? 1 : 0);
    dy = (d.joyY > c.JoyYHigh ? 1 : 0) - (d.joyY < c.JoyYLow ? 1 : 0);
    buttons = d.joyButtons;
  }
  // Codes outside 1 ... 255 never count as held, so a key code of 0 leaves that button unassigned.
  auto held = [&](int32_t code) { return code > 0 && code < 256 && d.keyHeld[static_cast<size_t>(code)]; };
  // Both arrows of one axis cancel and leave the joystick's value in place.
  const int h = (held(kKeyRight) ? 1 : 0) - (held(kKeyLeft) ? 1 : 0);
  if (h != 0) dx = h;
  const int v = (held(kKeyDown) ? 1 : 0) - (held(kKeyUp) ? 1 : 0);
  if (v != 0) dy = v;
  // The four button keys give 1, 2, 4 and 8, so holding the first and third gives 5.
  const int32_t k = (held(keyCodes[0]) ? 1 : 0) + (held(keyCodes[1]) ? 2 : 0) + (held(keyCodes[2]) ? 4 : 0) +
                    (held(keyCodes[3]) ? 8 : 0);
  if (k != 0) buttons = k;
}

}  // namespace zk
