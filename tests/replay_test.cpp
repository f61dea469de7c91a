// The input log, its playback and replay files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "actors/heroine/player.h"
#include "engine/chara.h"
#include "engine/ids/behaviour_ids.h"
#include "engine/ids/sound_ids.h"
#include "engine/ids/sprite_ids.h"
#include "fixtures.h"
#include "game/state_hash.h"
#include "replay/replay.h"
#include "ui/launcher/config.h"

namespace zk {
namespace {

using test::MakeFixtureAssets;
using test::PlaceHeroine;
using test::PlayStage;
using test::StartFixtureStage;

class TempFolder {
 public:
  TempFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("zk_replay_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string str() const { return path_.string(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

class ScriptedDialogs : public ReplayDialogs {
 public:
  bool AskYesNo(const std::string& text, const std::string& caption) override {
    asked.push_back(caption + "|" + text);
    return answerYes;
  }
  void Tell(const std::string& text, const std::string& caption) override { told.push_back(caption + "|" + text); }
  bool answerYes = false;
  std::vector<std::string> asked, told;
};

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Enemy fire of the fixture: one parent carrying an aimed turret, a locked spread
// turret and both ring turrets.
void PlaceEnemies(Game& g) {
  const int parent = FindFreeSlot(g, 1, false, false);
  SpawnCharacter(g, parent,
                 {.Kind = kKindEnemy,
                  .InUse = kTrue,
                  .Life = 30000,
                  .AnimeNumber = kSpriteHeroine,
                  .AnimeLoop = kTrue,
                  .AnimePattern = 1,
                  .AnimeCount = 1,
                  .ShotHantei = kTrue,
                  .AI = kAiIdle,
                  .x = 1500,
                  .Y = 300});
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 1,
                  .AI = kAiAimedTurret,
                  .WK1 = double(parent),
                  .WK2 = 3,
                  .WK3 = 4,
                  .WS1 = 0.5f,
                  .WS2 = 4,
                  .WT1 = "30",
                  .WT2 = "0",
                  .WL1 = 15,
                  .WL4 = 1});
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 1,
                  .AI = kAiAimedTurret,
                  .x = -200,
                  .WK1 = double(parent),
                  .WK2 = 4,
                  .WK3 = 3,
                  .WS1 = 1,
                  .WS2 = 5,
                  .WT1 = "20",
                  .WT2 = "400",
                  .WL1 = 40,
                  .WL5 = 1});
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 2000,
                  .AI = kAiFiveWayTurret,
                  .WK1 = double(parent),
                  .WK2 = 7,
                  .WK3 = 5,
                  .WS1 = 30,
                  .WS2 = 1,
                  .WL1 = 25});
  SpawnCharacter(g, FindFreeSlot(g, 1, false, false),
                 {.Kind = kKindEffect,
                  .InUse = kTrue,
                  .Life = 2000,
                  .AI = kAiEightWayTurret,
                  .x = 300,
                  .WK1 = double(parent),
                  .WK2 = 11,
                  .WK3 = 3,
                  .WS1 = 45,
                  .WS2 = 20,
                  .WL1 = 18});
}

constexpr int kRunFrames = 700;

// The same world events in the recorded run and its playback.
void RunFixtureGame(Game& g, int frames) {
  for (int f = 1; f <= frames; ++f) {
    if (f == 3) PlaceEnemies(g);
    if (f == 300) g.Chara[0].Point = 2000;  // full power for the sorcery
    RunFrame(g);
  }
}

void AddVariedInput(ScriptedInput& in) {
  in.Add(5, 1, 0, 0);
  in.Add(30, 1, 1, 4);        // diagonal while shooting
  in.Add(60, 0, -1, 1);       // SLOW held: charge
  in.Add(100, -1, 0, 1 | 4);  // SLOW wins over SHOT
  in.Add(140, -1, 1, 0);
  in.Add(170, 0, 0, 4);
  in.Add(230, 1, -1, 2 | 4);  // SPECIAL wins
  in.Add(250, 0, 1, 0);
  in.Add(305, 0, 0, 2);  // sorcery at full power, held until dry
  in.Add(420, -1, -1, 4);
  in.Add(470, 1, 0, 1);
  in.Add(520, 0, 0, 0);
  in.Add(560, -1, 1, 4);
  in.Add(640, 0, 0, 0);
}

TEST(ReplayRoundTrip, RecordedGameSavedLoadedAndPlayedBackEndsInTheSameState) {
  TempFolder dir;
  auto assets = MakeFixtureAssets(PlayStage());
  uint64_t recordedHash = 0;
  int recordedEvents = 0;
  {
    Game g;
    ScriptedInput input;
    RecordingSound sound;
    AddVariedInput(input);
    g.platform.input = &input;
    g.platform.sound = &sound;
    StartFixtureStage(g, assets);
    g.Difficulty = "NORMAL";
    g.SorceryChoice = {2, 1, 3};
    CopyGameSettingsToReplay(g);
    RunFixtureGame(g, kRunFrames);
    recordedHash = HashGameState(g);
    recordedEvents = g.ReplayData[1].EventCount;
    // The run must exercise what a replay has to reproduce.
    EXPECT_GE(recordedEvents, 14);
    int fired = 0;
    for (const auto& e : sound.effects) fired += e.number == kSoundEnemyBullet;
    EXPECT_GT(fired, 100);
    EXPECT_LT(g.Chara[0].Life, 2000) << "the heroine should have been hit";
    ScriptedDialogs dialogs;
    g.platform.replayDialogs = &dialogs;
    ASSERT_TRUE(SaveReplay(g, "round.zkr", dir.str()));
    EXPECT_TRUE(dialogs.told.empty());
  }
  // 4 records of 48023 bytes, "0.9999" and "NORMAL".
  EXPECT_EQ(std::filesystem::file_size(dir.file("round.zkr")), 192104u);

  auto playBack = [&](const std::string& file) {
    Game g;
    ScriptedInput idle;  // the devices are ignored during playback
    idle.Add(1, -1, -1, 7);
    g.platform.input = &idle;
    StartFixtureStage(g, assets);
    g.Difficulty = "HARD";  // the player's own setting, parked while the replay runs
    std::string error;
    EXPECT_TRUE(ReadReplayFile(g, file, error)) << error;
    StartReplayPlayback(g);
    EXPECT_EQ(g.Difficulty, "NORMAL");
    EXPECT_EQ(g.ReplayData[1].DifficultyText, "HARD");
    RunFixtureGame(g, kRunFrames);
    EXPECT_EQ(g.ReplayData[1].EventCount, recordedEvents);
    return HashGameState(g);
  };
  EXPECT_EQ(playBack(dir.file("round.zkr")), recordedHash);

  // One changed event must show: the comparison above can fail.
  std::vector<uint8_t> bytes = ReadBytes(dir.file("round.zkr"));
  const size_t record1 = 48023 + 12;    // record 0 carries "0.9999" and "NORMAL"
  bytes[record1 + 32004 + 1] ^= 4 | 1;  // the second event: SLOW instead of SHOT
  WriteBytes(dir.file("changed.zkr"), bytes);
  EXPECT_NE(playBack(dir.file("changed.zkr")), recordedHash);
}

TEST(ReplayFile, SizeAndLayoutOfEachRecord) {
  Game g;
  g.Difficulty = "EASY";
  g.SorceryChoice = {2, 2, 3};
  CopyGameSettingsToReplay(g);
  g.ReplayData[2].EventFrame[0] = 0x1234;
  g.ReplayData[2].EventFlags[0] = 0x41;
  g.ReplayData[2].EventCount = 1;
  g.ReplayData[0].VersionText = "0.9999";
  const std::vector<uint8_t> b = SerializeReplay(g.ReplayData);
  ASSERT_EQ(b.size(), 4 * 48023u + 6 + 4);
  // Record 0: the choices at 48005, then the texts with their 16-bit counts.
  EXPECT_EQ(b[48005], 2);
  EXPECT_EQ(b[48009], 2);
  EXPECT_EQ(b[48013], 3);
  EXPECT_EQ(b[48017], 0);  // reserved text: empty
  EXPECT_EQ(b[48019], 6);
  EXPECT_EQ(std::string(b.begin() + 48021, b.begin() + 48027), "0.9999");
  EXPECT_EQ(b[48027], 4);
  EXPECT_EQ(std::string(b.begin() + 48029, b.begin() + 48033), "EASY");
  // Record 2 starts after records 0 and 1; little-endian stamp, count, flags.
  const size_t r2 = 48023 + 10 + 48023;
  EXPECT_EQ(b[r2], 0x34);
  EXPECT_EQ(b[r2 + 1], 0x12);
  EXPECT_EQ(b[r2 + 32002], 1);
  EXPECT_EQ(b[r2 + 32004], 0x41);
}

TEST(ReplayFile, BadFilesAreRefusedAndTheBufferStaysAsItWas) {
  TempFolder dir;
  Game g;
  ScriptedDialogs dialogs;
  g.platform.replayDialogs = &dialogs;
  g.Difficulty = "NORMAL";
  g.SorceryChoice = {1, 2, 1};
  CopyGameSettingsToReplay(g);
  g.ReplayData[1].EventCount = 2;
  g.ReplayData[1].EventFrame[0] = 5;
  g.ReplayData[1].EventFrame[1] = 9;
  g.ReplayData[1].EventFlags[0] = 4;
  ASSERT_TRUE(SaveReplay(g, "good.zkr", dir.str()));
  const std::vector<uint8_t> good = ReadBytes(dir.file("good.zkr"));
  ASSERT_EQ(good.size(), 192104u);

  // A different buffer in memory: nothing below may change it.
  g.ReplayData[3].EventCount = 7;
  g.ReplayData[0].DifficultyText = "HARD";
  const std::vector<uint8_t> before = SerializeReplay(g.ReplayData);

  uint32_t seed = 12345;
  std::vector<uint8_t> noise(good.size());
  for (auto& byte : noise) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(seed >> 16);
  }
  auto patched = [&](size_t at, std::initializer_list<uint8_t> values) {
    std::vector<uint8_t> b = good;
    size_t k = at;
    for (uint8_t v : values) b[k++] = v;
    return b;
  };
  const size_t r1 = 48023 + 12;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "empty"},
      {"short", std::vector<uint8_t>(good.begin(), good.begin() + 1000), "too short"},
      {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1), "too short"},
      {"cut inside a text", std::vector<uint8_t>(good.begin(), good.begin() + 48023 + 8), "ends inside"},
      {"one byte too many",
       [&] {
         auto b = good;
         b.push_back(0);
         return b;
       }(),
       "after its fourth record"},
      {"random", noise, ""},
      {"event count too large", patched(r1 + 32002, {0x82, 0x3E}), "event count"},  // 16002
      {"negative event count", patched(r1 + 32002, {0xFF, 0xFF}), "event count"},
      {"stamps going back", patched(r1 + 2, {4, 0}), "do not increase"},
      {"two events on one frame", patched(r1 + 2, {5, 0}), "do not increase"},
      {"negative stamp", patched(r1 + 200, {0x00, 0x80}), "negative frame stamp"},
      {"two buttons in an event", patched(r1 + 32004, {3}), "more than one button"},
      {"text longer than the file", patched(48017, {0x00, 0x7F}), ""},
      {"unknown difficulty", patched(48029, {'X'}), "unknown difficulty"},
      {"unknown sorcery", patched(48005, {7}), "sorcery"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir.file("bad.zkr"), c.bytes);
    dialogs.told.clear();
    EXPECT_FALSE(LoadReplay(g, "bad.zkr", dir.str()));
    ASSERT_EQ(dialogs.told.size(), 1u);
    EXPECT_NE(dialogs.told[0].find(c.why), std::string::npos) << dialogs.told[0];
    EXPECT_EQ(SerializeReplay(g.ReplayData), before);
  }

  // A missing file gets the game's own notice.
  dialogs.told.clear();
  EXPECT_FALSE(LoadReplay(g, "missing.zkr", dir.str()));
  ASSERT_EQ(dialogs.told.size(), 1u);
  EXPECT_EQ(dialogs.told[0], "File not exist.|ファイルは存在しません");
  EXPECT_EQ(SerializeReplay(g.ReplayData), before);

  // The good file loads over everything.
  EXPECT_TRUE(LoadReplay(g, "good.zkr", dir.str()));
  EXPECT_EQ(g.ReplayData[3].EventCount, 0);
  EXPECT_EQ(g.ReplayData[0].DifficultyText, "NORMAL");
  EXPECT_EQ(g.ReplayData[0].SorcerySecondary, 2);
  EXPECT_EQ(g.ReplayData[1].EventFlags[0], 4);
}

TEST(ReplayFile, EquipmentIsOnlyWhatTheSelectionScreenOffers) {
  TempFolder dir;
  const struct {
    std::array<int32_t, 3> choice;
    const char* why;  // empty: accepted
  } cases[] = {
      {{1, 1, 1}, ""},
      {{2, 2, 3}, ""},
      {{0, 1, 1}, "primary sorcery 0, the game offers 1 to 2"},
      {{3, 1, 1}, "primary sorcery 3"},
      {{4, 1, 1}, "primary sorcery 4"},
      {{1, 0, 1}, "secondary sorcery 0, the game offers 1 to 2"},
      {{1, 3, 1}, "secondary sorcery 3"},
      {{1, 1, 0}, "option sorcery 0, the game offers 1 to 3"},
      {{1, 1, 4}, "option sorcery 4"},
      {{1, 1, -1}, "option sorcery -1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Game g;
    g.Difficulty = "NORMAL";
    g.SorceryChoice = c.choice;
    CopyGameSettingsToReplay(g);
    std::string error;
    ASSERT_TRUE(WriteReplayFile(g, dir.file("r.zkr"), error)) << error;
    Game reader;
    const bool read = ReadReplayFile(reader, dir.file("r.zkr"), error);
    EXPECT_EQ(read, std::string(c.why).empty()) << error;
    if (read)
      EXPECT_EQ(reader.ReplayData[0].SorceryOption, c.choice[2]);
    else
      EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

TEST(ReplayFile, OverwriteNeedsAYes) {
  TempFolder dir;
  Game g;
  ScriptedDialogs dialogs;
  g.platform.replayDialogs = &dialogs;
  WriteBytes(dir.file("old.zkr"), {1, 2, 3});
  dialogs.answerYes = false;
  EXPECT_FALSE(SaveReplay(g, "old.zkr", dir.str()));
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0], "File exist. Over write? (Y/N)|すでに存在するファイルです。上書きしますか？");
  EXPECT_EQ(ReadBytes(dir.file("old.zkr")).size(), 3u);
  dialogs.answerYes = true;
  EXPECT_TRUE(SaveReplay(g, "old.zkr", dir.str()));
  EXPECT_EQ(ReadBytes(dir.file("old.zkr")).size(), 4 * 48023u + 6);
  // No temporary file is left behind.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.str())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
  // A folder that cannot take the file: reported, nothing left behind.
  dialogs.told.clear();
  EXPECT_FALSE(SaveReplay(g, "new.zkr", dir.file("no-such-folder")));
  ASSERT_EQ(dialogs.told.size(), 1u);
  EXPECT_EQ(dialogs.told[0].rfind("Replay not saved.|", 0), 0u);
  // Without anyone to ask, an existing file is kept.
  g.platform.replayDialogs = nullptr;
  EXPECT_FALSE(SaveReplay(g, "old.zkr", dir.str()));
}

TEST(ReplayFile, TypedNamesStayInTheWorkingFolder) {
  TempFolder dir;
  std::filesystem::create_directories(dir.file("sub"));
  Game g;
  ScriptedDialogs dialogs;
  g.platform.replayDialogs = &dialogs;
  dialogs.answerYes = true;
  for (const char* name : {"../up.zkr", "sub/in.zkr", "a\\b.zkr", "tab\t.zkr", ".zkr", "", "x..zkr", "/tmp/abs.zkr"}) {
    SCOPED_TRACE(name);
    dialogs.told.clear();
    EXPECT_FALSE(CheckReplayFileName(name).empty());
    EXPECT_FALSE(SaveReplay(g, name, dir.file("sub")));
    EXPECT_FALSE(LoadReplay(g, name, dir.file("sub")));
    ASSERT_EQ(dialogs.told.size(), 2u);
    EXPECT_EQ(dialogs.told[0].rfind("Bad file name.|", 0), 0u);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("up.zkr")));
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("sub")));
  for (const char* name : {"ZelkaKaldenReplay.zkr", "my replay 2.zkr", "a.b.zkr"})
    EXPECT_EQ(CheckReplayFileName(name), "") << name;
  // The reason names what is wrong with what was typed, not with the name the
  // extension makes of it.
  const struct {
    const char* name;
    const char* why;
  } reasons[] = {
      {"x..zkr", "must not end with \".\""},
      {"a..b.zkr", "must not contain \"..\""},
      {"a/b.zkr", "must not contain / or \\"},
      {".zkr", "empty"},
  };
  for (const auto& r : reasons) EXPECT_NE(CheckReplayFileName(r.name).find(r.why), std::string::npos) << r.name;
}

TEST(ReplayFile, ListNamesTheReplayFilesOfTheFolder) {
  TempFolder dir;
  EXPECT_EQ(GetReplayList(dir.str()), "");
  for (const char* name : {"b.zkr", "a.zkr", "notes.txt", "c.ZKR"}) WriteBytes(dir.file(name), {0});
  std::filesystem::create_directories(dir.file("folder.zkr"));
  EXPECT_EQ(GetReplayList(dir.str()), "a.zkr/b.zkr/c.ZKR");
}

// ---- the log itself

void PressFor(Game& g, int frames, int dx, int dy, int buttons) {
  g.InputDX = dx;
  g.InputDY = dy;
  g.InputButtons = buttons;
  for (int k = 0; k < frames; ++k) UpdatePlayer(g, 0);
}

TEST(InputLog, ChangesAreLoggedOncePerChangeInTheStagesRecord) {
  Game g;
  PlaceHeroine(g, "1");
  PressFor(g, 10, 0, 0, 0);
  PressFor(g, 300, 0, 1, 0);  // down held for 300 frames
  PressFor(g, 5, 0, 0, 0);
  const ReplayRecord& r = g.ReplayData[1];
  ASSERT_EQ(r.EventCount, 2);
  EXPECT_EQ(r.EventFrame[0], 11);
  EXPECT_EQ(r.EventFlags[0], 8);  // bit 3: down
  EXPECT_EQ(r.EventFrame[1], 311);
  EXPECT_EQ(r.EventFlags[1], 0);
  EXPECT_EQ(r.EventFrame[2], 0);  // end mark

  // Stage 4 logs into record 0; the title and the selection screen log nothing.
  Game g4;
  PlaceHeroine(g4, "4");
  PressFor(g4, 2, -1, 0, 1);
  EXPECT_EQ(g4.ReplayData[0].EventCount, 1);
  EXPECT_EQ(g4.ReplayData[0].EventFlags[0], 32 | 1);
  for (const char* stage : {"0", "99"}) {
    Game gs;
    PlaceHeroine(gs, stage);
    PressFor(gs, 3, 1, 1, 4);
    for (const ReplayRecord& rec : gs.ReplayData) EXPECT_EQ(rec.EventCount, 0) << stage;
  }
}

TEST(InputLog, PlaybackSetsTheFlagsAtTheirFramesAndRecordsNothing) {
  Game g;
  PlaceHeroine(g, "1");
  ReplayRecord& r = g.ReplayData[1];
  r.EventFrame[0] = 3;
  r.EventFlags[0] = 8 | 4;  // down and SHOT
  r.EventFrame[1] = 6;
  r.EventFlags[1] = 64 | 16 | 1;  // right, up and SLOW
  g.InputScripted = kTrue;
  g.InputDX = -1;  // the devices are ignored
  g.InputButtons = 2;
  double y = g.Chara[0].Y;
  UpdatePlayer(g, 0);
  UpdatePlayer(g, 0);
  EXPECT_EQ(g.Chara[0].Y, y);
  UpdatePlayer(g, 0);        // frame 3
  EXPECT_EQ(g.PlayerDY, 1);  // bit 3 moves down the screen
  EXPECT_EQ(g.PlayerDX, 0);
  EXPECT_EQ(g.PlayerButtons, g.ShotButton);
  EXPECT_GT(g.Chara[0].Y, y);
  UpdatePlayer(g, 0);
  UpdatePlayer(g, 0);
  EXPECT_EQ(g.PlayerDY, 1);  // held between events
  UpdatePlayer(g, 0);        // frame 6
  EXPECT_EQ(g.PlayerDX, 1);
  EXPECT_EQ(g.PlayerDY, -1);
  EXPECT_EQ(g.PlayerButtons, g.SlowButton);
  EXPECT_EQ(g.ActionHistory, "110100");  // rebuilt from the replayed buttons, newest first
  EXPECT_EQ(r.EventCount, 2);
  EXPECT_EQ(r.EventFrame[2], 0);  // nothing was recorded over the log
}

TEST(InputLog, AFullLogKeepsItsEventsAndTheLastStateStays) {
  Game g;
  PlaceHeroine(g, "2");
  ReplayRecord& r = g.ReplayData[2];
  std::array<VBool, 7> flags{};
  for (int k = 0; k < kReplayEventSlots; ++k) {
    flags[kFlagLeft] = ToVBool(k % 2 == 0);
    RecordInputEvent(g, static_cast<int16_t>(k + 1), flags);
  }
  ASSERT_EQ(r.EventCount, kReplayEventSlots);
  flags.fill(kTrue);
  RecordInputEvent(g, 20000, flags);  // no room: dropped
  EXPECT_EQ(r.EventCount, kReplayEventSlots);
  EXPECT_EQ(r.EventFrame[16000], 16001);
  EXPECT_EQ(r.EventFlags[16000], 32);
  // The player routine keeps running without touching the full log.
  PressFor(g, 3, 1, 1, 4);
  EXPECT_EQ(r.EventCount, kReplayEventSlots);
  EXPECT_EQ(r.EventFrame[16000], 16001);
}

// Input that changes nearly every frame (a turbo button) fills the log before a
// long stage ends: the player is told on screen, once a stage, when the first
// change cannot be stored.
TEST(InputLog, AFullLogTellsThePlayerOnceAStageThatTheReplayStopsRecording) {
  Game g;
  PlaceHeroine(g, "3");
  ReplayRecord& r = g.ReplayData[3];
  for (int k = 0; k < kReplayEventSlots; ++k) PressFor(g, 1, k % 2 ? 0 : -1, 0, 0);
  ASSERT_EQ(r.EventCount, kReplayEventSlots);
  EXPECT_EQ(g.InputLogNoticeFrames, 0);  // full, but nothing lost yet
  PressFor(g, 1, -1, 0, 0);              // the same input as the last event: nothing to store
  EXPECT_EQ(g.InputLogNoticeFrames, 0);
  PressFor(g, 1, 0, 0, 0);  // lost
  EXPECT_EQ(g.InputLogNotice, kInputLogRecordingStopped);
  EXPECT_EQ(g.InputLogNoticeFrames, kInputLogNoticeFrames);
  EXPECT_EQ(std::string(InputLogNoticeTexts(g.InputLogNotice).english), "the replay stops recording here");
  for (int k = 0; k < 10; ++k) AgeInputLogNotice(g);
  PressFor(g, 1, -1, 0, 0);  // lost too, but already told
  EXPECT_EQ(g.InputLogNoticeFrames, kInputLogNoticeFrames - 10);
  for (int k = 0; k < kInputLogNoticeFrames; ++k) AgeInputLogNotice(g);
  EXPECT_EQ(g.InputLogNotice, kInputLogNoticeNone);
}

// A full record lost whatever came after its last event: playback follows it to
// that event and no further. It stops the replay there (back to the title) and
// says so, instead of playing on with input the game never had.
TEST(InputLog, PlaybackOfAFullRecordStopsAfterItsLastEventAndSaysSo) {
  for (const int events : {kReplayEventSlots - 1, kReplayEventSlots}) {
    SCOPED_TRACE(events);
    Game g;
    PlaceHeroine(g, "2");
    ReplayRecord& r = g.ReplayData[2];
    for (int k = 0; k < events; ++k) {
      r.EventFrame[static_cast<size_t>(k)] = static_cast<int16_t>(k + 1);
      r.EventFlags[static_cast<size_t>(k)] = k % 2 ? 0 : 32;
    }
    if (events < kReplayEventSlots) r.EventFrame[static_cast<size_t>(events)] = 0;  // the end mark
    g.InputScripted = kTrue;
    for (int k = 0; k < kReplayEventSlots; ++k) UpdatePlayer(g, 0);
    EXPECT_EQ(r.EventCount, events);
    EXPECT_FALSE(g.StageChangeFlag);
    UpdatePlayer(g, 0);  // the first frame the record knows nothing of
    const bool full = events == kReplayEventSlots;
    EXPECT_EQ(g.StageChangeFlag != 0, full);
    EXPECT_EQ(g.StageText, full ? "0" : "2");
    EXPECT_EQ(g.InputLogNotice, full ? kInputLogPlaybackStopped : kInputLogNoticeNone);
  }
}

// The notice is drawn over the play (both texts, bottom left) while it lasts, and
// is never part of the game: the state is the same with it and without it.
TEST(InputLog, TheNoticeIsDrawnAndChangesNothingOfTheGame) {
  auto assets = MakeFixtureAssets(PlayStage());
  test::TestGame told(assets), quiet(assets);
  for (test::TestGame* t : {&told, &quiet}) {
    t->Start(1);
    t->Frames(30);
  }
  told.g.InputLogNotice = kInputLogRecordingStopped;
  told.g.InputLogNoticeFrames = 1;
  told.Frames(1);
  quiet.Frames(1);
  EXPECT_EQ(HashGameState(told.g), HashGameState(quiet.g));
  EXPECT_EQ(told.g.InputLogNoticeFrames, 0);
  auto bottomRows = [](const Game& g) {
    std::vector<uint32_t> px;
    for (int y = 214; y < 240; ++y)
      for (int x = 0; x < 320; ++x) px.push_back(g.Screen.row(y)[x]);
    return px;
  };
  EXPECT_NE(bottomRows(told.g), bottomRows(quiet.g));
  told.Frames(1);
  quiet.Frames(1);
  EXPECT_EQ(bottomRows(told.g), bottomRows(quiet.g));  // gone once its frames are over
  EXPECT_EQ(HashGameState(told.g), HashGameState(quiet.g));
}

TEST(InputLog, TheFrameCounterStopsAt32767AndOnlyOneEventCarriesThatStamp) {
  Game g;
  PlaceHeroine(g, "1");
  g.FrameCounter = 32765;
  PressFor(g, 1, 1, 0, 0);  // 32766
  PressFor(g, 1, 0, 0, 0);  // 32767
  PressFor(g, 1, 0, 1, 0);  // stays 32767: not stored
  PressFor(g, 1, 0, 0, 4);
  EXPECT_EQ(g.FrameCounter, 32767);
  const ReplayRecord& r = g.ReplayData[1];
  ASSERT_EQ(r.EventCount, 2);
  EXPECT_EQ(r.EventFrame[0], 32766);
  EXPECT_EQ(r.EventFrame[1], 32767);
  EXPECT_EQ(r.EventFlags[1], 0);

  // Changes after the counter stopped were lost, and the player was told there.
  EXPECT_EQ(g.InputLogNotice, kInputLogRecordingStopped);

  // Played back, the replay stops where the counter stopped, and says so.
  Game p;
  PlaceHeroine(p, "1");
  p.ReplayData = g.ReplayData;
  p.ReplayData[1].EventCount = 0;
  p.InputScripted = kTrue;
  p.FrameCounter = 32765;
  UpdatePlayer(p, 0);
  EXPECT_EQ(p.PlayerDX, 1);
  EXPECT_FALSE(p.StageChangeFlag);
  for (int k = 0; k < 5; ++k) UpdatePlayer(p, 0);
  EXPECT_EQ(p.ReplayData[1].EventCount, 1);
  EXPECT_TRUE(p.StageChangeFlag);
  EXPECT_EQ(p.StageText, "0");
  EXPECT_EQ(p.InputLogNotice, kInputLogPlaybackStopped);
}

TEST(InputLog, AStaleLogFromAnOlderGameIsNeverPlayed) {
  // An earlier, longer recording of stage 1 left events behind; the new game
  // changes nothing in stage 1, so its playback must not pick them up.
  Game g;
  PlaceHeroine(g, "1");
  ReplayRecord& r = g.ReplayData[1];
  for (int k = 0; k < 50; ++k) {
    r.EventFrame[static_cast<size_t>(k)] = static_cast<int16_t>(k * 3 + 2);
    r.EventFlags[static_cast<size_t>(k)] = k % 2 ? 64 : 32;
  }
  r.EventCount = 0;  // the stage start of the new game
  PressFor(g, 40, 0, 0, 0);
  EXPECT_EQ(r.EventCount, 0);

  Game p;
  PlaceHeroine(p, "1");
  p.ReplayData = g.ReplayData;
  p.InputScripted = kTrue;
  const double x = p.Chara[0].x;
  for (int k = 0; k < 40; ++k) UpdatePlayer(p, 0);
  EXPECT_EQ(p.Chara[0].x, x);
  EXPECT_EQ(p.ReplayData[1].EventCount, 0);
}

TEST(InputLog, AfterAReplayThePlayerHasTheirOwnChoicesBackAndTheyAreWhatIsSaved) {
  auto assets = MakeFixtureAssets();
  assets->StageScripts[0] = "";
  assets->StagePictures[0] = Surface(320, 240, 0);
  test::TestGame t(assets);
  Game& g = t.g;
  g.SorceryChoice = {2, 1, 3};
  g.ReplayData[0].SorceryPrimary = 1;
  g.ReplayData[0].SorcerySecondary = 2;
  g.ReplayData[0].SorceryOption = 1;
  g.ReplayData[0].DifficultyText = "HARD";
  StartReplayPlayback(g);
  EXPECT_EQ(g.SorceryChoice, (std::array<int32_t, 3>{1, 2, 1}));
  // Saved while the replay plays: the player's own choices.
  const ConfigImage saved = SaveSettings(g);
  EXPECT_EQ((saved[1] >> 4) & 3, 1);  // primary 2
  EXPECT_EQ((saved[1] >> 3) & 1, 0);  // secondary 1
  EXPECT_EQ((saved[1] >> 1) & 3, 2);  // option 3
  // Back at the title, the next game's selection starts from them.
  g.StageText = "0";
  g.StageChangeFlag = kTrue;
  t.Frames(1);
  EXPECT_EQ(g.SorceryChoice, (std::array<int32_t, 3>{2, 1, 3}));
  EXPECT_EQ(g.ParkedSorceryChoice, (std::array<int32_t, 3>{}));
}

TEST(InputLog, PlayingBackAnEmptyBufferStartsStageOneWithNothingChosen) {
  Game g;
  g.Difficulty = "EASY";
  StartReplayPlayback(g);
  EXPECT_EQ(g.StageText, "1");
  EXPECT_TRUE(g.InputScripted);
  EXPECT_TRUE(g.StageChangeFlag);
  EXPECT_EQ(g.SorceryChoice, (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(g.Difficulty, "");
  EXPECT_EQ(g.ReplayData[1].DifficultyText, "EASY");
}

}  // namespace
}  // namespace zk
