// langgen: checks the tables of texts and writes the header the game reads them from.
//   langgen JA.txt EN.txt DIALOGUE.txt OUT.h FOLDER...
// Every .cpp, .h and .txt under the folders is a source that may show a text.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"
#include "dialogue_source.h"
#include "lang_source.h"

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "langgen: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) return Fail("usage: langgen JA.txt EN.txt DIALOGUE.txt OUT.h FOLDER...");
  std::string jaText, enText, dialogueText;
  for (auto [path, into] :
       {std::pair{argv[1], &jaText}, std::pair{argv[2], &enText}, std::pair{argv[3], &dialogueText}})
    if (!zk::ReadWholeFile(path, *into)) return Fail(std::string("cannot read ") + path);
  const zk::lang::Table ja = zk::lang::ParseTable(jaText);
  if (!ja.error.empty()) return Fail(std::string(argv[1]) + ", " + ja.error);
  const zk::lang::Table en = zk::lang::ParseTable(enText);
  if (!en.error.empty()) return Fail(std::string(argv[2]) + ", " + en.error);
  const zk::dialogue::ParseResult dialogue = zk::dialogue::ParseDialogueSource(dialogueText);
  if (!dialogue.error.empty()) return Fail(std::string(argv[3]) + ", " + dialogue.error);

  std::vector<std::string> paths;
  for (int k = 5; k < argc; ++k) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(argv[k], ec); !ec && it != decltype(it)();
         it.increment(ec)) {
      const auto ext = it->path().extension();
      if (it->is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".txt"))
        paths.push_back(it->path().string());
    }
    if (ec) return Fail(std::string("cannot list ") + argv[k] + ": " + ec.message());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> sources;
  for (const std::string& p : paths) {
    if (p.find("/lang/") != std::string::npos) continue;  // the tables do not use themselves
    std::string s;
    if (!zk::ReadWholeFile(p, s)) return Fail("cannot read " + p);
    sources.push_back(std::move(s));
  }
  const std::vector<std::string> faults = zk::lang::CheckTables(ja, en, dialogue.dialogues, sources);
  for (const std::string& f : faults) std::fprintf(stderr, "langgen: %s\n", f.c_str());
  if (!faults.empty()) return 1;
  // The header is rewritten only when it changes: every source edit runs the check,
  // and what includes the header need not be compiled again for it.
  const std::string header = zk::lang::GenerateHeader(ja, en);
  std::string before;
  if (zk::ReadWholeFile(argv[4], before) && before == header) return 0;
  std::string error;
  if (!zk::WriteFileAtomically(argv[4], header, error)) return Fail(error);
  return 0;
}
