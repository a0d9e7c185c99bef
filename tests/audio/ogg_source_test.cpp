// The byte window the decoder reads a stream through.
#include <gtest/gtest.h>

#include <string>

#include "audio/ogg_source.h"
#include "support/temp_dir.h"

namespace {

class OggSourceTest : public ::testing::Test {
 protected:
  // SetUp writes the ten bytes "0123456789" and opens them for reading. Because `source_` is
  // value-initialised, its start, size and position stay zero unless Window() sets them, and the
  // whole-file test below expects that state to read the file as it is.
  void SetUp() override {
    folder_.Write("f", "0123456789");
    source_.file = std::fopen((folder_.Path() + "/f").c_str(), "rb");
    ASSERT_NE(source_.file, nullptr);
  }
  void TearDown() override {
    if (source_.file != nullptr) OggSourceClose(&source_);
  }
  // The window "3456".
  void Window() {
    // The window is byte 3 (start) plus four bytes (size), which covers '3' to '6'. The file
    // itself is moved to byte 3 as well, so position 0 in the window and the file's own offset
    // point at the same byte.
    source_.start = 3;
    source_.size = 4;
    source_.position = 0;
    std::fseek(source_.file, 3, SEEK_SET);
  }
  std::string Read(size_t itemSize, size_t count) {
    char bytes[32] = {};
    // OggSourceRead returns a count of whole items, not bytes, so the string keeps n * itemSize
    // bytes. The zeroed buffer is never read past that length.
    size_t n = OggSourceRead(bytes, itemSize, count, &source_);
    return std::string(bytes, n * itemSize);
  }

  TempDir folder_;
  OggSource source_{};
};

TEST_F(OggSourceTest, ReadsStopAtTheWindowsEnd) {
  Window();
  EXPECT_EQ(Read(1, 10), "3456");
  EXPECT_EQ(Read(1, 10), "");
  EXPECT_EQ(OggSourceTell(&source_), 4);
  ASSERT_EQ(OggSourceSeek(&source_, 1, SEEK_SET), 0);
  EXPECT_EQ(Read(2, 3), "45");  // three bytes left: one whole item of two
  // An item size of zero gives no items, even though bytes are left in the window.
  EXPECT_EQ(Read(0, 3), "");
}

TEST_F(OggSourceTest, SeeksStayInsideTheWindow) {
  // Each case starts at window position `from`, seeks by `offset` from `origin`, and expects
  // `result` and the position afterwards. Every case with result -1 expects the position it
  // started at, so a failed seek moves nothing. For example {2, 5, SEEK_SET} would land past the
  // four-byte window, while {2, 4, SEEK_SET} lands exactly on its end and is allowed. Origin 7 is
  // not a seek origin at all and is rejected.
  struct Case {
    int64_t from, offset;
    int origin;
    int result;
    int64_t position;
  } cases[] = {
      {2, 0, SEEK_SET, 0, 0},   {2, 4, SEEK_SET, 0, 4},   {2, 5, SEEK_SET, -1, 2},
      {2, -1, SEEK_SET, -1, 2}, {2, 0, SEEK_END, 0, 4},   {2, -4, SEEK_END, 0, 0},
      {2, 1, SEEK_END, -1, 2},  {2, -5, SEEK_END, -1, 2}, {1, 2, SEEK_CUR, 0, 3},
      {1, -2, SEEK_CUR, -1, 1}, {1, 0, 7, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.offset << " " << c.origin);
    Window();
    ASSERT_EQ(OggSourceSeek(&source_, c.from, SEEK_SET), 0);
    EXPECT_EQ(OggSourceSeek(&source_, c.offset, c.origin), c.result);
    EXPECT_EQ(OggSourceTell(&source_), c.position);
    // At window position p below 4 the next byte is '3' + p. At position 4 the window is used up
    // and the read returns nothing.
    EXPECT_EQ(Read(1, 1),
              c.position < 4 ? std::string(1, static_cast<char>('3' + c.position)) : "");
  }
}

TEST_F(OggSourceTest, AWholeFileWindowPassesStraightThrough) {
  EXPECT_EQ(Read(1, 4), "0123");
  EXPECT_EQ(OggSourceSeek(&source_, -2, SEEK_END), 0);
  // In the ten-byte file, two before the end is offset 8.
  EXPECT_EQ(OggSourceTell(&source_), 8);
  EXPECT_EQ(Read(1, 10), "89");
}

TEST_F(OggSourceTest, CloseForgetsTheFile) {
  EXPECT_EQ(OggSourceClose(&source_), 0);
  // The file pointer is nulled, so TearDown does not close the file a second time.
  EXPECT_EQ(source_.file, nullptr);
}

}  // namespace
