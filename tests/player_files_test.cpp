// Files of the player's folder: whatever sits under their names (a pipe, a device,
// a folder, a huge file) is refused with a message naming it and never blocks or
// floods the game; saves cut short leave temporary files that the next start
// removes; a save syncs its file and the folder and never leaks the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/game.h"
#include "replay/replay.h"
#include "ui/launcher/config.h"
#include "ui/launcher/launcher_dialog.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

// The names under which a file of the player's folder is not a file at all.
enum class Odd { Pipe, DeviceLink, Folder };

// Each test gets its own empty folder under the system temporary directory. The process id and the
// test's name in the folder name keep concurrent runs and different tests apart.
class PlayerFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zk_player_files_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears whatever an earlier run left behind if it stopped before TearDown.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Puts the real fsync back, so a failing stub from the sync test cannot reach later tests.
    files_detail::sync_file = ::fsync;
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // Makes an entry that is not a regular file. Opening a FIFO for reading waits for a writer, and
  // /dev/zero never ends, so a reader has to refuse these by their type rather than by reading
  // them.
  void MakeOdd(const std::string& name, Odd kind) {
    switch (kind) {
      case Odd::Pipe: ASSERT_EQ(::mkfifo(Path(name).c_str(), 0644), 0); break;
      case Odd::DeviceLink: fs::create_symlink("/dev/zero", Path(name)); break;
      case Odd::Folder: fs::create_directory(Path(name)); break;
    }
  }
  fs::path dir_;
};

// Each odd kind is paired with the word its refusal message must contain.
const struct {
  Odd kind;
  const char* word;
} kOddFiles[] = {
    {Odd::Pipe, "named pipe"},
    {Odd::DeviceLink, "device"},
    {Odd::Folder, "folder"},
};

// Limits are inclusive: ten bytes pass a limit of 10 and fail one of 9. Cut truncates to the limit
// ("0123" for 4), but it never makes an odd entry readable.
TEST_F(PlayerFilesTest, ReaderRefusesWhatIsNotAFileAndWhatIsTooLong) {
  std::string out, error;
  EXPECT_EQ(ReadPlayerFile(Path("missing"), 64, TooLong::Refuse, out, error), ReadStatus::Missing);
  for (const auto& odd : kOddFiles) {
    SCOPED_TRACE(odd.word);
    // The previous iteration left another kind of entry under the same name, and mkfifo or
    // create_directory would fail on an existing one.
    fs::remove_all(Path("odd"));
    MakeOdd("odd", odd.kind);
    // Cleared so the checks below see only this iteration's message.
    error.clear();
    EXPECT_EQ(ReadPlayerFile(Path("odd"), 64, TooLong::Cut, out, error), ReadStatus::Refused);
    EXPECT_NE(error.find(Path("odd")), std::string::npos) << error;
    EXPECT_NE(error.find(odd.word), std::string::npos) << error;
  }
  Write("ten", "0123456789");
  EXPECT_EQ(ReadPlayerFile(Path("ten"), 10, TooLong::Refuse, out, error), ReadStatus::Ok);
  EXPECT_EQ(out, "0123456789");
  EXPECT_EQ(ReadPlayerFile(Path("ten"), 9, TooLong::Refuse, out, error), ReadStatus::Refused);
  EXPECT_NE(error.find("larger than 9 bytes"), std::string::npos) << error;
  EXPECT_EQ(ReadPlayerFile(Path("ten"), 4, TooLong::Cut, out, error), ReadStatus::Ok);
  EXPECT_EQ(out, "0123");
}

// Reading, writing the settings and saving the launcher dialog must each refuse the odd entry.
// None of them may rename a regular file over it.
TEST_F(PlayerFilesTest, SettingsFileThatIsNotAFileIsRefusedByEveryReaderAndWriter) {
  for (const auto& odd : kOddFiles) {
    SCOPED_TRACE(odd.word);
    fs::remove_all(Path("config.cfg"));
    MakeOdd("config.cfg", odd.kind);
    ConfigImage image;
    std::string error;
    EXPECT_FALSE(ReadConfigFile(Path("config.cfg"), image, &error));
    EXPECT_NE(error.find("config.cfg"), std::string::npos) << error;
    EXPECT_NE(error.find(odd.word), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(WriteConfigFile(Path("config.cfg"), image, &error));
    EXPECT_NE(error.find(odd.word), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(SaveLauncherDialog(Path("config.cfg"), LoadLauncherDialog(0, 0), &error));
    EXPECT_NE(error.find(odd.word), std::string::npos) << error;
    // Left as it was, not replaced by a file.
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(Path("config.cfg"))));
  }
}

// A 1 MiB file, rewritten from settings, keeps the size the image holds. It is rewritten in its
// first kConfigSavedBytes and copied unchanged after them. The launcher dialog's save over the
// same big file leaves 64 bytes.
TEST_F(PlayerFilesTest, HugeSettingsFileIsCutToWhatTheFormatHolds) {
  std::string big(1 << 20, '\0');
  // The bytes vary along the file, so a shifted or cut copy cannot match.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + 1);
  Write("config.cfg", big);
  ConfigImage image;
  std::string error;
  ASSERT_TRUE(ReadConfigFile(Path("config.cfg"), image, &error)) << error;
  Game g;
  LoadSettings(g, image);
  ASSERT_TRUE(WriteConfigFile(Path("config.cfg"), SaveSettings(g), &error)) << error;
  std::string after;
  ASSERT_TRUE(ReadWholeFile(Path("config.cfg"), after));
  ASSERT_EQ(after.size(), image.size());
  const size_t saved = static_cast<size_t>(kConfigSavedBytes);
  EXPECT_EQ(after.substr(saved), big.substr(saved, image.size() - saved));

  ASSERT_TRUE(WriteFileAtomically(Path("config.cfg"), big, error));
  ASSERT_TRUE(SaveLauncherDialog(Path("config.cfg"), LoadLauncherDialog(0, 0), &error)) << error;
  ASSERT_TRUE(ReadWholeFile(Path("config.cfg"), after));
  EXPECT_EQ(after.size(), 64u);
}

// Odd entries and a 4 MiB replay are refused. The list is capped: names are joined by '/', so the
// count of '/' plus one is the number listed.
TEST_F(PlayerFilesTest, ReplayFilesAndTheirListAreBounded) {
  Game g;
  for (const auto& odd : kOddFiles) {
    SCOPED_TRACE(odd.word);
    fs::remove_all(Path("odd.zkr"));
    MakeOdd("odd.zkr", odd.kind);
    std::string error;
    EXPECT_FALSE(ReadReplayFile(g, Path("odd.zkr"), error));
    EXPECT_NE(error.find(odd.word), std::string::npos) << error;
  }
  fs::remove_all(Path("odd.zkr"));
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(Path("huge.zkr"), std::string(4 << 20, 'x'), error));
  EXPECT_FALSE(ReadReplayFile(g, Path("huge.zkr"), error));
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
  fs::remove(Path("huge.zkr"));

  // Five more files than the cap; empty files still count.
  for (size_t k = 0; k < kMaxListedReplays + 5; ++k) Write("r" + std::to_string(k) + ".zkr", "");
  const std::string list = GetReplayList(dir_.string());
  EXPECT_EQ(static_cast<size_t>(std::count(list.begin(), list.end(), '/')) + 1, kMaxListedReplays);
}

// Only a save's name plus a dot and six letters or digits is stale. The kept names fail on length
// (".tmp", seven letters), on the base name, on a hyphen, or by having no suffix.
TEST_F(PlayerFilesTest, StaleTemporaryFilesOfOurSavesAreRemovedAndNothingElse) {
  const std::vector<std::string> stale = {"config.cfg.AbC123", "zelka-kalden.ini.x1Y2z3", "My Run.zkr.Q9w8E7"};
  const std::vector<std::string> kept = {"config.cfg",       "config.cfg.tmp",    "config.cfg.ABCDEFG",
                                         "notes.txt.abcdef", "config.cfg.ab-def", "My Run.zkr",
                                         "zkr.abcdef"};
  for (const auto& name : stale) Write(name, "half");
  for (const auto& name : kept) Write(name, "keep");
  // A directory with a stale-looking name must survive; only files are removed.
  fs::create_directory(Path("config.cfg.zzzzzz"));  // not a file: left alone
  std::vector<std::string> removed = RemoveStaleSaves(dir_.string());
  // Sorted on both sides, so the test does not depend on the order of removal.
  std::sort(removed.begin(), removed.end());
  std::vector<std::string> want = stale;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(removed, want);
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(Path(name))) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(Path(name))) << name;
  EXPECT_TRUE(fs::is_directory(Path("config.cfg.zzzzzz")));
}

// What the writer synced, seen through the replaceable fsync.
std::vector<bool> g_syncedFolder;
// The stubs are captureless lambdas, so they report through globals. This one holds the descriptor
// the failing stub was given, so it can be probed after the write.
int g_failingFd = -1;

// The first stub records, through fstat, whether each synced descriptor is a directory, then
// really syncs. The second fails every sync with EIO.
TEST_F(PlayerFilesTest, SaveSyncsTheFolderAfterTheRenameAndClosesTheFileWhenSyncFails) {
  g_syncedFolder.clear();
  files_detail::sync_file = [](int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    g_syncedFolder.push_back(S_ISDIR(st.st_mode));
    return ::fsync(fd);
  };
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(Path("config.cfg"), std::string("abc"), error)) << error;
  EXPECT_EQ(g_syncedFolder, (std::vector<bool>{false, true}));  // the file, then its folder

  files_detail::sync_file = [](int fd) {
    g_failingFd = fd;
    errno = EIO;
    return -1;
  };
  EXPECT_FALSE(WriteFileAtomically(Path("config.cfg"), std::string("defg"), error));
  EXPECT_NE(error.find("cannot finish writing"), std::string::npos) << error;
  ASSERT_GE(g_failingFd, 0);
  // Zeroed, so the EBADF checked below can only come from the fcntl call.
  errno = 0;
  EXPECT_EQ(::fcntl(g_failingFd, F_GETFD), -1) << "the temporary file was left open";
  EXPECT_EQ(errno, EBADF);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(Path("config.cfg"), text));
  EXPECT_EQ(text, "abc");
  // One entry left: the old config.cfg, with no temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace zk
