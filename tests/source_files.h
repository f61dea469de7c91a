// The repository's own files, for tests that check what the sources say.
#pragma once

#include <string>

#include "core/files.h"

namespace zk::test {

// The whole of a file below the repository's root ("" when it cannot be read).
inline std::string ReadSource(const std::string& relative) {
  std::string text;
  if (!ReadWholeFile(std::string(ZK_SOURCE_DIR) + "/" + relative, text)) text.clear();
  return text;
}

}  // namespace zk::test
