// The whole state of one game: the globals, the character table, the sprite table,
// the pictures it draws with and the platform it talks to. Everything is passed
// explicitly so tests and tools can run several games in one process.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/chara_record.h"
#include "core/numbers.h"
#include "core/platform.h"
#include "core/practice.h"
#include "core/replay_data.h"
#include "core/sprite_table.h"
#include "core/surface.h"

namespace zk {

// The sprite sheets. Never changed once made, so one set serves every game of a
// process (a test program's hundreds of games, a tool's runs).
struct SpriteSheets {
  Surface Chip, MSK;    // upright sprite sheet and mask, 1280 x 1280
  Surface ChipR, MskR;  // the same turned a quarter turn: loaded for vertical-screen mode only
};

// Stage pictures decoded while the game already runs: the desktop game shows its
// first picture before its long stage pictures are ready, and keeps decoded only
// those it will need soon. Which stages they are, and how tall, is known from the
// start; a picture itself is handed out only once it is final, so the game sees
// exactly what it would have seen had everything been decoded before it began.
class LateStagePictures {
 public:
  virtual ~LateStagePictures() = default;
  // The late stages and the heights their files give.
  virtual const std::map<int, int>& Heights() const = 0;
  // Asked for every stage whose picture the game reads, late or not. A late
  // stage's picture, waiting until it is decoded; null for any other stage, or
  // when its picture could not be read and the stage has no script (a picture that
  // cannot be read is replaced as AddMissingStagePictures would). The picture
  // stays valid until a picture of another stage is asked for.
  virtual const Surface* Await(int stage) const = 0;
};

// Read-only data shared by games: sheets, stage pictures and stage scripts.
struct GameAssets {
  std::shared_ptr<const SpriteSheets> Sheets;  // none: nothing is drawn from a sheet
  std::map<int, Surface> StagePictures;        // stage number -> picture (320 wide)
  std::map<int, std::string> StageScripts;     // stage number -> script text (game bytes)
  // Pictures of further stages that come later (none in most programs).
  std::shared_ptr<const LateStagePictures> Late;

  // The picture of a stage, late or not (waiting for a late one); null when none.
  // A late one is valid until the picture of another stage is asked for.
  const Surface* StagePicture(int stage) const;
  // The height of the tallest stage picture, late ones included (without waiting);
  // 0 without pictures.
  int TallestStagePicture() const;
};

// Gives every stage that has a script but no picture (neither now nor later) a
// plain dark one, as high as the game's stage pictures, so the stage still plays.
void AddMissingStagePictures(GameAssets& assets);
inline constexpr int kMissingStagePictureRows = 4000;
inline constexpr uint32_t kMissingStagePictureColour = 0x101018;

// Player input flags, in the order the player routine keeps them.
enum InputFlag : int { kFlagLeft = 0, kFlagRight, kFlagUp, kFlagDown, kFlagSlow, kFlagSpecial, kFlagShot };

struct QueuedBoxState {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t colour = 0;
  int32_t pending = 0;
};

// The message window's page as it stands this frame. The window fills it in while it
// runs; the frame loop draws it over every character, just before the HUD, on a dark
// panel, so that neither the clouds nor the shots hide the letters. Pixels only: not
// game state, not hashed.
struct DialoguePageDraw {
  bool pending = false;
  std::string name;   // the speaker's name, "" for none
  std::string text;   // the page in the bitmap-text markup
  int32_t count = 0;  // letters revealed
  bool showNewest = false;
};

struct Game {
  Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // ---- stage and scroll
  std::string StageText;
  VBool StageChangeFlag = 0;
  int32_t StageLength = 0;
  float StagePosition = 0;
  float BackgroundScrollSpeed = 0;

  // ---- scoring and progress
  int32_t Score = 0;
  int32_t HiScore = 0;
  std::string Difficulty;
  std::array<int32_t, 3> SorceryChoice{};
  std::string ActionHistory;
  int16_t FrameCounter = 0;
  VBool InputScripted = 0;
  std::array<ReplayRecord, 4> ReplayData{};
  // The player's own sorcery choices while a replay plays back with the recorded
  // ones (all 0 when nothing is parked); they come back at the title.
  std::array<int32_t, 3> ParkedSorceryChoice{};
  // A game has been played (or a replay loaded) since start-up, so the replay
  // buffer holds something worth saving.
  bool ReplayBufferFilled = false;
  // The stage's input log could not follow the game any further (replay/input_log.h):
  // told once a stage, on screen for InputLogNoticeFrames more frames. Shown only;
  // no game decision reads them.
  int32_t InputLogNotice = 0;  // an InputLogNotice value of replay/input_log.h
  int32_t InputLogNoticeFrames = 0;
  bool InputLogStoppedThisStage = false;
  // The free slot the player routine looked up at the start of its weapon work
  // this frame (FindFreeSlot(1, false, false), -1 when none); the first shot of
  // the frame goes there. The weapons reset it to kNoSpawnSlot once they have
  // run, and look a slot up themselves when none was handed over.
  static constexpr int32_t kNoSpawnSlot = -2;
  int32_t PlayerSpawnSlot = kNoSpawnSlot;

  // ---- launcher options
  int32_t DisplayMode = 3;
  int32_t ScreenSize = 1;
  VBool VerticalScreen = 0;
  VBool ReduceCpu = 0;
  VBool NoEffectPictures = 0;
  VBool NoRealtimeEffects = 0;
  VBool RateDetailFlag = kTrue;  // the launcher always turns it on
  int32_t FrameSkipSetting = 1;
  VBool MusicOff = 0;
  VBool SoundEffectsOff = 0;
  bool DebugMode = false;
  // Calm screen (the desktop's comfort settings): the screen shake and the
  // full-screen flash are not drawn. Pixels only: the shake still draws its
  // random numbers and every counter runs, so no state differs.
  bool CalmShake = false;
  bool CalmFlashes = false;

  // ---- buttons and input
  int32_t ShotButton = 4;
  int32_t SpecialButton = 2;
  int32_t SlowButton = 1;
  std::array<int32_t, 4> KeyCodes{};
  int32_t InputDX = 0, InputDY = 0, InputButtons = 0;
  int32_t PlayerDX = 0, PlayerDY = 0, PlayerButtons = 0;
  std::array<VBool, 7> InputFlags{};
  std::array<VBool, 7> PrevInputFlags{};

  // ---- display and timing
  int32_t DisplayScale = 1;
  VBool DoubleSize = 0;
  int32_t DrawThreshold = 1;
  int32_t DrawCounter = 0;
  VBool HasPerfCounter = 0;
  double TimerFrequency = 0;
  double TimerNow = 0;
  double LastShowTime = 0;
  float LoadFactor = 1;
  int32_t Fps = 0;
  int32_t FpsFrames = 0;
  double FpsTime = 0;
  int32_t TransitionLength = 0;
  int32_t TransitionCounter = 0;
  VBool DialogueActive = 0;
  VBool Paused = 0;

  // ---- other shared state
  double BulletSpeedFactor = 10000;
  float RandomState = 0;
  int32_t RandomSeedLong = 0;
  std::array<uint8_t, 64> ConfigBytes{};

  // ---- tables
  CharaTable Chara;
  SpriteTable Sprite;

  // ---- stage script interpreter
  std::vector<std::string> ScriptLines;
  int32_t ScriptLine = 0;

  // ---- pictures
  std::shared_ptr<const GameAssets> Assets;
  const Surface* WKchip = nullptr;  // the sheet pair in use
  const Surface* WKmsk = nullptr;
  // The stage background, drawn straight from the stage picture: rows 0 ...
  // BackgroundRows - 1, taken from the picture of stage BackgroundStage down to row
  // BackgroundPictureRows - 1 and across its width, white beyond (all white when
  // BackgroundStage is -1: no picture).
  int32_t BackgroundStage = -1;
  int32_t BackgroundRows = 0;
  int32_t BackgroundPictureRows = 0;
  Surface Screen{320, 240};  // the frame being composed
  Surface Screen2x;          // the 640 x 480 stretch when DoubleSize is set

  // ---- window drawing state
  PenMode DrawMode = PenMode::Or;
  int32_t DrawWidth = 1;
  // The window font used by window-font texts (DrawText with its font flag):
  // popups shrink it frame by frame, the game-over screen resets it.
  double FontSize = 8;  // points
  bool FontItalic = false;
  QueuedBoxState QueuedBox;
  DialoguePageDraw DialoguePage;

  // ---- window-level state
  bool FastForward = false;    // debug fast-forward active this frame
  bool QuitRequested = false;  // the window is being closed
  bool ReplayNameBoxVisible = false;
  std::string ReplayNameBoxTag;
  // The replay file-name box: the text typed so far (kept between save dialogs) and
  // whether all of it is selected, so the first typed letter replaces it.
  std::string ReplayNameText = "ZelkaKaldenReplay";
  bool ReplayNameSelected = false;
  // Where the replay menu saves, loads and lists replay files.
  std::string ReplayFolder = ".";
  // Set by the desktop loop while a replay is fast-forwarded: the frame runs in full
  // but is neither waited for nor shown.
  bool SkipShowing = false;

  // ---- practice (see core/practice.h): set at the start of a practice run or of a
  // practice replay's playback, cleared back at the title. A practice never raises
  // the hi-score and ends at the title when its stage is over.
  PracticeChoice Practice;

  // ---- play aids, pixels only (not game state: not hashed): the boss's life bar
  // across the top during a fight, the heroine's hit point while SLOW is held.
  bool ShowBossLifeBar = true;
  bool ShowHitPoint = true;

  // ---- what the player has reached in live play, for the practice choices (not
  // game state: not hashed): the highest stage loaded, and for each stage the
  // highest boss attack whose caption was shown (index = stage).
  int32_t StageReached = 0;
  std::array<int32_t, 4> AttackSeen{};

  // ---- counts for tools and balancing (not game state: not hashed, not saved)
  int64_t PlayerHitCount = 0;     // times the hit test struck the heroine, debug mode included
  std::vector<int> StagesLoaded;  // stage numbers in the order they were loaded

  // ---- the platform
  Platform platform;

  // ---- helpers
  int StageNumber() const;  // numeric value of StageText
  bool IsShownFrame() const { return DrawCounter >= DrawThreshold; }
};

}  // namespace zk
