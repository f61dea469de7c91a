// Hand-made hostile inputs that once crashed the game or took all its memory.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "core/files.h"
#include "engine/stage_script.h"
#include "fixtures.h"
#include "io/png_io.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

// Stage lengths no stage picture can have: the line is refused with a message that
// names it, the stage keeps its picture and its length, and the game runs on.
TEST(BadInput, AbsurdStageLengthsAreRefusedAndTheGameRunsOn) {
  for (const char* length : {"100000000", "3000000", "2147483647", "-2147483648", "-1", "32001"}) {
    test::TestGame t;
    t.AddStage(1, std::string("stage,01,4000,0.5\njiki\nstage,01,") + length + ",0.5\n");
    t.Start(1);
    t.Frames(6);
    ASSERT_EQ(t.errors.errors.size(), 1u) << length;
    EXPECT_NE(t.errors.errors[0].find(std::string("Stage length ") + length + " is out of range"), std::string::npos)
        << t.errors.errors[0];
    EXPECT_NE(t.errors.errors[0].find("script line 3"), std::string::npos) << t.errors.errors[0];
    EXPECT_EQ(t.g.StageLength, 4000);
    EXPECT_EQ(t.g.BackgroundRows, 4002);
    t.Frames(60);  // and the frames after it draw from the picture it kept
  }
  // The largest allowed length still loads.
  test::TestGame t;
  t.AddStage(1, "stage,01," + std::to_string(kMaxStageLength) + ",0.5\njiki\n");
  t.Start(1);
  t.Frames(3);
  EXPECT_TRUE(t.errors.errors.empty());
  EXPECT_EQ(t.g.StageLength, kMaxStageLength);
}

TEST(BadInput, APictureThatCannotBeHadLeavesTheOldOne) {
  Surface s(4, 3, 0x123456);
  EXPECT_THROW(s.Resize(1 << 30, 1 << 30), std::bad_alloc);
  EXPECT_EQ(s.width(), 4);
  EXPECT_EQ(s.height(), 3);
  EXPECT_EQ(s.at(3, 2), 0x123456u);
}

void PutBigEndian(std::string& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>(v >> (24 - 8 * k));
}

// A small valid PNG whose header is rewritten to claim width x height pixels (with
// the header's checksum made right, so only the size is wrong).
std::string PngClaiming(const fs::path& dir, uint32_t width, uint32_t height) {
  const std::string path = (dir / "real.png").string();
  EXPECT_TRUE(WritePng(path, Surface(2, 2, 0xFF0000)));
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes));
  PutBigEndian(bytes, 16, width);
  PutBigEndian(bytes, 20, height);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17);
  PutBigEndian(bytes, 29, static_cast<uint32_t>(crc));
  return bytes;
}

TEST(BadInput, AHugePictureHeaderIsRefusedByNameBeforeAnyAllocation) {
  const fs::path dir = fs::temp_directory_path() / ("zk_badpng_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string bytes = PngClaiming(dir, 1000000, 1000000);
  const std::string path = (dir / "stage1.png").string();
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, bytes, error));
  Surface out(5, 5, 0xABCDEF);
  EXPECT_FALSE(ReadPng(path, out, &error));
  EXPECT_NE(error.find("stage1.png"), std::string::npos) << error;
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  EXPECT_EQ(out.width(), 5);

  // The sizes the game really uses still load.
  ASSERT_TRUE(WriteFileAtomically(path, PngClaiming(dir, 2, 2), error));
  EXPECT_TRUE(ReadPng(path, out, &error)) << error;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zk
