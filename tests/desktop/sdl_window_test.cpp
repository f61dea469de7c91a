// The game window's events, driven headless: gamepads plugged in and out (SDL's
// virtual devices), a pad's Start and Back, and the window losing the focus;
// and which pictures reach the window system.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "core/game.h"
#include "game/keys.h"
#include "message_box.h"
#include "sdl_clock.h"
#include "sdl_input.h"
#include "sdl_window.h"

namespace zk {
namespace {

class SdlWindowEventsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    g.KeyCodes = {90, 88, 67, 86};
    g.StageText = "1";
    window.SetInput(&input);
    input.Init(16384);
  }
  void TearDown() override {
    input.Close();
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
  }
  int AttachPad() {
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(device_, 0) << SDL_GetError();
    return device_;
  }
  SDL_Joystick* Pad() { return SDL_JoystickFromInstanceID(input.instanceId()); }
  // A press and a release of a pad button, each seen by the window's events.
  void Press(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(Pad(), b, SDL_PRESSED);
    window.ProcessEvents(g);
    SDL_JoystickSetVirtualButton(Pad(), b, SDL_RELEASED);
    window.ProcessEvents(g);
  }

  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  Game& g = *game_;
  SdlInput input;
  SdlWindow window;
  int device_ = -1;
};

TEST_F(SdlWindowEventsTest, PadsComeAndGoWhileTheGameRuns) {
  ASSERT_EQ(input.state().JoyId, -1);  // nothing plugged in at the start
  AttachPad();
  window.ProcessEvents(g);
  ASSERT_GE(input.state().JoyId, 0) << "a pad plugged in while the game runs is not taken";
  EXPECT_TRUE(input.HasPad());
  const SDL_JoystickID first = input.instanceId();
  SDL_JoystickSetVirtualButton(Pad(), SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  SDL_JoystickUpdate();
  input.PollController(g);
  EXPECT_EQ(g.InputButtons, 1);

  // A second pad does not take over from the one in use.
  const int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(second, 0);
  window.ProcessEvents(g);
  EXPECT_EQ(input.instanceId(), first);

  // The first goes: the second (by its identity, not its device number) steers.
  SDL_JoystickDetachVirtual(device_);
  device_ = -1;
  window.ProcessEvents(g);
  ASSERT_GE(input.state().JoyId, 0);
  EXPECT_NE(input.instanceId(), first);

  // The last goes: the keyboard carries on alone.
  SDL_JoystickDetachVirtual(0);  // the only device left
  window.ProcessEvents(g);
  EXPECT_EQ(input.state().JoyId, -1);
  g.InputButtons = 7;
  input.PollController(g);
  EXPECT_EQ(g.InputButtons, 0);
  EXPECT_EQ(g.InputDX, 0);

  // Plugged in again, it is taken again.
  AttachPad();
  window.ProcessEvents(g);
  EXPECT_GE(input.state().JoyId, 0);
}

TEST_F(SdlWindowEventsTest, StartPausesAndResumesBackDoesWhatEscDoes) {
  AttachPad();
  window.ProcessEvents(g);
  ASSERT_TRUE(input.HasPad());
  // Start and Back are window keys, never buttons of the game.
  SDL_JoystickSetVirtualButton(Pad(), SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(Pad(), SDL_CONTROLLER_BUTTON_BACK, SDL_PRESSED);
  SDL_JoystickUpdate();
  input.PollController(g);
  EXPECT_EQ(g.InputButtons, 0);
  SDL_JoystickSetVirtualButton(Pad(), SDL_CONTROLLER_BUTTON_START, SDL_RELEASED);
  SDL_JoystickSetVirtualButton(Pad(), SDL_CONTROLLER_BUTTON_BACK, SDL_RELEASED);
  window.ProcessEvents(g);
  ASSERT_FALSE(g.Paused);

  Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(g.Paused);
  Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(g.Paused);
  // Back pauses a running game; paused, it leaves the stage for the title ...
  Press(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_TRUE(g.Paused);
  Press(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_FALSE(g.Paused);
  EXPECT_EQ(g.StageText, "0");
  EXPECT_TRUE(g.StageChangeFlag);
  // ... and on the title, paused, it quits.
  g.StageChangeFlag = kFalse;
  Press(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_FALSE(g.QuitRequested);
  Press(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_TRUE(g.QuitRequested);
}

TEST_F(SdlWindowEventsTest, LosingTheFocusPausesAndNeverResumes) {
  SdlClock clock;
  g.DisplayMode = 3;
  g.ScreenSize = 1;
  std::string error;
  ASSERT_TRUE(window.Open(g, clock, &error)) << error;
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  const Uint32 own = SDL_GetWindowID(window.window());
  auto focus = [&](SDL_WindowEventID what, Uint32 id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    e.window.windowID = id;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    window.ProcessEvents(g);
  };
  // Another window's loss (the settings dialog, gone before the game window
  // opened) is not the game's.
  focus(SDL_WINDOWEVENT_FOCUS_LOST, own + 1);
  focus(SDL_WINDOWEVENT_FOCUS_LOST, 0);
  ASSERT_FALSE(g.Paused);
  focus(SDL_WINDOWEVENT_FOCUS_LOST, own);
  EXPECT_TRUE(g.Paused);
  focus(SDL_WINDOWEVENT_FOCUS_GAINED, own);
  EXPECT_TRUE(g.Paused);
  focus(SDL_WINDOWEVENT_FOCUS_LOST, own);  // a second loss does not toggle it back
  EXPECT_TRUE(g.Paused);
  OnKeyDown(g, kKeyP);
  EXPECT_FALSE(g.Paused);
}

// A picture the window already shows is not handed over again (the game asks for
// this; a window that was not asked hands over every one); a changed pixel, a
// notice or an uncovered window always is.
TEST_F(SdlWindowEventsTest, OnlyPicturesThatChangedAreHandedOver) {
  for (const bool reduce : {false, true}) {
    SCOPED_TRACE(reduce ? "unchanged ones skipped" : "every one handed over");
    SdlClock clock;
    SdlWindow shown;
    shown.SetSkipUnchangedPictures(reduce);
    g.DisplayMode = 3;
    g.ScreenSize = 1;
    g.Screen = Surface(320, 240, 0x102030);
    std::string error;
    ASSERT_TRUE(shown.Open(g, clock, &error)) << error;
    const struct {
      const char* step;
      std::function<void()> change;
      bool handedOver;  // when skipping; without it every picture is
    } steps[] = {
        {"the first picture", [] {}, true},
        {"the same again", [] {}, false},
        {"one pixel changed", [&] { g.Screen.row(100)[7] = 0xFFFFFF; }, true},
        {"the same again", [] {}, false},
        {"uncovered",
         [&] {
           SDL_Event e{};
           e.type = SDL_WINDOWEVENT;
           e.window.event = SDL_WINDOWEVENT_EXPOSED;
           ASSERT_EQ(SDL_PushEvent(&e), 1);
           shown.ProcessEvents(g);
         },
         true},
        {"the same again", [] {}, false},
        {"a notice", [&] { shown.ShowNotice("a notice", 10.0); }, true},
        {"the same, notice still up", [] {}, true},
    };
    int64_t skipped = 0;
    for (const auto& s : steps) {
      SCOPED_TRACE(s.step);
      s.change();
      shown.Show(g);
      if (reduce && !s.handedOver) ++skipped;
      EXPECT_EQ(shown.skippedPictures(), skipped);
    }
    EXPECT_EQ(shown.shownFrames(), static_cast<int64_t>(std::size(steps)));
  }
}

// A message box is as wide as its longest line: the replay refusal (a Japanese
// line and a reason naming the file) ran off the window's right edge. Lines are
// broken at spaces, a full-width character counting two columns; nothing is lost.
TEST(MessageBox, LongMessagesAreWrappedInsideTheWindow) {
  const std::string why =
      "リプレイファイルとして読めません。\n/home/player/.local/share/zelka-kalden/my game.zkr is not a usable replay: "
      "record 1: the frame stamps of its events do not increase (event 4)";
  const std::string wrapped = WrapForMessageBox(why, 64);
  std::string joined, line;
  size_t longest = 0;
  for (size_t at = 0; at <= wrapped.size();) {
    const size_t nl = std::min(wrapped.find('\n', at), wrapped.size());
    line = wrapped.substr(at, nl - at);
    size_t columns = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      const auto b = static_cast<unsigned char>(line[i]);
      if ((b & 0xC0) == 0x80) continue;
      columns += b >= 0xE0 ? 2 : 1;
    }
    longest = std::max(longest, columns);
    joined += (joined.empty() ? "" : " ") + line;
    at = nl + 1;
  }
  EXPECT_LE(longest, 64u) << wrapped;
  EXPECT_GT(std::count(wrapped.begin(), wrapped.end(), '\n'), 2) << wrapped;
  // Only spaces and line breaks became line breaks.
  std::string flat = why;
  std::replace(flat.begin(), flat.end(), '\n', ' ');
  EXPECT_EQ(joined, flat);
  EXPECT_EQ(WrapForMessageBox("short enough", 64), "short enough");
  // A word longer than a line (a long path) is cut, not left to run off.
  const std::string path(150, 'x');
  for (size_t at = 0, nl; at < WrapForMessageBox(path, 64).size(); at = nl + 1) {
    const std::string w = WrapForMessageBox(path, 64);
    nl = std::min(w.find('\n', at), w.size());
    EXPECT_LE(nl - at, 64u);
  }
}

// Without a window font a notice (a failed save) is drawn in the game's own
// letters, in capitals, across the foot of the picture; the game's picture
// itself is left as it was.
TEST_F(SdlWindowEventsTest, ANoticeWithoutTheWindowFontIsDrawnInTheGamesLetters) {
  // A glyph sheet all lit: every cell the text routine copies shows.
  const Surface sheet(1024, 1024, 0xFFFFFF);
  g.WKchip = &sheet;
  for (const int size : {1, 2}) {
    SCOPED_TRACE(size == 1 ? "320 x 240" : "640 x 480");
    SdlClock clock;
    SdlWindow shown;
    shown.KeepLastFrame(true);
    g.DisplayMode = 3;
    g.ScreenSize = size;
    g.Screen = Surface(320, 240, 0x102030);
    std::string error;
    ASSERT_TRUE(shown.Open(g, clock, &error)) << error;
    shown.Show(g);
    const Surface plain = shown.lastFrame();
    shown.ShowNotice("Settings and hi-score not saved: No space left on device\nin /home/player (see the terminal)");
    shown.Show(g);
    const Surface& with = shown.lastFrame();
    ASSERT_EQ(with.width(), plain.width());
    const int k = with.width() / 320;
    int lit = 0, changedAbove = 0;
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x) {
        if (with.at(x, y) == plain.at(x, y)) continue;
        if (y < with.height() - 40 * k) ++changedAbove;
        if (with.at(x, y) == 0xFFFFFF) ++lit;
      }
    EXPECT_GT(lit, 200 * k * k) << "no letters drawn";
    EXPECT_EQ(changedAbove, 0) << "the notice reached above the foot of the picture";
    EXPECT_EQ(g.Screen.at(5, 235), 0x102030u);
  }
  g.WKchip = nullptr;
}

}  // namespace
}  // namespace zk
