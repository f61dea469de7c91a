#include "io/assets_loader.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "core/files.h"
#include "core/text_codec.h"
#include "engine/stage_script.h"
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

// Decodes the late stage pictures on a thread of its own, at a lower priority
// than the game's, and keeps decoded only the pictures of the stage the game is at
// and of the late stage after it (after the last, the first again): the next one
// is decoded while the game plays this one, and the others are let go, several
// megabytes each. A picture asked for again is decoded again; the game waits for
// one only when it reaches a stage before its picture is ready. A picture that
// cannot be read is replaced once, for good (told once).
//
// Only the game's thread asks for pictures and lets them go, and only between its
// reads of them: the game reads a picture just after asking for it, and asks
// again in each frame that draws it.
class ThreadedStagePictures final : public LateStagePictures {
 public:
  ThreadedStagePictures(std::vector<LatePicture> jobs, const std::map<int, std::string>& scripts,
                        std::function<void(const std::string&)> onProblem)
      : jobs_(std::move(jobs)),
        onProblem_(std::move(onProblem)),
        pictures_(jobs_.size()),
        state_(jobs_.size(), kIdle),
        scripted_(jobs_.size()) {
    for (size_t k = 0; k < jobs_.size(); ++k) {
      heights_[jobs_[k].stage] = jobs_[k].height;
      scripted_[k] = scripts.count(jobs_[k].stage) != 0;
    }
    {
      // The game starts at the title: its next stage is wanted at once.
      const std::lock_guard<std::mutex> hold(lock_);
      PlanFor(0);
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~ThreadedStagePictures() override {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      stop_ = true;
    }
    work_.notify_all();
    thread_.join();
  }

  const std::map<int, int>& Heights() const override { return heights_; }

  const Surface* Await(int stage) const override {
    std::unique_lock<std::mutex> hold(lock_);
    if (stage != current_) PlanFor(stage);
    const int k = JobOf(stage);
    if (k < 0) return nullptr;
    ready_.wait(hold, [&] { return state_[k] == kReady || state_[k] == kNone; });
    return state_[k] == kReady ? &pictures_[k] : nullptr;
  }

 private:
  enum State : uint8_t {
    kIdle,      // not decoded (or let go)
    kWanted,    // to be decoded
    kDecoding,  // the thread is at it
    kReady,     // pictures_[k] holds it
    kNone,      // could not be read, no stand-in: for good
  };

  int JobOf(int stage) const {
    for (size_t k = 0; k < jobs_.size(); ++k)
      if (jobs_[k].stage == stage) return static_cast<int>(k);
    return -1;
  }

  // Under lock_: the game is at `stage` now.
  void PlanFor(int stage) const {
    current_ = stage;
    const int here = JobOf(stage);
    int next = 0;  // the first late stage after this one, or the first of all
    while (next < static_cast<int>(jobs_.size()) && jobs_[next].stage <= stage) ++next;
    if (next == static_cast<int>(jobs_.size())) next = 0;
    bool wanted = false;
    for (int k = 0; k < static_cast<int>(jobs_.size()); ++k) {
      const bool keep = k == here || k == next;
      if (keep && state_[k] == kIdle) {
        state_[k] = kWanted;
        wanted = true;
      } else if (!keep && state_[k] == kWanted) {
        state_[k] = kIdle;
      } else if (!keep && state_[k] == kReady && !failed_.count(k)) {
        pictures_[k] = Surface();
        state_[k] = kIdle;
      }
    }
    if (wanted) work_.notify_all();
  }

  void Run() {
#ifdef __linux__
    // The frame loop comes first on a busy machine.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      int k = -1;
      work_.wait(hold, [&] {
        // The stage the game is at first, then the one after it.
        const int here = JobOf(current_);
        if (here >= 0 && state_[here] == kWanted) k = here;
        for (size_t j = 0; k < 0 && j < state_.size(); ++j)
          if (state_[j] == kWanted) k = static_cast<int>(j);
        return stop_ || k >= 0;
      });
      if (stop_) return;
      state_[k] = kDecoding;
      hold.unlock();
      // Nobody reads pictures_[k] while it is being decoded, nor lets it go.
      std::string error;
      Surface picture;
      const bool read = ReadPng(jobs_[k].path, picture, &error);
      if (!read) {
        if (onProblem_) onProblem_("Stage picture damaged: " + error);
        // What AddMissingStagePictures gives a scripted stage without a picture,
        // and what the loader tells of it.
        if (scripted_[k]) {
          if (onProblem_) onProblem_(jobs_[k].missingLine);
          picture.Resize(320, kMissingStagePictureRows, kMissingStagePictureColour);
        }
      }
      hold.lock();
      pictures_[k] = std::move(picture);
      if (!read) failed_.insert(k);
      state_[k] = read || scripted_[k] ? kReady : kNone;
      ready_.notify_all();
    }
  }

  const std::vector<LatePicture> jobs_;
  const std::function<void(const std::string&)> onProblem_;
  std::map<int, int> heights_;
  std::vector<uint8_t> scripted_;
  mutable std::mutex lock_;
  mutable std::condition_variable work_, ready_;
  // Under lock_ (pictures_[k] also while the thread decodes job k, see Run).
  mutable std::vector<Surface> pictures_;
  mutable std::vector<State> state_;
  mutable std::set<int> failed_;  // stand-ins, kept for good
  mutable int current_ = 0;
  bool stop_ = false;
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

std::string CheckNeededStageScripts(const std::string& dataDir, const GameAssets& assets) {
  for (const int stage : kNeededStageScripts) {
    const fs::path path = fs::path(dataDir) / "stages" / ("stage" + std::to_string(stage) + ".txt");
    const auto it = assets.StageScripts.find(stage);
    if (it == assets.StageScripts.end()) {
      std::string text, why;
      switch (ReadPlayerFile(path.string(), kMaxStageScriptBytes, TooLong::Refuse, text, why)) {
        case ReadStatus::Missing: return "The stage script " + path.string() + " is missing.";
        case ReadStatus::Refused: return "The stage script " + path.string() + " is damaged: " + why + ".";
        case ReadStatus::Ok: return "The stage script " + path.string() + " could not be loaded.";
      }
    }
    const ScriptCheck check = CheckStageScript(it->second);
    if (!check.ok())
      return "The stage script " + path.string() + " is damaged: line " + std::to_string(check.line) + ": " +
             check.problem + ".";
  }
  return "";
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
  // A scripted stage left without a picture: "missing" only when there is no file;
  // a file that is there but cannot be read is damaged (and told so as well).
  auto MissingLine = [&](int stage) {
    const fs::path path = root / "pictures" / ("stage" + std::to_string(stage) + ".png");
    std::error_code there;
    return (fs::exists(fs::symlink_status(path, there)) ? "Stage picture damaged, a plain one stands in: "
                                                        : "Stage picture missing: ") +
           path.string();
  };
  if (needs.laterStagePictures) {
    // The late ones start decoding at once, beside the sheets. A picture whose
    // header is already wrong is read (and told) now, as without this.
    std::vector<LatePicture> late;
    std::vector<std::pair<int, fs::path>> now;
    for (auto& p : stagePictures) {
      int w = 0, h = 0;
      if (p.first == 0 || !ReadPngSize(p.second.string(), w, h))
        now.push_back(std::move(p));
      else
        late.push_back({p.first, p.second.string(), h, MissingLine(p.first)});
    }
    stagePictures = std::move(now);
    if (!late.empty())
      out.Late = std::make_shared<ThreadedStagePictures>(std::move(late), out.StageScripts, needs.onLateProblem);
  }
  auto sheet = [&](const char* name, Surface& s, uint32_t blank) {
    std::string error;
    const std::string path = (root / "pictures" / name).string();
    if (!ReadPng(path, s, &error) || s.width() != 1280 || s.height() != 1280) {
      if (error.empty()) error = path + ": the sheet must be 1280 x 1280 pixels";
      std::error_code there;
      problems.push_back(
          (fs::exists(fs::symlink_status(path, there)) ? "Sprite sheet damaged: " : "Sprite sheet missing: ") + error);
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
      problems.push_back("Stage picture damaged: " + error);
  }
  for (const auto& [stage, text] : out.StageScripts) {
    (void)text;
    if (!out.StagePictures.count(stage) && !(out.Late && out.Late->Heights().count(stage)))
      problems.push_back(MissingLine(stage));
  }
}

}  // namespace zk
