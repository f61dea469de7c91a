// The MIDI check in front of the synthesiser: any bytes are judged without reading
// past their end, and a refusal says why.
#include <string>

#include "fuzz_target.h"
#include "midi_check.h"

ZK_FUZZ_TARGET(midi_check) {
  // A copy of exactly size bytes, so reading one past the end is caught.
  const std::string bytes(zk::fuzz::Text(data, size));
  std::string why;
  if (!zk::CheckMidiFile(bytes, &why)) zk::fuzz::Check(!why.empty(), "a refused MIDI file must say why");
  return 0;
}
