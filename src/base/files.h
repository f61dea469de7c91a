// Whole-file writes that never leave a half-written file: the bytes go to a fresh
// temporary file beside the target, which is renamed over it once complete.
#pragma once

#include <string>
#include <string_view>

namespace zk {

// Returns false with a message naming the file when anything fails; the target is
// then unchanged.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace zk
