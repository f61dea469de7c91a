// sfxgen: renders one effect patch into a WAV file.
//   sfxgen PATCH.txt OUT.wav [--espeak PROGRAM]
// With --espeak, patches that carry a "speech" line have their words spoken by that program
// (run directly, never through a shell) and then shaped by the patch. Without it, or when the
// program fails, the patch's "when nospeech" layers stand in, so a build never fails for want
// of a speech synthesiser.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "sfx.h"

extern char** environ;

namespace {

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The output is written beside its target and renamed into place, so a build that
// stops half-way never leaves a broken file behind.
bool WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::string error;
  if (zk::WriteFileAtomically(path.string(), bytes, error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

// Runs the speech program with an argument vector (no shell) and reads back what it wrote.
std::optional<std::vector<float>> Speak(const std::string& program, const zk::sfx::Patch& p,
                                        const std::filesystem::path& out_path) {
  const std::string tmp = out_path.string() + ".speech.tmp";
  std::vector<std::string> args = {
      program, "-v", p.speech_voice, "-s", std::to_string(p.speech_speed), "-p", std::to_string(p.speech_pitch),
      "-w",    tmp,  p.speech_text};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::filesystem::remove(tmp);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  const bool read = ReadFile(tmp, bytes);
  std::error_code ec;
  std::filesystem::remove(tmp, ec);
  if (!read) return std::nullopt;
  return zk::sfx::ReadWavAsMono44k(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  std::string espeak;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--espeak" && i + 1 < argc)
      espeak = argv[++i];
    else
      files.push_back(a);
  }
  if (files.size() != 2) {
    std::cerr << "usage: sfxgen PATCH.txt OUT.wav [--espeak PROGRAM]\n";
    return 2;
  }
  std::vector<uint8_t> raw;
  if (!ReadFile(files[0], raw)) {
    std::cerr << "sfxgen: cannot read " << files[0] << "\n";
    return 1;
  }
  try {
    const zk::sfx::Patch patch = zk::sfx::ParsePatch(std::string(raw.begin(), raw.end()));
    std::optional<std::vector<float>> speech;
    if (!patch.speech_text.empty() && !espeak.empty()) {
      speech = Speak(espeak, patch, files[1]);
      if (!speech) std::cerr << "sfxgen: " << files[0] << ": speech unavailable, using the non-verbal cue\n";
    }
    const std::vector<int16_t> samples = zk::sfx::Render(patch, speech);
    if (!WriteAtomically(files[1], zk::sfx::EncodeWav(samples))) {
      std::cerr << "sfxgen: cannot write " << files[1] << "\n";
      return 1;
    }
  } catch (const zk::sfx::SfxError& e) {
    std::cerr << files[0] << ": " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    // Nothing the parser or renderer throws is meant to get here; report it as the
    // tool's own failure rather than aborting.
    std::cerr << "sfxgen: " << files[0] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
