#include "io/assets_loader.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "core/files.h"
#include "core/text_codec.h"
#include "io/png_io.h"

namespace fs = std::filesystem;

namespace zk {

namespace {

struct LatePicture {
  int stage;
  std::string path;
  int height;               // as the header gives it
  std::string missingLine;  // the problem told for a scripted stage left without a picture
};

// Decodes the late stage pictures in stage order on a thread of its own, at a
// lower priority than the game's. Each picture is written once, before the count
// of finished ones passes it, and never changed again: a reader that has seen the
// count pass it reads it freely.
class ThreadedStagePictures final : public LateStagePictures {
 public:
  ThreadedStagePictures(std::vector<LatePicture> jobs, const std::map<int, std::string>& scripts,
                        std::function<void(const std::string&)> onProblem)
      : jobs_(std::move(jobs)),
        onProblem_(std::move(onProblem)),
        pictures_(jobs_.size()),
        present_(jobs_.size()),
        scripted_(jobs_.size()) {
    for (size_t k = 0; k < jobs_.size(); ++k) {
      heights_[jobs_[k].stage] = jobs_[k].height;
      scripted_[k] = scripts.count(jobs_[k].stage) != 0;
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~ThreadedStagePictures() override {
    stop_ = true;
    thread_.join();
  }

  const std::map<int, int>& Heights() const override { return heights_; }

  const Surface* Await(int stage) const override {
    size_t k = 0;
    while (k < jobs_.size() && jobs_[k].stage != stage) ++k;
    if (k == jobs_.size()) return nullptr;
    if (finished_.load(std::memory_order_acquire) <= k) {
      std::unique_lock<std::mutex> hold(lock_);
      ready_.wait(hold, [&] { return finished_.load(std::memory_order_acquire) > k; });
    }
    return present_[k] ? &pictures_[k] : nullptr;
  }

 private:
  void Run() {
#ifdef __linux__
    // The frame loop comes first on a busy machine; these are wanted only later.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    for (size_t k = 0; k < jobs_.size(); ++k) {
      if (!stop_) {
        std::string error;
        if (ReadPng(jobs_[k].path, pictures_[k], &error)) {
          present_[k] = 1;
        } else {
          if (onProblem_) onProblem_("Stage picture broken: " + error);
          // What AddMissingStagePictures gives a scripted stage without a picture,
          // and what the loader tells of it.
          if (scripted_[k]) {
            if (onProblem_) onProblem_(jobs_[k].missingLine);
            pictures_[k].Resize(320, kMissingStagePictureRows, kMissingStagePictureColour);
            present_[k] = 1;
          }
        }
      }
      {
        const std::lock_guard<std::mutex> hold(lock_);
        finished_.store(k + 1, std::memory_order_release);
      }
      ready_.notify_all();
    }
  }

  const std::vector<LatePicture> jobs_;
  const std::function<void(const std::string&)> onProblem_;
  std::vector<Surface> pictures_;
  std::vector<uint8_t> present_;  // not vector<bool>: each written alone, by one thread
  std::vector<uint8_t> scripted_;
  std::map<int, int> heights_;
  mutable std::mutex lock_;
  mutable std::condition_variable ready_;
  std::atomic<size_t> finished_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace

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
  // Every stage picture present, so a script supplied later finds its picture.
  std::error_code ec;
  std::vector<std::pair<int, fs::path>> stagePictures;
  for (const auto& entry : fs::directory_iterator(root / "pictures", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("stage", 0) != 0 || entry.path().extension() != ".png") continue;
    const std::string digits = name.substr(5, name.size() - 5 - 4);
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    stagePictures.emplace_back(std::stoi(digits), entry.path());
  }
  std::sort(stagePictures.begin(), stagePictures.end());
  auto MissingLine = [&](int stage) {
    return "Stage picture missing: " + (root / "pictures" / ("stage" + std::to_string(stage) + ".png")).string();
  };
  if (needs.laterStagePictures) {
    // The late ones start decoding at once, beside the sheets. A picture whose
    // header is already wrong is read (and told) now, as without this.
    std::vector<LatePicture> late;
    const auto now = std::stable_partition(stagePictures.begin(), stagePictures.end(), [&](const auto& p) {
      int w = 0, h = 0;
      if (p.first == 0 || !ReadPngSize(p.second.string(), w, h)) return true;
      late.push_back({p.first, p.second.string(), h, MissingLine(p.first)});
      return false;
    });
    stagePictures.erase(now, stagePictures.end());
    if (!late.empty())
      out.Late = std::make_shared<ThreadedStagePictures>(std::move(late), out.StageScripts, needs.onLateProblem);
  }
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
  for (const auto& [stage, path] : stagePictures) {
    Surface pic;
    std::string error;
    if (ReadPng(path.string(), pic, &error))
      out.StagePictures[stage] = std::move(pic);
    else
      problems.push_back("Stage picture broken: " + error);
  }
  for (const auto& [stage, text] : out.StageScripts) {
    (void)text;
    if (!out.StagePictures.count(stage) && !(out.Late && out.Late->Heights().count(stage)))
      problems.push_back(MissingLine(stage));
  }
}

}  // namespace zk
