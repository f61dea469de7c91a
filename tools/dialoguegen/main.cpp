// dialoguegen: checks the dialogue source and writes what the game needs from it.
//   dialoguegen SOURCE --header OUT.h            the constants for the boss code
//   dialoguegen SOURCE --script IN.txt OUT.txt   a stage script with its placeholders filled
#include <cstdio>
#include <string>

#include "core/files.h"
#include "dialogue_source.h"

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "dialoguegen: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zk::dialogue;
  const bool header = argc == 4 && std::string(argv[2]) == "--header";
  const bool script = argc == 5 && std::string(argv[2]) == "--script";
  if (!header && !script) return Fail("usage: dialoguegen SOURCE --header OUT | --script IN OUT");
  std::string source;
  if (!zk::ReadWholeFile(argv[1], source)) return Fail(std::string("cannot read ") + argv[1]);
  ParseResult parsed = ParseDialogueSource(source);
  if (!parsed.error.empty()) return Fail(std::string(argv[1]) + ", " + parsed.error);
  std::string out;
  std::string target;
  if (header) {
    out = GenerateHeader(parsed.dialogues);
    target = argv[3];
  } else {
    std::string in;
    if (!zk::ReadWholeFile(argv[3], in)) return Fail(std::string("cannot read ") + argv[3]);
    std::string error;
    out = FillPlaceholders(in, parsed.dialogues, error);
    if (!error.empty()) return Fail(std::string(argv[3]) + ": " + error);
    target = argv[4];
  }
  std::string error;
  if (!zk::WriteFileAtomically(target, out, error)) return Fail(error);
  return 0;
}
