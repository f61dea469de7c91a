// The desktop input: the keyboard and one joystick or gamepad through SDL2.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/platform.h"
#include "game/input.h"

namespace zk {

// One joystick or gamepad and the keyboard. Pads may come and go while the game
// runs: the device in use is known by SDL's instance id (device numbers shift as
// others are plugged in or out), and when it goes the keyboard carries on alone
// until another is plugged in. A pad that comes back is taken again first.
class SdlInput : public InputSource {
 public:
  SdlInput() = default;
  ~SdlInput() override;
  // Finds the device and sets the thresholds (dead zone in 0 ... 65535 units).
  void Init(int32_t deadZone);
  void Close();
  void PollController(Game& g) override;
  // Device arrivals and departures (SDL_JOYDEVICE... and SDL_CONTROLLERDEVICE...);
  // returns true when the device in use changed.
  bool HandleDeviceEvent(const SDL_Event& e);
  const ControllerState& state() const { return state_; }
  bool HasPad() const { return pad_ != nullptr; }
  SDL_JoystickID instanceId() const { return instance_; }
  std::string DeviceName() const;

 private:
  bool OpenDevice(int index);
  void CloseDevice();
  void OpenAny();
  DeviceState ReadDevices();
  ControllerState state_;
  int32_t deadZone_ = 16384;
  SDL_Joystick* joystick_ = nullptr;
  SDL_GameController* pad_ = nullptr;
  SDL_JoystickID instance_ = -1;
  SDL_JoystickGUID lastGuid_{};
  bool haveLastGuid_ = false;
};

// Adds the gamepad mappings of gamecontrollerdb.txt in each folder given (the data
// folder, then the player's folder) where the file exists. SDL itself reads
// SDL_GAMECONTROLLERCONFIG. Problems are printed; the pads SDL knows still work.
void LoadControllerMappings(const std::vector<std::string>& folders);

}  // namespace zk
