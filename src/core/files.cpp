#include "core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace zk {

namespace files_detail {
int (*sync_file)(int fd) = ::fsync;
}  // namespace files_detail

namespace {

constexpr std::string_view kTempSuffix = ".XXXXXX";

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// What a non-regular file is, for a message.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// The file a save of path replaces. A name that is a symbolic link (a settings file
// kept in a synced or version-controlled folder) is saved through the link: the
// temporary file goes beside the link's target and is renamed over the target, so
// the link stays and the linked file gets the new bytes. Relative links count from
// the folder of the link. A loop of links is left as it is.
std::string SaveTarget(const std::string& path) {
  std::string target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    std::vector<char> to(4096);
    const ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
    if (n <= 0 || static_cast<size_t>(n) >= to.size()) return path;
    const std::string link(to.data(), static_cast<size_t>(n));
    target = link[0] == '/' ? link : FolderOf(target) + "/" + link;
  }
  return path;
}

}  // namespace

bool AtomicFileWriter::Open(const std::string& given, std::string& error) {
  Abandon();
  const std::string path = SaveTarget(given);
  std::vector<char> templ(path.begin(), path.end());
  for (char c : kTempSuffix) templ.push_back(c);
  templ.push_back('\0');
  const int fd = ::mkstemp(templ.data());
  if (fd < 0) {
    error = "cannot create a file next to " + path + ": " + std::strerror(errno);
    return false;
  }
  ::fchmod(fd, 0644);
  path_ = path;
  temp_ = templ.data();
  fd_ = fd;
  return true;
}

bool AtomicFileWriter::Write(std::string_view bytes, std::string& error) {
  if (fd_ < 0) {
    error = "cannot write " + path_ + ": it is not open";
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = "cannot write " + temp_ + ": " + std::strerror(errno);
      Abandon();
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool AtomicFileWriter::Commit(std::string& error) {
  if (fd_ < 0) {
    error = "cannot write " + path_ + ": it is not open";
    return false;
  }
  // The file is closed whether or not the sync worked.
  const bool synced = files_detail::sync_file(fd_) == 0;
  const int syncErrno = errno;
  const bool closed = ::close(fd_) == 0;
  const int closeErrno = errno;
  fd_ = -1;
  if (!synced || !closed) {
    error = "cannot finish writing " + temp_ + ": " + std::strerror(synced ? closeErrno : syncErrno);
    Abandon();
    return false;
  }
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
    error = "cannot move " + temp_ + " to " + path_ + ": " + std::strerror(errno);
    Abandon();
    return false;
  }
  temp_.clear();
  // The new name lives in the folder: sync it too. The file is complete either way,
  // so a folder that cannot be synced (some file systems refuse) is not an error.
  const int dir = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    files_detail::sync_file(dir);
    ::close(dir);
  }
  return true;
}

void AtomicFileWriter::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  AtomicFileWriter file;
  return file.Open(path, error) && file.Write(bytes, error) && file.Commit(error);
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return false;
  out = ss.str();
  return true;
}

ReadStatus ReadPlayerFile(const std::string& path, size_t limit, TooLong tooLong, std::string& out,
                          std::string& error) {
  out.clear();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    error = "cannot read " + path + ": " + std::strerror(errno);
    return ReadStatus::Refused;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + " is " + KindOf(st.st_mode) + ", not a file the game can read";
    return ReadStatus::Refused;
  }
  // Opened without blocking, and checked again once open: the name may have been
  // replaced by a pipe or a device in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    error = "cannot read " + path + ": " + std::strerror(errno);
    return ReadStatus::Refused;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path + " is " + KindOf(st.st_mode) + ", not a file the game can read";
    ::close(fd);
    return ReadStatus::Refused;
  }
  // One byte past the limit tells a file that is too long from one that fits.
  const size_t want = tooLong == TooLong::Cut ? limit : limit + 1;
  std::string bytes(want, '\0');
  size_t got = 0;
  while (got < want) {
    const ssize_t n = ::read(fd, bytes.data() + got, want - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = "cannot read " + path + ": " + std::strerror(errno);
      ::close(fd);
      return ReadStatus::Refused;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got > limit) {
    error = path + " is larger than " + std::to_string(limit) + " bytes, far more than the game ever writes";
    return ReadStatus::Refused;
  }
  bytes.resize(got);
  out = std::move(bytes);
  return ReadStatus::Ok;
}

bool IsTemporaryNameOf(std::string_view name, std::string_view base) {
  if (base.empty() || name.size() != base.size() + kTempSuffix.size()) return false;
  if (name.substr(0, base.size()) != base || name[base.size()] != '.') return false;
  for (const char ch : name.substr(base.size() + 1)) {
    const bool alnum = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (!alnum) return false;
  }
  return true;
}

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder, bool (*keep)(std::string_view base)) {
  std::vector<std::string> removed;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return removed;
  std::vector<std::string> found;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name.size() <= kTempSuffix.size()) continue;
    const std::string_view base = name.substr(0, name.size() - kTempSuffix.size());
    if (IsTemporaryNameOf(name, base) && keep(base)) found.emplace_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : found) {
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) removed.push_back(name);
  }
  return removed;
}

}  // namespace zk
