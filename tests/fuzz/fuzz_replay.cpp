// Replay files: any bytes are refused with a reason or parsed; a parsed file
// written out again gives back exactly the same bytes.
#include <memory>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "replay/replay.h"

ZK_FUZZ_TARGET(replay) {
  const std::vector<uint8_t> bytes(data, data + size);
  auto records = std::make_unique<std::array<zk::ReplayRecord, 4>>();
  std::string error;
  if (!zk::ParseReplayFile(bytes, *records, error)) {
    zk::fuzz::Check(!error.empty(), "a refused replay must say why");
    return 0;
  }
  zk::fuzz::Check(zk::SerializeReplay(*records) == bytes, "a parsed replay must serialise to the same bytes");
  return 0;
}
