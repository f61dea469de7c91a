// The keyboard's keys behind the game's moves, buttons and window keys, as the
// player chose them in the settings dialog (stored in zelka-kalden.ini). The game
// itself still sees its own key codes: a chosen key stands in for the key it
// replaces, so the OPTION menu's button assignment (which button is SHOT, SPECIAL
// or SLOW) works on top of it unchanged.
#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

namespace zk {

enum class KeyAction : int {
  kUp,
  kDown,
  kLeft,
  kRight,
  kButton1,  // Z: button 1 of the OPTION menu's assignment
  kButton2,  // X: button 2
  kButton3,  // C: button 3
  kButton4,  // V: button 4
  kPause,    // P
  kBack,     // Esc: pause, and from the pause back to the title
  kLeave,    // F4: back to the title at once
  kCount
};
inline constexpr int kKeyActionCount = static_cast<int>(KeyAction::kCount);

struct KeyActionInfo {
  KeyAction action;
  const char* iniKey;      // "key_up", ...
  SDL_Keycode defaultKey;  // the key the game has always used
};
extern const std::array<KeyActionInfo, kKeyActionCount> kKeyActions;

class KeyBindings {
 public:
  KeyBindings();  // the defaults
  SDL_Keycode key(KeyAction a) const { return keys_[static_cast<size_t>(a)]; }
  // Puts key behind a. Refused (false, with why) when another action has it, or
  // when the game has no use for the key. Choosing a's own key again is fine.
  bool Bind(KeyAction a, SDL_Keycode key, std::string* why = nullptr);
  void Reset() { *this = KeyBindings(); }
  bool IsDefault() const;
  // The game's key code for a key pressed: the code of the action it is bound to;
  // 0 for a default key whose action has moved to another key; otherwise the
  // key's usual code (so with the defaults, every key means what it always did).
  int GameKeyFor(SDL_Keycode key) const;
  // From the ini's key names in the order of kKeyActions ("" keeps the default).
  // A name SDL does not know, or a key two actions share, is told in problems and
  // the defaults are used for all.
  static KeyBindings FromNames(const std::array<std::string, kKeyActionCount>& names,
                               std::vector<std::string>& problems);

 private:
  std::array<SDL_Keycode, kKeyActionCount> keys_{};
};

// The key display name for the dialog ("Left Shift", "Z", ...).
std::string KeyDisplayName(SDL_Keycode key);

// The bindings the desktop program uses (the defaults until set).
const KeyBindings& ActiveKeyBindings();
void SetActiveKeyBindings(const KeyBindings& b);

}  // namespace zk
