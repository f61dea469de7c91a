/*
 * Scans one folder for stage<digits>.txt scripts, reads each with a size limit and stores its
 * decoded text under its number. Every failure is added to problems and the scan goes on.
 */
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
    // The text between "stage" and ".txt": "stage12.txt" gives "12", and "stage.txt" gives an
    // empty string and is skipped.
    const std::string digits = name.substr(5, name.size() - 5 - 4);
    // Four digits at most keeps std::stoi in range.
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string text, why;
    // Never a pipe or a device (it could block the start), nor a file far larger
    // than any script.
    if (ReadPlayerFile(entry.path().string(), kMaxStageScriptBytes, TooLong::Refuse, text, why) != ReadStatus::Ok) {
      problems.push_back("Stage script damaged: " + (why.empty() ? entry.path().string() + " cannot be read" : why));
      continue;
    }
    // stage1.txt and stage01.txt share key 1, and the later one read wins.
    out.StageScripts[std::stoi(digits)] = GameText(text);
  }
}

}  // namespace zk
