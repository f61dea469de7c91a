// The stage scripts of a folder, as every platform reads them: the desktop program
// and zksim through io/assets_loader.h, the browser page from its packed data.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/game.h"

namespace zk {

// Loads the stage<N>.txt files (UTF-8, N up to four digits) of dir into
// out.StageScripts as game text; other files are left alone. A folder that does not
// exist, and a script that cannot be read, is not a plain file or is larger than
// kMaxStageScriptBytes, are listed in problems, one clear line each, and not loaded.
inline constexpr size_t kMaxStageScriptBytes = 1024 * 1024;
void LoadStageScripts(const std::string& dir, GameAssets& out, std::vector<std::string>& problems);

}  // namespace zk
