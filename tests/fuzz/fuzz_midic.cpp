// The music compiler: any text compiles or is refused with a MidicError; whatever
// compiles must pass the game's own MIDI check, since the game plays it.
#include <string>

#include "fuzz_target.h"
#include "midi_check.h"
#include "midic.h"

ZK_FUZZ_TARGET(midic) {
  try {
    const zk::midic::Song song = zk::midic::ParseSong(zk::fuzz::Text(data, size));
    const std::vector<uint8_t> smf = zk::midic::EncodeSmf(song);
    std::string why;
    const bool ok = zk::CheckMidiFile(std::string_view(reinterpret_cast<const char*>(smf.data()), smf.size()), &why);
    if (!ok) std::fprintf(stderr, "the compiled file fails the MIDI check: %s\n", why.c_str());
    zk::fuzz::Check(ok, "a compiled song must pass the MIDI check");
  } catch (const zk::midic::MidicError&) {}
  return 0;
}
