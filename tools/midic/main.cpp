// midic: compiles one tune text into a Standard MIDI File.
//   midic SONG.txt OUT.mid      write the file (through a temporary file, renamed into place)
//   midic --info SONG.txt       print bars, ticks and seconds without writing anything
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/files.h"
#include "midic.h"

namespace {

// The output is written beside its target and renamed into place, so a build that
// stops half-way never leaves a broken file behind.
bool WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::string error;
  if (zk::WriteFileAtomically(path.string(), bytes, error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool info = argc == 3 && std::string(argv[1]) == "--info";
  if (!info && argc != 3) {
    std::cerr << "usage: midic SONG.txt OUT.mid | midic --info SONG.txt\n";
    return 2;
  }
  const std::string in_path = info ? argv[2] : argv[1];
  std::string text;
  if (!zk::ReadWholeFile(in_path, text)) {
    std::cerr << "midic: cannot read " << in_path << "\n";
    return 1;
  }
  try {
    const zk::midic::Song song = zk::midic::ParseSong(text);
    const std::vector<uint8_t> smf = zk::midic::EncodeSmf(song);
    if (info) {
      std::printf("%s: %u bars, %u ticks, %.2f s, %zu tracks, %zu bytes\n", in_path.c_str(),
                  song.length_ticks / song.bar_ticks, song.length_ticks, song.Seconds(), song.tracks.size(),
                  smf.size());
      return 0;
    }
    if (!WriteAtomically(argv[2], smf)) {
      std::cerr << "midic: cannot write " << argv[2] << "\n";
      return 1;
    }
  } catch (const zk::midic::MidicError& e) {
    std::cerr << in_path << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
