/*
 * Replaces a file by writing a temporary sibling, syncing it and renaming it over the target, and
 * reads a whole file into a string. Each failure after the temporary exists unlinks it and fills
 * error.
 */
#include "base/files.h"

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

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  // mkstemp needs a writable, NUL-terminated template ending in six X's, so it is built in a
  // vector.
  std::vector<char> templ(path.begin(), path.end());
  for (char c : std::string_view(".XXXXXX")) templ.push_back(c);
  templ.push_back('\0');
  const int fd = ::mkstemp(templ.data());
  if (fd < 0) {
    error = "cannot create a file next to " + path + ": " + std::strerror(errno);
    return false;
  }
  const std::string temp(templ.data());
  ::fchmod(fd, 0644);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A write cut short by a signal is retried, and a partial write resumes at the first
      // unwritten byte.
      if (errno == EINTR) continue;
      error = "cannot write " + temp + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // The data is synced to disk before the rename, so the name never points at an unfinished file.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = "cannot finish writing " + temp + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  // rename replaces an existing target in one step, so readers see the old or the new file, never
  // a mix.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot move " + temp + " to " + path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  // Only a hard read error counts as failure; out is left unchanged whenever false is returned.
  if (in.bad()) return false;
  out = ss.str();
  return true;
}

}  // namespace zk
