// Pictures: any bytes are refused with a message naming the file or give a picture
// of the size the header claims, inside the limits.
#include <string>

#include "fuzz_target.h"
#include "io/png_io.h"

ZK_FUZZ_TARGET(png) {
  zk::Surface out(3, 2, 0x123456);
  std::string error;
  if (!zk::ReadPngFromMemory(zk::fuzz::Text(data, size), "fuzz.png", out, &error)) {
    zk::fuzz::Check(error.rfind("fuzz.png", 0) == 0, "a refusal must name the file");
    zk::fuzz::Check(out.width() == 3 && out.height() == 2, "a refused picture must leave the old one");
    return 0;
  }
  zk::fuzz::Check(out.width() > 0 && out.height() > 0, "a picture has pixels");
  zk::fuzz::Check(static_cast<uint64_t>(out.width()) * out.height() <= zk::kMaxPngPixels, "the size limit holds");
  return 0;
}
