// Saves that run out of room half-way: the replay the player saves over an old one,
// the settings file and zksim's trace. The write is cut short by a file-size limit on this
// process (the kernel then refuses every byte past it, as a full disk does), so the
// test needs neither root nor a small disk. Each save must fail with a message
// naming the file, keep the old file byte for byte and leave nothing behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/game.h"
#include "replay/replay.h"
#include "scratch_folder.h"
#include "ui/launcher/config.h"
#include "zksim/tracer.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

// Limits the size of files this process writes until it goes out of scope.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);  // a refused write then fails with EFBIG
    rlimit r = old_;
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

class Dialogs : public ReplayDialogs {
 public:
  bool AskYesNo(const std::string&, const std::string&) override { return true; }
  void Tell(const std::string& text, const std::string& caption) override { told.push_back(caption + "|" + text); }
  std::vector<std::string> told;
};

TEST(FullDisk, AReplaySavedOverAnOldOneFailsAndKeepsTheOldOne) {
  test::ScratchFolder dir("full");
  auto g = std::make_unique<Game>();
  Dialogs dialogs;
  g->platform.replayDialogs = &dialogs;
  g->ReplayData[0].DifficultyText = "EASY";
  ASSERT_TRUE(SaveReplay(*g, "best.zkr", dir.path().string()));
  const std::string old = test::FileBytes(dir / "best.zkr");
  ASSERT_GT(old.size(), 100000u);

  // A new game to save over it; the disk has room for half a replay.
  g->ReplayData[0].DifficultyText = "HARD";
  g->ReplayData[1].EventFrame[0] = 5;
  g->ReplayData[1].EventCount = 1;
  bool saved = true;
  {
    FileSizeLimit limit(old.size() / 2);
    saved = SaveReplay(*g, "best.zkr", dir.path().string());
  }
  EXPECT_FALSE(saved);
  ASSERT_EQ(dialogs.told.size(), 1u);
  EXPECT_NE(dialogs.told[0].find("Replay not saved."), std::string::npos) << dialogs.told[0];
  EXPECT_NE(dialogs.told[0].find("best.zkr"), std::string::npos) << dialogs.told[0];
  EXPECT_EQ(test::FileBytes(dir / "best.zkr"), old);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"best.zkr"});
  // And the game still holds the replay it could not save.
  EXPECT_EQ(g->ReplayData[0].DifficultyText, "HARD");
}

TEST(FullDisk, SettingsThatCannotBeSavedKeepTheOldFile) {
  test::ScratchFolder dir("full");
  const std::string path = dir / "config.cfg";
  ConfigImage image{};
  image[0] = 0xA0;
  image[8] = 0x77;
  std::string error;
  ASSERT_TRUE(WriteConfigFile(path, image, &error)) << error;
  const std::string old = test::FileBytes(path);
  image[8] = 0x78;  // a new hi-score
  bool saved = true;
  {
    FileSizeLimit limit(8);  // not even the 15 bytes of the file fit
    saved = WriteConfigFile(path, image, &error);
  }
  EXPECT_FALSE(saved);
  EXPECT_NE(error.find("config.cfg"), std::string::npos) << error;
  EXPECT_EQ(test::FileBytes(path), old);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"config.cfg"});

  // The frame loop's settings store tells the failure once and lets play go on.
  auto g = std::make_unique<Game>();
  FileSettingsStore store(path);
  int told = 0;
  store.onFailure = [&](const std::string&) { ++told; };
  FileSizeLimit limit(8);
  EXPECT_NO_THROW(store.Save(*g));
  EXPECT_EQ(told, 1);
  EXPECT_NE(store.lastError().find("File too large"), std::string::npos) << store.lastError();
  EXPECT_EQ(test::FileBytes(path), old);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"config.cfg"});
}

// zksim's trace is written as the run goes: the disk may fill half-way through a long
// run, or the last step may fail. Either way the run ends with status 1 and one
// message naming the trace, and the old trace is left as it was.
TEST(FullDisk, ATraceThatCannotBeWrittenKeepsTheOldTrace) {
  enum class Fault { RoomRunsOut, SyncFails };
  for (const Fault fault : {Fault::RoomRunsOut, Fault::SyncFails}) {
    SCOPED_TRACE(fault == Fault::RoomRunsOut ? "room runs out" : "sync fails");
    test::ScratchFolder dir("full");
    const std::string path = dir / "run.trace";
    { std::ofstream(path, std::ios::binary) << "an older trace\n"; }
    auto g = std::make_unique<Game>();
    for (int i = 0; i < 150; ++i) {
      g->Chara.at_unchecked(i).InUse = kTrue;
      g->Chara.NoteInUse(i);
    }
    sim::Tracer tracer;
    std::string args[] = {"zksim", "--trace", path, "--trace-every", "1"};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data()};
    std::string error;
    for (int i = 1; i < 5; ++i) ASSERT_EQ(tracer.TakeOption(5, argv, i, error), 1) << error;
    ASSERT_TRUE(tracer.Start(error)) << error;

    std::FILE* out = std::tmpfile();
    int status = 0;
    testing::internal::CaptureStderr();
    {
      // About 40 KB a sample: 200 samples fill far more than 512 KB.
      std::unique_ptr<FileSizeLimit> limit;
      if (fault == Fault::RoomRunsOut) limit = std::make_unique<FileSizeLimit>(512 << 10);
      if (fault == Fault::SyncFails)
        files_detail::sync_file = [](int) {
          errno = EIO;
          return -1;
        };
      for (long long f = 1; f <= 200; ++f) {
        g->Chara.at_unchecked(0).x = static_cast<double>(f);
        tracer.AfterFrame(*g, f, out);
      }
      status = tracer.Finish(0, *g, out);
      files_detail::sync_file = ::fsync;
    }
    const std::string told = testing::internal::GetCapturedStderr();
    std::fclose(out);
    EXPECT_EQ(status, 1);
    const size_t at = told.find("zksim: cannot write the trace: ");
    ASSERT_NE(at, std::string::npos) << told;
    EXPECT_EQ(told.find("zksim: ", at + 1), std::string::npos) << "told more than once: " << told;
    EXPECT_NE(told.find("run.trace"), std::string::npos) << told;
    EXPECT_NE(told.find(fault == Fault::RoomRunsOut ? "File too large" : "Input/output error"), std::string::npos)
        << told;
    EXPECT_EQ(test::FileBytes(path), "an older trace\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"run.trace"});
  }
}

}  // namespace
}  // namespace zk
