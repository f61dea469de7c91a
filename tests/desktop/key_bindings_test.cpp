// The player's keys (the dialog's second page) and the comfort settings in
// zelka-kalden.ini.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "comfort_settings.h"
#include "core/files.h"
#include "core/game.h"
#include "game/keys.h"
#include "key_bindings.h"
#include "key_map.h"
#include "sdl_window.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

std::vector<SDL_Keycode> EveryKeyTheGameKnows() {
  std::vector<SDL_Keycode> keys = {SDLK_BACKSPACE, SDLK_TAB,   SDLK_RETURN, SDLK_KP_ENTER, SDLK_LSHIFT, SDLK_RSHIFT,
                                   SDLK_LCTRL,     SDLK_RCTRL, SDLK_LALT,   SDLK_RALT,     SDLK_PAUSE,  SDLK_ESCAPE,
                                   SDLK_SPACE,     SDLK_LEFT,  SDLK_UP,     SDLK_RIGHT,    SDLK_DOWN,   SDLK_INSERT,
                                   SDLK_DELETE,    SDLK_KP_0,  SDLK_COMMA,  SDLK_SLASH,    SDLK_F13};
  for (SDL_Keycode k = SDLK_a; k <= SDLK_z; ++k) keys.push_back(k);
  for (SDL_Keycode k = SDLK_0; k <= SDLK_9; ++k) keys.push_back(k);
  for (SDL_Keycode k = SDLK_F1; k <= SDLK_F12; ++k) keys.push_back(k);
  return keys;
}

TEST(KeyBindings, TheDefaultsChangeNoKey) {
  const KeyBindings b;
  EXPECT_TRUE(b.IsDefault());
  for (SDL_Keycode k : EveryKeyTheGameKnows()) EXPECT_EQ(b.GameKeyFor(k), VirtualKeyFor(k)) << SDL_GetKeyName(k);
}

TEST(KeyBindings, AChosenKeyStandsInForTheOldOneAndConflictsAreRefused) {
  KeyBindings b;
  std::string why;
  ASSERT_TRUE(b.Bind(KeyAction::kButton1, SDLK_SPACE, &why)) << why;
  ASSERT_TRUE(b.Bind(KeyAction::kUp, SDLK_w, &why)) << why;
  ASSERT_TRUE(b.Bind(KeyAction::kPause, SDLK_p, &why)) << why;  // its own key again
  struct Case {
    SDL_Keycode key;
    int code;
  } cases[] = {
      {SDLK_SPACE, 'Z'},  // button 1's code: the OPTION menu's assignment applies to it as before
      {SDLK_z, 0},        // the key it left means nothing now
      {SDLK_w, kKeyUp},   // up
      {SDLK_UP, 0},       //
      {SDLK_x, 'X'},      // untouched rows keep their keys
      {SDLK_p, 'P'},      //
      {SDLK_q, 'Q'},      // keys of no row mean what they always did
      {SDLK_RETURN, 13},  //
  };
  for (const auto& c : cases) EXPECT_EQ(b.GameKeyFor(c.key), c.code) << SDL_GetKeyName(c.key);

  // A key another row has is refused, and the rows stay as they were.
  EXPECT_FALSE(b.Bind(KeyAction::kButton2, SDLK_SPACE, &why));
  EXPECT_NE(why.find("in use"), std::string::npos) << why;
  EXPECT_FALSE(b.Bind(KeyAction::kDown, SDLK_w, &why));
  // A key the game cannot read is refused too.
  EXPECT_FALSE(b.Bind(KeyAction::kButton2, SDLK_CAPSLOCK, &why));
  EXPECT_EQ(b.key(KeyAction::kButton2), SDLK_x);
  EXPECT_EQ(b.key(KeyAction::kDown), SDLK_DOWN);
  // The freed key can go to another row.
  EXPECT_TRUE(b.Bind(KeyAction::kButton4, SDLK_z, &why)) << why;
  EXPECT_EQ(b.GameKeyFor(SDLK_z), 'V');
  EXPECT_EQ(b.GameKeyFor(SDLK_v), 0);

  b.Reset();
  EXPECT_TRUE(b.IsDefault());
  EXPECT_EQ(b.GameKeyFor(SDLK_SPACE), VirtualKeyFor(SDLK_SPACE));
}

// The game window reads the active keys: the pause on another key.
TEST(KeyBindings, TheGameWindowUsesThePlayersKeys) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  auto g = std::make_unique<Game>();
  g->StageText = "1";
  SdlWindow window;
  auto press = [&](SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    window.ProcessEvents(*g);
  };
  KeyBindings b;
  ASSERT_TRUE(b.Bind(KeyAction::kPause, SDLK_RETURN));
  SetActiveKeyBindings(b);
  press(SDLK_p);
  EXPECT_FALSE(g->Paused);
  press(SDLK_RETURN);
  EXPECT_TRUE(g->Paused);
  SetActiveKeyBindings(KeyBindings());
  press(SDLK_p);
  EXPECT_FALSE(g->Paused);
  SDL_Quit();
}

class ComfortIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zk_comfort_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "zelka-kalden.ini").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string path_;
};

TEST_F(ComfortIniTest, DefaultsLeaveNoLineAndChoicesComeBack) {
  std::string error;
  ASSERT_TRUE(WriteComfortSettings(path_, ComfortSettings{}, error)) << error;
  EXPECT_FALSE(fs::exists(path_)) << "the defaults made a file";
  ASSERT_TRUE(WriteFileAtomically(path_, "soundfont=/x.sf2\nwindow_scale=3\n", error));

  ComfortSettings s;
  s.musicVolume = 35;
  s.effectsVolume = 0;
  s.calmShake = true;
  s.calmFlashes = true;
  ASSERT_TRUE(s.keys.Bind(KeyAction::kButton1, SDLK_LSHIFT));
  ASSERT_TRUE(s.keys.Bind(KeyAction::kLeft, SDLK_a));
  ASSERT_TRUE(WriteComfortSettings(path_, s, error)) << error;
  std::vector<std::string> problems;
  const ComfortSettings back = ReadComfortSettings(path_, problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(back.musicVolume, 35);
  EXPECT_EQ(back.effectsVolume, 0);
  EXPECT_TRUE(back.calmShake && back.calmFlashes);
  EXPECT_EQ(back.keys.key(KeyAction::kButton1), SDLK_LSHIFT);
  EXPECT_EQ(back.keys.key(KeyAction::kLeft), SDLK_a);
  EXPECT_EQ(back.keys.key(KeyAction::kRight), SDLK_RIGHT);

  // Back to the defaults: their lines go, the others stay.
  ASSERT_TRUE(WriteComfortSettings(path_, ComfortSettings{}, error)) << error;
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path_, text));
  EXPECT_EQ(text, "soundfont=/x.sf2\nwindow_scale=3\n");
}

TEST_F(ComfortIniTest, UnusableValuesKeepTheirDefaultsAndAreTold) {
  struct Case {
    const char* text;
    int problems;
    int musicVolume;
    bool calmShake;
    SDL_Keycode button1;
  } cases[] = {
      {"music_volume=101\ncalm_shake=yes\n", 2, 100, false, SDLK_z},
      {"music_volume=-3\nmusic_volume=40\n", 0, 40, false, SDLK_z},  // the last line counts
      {"key_button1=NoSuchKey\nkey_button2=Space\n", 1, 100, false, SDLK_z},
      {"key_button1=Space\nkey_button2=Space\n", 1, 100, false, SDLK_z},       // shared: every key as usual
      {"key_button1=X\nkey_button2=Z\ncalm_shake=1\n", 0, 100, true, SDLK_x},  // a swap is no conflict
  };
  for (const auto& c : cases) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path_, c.text, error));
    std::vector<std::string> problems;
    const ComfortSettings s = ReadComfortSettings(path_, problems);
    EXPECT_EQ(static_cast<int>(problems.size()), c.problems) << c.text;
    EXPECT_EQ(s.musicVolume, c.musicVolume) << c.text;
    EXPECT_EQ(s.calmShake, c.calmShake) << c.text;
    EXPECT_EQ(s.keys.key(KeyAction::kButton1), c.button1) << c.text;
  }
}

}  // namespace
}  // namespace zk
