/*
 * Keeps which keyboard key triggers each game action: a table of actions with their ini names and
 * default keys, a binding set changed one key at a time or rebuilt from stored names, and one
 * active set shared by the program. GameKeyFor translates a pressed key through a binding set, so
 * a rebound action reaches the game as if its default key were pressed.
 */
#include "key_bindings.h"

#include "key_map.h"

namespace zk {

// FromNames indexes keys_ by position but names problems from this table's entry at that position,
// so the entries follow KeyAction order.
const std::array<KeyActionInfo, kKeyActionCount> kKeyActions = {{
    {KeyAction::kUp, "key_up", SDLK_UP},
    {KeyAction::kDown, "key_down", SDLK_DOWN},
    {KeyAction::kLeft, "key_left", SDLK_LEFT},
    {KeyAction::kRight, "key_right", SDLK_RIGHT},
    {KeyAction::kButton1, "key_button1", SDLK_z},
    {KeyAction::kButton2, "key_button2", SDLK_x},
    {KeyAction::kButton3, "key_button3", SDLK_c},
    {KeyAction::kButton4, "key_button4", SDLK_v},
    {KeyAction::kPause, "key_pause", SDLK_p},
    {KeyAction::kBack, "key_back", SDLK_ESCAPE},
    {KeyAction::kLeave, "key_leave", SDLK_F4},
}};

KeyBindings::KeyBindings() {
  for (const KeyActionInfo& k : kKeyActions) keys_[static_cast<size_t>(k.action)] = k.defaultKey;
}

bool KeyBindings::Bind(KeyAction a, SDL_Keycode key, std::string* why) {
  if (VirtualKeyFor(key) == 0) {
    if (why) *why = KeyDisplayName(key) + " cannot be used in the game";
    return false;
  }
  // A key held by another action is refused; binding an action again to its own current key
  // passes.
  for (int i = 0; i < kKeyActionCount; ++i)
    if (i != static_cast<int>(a) && keys_[static_cast<size_t>(i)] == key) {
      if (why) *why = KeyDisplayName(key) + " is already in use";
      return false;
    }
  keys_[static_cast<size_t>(a)] = key;
  return true;
}

bool KeyBindings::IsDefault() const {
  for (const KeyActionInfo& k : kKeyActions)
    if (keys_[static_cast<size_t>(k.action)] != k.defaultKey) return false;
  return true;
}

// Example: with kButton1 moved from Z to A, A gives Z's virtual key, Z gives 0, and a key that is
// nobody's default gives whatever VirtualKeyFor makes of it.
int KeyBindings::GameKeyFor(SDL_Keycode key) const {
  for (const KeyActionInfo& k : kKeyActions)
    if (keys_[static_cast<size_t>(k.action)] == key) return VirtualKeyFor(k.defaultKey);
  // A key that is some action's default but no longer bound to it would still
  // mean that action: it means nothing now.
  for (const KeyActionInfo& k : kKeyActions)
    if (k.defaultKey == key) return 0;
  return VirtualKeyFor(key);
}

KeyBindings KeyBindings::FromNames(const std::array<std::string, kKeyActionCount>& names,
                                   std::vector<std::string>& problems) {
  KeyBindings b;
  // Every stored key is placed first, then the set is checked as a whole: a swap
  // of two keys is stored in one go and is not a conflict.
  bool bad = false;
  for (int i = 0; i < kKeyActionCount; ++i) {
    const std::string& name = names[static_cast<size_t>(i)];
    if (name.empty()) continue;
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN || VirtualKeyFor(key) == 0) {
      problems.push_back(std::string(kKeyActions[static_cast<size_t>(i)].iniKey) + "=" + name +
                         ": not a key the game can use");
      bad = true;
      continue;
    }
    b.keys_[static_cast<size_t>(i)] = key;
  }
  // Checked only when every name parsed; the first pair found sharing a key is reported and ends
  // the search.
  for (int i = 0; i < kKeyActionCount && !bad; ++i)
    for (int j = i + 1; j < kKeyActionCount; ++j)
      if (b.keys_[static_cast<size_t>(i)] == b.keys_[static_cast<size_t>(j)]) {
        problems.push_back(std::string(kKeyActions[static_cast<size_t>(i)].iniKey) + " and " +
                           kKeyActions[static_cast<size_t>(j)].iniKey + " share the key " +
                           KeyDisplayName(b.keys_[static_cast<size_t>(i)]));
        bad = true;
        break;
      }
  // Any problem discards every stored key, not just the bad one, and the defaults are returned
  // whole.
  if (bad) return KeyBindings();
  return b;
}

std::string KeyDisplayName(SDL_Keycode key) {
  const char* n = SDL_GetKeyName(key);
  // SDL gives an empty name for a key it cannot name, and "?" is shown then.
  return n && *n ? n : "?";
}

namespace {
// Built with the defaults on first use; SetActiveKeyBindings replaces it by assignment.
KeyBindings& Active() {
  static KeyBindings b;
  return b;
}
}  // namespace

const KeyBindings& ActiveKeyBindings() { return Active(); }
void SetActiveKeyBindings(const KeyBindings& b) { Active() = b; }

}  // namespace zk
