// Finds the game's data folder and loads sheets, stage pictures and stage scripts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/files.h"  // ReadWholeFile
#include "core/game.h"
#include "engine/stage_folder.h"  // LoadStageScripts, for the stage scripts alone

namespace zk {

// The data folder: "data" next to the executable (build tree), then the installed
// data folder. exePath is argv[0] or /proc/self/exe. Returns "" when none exists.
std::string FindDataDir(const std::string& exePath);

// What a program draws with, so that it decodes no picture it never shows.
struct AssetNeeds {
  // The turned sheets, for vertical-screen mode only.
  bool turnedSheets = false;
  // Sheets and stage pictures at all. A run that draws nothing (zksim --fast) goes
  // without: the game then draws from an empty sheet pair, and the caller gives
  // each stage a picture of its own choosing.
  bool pictures = true;
  // Only the title's stage picture (stage 0) is decoded before LoadGameAssets
  // returns; the other stage pictures are decoded afterwards, one after another on
  // a thread of their own, into GameAssets::Late. The game waits for one only when
  // it reaches that stage before the picture is ready. A picture found broken only
  // then is replaced as AddMissingStagePictures would have replaced it, and the
  // problem goes to onLateProblem (called on that thread) instead of problems.
  bool laterStagePictures = false;
  std::function<void(const std::string&)> onLateProblem;
};

// Loads the scripts and the pictures asked for under dataDir. Missing or broken files
// are listed in problems (one clear line each) and replaced by blanks, so the game
// can still start.
void LoadGameAssets(const std::string& dataDir, GameAssets& out, std::vector<std::string>& problems,
                    const AssetNeeds& needs = {});

// The scripts every game runs through: the title, the three stages, the ending and
// the sorcery selection.
inline constexpr int kNeededStageScripts[] = {0, 1, 2, 3, 4, 99};
// Checks the needed scripts of dataDir/stages as loaded into assets: each present,
// a plain file within its size limit, every line readable and its end reachable.
// Returns "" when all are sound, else one message naming the first damaged or
// missing file (and the line). A damaged install is found here, at start, rather
// than when play reaches the stage.
std::string CheckNeededStageScripts(const std::string& dataDir, const GameAssets& assets);

}  // namespace zk
