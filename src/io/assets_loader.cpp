#include "io/assets_loader.h"

#include <filesystem>

#include "core/files.h"
#include "core/text_codec.h"
#include "io/png_io.h"

namespace fs = std::filesystem;

namespace zk {

std::string FindDataDir(const std::string& exePath) {
  std::error_code ec;
  std::vector<fs::path> candidates;
  fs::path exe = fs::weakly_canonical(fs::path(exePath), ec);
  if (ec || exe.empty()) exe = fs::path(exePath);
  if (exe.has_parent_path()) {
    candidates.push_back(exe.parent_path() / "data");
    candidates.push_back(exe.parent_path().parent_path() / "data");
    candidates.push_back(exe.parent_path().parent_path() / "share" / "zelka-kalden");
  }
#ifdef ZK_DATA_INSTALL_DIR
  candidates.push_back(fs::path(ZK_DATA_INSTALL_DIR));
#endif
  for (const auto& c : candidates)
    if (fs::is_directory(c / "stages", ec) || fs::is_directory(c / "pictures", ec)) return c.string();
  return "";
}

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

void LoadGameAssets(const std::string& dataDir, GameAssets& out, std::vector<std::string>& problems,
                    const AssetNeeds& needs) {
  const fs::path root(dataDir);
  LoadStageScripts((root / "stages").string(), out, problems);
  if (!needs.pictures) return;
  auto sheet = [&](const char* name, Surface& s, uint32_t blank) {
    std::string error;
    const std::string path = (root / "pictures" / name).string();
    if (!ReadPng(path, s, &error) || s.width() != 1280 || s.height() != 1280) {
      if (error.empty()) error = path + ": the sheet must be 1280 x 1280 pixels";
      problems.push_back("Sprite sheet missing or broken: " + error);
      s.Resize(1280, 1280, blank);
    }
  };
  auto sheets = std::make_shared<SpriteSheets>();
  sheet("chip.png", sheets->Chip, 0x000000);
  sheet("msk.png", sheets->MSK, 0xFFFFFF);
  if (needs.turnedSheets) {
    sheet("chipr.png", sheets->ChipR, 0x000000);
    sheet("mskr.png", sheets->MskR, 0xFFFFFF);
  }
  out.Sheets = std::move(sheets);
  // Every stage picture present, so a script supplied later finds its picture.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root / "pictures", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("stage", 0) != 0 || entry.path().extension() != ".png") continue;
    const std::string digits = name.substr(5, name.size() - 5 - 4);
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    Surface pic;
    std::string error;
    if (ReadPng(entry.path().string(), pic, &error))
      out.StagePictures[std::stoi(digits)] = std::move(pic);
    else
      problems.push_back("Stage picture broken: " + error);
  }
  for (const auto& [stage, text] : out.StageScripts) {
    (void)text;
    if (!out.StagePictures.count(stage))
      problems.push_back("Stage picture missing: " +
                         (root / "pictures" / ("stage" + std::to_string(stage) + ".png")).string());
  }
}

}  // namespace zk
