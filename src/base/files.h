// Whole-file writes that never leave a half-written file: the bytes go to a fresh
// temporary file beside the target, which is renamed over it once complete.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// Returns false with a message naming the file when anything fails; the target is
// then unchanged.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Reads a whole file. Returns false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);

}  // namespace zk
