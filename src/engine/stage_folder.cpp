#include "engine/stage_folder.h"

#include <filesystem>

#include "core/files.h"
#include "core/text_codec.h"

namespace fs = std::filesystem;

namespace zk {

void LoadStageScripts(const std::string& dir, GameAssets& out, std::vector<std::string>& problems) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    problems.push_back("The stage folder " + dir + " does not exist.");
    return;
  }
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("stage", 0) != 0 || entry.path().extension() != ".txt") continue;
    const std::string digits = name.substr(5, name.size() - 5 - 4);
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string text;
    if (!ReadWholeFile(entry.path().string(), text)) {
      problems.push_back("Cannot read the stage script " + entry.path().string() + ".");
      continue;
    }
    out.StageScripts[std::stoi(digits)] = GameText(text);
  }
}

}  // namespace zk
