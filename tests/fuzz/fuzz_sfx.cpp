// The sound-effect patches: any text parses or is refused with an SfxError; short
// patches that parse are rendered too.
#include <optional>
#include <vector>

#include "fuzz_target.h"
#include "sfx.h"

ZK_FUZZ_TARGET(sfx) {
  try {
    const zk::sfx::Patch patch = zk::sfx::ParsePatch(zk::fuzz::Text(data, size));
    size_t sounding = 0;
    for (const auto& l : patch.layers) sounding += static_cast<size_t>(std::max(l.repeat, 1));
    // Rendering is the slow part; keep to sounds a fuzzer can afford many of.
    if (patch.length <= 0.2 && sounding <= 8) {
      const std::vector<int16_t> pcm = zk::sfx::Render(patch, std::nullopt);
      zk::fuzz::Check(!pcm.empty(), "a rendered patch has samples");
    }
  } catch (const zk::sfx::SfxError&) {}
  return 0;
}
