// Runs saved inputs through the fuzz targets: every finding of the fuzzers is kept
// under tests/fuzz/regressions/TARGET and runs here in the normal test suite.
//   zk_fuzz_regressions TARGET FILE_OR_FOLDER...
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace fs = std::filesystem;

namespace zk::fuzz {

// A function-local static, so targets registered from other files' static initialisers always find
// the map built, whatever order those initialisers run in.
std::map<std::string, Target>& Targets() {
  static std::map<std::string, Target> targets;
  return targets;
}

// ZK_FUZZ_TARGET calls this from a static flag's initialiser; a second target of the same name
// replaces the first, and true is returned only to give that flag a value.
bool Register(const char* name, Target target) {
  Targets()[name] = target;
  return true;
}

}  // namespace zk::fuzz

int main(int argc, char** argv) {
  // At least a target and one path are needed; an unknown target prints the registered names and
  // exits with 2.
  if (argc < 3 || !zk::fuzz::Targets().count(argv[1])) {
    std::cerr << "usage: zk_fuzz_regressions TARGET FILE_OR_FOLDER...\ntargets:";
    for (const auto& [name, t] : zk::fuzz::Targets()) std::cerr << " " << name;
    std::cerr << "\n";
    return 2;
  }
  const zk::fuzz::Target target = zk::fuzz::Targets()[argv[1]];
  std::vector<fs::path> files;
  for (int i = 2; i < argc; ++i) {
    std::error_code ec;
    if (fs::is_directory(argv[i], ec)) {
      for (const auto& e : fs::recursive_directory_iterator(argv[i]))
        if (e.is_regular_file() && e.path().filename() != "README.md") files.push_back(e.path());
    } else if (fs::is_regular_file(argv[i], ec)) {
      files.push_back(argv[i]);
    } else {
      std::cerr << "zk_fuzz_regressions: " << argv[i] << " does not exist\n";
      return 2;
    }
  }
  // Sorted paths make the run order, and so the log, the same on every run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::cerr << argv[1] << ": " << f.string() << " (" << bytes.size() << " bytes)\n";
    // The return value is ignored: a broken property aborts inside Check and fails the run.
    target(bytes.data(), bytes.size());
  }
  std::cout << argv[1] << ": " << files.size() << " inputs ran\n";
  return 0;
}
