// One fuzz target per file. Built with libFuzzer (clang, -fsanitize=fuzzer) each file
// is its own fuzzer; in the normal build all of them go into one program that runs
// the saved inputs (findings and seeds) through them as regression tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zk::fuzz {

using Target = int (*)(const uint8_t* data, size_t size);
bool Register(const char* name, Target target);

// A property every input must keep; a broken one is a finding.
inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace zk::fuzz

#ifdef ZK_LIBFUZZER
#define ZK_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define ZK_FUZZ_TARGET(name)                                                                      \
  static int Fuzz_##name(const uint8_t* data, size_t size);                                       \
  [[maybe_unused]] static const bool kRegistered_##name = zk::fuzz::Register(#name, Fuzz_##name); \
  static int Fuzz_##name(const uint8_t* data, size_t size)
#endif
