// Small interfaces between the game logic and the machine it runs on. The desktop
// program implements them with SDL2; tests and tools use the headless versions in
// platform/headless/headless.h. The game logic never reads a clock or a device directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

struct Game;
class Surface;

// Reads the keyboard and joystick into InputDX, InputDY and InputButtons.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void PollController(Game& g) = 0;
};

// Time. Now() is in counter ticks (HasPerfCounter) or milliseconds.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual bool HasPerfCounter() const = 0;
  virtual double Frequency() const = 0;  // ticks per second
  virtual double Now() = 0;
  // Returns at the deadline: a headless clock jumps to it; the desktop clock
  // sleeps once, to the deadline less its measured wake-up lateness, so it
  // returns a few microseconds either side of it and on time on average.
  virtual void WaitUntil(double deadline) = 0;
  // Whole seconds of the time of day (for the once-a-second FPS sample).
  virtual int64_t WallSeconds() = 0;
  // Sleeps for the "reduce CPU" option; headless clocks ignore it.
  virtual void SleepMs(int ms) { (void)ms; }
};

// Shows finished frames and takes the window caption.
class Presenter {
 public:
  virtual ~Presenter() = default;
  // The frame to show is g.Screen (320 x 240) or, when DoubleSize is set, g.Screen2x.
  virtual void Show(Game& g) = 0;
  virtual void SetCaption(const std::string& text) = 0;
  // Lets the window system deliver pending events (key presses reach OnKeyDown here).
  virtual void ProcessEvents(Game& g) = 0;
};

// Sound effects and music.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual void PlaySoundEffect(std::string_view number, std::string_view channel, bool loop) = 0;
  virtual void PlayMusic(int stage) = 0;
  virtual void StopMusic() = 0;
};

// Run-time errors in the frame loop. Resume continues with the next unit of work
// (the "Cancel" button); End stops the program (the "OK" button).
class ErrorHandler {
 public:
  enum class Choice { End, Resume };
  virtual ~ErrorHandler() = default;
  virtual Choice OnLoopError(const std::string& description) = 0;
};

// A modal text question (the test spawner asks for a behaviour number).
class TextPrompt {
 public:
  virtual ~TextPrompt() = default;
  virtual std::string Ask(Game& g, const std::string& prompt) = 0;
};

// Where the persistent settings (config.cfg) are written.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual void Save(Game& g) = 0;
};

// Draws texts in a system font (the window-font mode of the bitmap text). Texts are
// UTF-8; size is in points at 96 dots per inch, like the window's font size.
class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  // Draws text with the top-left of its line box at (x, y) in colour rgb (0xRRGGBB).
  virtual void DrawUtf8(Surface& s, int x, int y, std::string_view utf8, uint32_t rgb, double size, bool italic) = 0;
};

// Message boxes of the replay files. The desktop shows them as message boxes; tests
// answer them. Without one, an existing file is never overwritten.
class ReplayDialogs {
 public:
  virtual ~ReplayDialogs() = default;
  // A Yes/No question; true for Yes.
  virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
  // A notice with an OK button.
  virtual void Tell(const std::string& text, const std::string& caption) = 0;
};

// What the platform offers; any pointer may be null (the game then does without).
struct Platform {
  InputSource* input = nullptr;
  Clock* clock = nullptr;
  Presenter* presenter = nullptr;
  SoundOutput* sound = nullptr;
  ErrorHandler* errors = nullptr;
  TextPrompt* prompt = nullptr;
  SettingsStore* settings = nullptr;
  TextRenderer* font = nullptr;            // window-font texts; none = they are not drawn
  ReplayDialogs* replayDialogs = nullptr;  // none = an existing replay file is never overwritten
};

}  // namespace zk
