// The SDL device reading, driven by SDL's virtual joysticks (no hardware needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include "core/game.h"
#include "sdl_input.h"

namespace zk {
namespace {

// Each test attaches its virtual device before constructing and initialising SdlInput, so Init
// finds it; TearDown detaches it again after each test.
class SdlInputTest : public ::testing::Test {
 protected:
  // SDL is started once for the whole suite, with the dummy video driver so that no display is
  // needed.
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void TearDown() override {
    // device_ stays -1 when a test attached nothing, as in NoDeviceMeansKeyboardOnly.
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
  }
  void Attach(SDL_JoystickType type, int axes, int buttons, int hats) {
    device_ = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
    ASSERT_GE(device_, 0) << SDL_GetError();
  }
  // The virtual device as the input module opened it.
  SDL_Joystick* Opened() { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_)); }
  void Poll(SdlInput& input, Game& g) {
    // SDL_JoystickUpdate makes the virtual values set since the last poll visible before
    // PollController reads them.
    SDL_JoystickUpdate();
    input.PollController(g);
  }
  int device_ = -1;
};

TEST_F(SdlInputTest, NoDeviceMeansKeyboardOnly) {
  SdlInput input;
  input.Init(16384);
  EXPECT_EQ(input.state().JoyId, -1);
  Game g;
  g.KeyCodes = {90, 88, 67, 86};
  // The nonzero values show that polling without a device clears the inputs instead of leaving
  // them as they were.
  g.InputDX = g.InputDY = g.InputButtons = 7;
  input.PollController(g);
  EXPECT_EQ(g.InputDX, 0);
  EXPECT_EQ(g.InputDY, 0);
  EXPECT_EQ(g.InputButtons, 0);
}

TEST_F(SdlInputTest, PlainJoystickAxesHatAndButtons) {
  Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 6, 1);
  SdlInput input;
  input.Init(16384);
  ASSERT_EQ(input.state().JoyId, 0);
  EXPECT_EQ(input.state().JoyXLow, 16384);
  // With 16384 the thresholds sit a quarter of the range from either end of 0 ... 65535: 16384 and
  // 65535 - 16384 = 49151.
  EXPECT_EQ(input.state().JoyXHigh, 49151);
  SDL_Joystick* j = Opened();
  ASSERT_NE(j, nullptr);
  Game g;
  g.KeyCodes = {90, 88, 67, 86};

  // SDL's -32768 ... 32767 becomes 0 ... 65535: -16384 is exactly the threshold.
  SDL_JoystickSetVirtualAxis(j, 0, -16384);
  SDL_JoystickSetVirtualAxis(j, 1, 16385);
  Poll(input, g);
  // X maps to 16384, equal to JoyXLow, so it does not count; Y maps to 49153, above the high
  // threshold, so down.
  EXPECT_EQ(g.InputDX, 0);
  EXPECT_EQ(g.InputDY, 1);
  // This maps to 16383, one below the threshold, so left.
  SDL_JoystickSetVirtualAxis(j, 0, -16385);
  SDL_JoystickSetVirtualAxis(j, 1, 0);
  Poll(input, g);
  EXPECT_EQ(g.InputDX, -1);
  EXPECT_EQ(g.InputDY, 0);

  // The hat steers too and wins over the stick.
  SDL_JoystickSetVirtualHat(j, 0, SDL_HAT_RIGHTUP);
  Poll(input, g);
  // The stick still points left from before, so a DX of 1 shows the hat overriding it.
  EXPECT_EQ(g.InputDX, 1);
  EXPECT_EQ(g.InputDY, -1);
  // Centred again so that the hat does not steer in later polls.
  SDL_JoystickSetVirtualHat(j, 0, SDL_HAT_CENTERED);

  // Buttons in device order: the fifth button is bit 16.
  SDL_JoystickSetVirtualButton(j, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(j, 4, SDL_PRESSED);
  Poll(input, g);
  EXPECT_EQ(g.InputButtons, 1 | 16);
}

TEST_F(SdlInputTest, GamepadStickCrossAndFaceButtons) {
  Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  // The gamepad path is only taken if SDL recognises the virtual device as a game controller.
  ASSERT_TRUE(SDL_IsGameController(device_));
  SdlInput input;
  input.Init(16384);
  ASSERT_EQ(input.state().JoyId, 0);
  SDL_Joystick* j = Opened();
  ASSERT_NE(j, nullptr);
  Game g;
  g.KeyCodes = {90, 88, 67, 86};

  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Poll(input, g);
  EXPECT_EQ(g.InputDX, 1);
  // The cross overrides the stick; both ways at once leave the stick.
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
  // The stick is still pushed right while the cross presses left and down.
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_PRESSED);
  Poll(input, g);
  EXPECT_EQ(g.InputDX, -1);
  EXPECT_EQ(g.InputDY, 1);
  EXPECT_EQ(g.InputButtons, 0);  // the cross is no button
  // With left and right both pressed the cross gives no horizontal way, so the stick's right push
  // shows through.
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
  Poll(input, g);
  EXPECT_EQ(g.InputDX, 1);

  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_PRESSED);
  Poll(input, g);
  // The left shoulder yields 16, the same bit the plain joystick's fifth button gave.
  EXPECT_EQ(g.InputButtons, 1 | 16);
}

}  // namespace
}  // namespace zk
