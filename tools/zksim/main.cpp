// zksim: runs the game headless for a number of frames and reports on the result.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bot.h"
#include "core/game.h"
#include "core/language.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "game/keys.h"
#include "game/state_hash.h"
#include "io/assets_loader.h"
#include "io/png_io.h"
#include "io/system_font.h"
#include "platform/headless/headless.h"
#include "replay/replay.h"
#include "sections.h"
#include "sim_input.h"
#include "ui/front_end.h"
#include "zksim/tracer.h"

namespace {

// Usage and --help append the tracer's own options after this text. Command-line mistakes end with
// status 2 through Usage; failures after a run end with status 1.
const char* kUsage =
    "usage: zksim [--stages DIR] [--data DIR] --stage N [--frames K] [--input FILE] [--debug]\n"
    "             [--difficulty EASY|NORMAL|HARD] [--dump FILE] [--hash] [--png FILE]\n"
    "             [--on-error stop|resume] [--sorcery P,S,O] [--record FILE | --replay FILE] [--ai N]\n"
    "             [--replay-name NAME] [--stats] [--fast]\n"
    "  --record FILE  play a new game from stage 1 with live input and save its replay at the end\n"
    "  --replay FILE  play back a replay file from stage 1 (its sorcery and difficulty)\n"
    "  --ai N         answers N to every question the game asks (the test stage 100 asks\n"
    "                 which behaviour number to run)\n"
    "  --replay-name NAME  the name the replay menu's save dialog offers (typed with\n"
    "                 \"F TEXT WORD\" input lines; F KEY ENTER, ESC and BACKSPACE reach\n"
    "                 the box while it is open; F KEY TAB holds or releases the replay\n"
    "                 fast-forward)\n"
    "  --stats        before the summary: CPU time of update plus draw per frame\n"
    "                 (frame-us p50, p99, max and the worst frame's number), the hit\n"
    "                 count (hits=N) and the stages loaded in order (stages=A,B,...)\n"
    "  --fast         skip the pixel work only: same frames, same state and --hash\n"
    "  --calm         the calm screen: no screen shake, no full-screen flash (pixels only)\n"
    "  --bot STYLE    a play-testing player steers the heroine from the game state:\n"
    "                 static (stays put), weave (left and right every 40 frames) or dodge\n"
    "                 (moves to the safest spot nearby, under the boss or the nearest\n"
    "                 enemy when safe); in menus it taps SHOT. Records like live input\n"
    "  --bot-hold B   the button the bot holds in play: SHOT (default) or SLOW\n"
    "  --until-left   end the run once it leaves the stage it started in (a run from\n"
    "                 the title: once it is back at the title)\n"
    "  --lang ja|en   the language the texts are drawn in (default ja); the game and\n"
    "                 its hashes are the same in both\n"
    "  --practice S[:A]  a practice of stage S (1-3), or of its boss's attack A, with\n"
    "                 full hearts and power; with --record its replay is a practice's\n"
    "                 (--stage is not needed; the run ends at the title)\n"
    "  --sections     after the run: for each part of the stage (its script's \"=====\"\n"
    "                 headings by rows, then the boss's arrival and each attack) the\n"
    "                 frames, enemy bullets on screen (mean, most, first) and hits\n"
    "  --no-aids      without the boss's life bar and the hit point (pixels only)\n";

// An empty string means the option was not given, and the checks after parsing rely on that.
struct Options {
  std::string stagesDir;
  std::string dataDir;
  std::string stage;
  // The loop runs frames 1 to this count, so the default is one frame.
  long long frames = 1;
  std::string inputFile;
  bool debug = false;
  // Kept as text and copied to g.Difficulty unchanged; the parser admits only EASY, NORMAL or
  // HARD.
  std::string difficulty = "NORMAL";
  zk::Language language = zk::Language::kJapanese;
  std::string dumpFile;
  bool hash = false;
  std::string pngFile;
  bool resumeOnError = false;
  // The PRIMARY, SECONDARY and OPTION choices, in the order ParseSorcery writes them.
  std::array<int32_t, 3> sorcery{1, 1, 1};
  std::string recordFile;
  std::string replayFile;
  std::string aiAnswer;
  std::string replayName;
  bool stats = false;
  bool fast = false;
  bool calm = false;
  bool bot = false;
  zk::sim::BotStyle botStyle = zk::sim::BotStyle::Dodge;
  zk::sim::BotHold botHold = zk::sim::BotHold::Shot;
  // Set only when --bot-hold appears, so that it can be refused without --bot even though botHold
  // has a default.
  bool botHoldGiven = false;
  bool untilLeft = false;
  // A stage of 0 means no practice; every check after parsing tests practice.stage against 0.
  zk::PracticeChoice practice;
  bool noAids = false;
  bool sections = false;
};

// "P,S,O" with P and S in 1..2 and O in 1..3.
bool ParseSorcery(const std::string& text, std::array<int32_t, 3>& out) {
  // Exactly five characters with commas at positions 1 and 3, so each choice is one digit: "2,1,3"
  // gives {2, 1, 3}, while "2,1" or "12,1,3" fail.
  if (text.size() != 5 || text[1] != ',' || text[3] != ',') return false;
  // Subtracting '0' turns a digit into its value; a non-digit gives a value outside the ranges
  // tested next and is refused there.
  const int p = text[0] - '0', s = text[2] - '0', o = text[4] - '0';
  if (p < 1 || p > 2 || s < 1 || s > 2 || o < 1 || o > 3) return false;
  out = {p, s, o};
  return true;
}

// RunSim passes this 2 straight back to main, so every command-line error exits with 2.
int Usage(const std::string& message) {
  std::cerr << "zksim: " << message << "\n" << kUsage << zk::sim::kTraceUsage;
  return 2;
}

bool IsNumber(const std::string& s) {
  // At most nine digits keeps every accepted value below 2^31, so the std::stoi and std::stoll
  // calls on it cannot overflow; a sign or a blank makes it fail.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Prints run-time errors as they happen and answers as the command line asked.
class SimErrors : public zk::ErrorHandler {
 public:
  explicit SimErrors(bool resume) : resume_(resume) {}
  // Counts each error for the exit status. With --on-error resume the game goes on, and the run
  // still ends with status 0 unless something else fails.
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
  // The question text is ignored: with --ai 3, every question gets "3".
  std::string Ask(zk::Game&, const std::string&) override { return answer_; }

 private:
  std::string answer_;
};

// Replay file messages go to stderr; an existing file is never overwritten.
class SimReplayDialogs : public zk::ReplayDialogs {
 public:
  bool AskYesNo(const std::string& text, const std::string& caption) override {
    std::cerr << "zksim: " << caption << " " << text << " (answered no)\n";
    // Declining every question is what keeps an existing file as it is.
    return false;
  }
  void Tell(const std::string& text, const std::string& caption) override {
    std::cerr << "zksim: " << caption << " " << text << "\n";
  }
};

// The game does not handle this key: the frame loop intercepts it to toggle the replay
// fast-forward and never passes it on.
constexpr int kTabKey = 9;

// Maps the key names of the input file to the window's key codes.
int KeyCodeFor(const std::string& name) {
  // Unknown names give -1. RunSim checks every KEY line against this before the run, so the frame
  // loop never meets -1.
  if (name == "P") return zk::kKeyP;
  if (name == "ESC") return zk::kKeyEsc;
  if (name == "F4") return zk::kKeyF4;
  if (name == "L") return zk::kKeyL;
  if (name == "ENTER") return zk::kKeyEnter;
  if (name == "S") return zk::kKeyS;
  if (name == "D") return zk::kKeyD;
  if (name == "N") return zk::kKeyN;
  if (name == "BACKSPACE") return zk::kKeyBackspace;
  if (name == "TAB") return kTabKey;
  return -1;
}

// CPU time of this thread in microseconds: what one frame costs, whatever else the
// machine is doing.
double ThreadCpuMicros() {
  timespec t{};
  // A POSIX clock that counts only this thread's CPU time, so waiting and other processes add
  // nothing to a frame's cost.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Per-frame cost figures for --stats.
struct FrameCosts {
  std::vector<double> micros;  // index 0 is frame 1
  // Percentiles by nearest rank over a sorted copy; the unsorted list is kept so that the worst
  // frame's number can be found.
  void Print() const {
    if (micros.empty()) {
      std::printf("frame-us p50=0 p99=0 max=0 worst-frame=0\n");
      return;
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    // Rounds q times the last index to the nearest index: with 100 frames, p50 is sorted[50] (49.5
    // + 0.5) and p99 is sorted[98] (98.01 + 0.5 = 98.51).
    auto rank = [&](double q) { return sorted[static_cast<size_t>(q * (sorted.size() - 1) + 0.5)]; };
    // The first maximum in frame order; its offset plus one is its 1-based frame number.
    const auto worst = std::max_element(micros.begin(), micros.end());
    std::printf("frame-us p50=%.0f p99=%.0f max=%.0f worst-frame=%lld\n", rank(0.5), rank(0.99), *worst,
                static_cast<long long>(worst - micros.begin()) + 1);
  }
};

// True once a run has left the stage it started in; a run that started at the title
// counts as left once it has played and is back at the title.
bool LeftFirstStage(const zk::Game& g) {
  const auto& loaded = g.StagesLoaded;
  // StagesLoaded lists the stages in load order, with 0 for the title: {2} has not left, {2, 3}
  // has left, {0, 1} has not, {0, 1, 0} has.
  if (loaded.size() < 2) return false;
  if (loaded.front() != 0) return true;
  return loaded.back() == 0;
}

}  // namespace

int RunSim(int argc, char** argv) {
  Options o;
  zk::sim::Tracer tracer;
  // Options that take a value consume the next argument through value(), which advances i.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string traceError;
    // The tracer gets the first look. A positive count means it took the option and its value; a
    // negative one is an error it explains.
    if (const int took = tracer.TakeOption(argc, argv, i, traceError)) {
      if (took < 0) return Usage(traceError);
      continue;
    }
    // Leaves out untouched when the option is the last argument, so each caller can report the
    // missing value.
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
      // The stage stays text, since it becomes g.StageText, but it must be all digits so that the
      // later std::stoi calls on it succeed.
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
    } else if (a == "--sorcery") {
      if (!value(v) || !ParseSorcery(v, o.sorcery))
        return Usage("--sorcery is P,S,O: PRIMARY 1-2, SECONDARY 1-2, OPTION 1-3 (for example 2,1,3)");
    } else if (a == "--record") {
      if (!value(o.recordFile)) return Usage("--record needs a file");
    } else if (a == "--replay") {
      if (!value(o.replayFile)) return Usage("--replay needs a file");
    } else if (a == "--ai") {
      if (!value(o.aiAnswer) || !IsNumber(o.aiAnswer)) return Usage("--ai needs a behaviour number");
    } else if (a == "--replay-name") {
      // An empty answer from CheckReplayFileName means the name is accepted.
      if (!value(o.replayName) || !zk::CheckReplayFileName(o.replayName).empty())
        return Usage("--replay-name needs a usable file name");
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--fast") {
      o.fast = true;
    } else if (a == "--calm") {
      o.calm = true;
    } else if (a == "--bot") {
      if (!value(v) || !zk::sim::ParseBotStyle(v, o.botStyle)) return Usage("--bot is static, weave or dodge");
      o.bot = true;
    } else if (a == "--bot-hold") {
      if (!value(v) || !zk::sim::ParseBotHold(v, o.botHold)) return Usage("--bot-hold is SHOT or SLOW");
      o.botHoldGiven = true;
    } else if (a == "--until-left") {
      o.untilLeft = true;
    } else if (a == "--lang") {
      if (!value(v) || !zk::ParseLanguage(v, o.language)) return Usage("--lang is ja or en");
    } else if (a == "--practice") {
      std::string why;
      if (!value(v) || !zk::ParsePracticeChoice(v, o.practice, why))
        return Usage("--practice " + (why.empty() ? std::string("needs STAGE or STAGE:ATTACK") : why));
    } else if (a == "--sections") {
      o.sections = true;
    } else if (a == "--no-aids") {
      o.noAids = true;
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage << zk::sim::kTraceUsage;
      return 0;
    } else {
      return Usage("unknown option " + a);
    }
  }
  // Combinations are checked only after every option is read, so the order of options on the
  // command line does not matter.
  if (o.fast && !o.pngFile.empty()) return Usage("--png needs the pixels that --fast skips");
  if (!o.recordFile.empty() && !o.replayFile.empty()) return Usage("--record and --replay cannot be combined");
  if (o.bot && !o.inputFile.empty()) return Usage("--bot and --input cannot be combined");
  if (o.bot && !o.replayFile.empty()) return Usage("--bot plays live: it cannot be combined with --replay");
  if (o.botHoldGiven && !o.bot) return Usage("--bot-hold needs --bot");
  // A practice implies its stage: --stage may be left out, and if given it must name the same
  // stage.
  if (o.practice.stage != 0) {
    if (!o.replayFile.empty())
      return Usage("--practice starts a practice: a practice's replay plays with --replay alone");
    if (!o.stage.empty() && std::stoi(o.stage) != o.practice.stage)
      return Usage("--practice " + zk::PracticeChoiceText(o.practice) + " is stage " +
                   std::to_string(o.practice.stage) + ", not --stage " + o.stage);
    o.stage = std::to_string(o.practice.stage);
  }
  // Recording or replaying outside a practice plays from the start of a game, so --stage defaults
  // to 1 there instead of being required.
  const bool fromStageOne = o.practice.stage == 0 && (!o.recordFile.empty() || !o.replayFile.empty());
  if (fromStageOne) {
    // Games and their replays start at stage 1; --stage N records or plays back from
    // stage N instead (each stage keeps its own record), 0 records from the title.
    if (o.stage.empty()) o.stage = "1";
    const int from = std::stoi(o.stage);
    // Replays cover stages 1 to 3, while a recording may also start at 0, the title; negative
    // stages cannot reach here because IsNumber refuses a sign.
    if (!o.replayFile.empty() && (from < 1 || from > 3)) return Usage("--replay plays stages 1 to 3");
    if (from > 3) return Usage("--record starts at the title (0) or a stage from 1 to 3");
  }
  if (o.stage.empty()) return Usage("--stage is required");
  // The tracer's own option combinations and files are checked here, before any data is loaded.
  if (std::string error; !tracer.Start(error)) return Usage(error);

  // Input file.
  std::vector<zk::SimInputLine> inputLines;
  // The whole file is parsed and every key name checked before the run, so a bad line stops zksim
  // before frame 1.
  if (!o.inputFile.empty()) {
    std::string text, error;
    if (!zk::ReadWholeFile(o.inputFile, text)) return Usage("cannot read the input file " + o.inputFile);
    if (!zk::ParseSimInput(text, inputLines, error)) return Usage(error);
    for (const auto& l : inputLines)
      if (l.isKey && KeyCodeFor(l.key) < 0)
        return Usage("unknown key " + l.key + " at frame " + std::to_string(l.frame) +
                     " (P, ESC, F4, L, ENTER, S, D, N, BACKSPACE or TAB)");
  }

  // Data: pictures from the data folder, scripts from --stages or the data folder.
  if (o.dataDir.empty()) o.dataDir = zk::FindDataDir(argv[0]);
  // Loading problems are collected and printed later as warnings rather than stopping the run.
  auto assets = std::make_shared<zk::GameAssets>();
  std::vector<std::string> problems;
  // Only the upright sheets (zksim has no vertical mode), and no picture at all for
  // a run that skips the pixels.
  if (!o.dataDir.empty()) zk::LoadGameAssets(o.dataDir, *assets, problems, {.pictures = !o.fast});
  // --stages replaces the data folder's scripts entirely rather than adding to them.
  if (!o.stagesDir.empty()) {
    assets->StageScripts.clear();
    zk::LoadStageScripts(o.stagesDir, *assets, problems);
  }
  // The data folder's own scripts are checked as the game checks them at start.
  if (o.stagesDir.empty() && !o.dataDir.empty()) {
    // This check applies only to scripts from the data folder; scripts from --stages skip it.
    if (const std::string damaged = zk::CheckNeededStageScripts(o.dataDir, *assets); !damaged.empty()) {
      std::cerr << "zksim: " << damaged << "\n";
      return 2;
    }
  }
  const int stageNumber = std::stoi(o.stage);
  // Checked after both loads, so a stage missing from the chosen folder fails here with status 2
  // and names the folder searched.
  if (!assets->StageScripts.count(stageNumber)) {
    std::cerr << "zksim: no script for stage " << o.stage << " (looked in "
              << (o.stagesDir.empty() ? o.dataDir + "/stages" : o.stagesDir) << ")\n";
    return 2;
  }
  // A run that skips the pixels loads each stage with an empty picture: nothing is
  // drawn from it. Otherwise a stage without its picture runs on a plain dark one.
  if (o.fast)
    for (const auto& [stage, text] : assets->StageScripts) assets->StagePictures.try_emplace(stage);
  zk::AddMissingStagePictures(*assets);
  for (const auto& p : problems) std::cerr << "zksim: warning: " << p << "\n";

  zk::Game g;
  zk::VirtualClock clock;
  zk::ScriptedInput input;
  zk::sim::Bot bot(o.botStyle, o.botHold);
  zk::HeadlessPresenter presenter;
  SimErrors errors(o.resumeOnError);
  g.platform.clock = &clock;
  // Exactly one input source drives the game: the bot when --bot is given, otherwise the scripted
  // movement lines, where no lines means no movement.
  g.platform.input = o.bot ? static_cast<zk::InputSource*>(&bot) : &input;
  g.platform.presenter = &presenter;
  g.platform.errors = &errors;
  // Window-font texts use the system font; without one they are left out and the
  // font says so once, the first time such a text is drawn.
  zk::FreeTypeFont font(zk::DefaultWindowFontPath());
  g.platform.font = &font;
  RepeatPrompt prompt(o.aiAnswer);
  // Without --ai no prompt is installed, and the platform keeps whatever it has.
  if (!o.aiAnswer.empty()) g.platform.prompt = &prompt;
  SimReplayDialogs replayDialogs;
  g.platform.replayDialogs = &replayDialogs;
  // Only movement lines go to the scripted input by frame; the frame loop below delivers KEY and
  // TEXT lines.
  for (const auto& l : inputLines)
    if (!l.isKey) input.Add(l.frame, l.dx, l.dy, l.buttons);

  // The settings below are assigned after InitializeGame, and the sorcery and stage after
  // StartOfPlay, in this order.
  zk::InitializeGame(g, assets);
  if (o.fast) {
    // Everything but the pixels: the same frames, the same state, the same hash.
    g.Screen.SetPixelWorkSkipped(true);
    g.Screen2x.SetPixelWorkSkipped(true);
  }
  g.Difficulty = o.difficulty;
  g.DebugMode = o.debug;
  g.TextLanguage = o.language;
  // --calm sets both the shake flag and the flash flag.
  g.CalmShake = g.CalmFlashes = o.calm;
  g.RateDetailFlag = zk::kTrue;
  if (o.noAids) g.ShowBossLifeBar = g.ShowHitPoint = false;
  if (!o.replayName.empty()) g.ReplayNameText = o.replayName;
  zk::StartOfPlay(g);
  g.SorceryChoice = o.sorcery;
  g.StageText = o.stage;
  g.StageChangeFlag = zk::kTrue;
  // At most one kind of start applies: a practice, a new recorded game or a replay read from file;
  // otherwise the game runs from the stage named in StageText.
  if (o.practice.stage != 0) {
    zk::StartPractice(g, o.practice);
  } else if (!o.recordFile.empty()) {
    // As the sorcery selection screen starts a new game.
    zk::CopyGameSettingsToReplay(g);
  } else if (!o.replayFile.empty()) {
    std::string error;
    // A replay that cannot be read ends the run with status 2 before any frame runs.
    if (!zk::ReadReplayFile(g, o.replayFile, error)) {
      std::cerr << "zksim: " << error << "\n";
      return 2;
    }
    zk::StartReplayPlayback(g);
    // A practice's replay starts where its practice did.
    if (g.Practice.stage == 0) g.StageText = o.stage;
  }

  zk::sim::SectionMeter sections;
  if (o.sections) sections.Start(g, stageNumber);
  FrameCosts costs;
  // Capped at ten million entries so that a huge --frames does not reserve that much memory up
  // front; past the cap the vector grows as needed.
  if (o.stats) costs.micros.reserve(static_cast<size_t>(std::min<long long>(o.frames, 10000000)));
  // Counts the frames actually run, which is fewer than --frames when the run stops early; it is
  // the frames= of the summary.
  long long ran = 0;
  // Each "F KEY TAB" line flips it, so one line starts the fast-forward and the next stops it.
  bool tabHeld = false;
  int fastStep = 0;
  for (long long f = 1; f <= o.frames; ++f) {
    // Window keys and typed text of this frame arrive between frame f - 1 and frame f.
    for (size_t k = 0; k < inputLines.size(); ++k) {
      const auto& l = inputLines[k];
      if (l.frame != f) continue;
      if (l.isText) {
        zk::ReplayNameBoxTyped(g, l.key);
        continue;
      }
      if (!l.isKey) continue;
      const int code = KeyCodeFor(l.key);
      if (code == kTabKey) {
        tabHeld = !tabHeld;
      } else if (!zk::ReplayNameBoxKey(g, code)) {
        zk::OnKeyDown(g, code);
      }
    }
    // A quit caused by this frame's keys stops the loop before the frame runs, so ran does not
    // count that frame.
    if (g.QuitRequested) break;
    // Fast-forward as the desktop does it: of every eight frames only the last is shown.
    const bool fastForward = tabHeld && zk::CanFastForwardReplay(g);
    // With eight frames per step, fastStep runs 1, 2, ..., 7, 0: seven frames are not shown and
    // the eighth is. Leaving fast-forward resets it, so the next start counts from 1 again.
    fastStep = fastForward ? (fastStep + 1) % zk::kReplayFastForwardFrames : 0;
    g.SkipShowing = fastForward && fastStep != 0;
    if (o.stats) {
      // Only RunFrame is timed; key handling, the tracer and the section meter fall outside the
      // measurement.
      const double before = ThreadCpuMicros();
      zk::RunFrame(g);
      costs.micros.push_back(ThreadCpuMicros() - before);
    } else {
      zk::RunFrame(g);
    }
    // Cleared after the frame so that nothing outside RunFrame sees it set.
    g.SkipShowing = false;
    ++ran;
    if (o.sections) sections.AfterFrame(g);
    // The tracer returns false when a --verify run stops matching its trace, which ends the run
    // there.
    if (!tracer.AfterFrame(g, f, stdout)) break;
    if (g.QuitRequested) break;
    // Tested after the frame, so the frame that leaves the stage is still run and counted.
    if (o.untilLeft && LeftFirstStage(g)) break;
  }

  int status = 0;
  // Errors count against the status only when the run stopped on them; with resume they are only
  // printed.
  if (errors.count > 0 && !o.resumeOnError) status = 1;
  // Each output is still written after an earlier failure, and each one that fails sets status to
  // 1 without stopping the rest.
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
  // The replay holds what the frames that ran recorded, which need not reach the end of the game.
  if (!o.recordFile.empty()) {
    std::string error;
    if (!zk::WriteReplayFile(g, o.recordFile, error)) {
      std::cerr << "zksim: " << error << "\n";
      status = 1;
    }
  }
  // A tracing or verifying failure turns the status to 1; otherwise the status comes back
  // unchanged.
  status = tracer.Finish(status, g, stdout);
  if (o.sections) sections.Print(stdout);
  // The same hash that a verify run compares, taken of the state after the last frame run.
  if (o.hash) std::printf("hash=%016llx\n", static_cast<unsigned long long>(zk::HashGameState(g)));
  if (o.stats) {
    costs.Print();
    std::printf("hits=%lld\n", static_cast<long long>(g.PlayerHitCount));
    std::string stages;
    for (int s : g.StagesLoaded) stages += (stages.empty() ? "" : ",") + std::to_string(s);
    std::printf("stages=%s\n", stages.c_str());
  }
  std::printf("paused=%d quit=%d\n", g.Paused ? 1 : 0, g.QuitRequested ? 1 : 0);
  // The summary is always the last line.
  std::printf("stage=%s score=%d hiscore=%d frames=%lld\n", g.StageText.c_str(), g.Score, g.HiScore, ran);
  return status;
}

// Anything thrown while loading or running (a picture too large for memory, a file
// that vanished) ends the run with a message instead of an abort.
int main(int argc, char** argv) {
  // Exit codes are 0 for success, 1 for a failed run or a thrown exception, and 2 for a
  // command-line or data problem.
  try {
    return RunSim(argc, argv);
  } catch (const std::bad_alloc&) { std::cerr << "zksim: error: out of memory\n"; } catch (const std::exception& e) {
    std::cerr << "zksim: error: " << e.what() << "\n";
  }
  return 1;
}
