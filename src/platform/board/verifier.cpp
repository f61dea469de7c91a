/*
 * Checks a replay file and re-plays it headless through the game's core to compute a Verdict, and
 * runs that re-play in a child process with limits. VerifyInChild forks and execs the program with
 * --verify-one, writes the replay to the child's standard input and reads one JSON line back. The
 * child's RunVerifyOne reads standard input, calls ReplayGame and prints VerdictToJson. ReplayGame
 * runs CheckReplayBytes first, then sets up a Game with a virtual clock, scripted input and a
 * headless presenter and runs frames until play ends. Crashes, exhausted limits and unreadable
 * answers all come back as refusals.
 */
#include "verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/game.h"
#include "game/frame_loop.h"
#include "game/initialize_game.h"
#include "io/assets_loader.h"
#include "platform/headless/headless.h"
#include "replay/replay.h"

namespace zk::board {

namespace {

// Counts the game's run-time errors and stops the run at the first.
class CountingErrors : public ErrorHandler {
 public:
  // Keeps only the first description but counts every error; ReplayGame checks count after each
  // frame and refuses with that first description.
  Choice OnLoopError(const std::string& description) override {
    if (first.empty()) first = description;
    ++count;
    return Choice::End;
  }
  int count = 0;
  std::string first;
};

// A refusal: accepted stays false, and score, stages and the other results keep their zero or
// empty defaults, which VerdictToJson leaves out for a refusal.
Verdict Refused(std::string reason) {
  Verdict v;
  v.reason = std::move(reason);
  return v;
}

}  // namespace

// Four records, each its fixed part plus 3 × 255 bytes; a body longer than this is refused before
// any parsing.
size_t MaxReplayBytes() { return 4 * (kReplayRecordFixedBytes + 3 * 255); }

std::string CheckReplayBytes(const std::vector<uint8_t>& bytes) {
  if (bytes.size() > MaxReplayBytes())
    return "the file has " + std::to_string(bytes.size()) + " bytes, more than a replay can hold (" +
           std::to_string(MaxReplayBytes()) + ")";
  // ParseReplayFile fills all four records, but only record 0's version and difficulty are checked
  // here.
  auto records = std::make_unique<std::array<ReplayRecord, 4>>();
  std::string why;
  if (!ParseReplayFile(bytes, *records, why)) return "not a usable replay: " + why;
  const ReplayRecord& r0 = (*records)[0];
  // The only version a replay records is the one its game wrote into record 0; a
  // game that plays differently writes another, and this build re-plays only its own.
  if (r0.VersionText != kReplayVersion)
    return "the replay was made by game version \"" + r0.VersionText + "\"; this board re-plays version " +
           kReplayVersion + " only";
  if (r0.DifficultyText.empty()) return "the replay names no difficulty";
  // An empty string means the file passed; ReplayGame treats any other text as the reason for
  // refusal.
  return "";
}

Verdict ReplayGame(const std::vector<uint8_t>& bytes, const std::string& dataDir, long long frameCap) {
  if (const std::string why = CheckReplayBytes(bytes); !why.empty()) return Refused(why);
  auto assets = std::make_shared<GameAssets>();
  std::vector<std::string> problems;
  // Pictures are not loaded: the re-play needs only the stage scripts, and stage 1's is required
  // since play starts there.
  LoadGameAssets(dataDir, *assets, problems, {.pictures = false});
  if (!assets->StageScripts.count(1)) return Refused("the verifier has no stage scripts (" + dataDir + ")");
  // Each stage with a script gets a picture entry, left as it is if one already exists
  // (try_emplace never replaces), before AddMissingStagePictures runs.
  for (const auto& [stage, text] : assets->StageScripts) assets->StagePictures.try_emplace(stage);
  AddMissingStagePictures(*assets);

  // Set up as zksim --replay and the desktop's replay menu do, with nothing drawn
  // (the state and the score do not depend on the pixels) and no debug mode: the
  // heroine can be hit.
  auto g = std::make_unique<Game>();
  VirtualClock clock;
  ScriptedInput input;
  HeadlessPresenter presenter;
  CountingErrors errors;
  g->platform.clock = &clock;
  g->platform.input = &input;
  g->platform.presenter = &presenter;
  g->platform.errors = &errors;
  InitializeGame(*g, assets);
  g->Screen.SetPixelWorkSkipped(true);
  g->Screen2x.SetPixelWorkSkipped(true);
  // Difficulty and sorcery get fixed starting values here; the verdict reports the difficulty and
  // sorcery read from record 0, not these.
  g->Difficulty = "NORMAL";
  g->DebugMode = false;
  g->RateDetailFlag = kTrue;
  StartOfPlay(*g);
  g->SorceryChoice = {1, 1, 1};
  // The file is parsed a second time, now into the game's own replay buffer; it already passed the
  // same parse in CheckReplayBytes.
  if (std::string why; !ParseReplayFile(bytes, g->ReplayData, why)) return Refused("not a usable replay: " + why);
  g->ReplayBufferFilled = true;
  const ReplayRecord& r0 = g->ReplayData[0];
  Verdict v;
  v.difficulty = r0.DifficultyText;
  v.sorcery = std::to_string(r0.SorceryPrimary) + "," + std::to_string(r0.SorcerySecondary) + "," +
              std::to_string(r0.SorceryOption);
  v.gameVersion = r0.VersionText;
  StartReplayPlayback(*g);

  std::string lastStage;
  // Each pass runs one frame and v.frames records how many have run, so an accepted verdict
  // carries the frame on which play ended.
  for (long long f = 1; f <= frameCap; ++f) {
    RunFrame(*g);
    v.frames = f;
    if (errors.count > 0)
      return Refused("the game stopped with an error at frame " + std::to_string(f) + ": " + errors.first);
    const int stage = g->StageNumber();
    // Stage numbers 1 to 4 mean still in play. A change of StageText appends it to stages, so a
    // run through everything gives "1,2,3,4", and stageReached follows the number.
    if (stage >= 1 && stage <= 4) {
      if (g->StageText != lastStage) {
        lastStage = g->StageText;
        v.stages += (v.stages.empty() ? "" : ",") + lastStage;
        v.stageReached = stage;
      }
      v.score = g->Score;
      continue;
    }
    // Out of play: the title after a game over or the ending. The score is the
    // one shown when play left (the title clears it when it loads).
    v.score = g->Score;
    // A game over is accepted just as the ending is; stageReached and stages tell them apart.
    v.accepted = true;
    return v;
  }
  // Reached only when frameCap frames ran with the game still in play.
  return Refused("the game did not end within " + std::to_string(frameCap) + " frames");
}

// A refusal carries only accepted and reason, e.g. {"accepted":false,"reason":"..."}; an
// acceptance carries only the results.
std::string VerdictToJson(const Verdict& v) {
  nlohmann::json j;
  j["accepted"] = v.accepted;
  if (!v.accepted) {
    j["reason"] = v.reason;
  } else {
    j["score"] = v.score;
    j["stage_reached"] = v.stageReached;
    j["stages"] = v.stages;
    j["difficulty"] = v.difficulty;
    j["sorcery"] = v.sorcery;
    j["frames"] = v.frames;
    j["game_version"] = v.gameVersion;
  }
  return j.dump();
}

bool VerdictFromJson(const std::string& text, Verdict& v) {
  // Parsing with exceptions off gives a discarded value for malformed text instead of throwing;
  // accepted must be a real boolean, so the string "true" fails.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("accepted") || !j["accepted"].is_boolean()) return false;
  try {
    // v is reset first so no field of an earlier verdict survives; on a false return it may be
    // left partly filled.
    v = Verdict{};
    v.accepted = j["accepted"].get<bool>();
    if (!v.accepted) {
      v.reason = j.at("reason").get<std::string>();
      return true;
    }
    v.score = j.at("score").get<int64_t>();
    v.stageReached = j.at("stage_reached").get<int>();
    v.stages = j.at("stages").get<std::string>();
    v.difficulty = j.at("difficulty").get<std::string>();
    v.sorcery = j.at("sorcery").get<std::string>();
    v.frames = j.at("frames").get<int64_t>();
    v.gameVersion = j.at("game_version").get<std::string>();
    return true;
  } catch (const nlohmann::json::exception&) { return false; }
}

// Exit status 2 only when standard input cannot be read; a refused replay still exits 0, since the
// refusal travels in the JSON line VerifyInChild reads.
int RunVerifyOne(const std::string& dataDir, long long frameCap) {
  std::vector<uint8_t> bytes;
  std::array<uint8_t, 65536> chunk{};
  for (;;) {
    const ssize_t n = read(0, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::cerr << "zkboard: cannot read the replay from standard input\n";
      return 2;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    // Reading stops once the body exceeds the limit, so endless input cannot grow memory without
    // bound; CheckReplayBytes then refuses it by its size.
    if (bytes.size() > MaxReplayBytes()) break;  // refused by the checks
  }
  const Verdict v = ReplayGame(bytes, dataDir, frameCap);
  std::cout << VerdictToJson(v) << "\n" << std::flush;
  return 0;
}

namespace {

// Loops over partial writes and retries on EINTR; false on any other error or a zero-byte write.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Address-space limits break the sanitizers' shadow memory: such builds go without.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLimitAddressSpace = false;
#else
constexpr bool kLimitAddressSpace = true;
#endif
#else
constexpr bool kLimitAddressSpace = true;
#endif

}  // namespace

Verdict VerifyInChild(const std::string& exe, const std::string& dataDir, const std::string& replay,
                      const ChildLimits& limits) {
  int in[2], out[2];
  // O_CLOEXEC keeps these ends out of other programs the process starts; the descriptors 0 and 1
  // that dup2 makes in the child lack the flag, so they survive execv.
  if (pipe2(in, O_CLOEXEC) != 0) return Refused("the verifier could not start (no pipe)");
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return Refused("the verifier could not start (no pipe)");
  }
  const std::string cap = std::to_string(limits.frameCap);
  // Six arguments, then the null that ends execv's list.
  const std::array<const char*, 8> argv = {exe.c_str(),   "--verify-one", "--data", dataDir.c_str(),
                                           "--frame-cap", cap.c_str(),    nullptr,  nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    // Only calls that are safe between fork and exec in a threaded program.
    dup2(in[0], 0);
    dup2(out[1], 1);
    // Closes every descriptor from 3 up, leaving the child only its standard input, output and
    // error.
    close_range(3, ~0U, 0);
    // Past the soft limit the kernel sends SIGXCPU; the hard limit one second higher ends the
    // child with SIGKILL.
    rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds + 1)};
    setrlimit(RLIMIT_CPU, &cpu);
    if (kLimitAddressSpace) {
      // Megabytes to bytes: the default 1024 gives 1073741824.
      const rlim_t bytes = static_cast<rlim_t>(limits.memoryMb) * 1024 * 1024;
      rlimit as{bytes, bytes};
      setrlimit(RLIMIT_AS, &as);
    }
    rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
    // Re-plays yield to the server's answers when the machine is busy.
    setpriority(PRIO_PROCESS, 0, 10);
    execv(exe.c_str(), const_cast<char* const*>(argv.data()));
    // Reached only when execv fails; _exit skips the stdio buffers and exit handlers copied from
    // the parent, and the parent reports exit status 127.
    _exit(127);
  }
  // The parent drops the child's ends; if out[1] stayed open, the read below would never see end
  // of file after the child exits.
  close(in[0]);
  close(out[1]);
  if (pid < 0) {
    close(in[1]);
    close(out[0]);
    return Refused("the verifier could not start (fork failed)");
  }
  WriteAll(in[1], replay);  // a child that died early is reported below
  // Closing the write end gives the child end of file, which ends RunVerifyOne's read loop.
  close(in[1]);

  // Its answer, within a wall-clock bound well above the CPU limit (a child that
  // sleeps or waits uses no CPU time).
  std::string answer;
  // With the default 10 CPU seconds this allows 35 seconds of wall clock.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.cpuSeconds * 3 + 5);
  bool timedOut = false;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    // A zero from poll means the time ran out; the next pass finds no time left and marks the
    // timeout.
    if (r <= 0) continue;
    char buf[4096];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // End of file: the child closed its output, normally by exiting.
    if (n <= 0) break;
    // Past 64 KiB the output is still read but dropped, so a child that prints without end does
    // not stall on a full pipe and the answer stays bounded.
    if (answer.size() < 65536) answer.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  // A killed child is still reaped by waitpid below, as is one that ended by itself.
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  if (timedOut)
    return Refused("the verification took too long (more than " + std::to_string(limits.cpuSeconds * 3 + 5) + " s)");
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    // SIGXCPU and SIGKILL are the signals the CPU limits send; any other signal counts as a crash.
    if (sig == SIGXCPU || sig == SIGKILL)
      return Refused("the verification was stopped (signal " + std::to_string(sig) + "; CPU limit " +
                     std::to_string(limits.cpuSeconds) + " s)");
    return Refused("the verifier crashed on this replay (signal " + std::to_string(sig) + ")");
  }
  // For example 127 when execv failed, or 2 when the child could not read its input.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return Refused("the verifier failed on this replay (exit status " + std::to_string(WEXITSTATUS(status)) + ")");
  Verdict v;
  if (!VerdictFromJson(answer, v)) return Refused("the verifier gave no verdict");
  return v;
}

}  // namespace zk::board
