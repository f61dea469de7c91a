// Whole-file writes that never leave a half-written file: the bytes go to a fresh
// temporary file beside the target, which is renamed over it once complete.
// Bounded reads for the player's own folder, where anything may sit under a name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// Returns false with a message naming the file when anything fails; the target is
// then unchanged. A target that is a symbolic link is saved through it: the link's
// target gets the bytes, the link stays. After the rename the folder is synced too, so the new name
// survives a power cut.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// The same save for a file too large to hold whole (a trace of every frame of a
// game): Open makes the temporary file, Write adds to it as the bytes come, Commit
// completes it and renames it over the target. A failed step removes the temporary
// file and leaves the target unchanged; so does dropping the object before Commit.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter() { Abandon(); }

  bool Open(const std::string& path, std::string& error);
  bool Write(std::string_view bytes, std::string& error);
  bool Commit(std::string& error);
  // Removes the temporary file, if one is open.
  void Abandon();
  bool IsOpen() const { return fd_ >= 0; }
  // The temporary file's name while one is open.
  const std::string& TemporaryPath() const { return temp_; }

 private:
  std::string path_, temp_;
  int fd_ = -1;
};

// Reads a whole file. Returns false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);

// A file of the player's folder (settings, replays). Anything but a regular file
// (a named pipe, a device, a folder, a socket) is refused before it is read, and
// never blocks the game. A file longer than limit is refused (TooLong::Refuse) or
// read only as far as limit (TooLong::Cut), for formats that need only their start.
enum class ReadStatus { Ok, Missing, Refused };
enum class TooLong { Refuse, Cut };
ReadStatus ReadPlayerFile(const std::string& path, size_t limit, TooLong tooLong, std::string& out, std::string& error);

// The temporary name WriteFileAtomically uses for target: target + "." + six letters
// or digits. True when name is one for a target named base.
bool IsTemporaryNameOf(std::string_view name, std::string_view base);
// Removes from folder the temporary files an interrupted WriteFileAtomically left
// behind for targets whose name keep(base) accepts. Only regular files are removed.
// Returns the names removed.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder, bool (*keep)(std::string_view base));

namespace files_detail {
// The fsync the writer calls; a test may replace it to see what is synced or to
// make it fail.
extern int (*sync_file)(int fd);
}  // namespace files_detail

}  // namespace zk
