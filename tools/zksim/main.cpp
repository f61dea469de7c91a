// zksim: runs the game headless for a number of frames and reports on the result.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "host/frame_loop.h"
#include "host/game.h"
#include "host/headless.h"
#include "host/keys.h"
#include "host/state_hash.h"
#include "io/assets_loader.h"
#include "io/png_io.h"
#include "sim_input.h"

namespace {

const char* kUsage =
    "usage: zksim [--stages DIR] [--data DIR] --stage N [--frames K] [--input FILE] [--debug]\n"
    "             [--difficulty EASY|NORMAL|HARD] [--dump FILE] [--hash] [--png FILE]\n"
    "             [--on-error stop|resume] [--ai N]\n"
    "  --ai N  answers N to every question the game asks (the test stage 100 asks\n"
    "          which behaviour number to run)\n";

struct Options {
  std::string stagesDir;
  std::string dataDir;
  std::string stage;
  long long frames = 1;
  std::string inputFile;
  bool debug = false;
  std::string difficulty = "NORMAL";
  std::string dumpFile;
  bool hash = false;
  std::string pngFile;
  bool resumeOnError = false;
  std::string aiAnswer;
};

int Usage(const std::string& message) {
  std::cerr << "zksim: " << message << "\n" << kUsage;
  return 2;
}

bool IsNumber(const std::string& s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Prints run-time errors as they happen and answers as the command line asked.
class SimErrors : public zk::ErrorHandler {
 public:
  explicit SimErrors(bool resume) : resume_(resume) {}
  Choice OnLoopError(const std::string& description) override {
    std::cerr << "zksim: error: " << description << "\n";
    ++count;
    return resume_ ? Choice::Resume : Choice::End;
  }
  int count = 0;

 private:
  bool resume_;
};

// Gives the same answer to every question.
class RepeatPrompt : public zk::TextPrompt {
 public:
  explicit RepeatPrompt(std::string answer) : answer_(std::move(answer)) {}
  std::string Ask(zk::Game&, const std::string&) override { return answer_; }

 private:
  std::string answer_;
};

// Maps the key names of the input file to the window's key codes.
int KeyCodeFor(const std::string& name) {
  if (name == "P") return zk::kKeyP;
  if (name == "ESC") return zk::kKeyEsc;
  if (name == "F4") return zk::kKeyF4;
  if (name == "L") return zk::kKeyL;
  if (name == "ENTER") return zk::kKeyEnter;
  if (name == "S") return zk::kKeyS;
  if (name == "D") return zk::kKeyD;
  if (name == "N") return zk::kKeyN;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--stages") {
      if (!value(o.stagesDir)) return Usage("--stages needs a folder");
    } else if (a == "--data") {
      if (!value(o.dataDir)) return Usage("--data needs a folder");
    } else if (a == "--stage") {
      if (!value(o.stage) || !IsNumber(o.stage)) return Usage("--stage needs a stage number");
    } else if (a == "--frames") {
      if (!value(v) || !IsNumber(v)) return Usage("--frames needs a whole number");
      o.frames = std::stoll(v);
    } else if (a == "--input") {
      if (!value(o.inputFile)) return Usage("--input needs a file");
    } else if (a == "--debug") {
      o.debug = true;
    } else if (a == "--difficulty") {
      if (!value(o.difficulty) || (o.difficulty != "EASY" && o.difficulty != "NORMAL" && o.difficulty != "HARD"))
        return Usage("--difficulty is EASY, NORMAL or HARD");
    } else if (a == "--dump") {
      if (!value(o.dumpFile)) return Usage("--dump needs a file");
    } else if (a == "--hash") {
      o.hash = true;
    } else if (a == "--png") {
      if (!value(o.pngFile)) return Usage("--png needs a file");
    } else if (a == "--on-error") {
      if (!value(v) || (v != "stop" && v != "resume")) return Usage("--on-error is stop or resume");
      o.resumeOnError = v == "resume";
    } else if (a == "--ai") {
      if (!value(o.aiAnswer) || !IsNumber(o.aiAnswer)) return Usage("--ai needs a behaviour number");
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      return Usage("unknown option " + a);
    }
  }
  if (o.stage.empty()) return Usage("--stage is required");

  // Input file.
  std::vector<zk::SimInputLine> inputLines;
  if (!o.inputFile.empty()) {
    std::string text, error;
    if (!zk::ReadWholeFile(o.inputFile, text)) return Usage("cannot read the input file " + o.inputFile);
    if (!zk::ParseSimInput(text, inputLines, error)) return Usage(error);
  }

  // Data: pictures from the data folder, scripts from --stages or the data folder.
  if (o.dataDir.empty()) o.dataDir = zk::FindDataDir(argv[0]);
  auto assets = std::make_shared<zk::GameAssets>();
  std::vector<std::string> problems;
  if (!o.dataDir.empty()) zk::LoadGameAssets(o.dataDir, *assets, problems);
  if (!o.stagesDir.empty()) {
    assets->StageScripts.clear();
    zk::LoadStageScripts(o.stagesDir, *assets, problems);
  }
  const int stageNumber = std::stoi(o.stage);
  if (!assets->StageScripts.count(stageNumber)) {
    std::cerr << "zksim: no script for stage " << o.stage << " (looked in "
              << (o.stagesDir.empty() ? o.dataDir + "/stages" : o.stagesDir) << ")\n";
    return 2;
  }
  // A stage without its picture still runs, on a plain dark ground.
  for (const auto& [stage, text] : assets->StageScripts) {
    (void)text;
    if (!assets->StagePictures.count(stage)) assets->StagePictures[stage] = zk::Surface(320, 4000, 0x101018);
  }
  for (const auto& p : problems) std::cerr << "zksim: warning: " << p << "\n";

  zk::Game g;
  zk::VirtualClock clock;
  zk::ScriptedInput input;
  zk::HeadlessPresenter presenter;
  SimErrors errors(o.resumeOnError);
  g.platform.clock = &clock;
  g.platform.input = &input;
  g.platform.presenter = &presenter;
  g.platform.errors = &errors;
  RepeatPrompt prompt(o.aiAnswer);
  if (!o.aiAnswer.empty()) g.platform.prompt = &prompt;
  for (const auto& l : inputLines)
    if (!l.isKey) input.Add(l.frame, l.dx, l.dy, l.buttons);

  zk::InitializeGame(g, assets);
  g.Difficulty = o.difficulty;
  g.DebugMode = o.debug;
  g.RateDetailFlag = zk::kTrue;
  zk::StartOfPlay(g);
  g.StageText = o.stage;
  g.StageChangeFlag = zk::kTrue;

  long long ran = 0;
  size_t nextKey = 0;
  for (long long f = 1; f <= o.frames; ++f) {
    // Window keys of this frame arrive between frame f - 1 and frame f.
    for (size_t k = 0; k < inputLines.size(); ++k) {
      const auto& l = inputLines[k];
      if (!l.isKey || l.frame != f) continue;
      int code = KeyCodeFor(l.key);
      if (code < 0) return Usage("unknown key " + l.key + " (P, ESC, F4, L, ENTER, S, D or N)");
      zk::OnKeyDown(g, code);
    }
    (void)nextKey;
    if (g.QuitRequested) break;
    zk::RunFrame(g);
    ++ran;
    if (g.QuitRequested) break;
  }

  int status = 0;
  if (errors.count > 0 && !o.resumeOnError) status = 1;
  if (!o.dumpFile.empty() && !zk::WriteCharacterDump(g, o.dumpFile)) {
    std::cerr << "zksim: cannot write the dump " << o.dumpFile << "\n";
    status = 1;
  }
  if (!o.pngFile.empty()) {
    std::string error;
    if (!zk::WritePng(o.pngFile, g.Screen, &error)) {
      std::cerr << "zksim: " << error << "\n";
      status = 1;
    }
  }
  if (o.hash) std::printf("hash=%016llx\n", static_cast<unsigned long long>(zk::HashGameState(g)));
  std::printf("stage=%s score=%d hiscore=%d frames=%lld\n", g.StageText.c_str(), g.Score, g.HiScore, ran);
  return status;
}
