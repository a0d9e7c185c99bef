/*
 * Tests Bitmap, whose pixels are 32-bit words stored row after row with no padding, so a pixel
 * sits at byte (y * width + x) * 4. Create must make a zero-filled, top-down image and replace any
 * earlier one. Release clears the handles but keeps the size, and a size Create refuses leaves the
 * bitmap empty. SavePng must write every byte, alpha included, and reload to the same bytes. A
 * failed save must leave nothing on disk, and saving an empty bitmap is a fatal error.
 */
#include "graphics/bitmap.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "graphics/fatal_child.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace {

uint32_t PixelAt(const Bitmap& bitmap, int x, int y) {
  uint32_t pixel;
  // The row index is widened to size_t before multiplying, so large images do not overflow int;
  // memcpy reads the word without assuming alignment. For example, x = 3, y = 2 and width 64 give
  // (128 + 3) * 4 = byte 524.
  std::memcpy(&pixel, bitmap.pixels + (static_cast<size_t>(y) * bitmap.width + x) * 4, 4);
  return pixel;
}

void SetPixel(Bitmap& bitmap, int x, int y, uint32_t pixel) {
  std::memcpy(bitmap.pixels + (static_cast<size_t>(y) * bitmap.width + x) * 4, &pixel, 4);
}

// Pixels with every byte value in every channel, alpha included, that deflate cannot shrink.
void FillWithNoise(Bitmap& bitmap) {
  // A fixed seed makes every run produce the same noise. The xor folds high bits of the linear
  // congruential state into the low bytes, whose own bits repeat with short periods.
  uint32_t state = 12345;
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      state = state * 1103515245u + 12345u;
      SetPixel(bitmap, x, y, state ^ (state >> 15));
    }
  }
}

TEST(BitmapTest, CreateMakesAZeroedTopDownImage) {
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(64, 32));
  ASSERT_NE(bitmap.dc, nullptr);
  ASSERT_NE(bitmap.hbitmap, nullptr);
  ASSERT_NE(bitmap.pixels, nullptr);
  EXPECT_EQ(bitmap.width, 64);
  EXPECT_EQ(bitmap.height, 32);
  const BITMAPINFOHEADER& header = *bitmap.header;
  EXPECT_EQ(header.biSize, 40u);
  EXPECT_EQ(header.biWidth, 64);
  // A negative height marks rows as top-down, with row 0 first in memory.
  EXPECT_EQ(header.biHeight, -32);
  EXPECT_EQ(header.biPlanes, 1);
  EXPECT_EQ(header.biBitCount, 32);
  EXPECT_EQ(header.biCompression, BI_RGB);
  // 64 * 32 * 4 = 8192 bytes: 32-bit rows are already multiples of four bytes, so no padding is
  // counted.
  EXPECT_EQ(header.biSizeImage, 64u * 32u * 4u);
  EXPECT_EQ(header.biXPelsPerMeter, 0);
  EXPECT_EQ(header.biClrUsed, 0u);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_EQ(PixelAt(bitmap, x, y), 0u);
  }
}

TEST(BitmapTest, CreateAgainReplacesTheImageWithABlankOne) {
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(8, 8));
  FillWithNoise(bitmap);
  // The second Create uses a different size on a noise-filled bitmap; only zeros may remain.
  ASSERT_TRUE(bitmap.Create(9, 3));
  EXPECT_EQ(bitmap.width, 9);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 9; ++x) ASSERT_EQ(PixelAt(bitmap, x, y), 0u);
  }
}

TEST(BitmapTest, ReleaseEmptiesButKeepsTheSize) {
  Bitmap bitmap;
  bitmap.Release();  // empty: nothing happens
  EXPECT_EQ(bitmap.dc, nullptr);
  ASSERT_TRUE(bitmap.Create(64, 32));
  bitmap.Release();
  EXPECT_EQ(bitmap.dc, nullptr);
  EXPECT_EQ(bitmap.hbitmap, nullptr);
  EXPECT_EQ(bitmap.pixels, nullptr);
  EXPECT_EQ(bitmap.header, nullptr);
  EXPECT_EQ(bitmap.width, 64);
  EXPECT_EQ(bitmap.height, 32);
  // Releasing an already released bitmap must also do nothing.
  bitmap.Release();
}

TEST(BitmapTest, CreateReportsSizesItCannotMake) {
  const struct {
    int32_t width, height;
  } sizes[] = {{0, 1}, {1, 0}, {-5, 5}, {INT32_MAX, INT32_MAX}};
  for (const auto& size : sizes) {
    Bitmap bitmap;
    // Each case starts from a live image, so the refused Create must also release it, as the null
    // checks show.
    ASSERT_TRUE(bitmap.Create(2, 2));
    EXPECT_FALSE(bitmap.Create(size.width, size.height)) << size.width << "x" << size.height;
    EXPECT_EQ(bitmap.dc, nullptr);
    EXPECT_EQ(bitmap.pixels, nullptr);
  }
}

TEST(BitmapTest, SavePngWritesEveryByteAlphaIncluded) {
  TempDir folder;
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(37, 21));
  FillWithNoise(bitmap);
  std::string path = folder.Path() + "/out.png";
  ASSERT_TRUE(bitmap.SavePng(path.c_str()));

  int width = 0, height = 0;
  // Each decoded RGBA word must equal the raw in-memory word, so the file keeps the buffer's
  // channel order and alpha.
  std::vector<uint32_t> saved = DecodeRgbaPng(folder.Read("out.png"), &width, &height);
  ASSERT_EQ(width, 37);
  ASSERT_EQ(height, 21);
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 37; ++x) ASSERT_EQ(saved[y * 37 + x], PixelAt(bitmap, x, y));
  }

  Bitmap again;
  ASSERT_TRUE(again.Load(path.c_str(), path.c_str(), 0, 0));
  ASSERT_EQ(std::memcmp(again.pixels, bitmap.pixels, 37 * 21 * 4), 0);
}

TEST(BitmapTest, SavePngIntoAMissingFolderReportsFailure) {
  TempDir folder;
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(4, 4));
  std::string path = folder.Path() + "/missing/out.png";
  EXPECT_FALSE(bitmap.SavePng(path.c_str()));
  // The failed save must not create the missing folder on its way.
  EXPECT_FALSE(folder.Exists("missing"));
}

TEST(BitmapTest, SavePngToAFullDeviceFailsAndLeavesTheDeviceAlone) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(64, 64));
  FillWithNoise(bitmap);
  // Writes to /dev/full fail for lack of space.
  EXPECT_FALSE(bitmap.SavePng("/dev/full"));
  // The failed save must not remove or replace the device node to clean up.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// Saves under a file-size limit that cuts the file short; 0 when the save reported failure
// and left no file behind.
int SaveUnderFileSizeLimit(const std::string& path) {
  // With SIGXFSZ ignored, writing past the limit fails the write instead of killing the process.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = 4096;
  // 128 * 128 * 4 = 65536 bytes of incompressible noise guarantee the PNG passes the 4096-byte
  // limit.
  setrlimit(RLIMIT_FSIZE, &limit);
  Bitmap bitmap;
  bitmap.Create(128, 128);
  FillWithNoise(bitmap);
  bool saved = bitmap.SavePng(path.c_str());
  // Exit code 0 needs both a reported failure and no file left behind.
  return !saved && !std::filesystem::exists(path) ? 0 : 1;
}

TEST(BitmapTest, SavePngThatCannotWriteEverythingRemovesThePartialFile) {
  TempDir folder;
  std::string path = folder.Path() + "/cut.png";
  // EXPECT_EXIT runs the save in a child, so the size limit and signal setting never reach the
  // test process.
  EXPECT_EXIT(std::exit(SaveUnderFileSizeLimit(path)), testing::ExitedWithCode(0), "");
}

TEST(BitmapDeathTest, SavingAnEmptyBitmapIsFatal) {
  // The fatal path must exit with code 255 and print the message matched here; the helper makes
  // the child answer the message box at once.
  EXPECT_EXIT(
      {
        BecomeFatalErrorChild();
        Bitmap bitmap;
        bitmap.SavePng("never.png");
      },
      testing::ExitedWithCode(255), "空のビットマップをセーブしようとしました。");
}

}  // namespace
