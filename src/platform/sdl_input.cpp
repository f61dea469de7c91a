#include "sdl_input.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "key_bindings.h"
#include "key_map.h"

namespace zk {

SdlInput::~SdlInput() { Close(); }

void SdlInput::CloseDevice() {
  if (pad_)
    SDL_GameControllerClose(pad_);
  else if (joystick_)
    SDL_JoystickClose(joystick_);
  pad_ = nullptr;
  joystick_ = nullptr;
  instance_ = -1;
  state_ = ControllerState{};
}

void SdlInput::Close() { CloseDevice(); }

bool SdlInput::OpenDevice(int index) {
  JoystickProbe p;
  SDL_GameController* pad = SDL_IsGameController(index) ? SDL_GameControllerOpen(index) : nullptr;
  SDL_Joystick* joy = pad ? SDL_GameControllerGetJoystick(pad) : SDL_JoystickOpen(index);
  p.answers = joy != nullptr;
  if (joy) {
    // Positions are reported in 0 ... 65535 (SDL's axis value plus 32768), so
    // the ranges are known whenever there is something to steer with.
    p.capsReadable = pad || SDL_JoystickNumAxes(joy) >= 2 || SDL_JoystickNumHats(joy) > 0;
    p.xMin = p.yMin = 0;
    p.xMax = p.yMax = 65535;
  }
  state_ = InitController(deadZone_, {p});
  if (state_.JoyId < 0) {
    if (pad)
      SDL_GameControllerClose(pad);
    else if (joy)
      SDL_JoystickClose(joy);
    state_ = ControllerState{};
    return false;
  }
  pad_ = pad;
  joystick_ = joy;
  instance_ = SDL_JoystickInstanceID(joy);
  lastGuid_ = SDL_JoystickGetGUID(joy);
  haveLastGuid_ = true;
  return true;
}

void SdlInput::OpenAny() {
  const int count = SDL_NumJoysticks();
  // The pad last in use first, when it is there again; then the first that answers.
  if (haveLastGuid_)
    for (int i = 0; i < count; ++i) {
      const SDL_JoystickGUID g = SDL_JoystickGetDeviceGUID(i);
      if (std::memcmp(&g, &lastGuid_, sizeof g) == 0 && OpenDevice(i)) return;
    }
  for (int i = 0; i < count; ++i)
    if (OpenDevice(i)) return;
}

void SdlInput::Init(int32_t deadZone) {
  deadZone_ = deadZone;
  CloseDevice();
  haveLastGuid_ = false;
  OpenAny();
}

bool SdlInput::HandleDeviceEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_JOYDEVICEADDED:
    case SDL_CONTROLLERDEVICEADDED: {
      // One already steers: it stays in use. (A pad arrives as a joystick and as
      // a gamepad; the second event finds it open.)
      if (joystick_ && SDL_JoystickGetAttached(joystick_)) return false;
      CloseDevice();
      return OpenDevice(e.jdevice.which);
    }
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMOVED: {
      if (!joystick_ || e.jdevice.which != instance_) return false;
      // Keep the identity of the pad that went, so it is taken again on its return.
      const SDL_JoystickGUID keep = lastGuid_;
      CloseDevice();
      OpenAny();
      if (!joystick_) lastGuid_ = keep;
      return true;
    }
    default: return false;
  }
}

void LoadControllerMappings(const std::vector<std::string>& folders) {
  namespace fs = std::filesystem;
  for (const auto& folder : folders) {
    if (folder.empty()) continue;
    const fs::path file = fs::path(folder) / "gamecontrollerdb.txt";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    if (SDL_GameControllerAddMappingsFromFile(file.string().c_str()) < 0)
      std::fprintf(stderr, "zelka-kalden: gamepad mappings in %s not used: %s\n", file.string().c_str(),
                   SDL_GetError());
  }
}

std::string SdlInput::DeviceName() const {
  if (!joystick_) return "";
  const char* n = SDL_JoystickName(joystick_);
  return n ? n : "joystick";
}

DeviceState SdlInput::ReadDevices() {
  DeviceState d;
  SDL_PumpEvents();
  if (joystick_ && SDL_JoystickGetAttached(joystick_)) {
    d.joyReadOk = true;
    auto toRange = [](int v) { return v + 32768; };
    int x = 32767, y = 32767;
    bool left = false, right = false, up = false, down = false;
    if (pad_) {
      x = toRange(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX));
      y = toRange(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY));
      left = SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
      right = SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
      up = SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_UP);
      down = SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    } else if (SDL_JoystickNumAxes(joystick_) >= 2) {
      x = toRange(SDL_JoystickGetAxis(joystick_, 0));
      y = toRange(SDL_JoystickGetAxis(joystick_, 1));
    }
    if (SDL_JoystickNumHats(joystick_) > 0) {
      const Uint8 hat = SDL_JoystickGetHat(joystick_, 0);
      left |= (hat & SDL_HAT_LEFT) != 0;
      right |= (hat & SDL_HAT_RIGHT) != 0;
      up |= (hat & SDL_HAT_UP) != 0;
      down |= (hat & SDL_HAT_DOWN) != 0;
    }
    // The pad's cross wins over the stick; both ways at once leave the stick.
    if (left != right) x = left ? 0 : 65535;
    if (up != down) y = up ? 0 : 65535;
    d.joyX = x;
    d.joyY = y;
    if (pad_) {
      // A gamepad's buttons in the order of its face: A, B, X, Y, the shoulders,
      // Back, Start, ... The cross steers and is not a button here.
      static constexpr SDL_GameControllerButton kOrder[] = {
          SDL_CONTROLLER_BUTTON_A,
          SDL_CONTROLLER_BUTTON_B,
          SDL_CONTROLLER_BUTTON_X,
          SDL_CONTROLLER_BUTTON_Y,
          SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
          SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
          SDL_CONTROLLER_BUTTON_BACK,
          SDL_CONTROLLER_BUTTON_START,
          SDL_CONTROLLER_BUTTON_LEFTSTICK,
          SDL_CONTROLLER_BUTTON_RIGHTSTICK,
          SDL_CONTROLLER_BUTTON_GUIDE,
          SDL_CONTROLLER_BUTTON_MISC1,
          SDL_CONTROLLER_BUTTON_PADDLE1,
          SDL_CONTROLLER_BUTTON_PADDLE2,
          SDL_CONTROLLER_BUTTON_PADDLE3,
          SDL_CONTROLLER_BUTTON_PADDLE4,
          SDL_CONTROLLER_BUTTON_TOUCHPAD,
      };
      // Start and Back are window keys (pause, and what Esc does), taken from the
      // window's events; they never reach the game's button word.
      for (size_t i = 0; i < std::size(kOrder); ++i)
        if (kOrder[i] != SDL_CONTROLLER_BUTTON_BACK && kOrder[i] != SDL_CONTROLLER_BUTTON_START &&
            SDL_GameControllerGetButton(pad_, kOrder[i]))
          d.joyButtons |= 1 << i;
    } else {
      // A plain joystick's buttons in the device's own order.
      const int n = SDL_JoystickNumButtons(joystick_);
      for (int i = 0; i < n && i < 31; ++i)
        if (SDL_JoystickGetButton(joystick_, i)) d.joyButtons |= 1 << i;
    }
  }
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (int sc = 0; sc < count; ++sc) {
    if (!keys[sc]) continue;
    const int vk = ActiveKeyBindings().GameKeyFor(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc)));
    if (vk > 0 && vk < 256) d.keyHeld.set(static_cast<size_t>(vk));
  }
  return d;
}

void SdlInput::PollController(Game& g) {
  CombineInput(state_, ReadDevices(), g.KeyCodes, g.InputDX, g.InputDY, g.InputButtons);
}

}  // namespace zk
