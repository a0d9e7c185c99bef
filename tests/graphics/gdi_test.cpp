/*
 * Tests the GDI calls the platform layer provides. DIB sections come back zero-filled with rows of
 * width * 4 bytes, and failed headers return null and set the bits pointer to null. SelectObject
 * hands back the object it displaces, and a bitmap selected into a context cannot be deleted or
 * selected elsewhere. Null handles are refused, stock objects survive DeleteObject, and threads
 * can create and free their own objects side by side.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "platform/win32/gdi.h"

namespace {

// Callers pass a negative height for top-down rows; biSizeImage stays 0.
BITMAPINFOHEADER Header(LONG width, LONG height, WORD bitCount = 32) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  header.biCompression = BI_RGB;
  return header;
}

// A bare header can stand in for BITMAPINFO because 32-bit BI_RGB needs no colour table.
HBITMAP MakeSection(const BITMAPINFOHEADER& header, void** bits) {
  return CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS,
                          bits, nullptr, 0);
}

TEST(GdiTest, DibSectionIsZeroFilledWithRowsOfWidthTimesFour) {
  void* bits = nullptr;
  HBITMAP bitmap = MakeSection(Header(7, -5), &bits);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(bits, nullptr);
  const auto* bytes = static_cast<const uint8_t*>(bits);
  // 7 * 5 * 4 = 140 bytes: rows of 28 bytes with no padding.
  for (int i = 0; i < 7 * 5 * 4; ++i) ASSERT_EQ(bytes[i], 0) << i;
  // Writing the last byte shows the allocation really spans all 140 bytes.
  static_cast<uint8_t*>(bits)[7 * 5 * 4 - 1] = 0xAB;  // the last byte is ours to write
  EXPECT_TRUE(DeleteObject(bitmap));
}

// The 16384 x -32768 case is exactly 2^31 bytes. INT32_MIN + 1 is a top-down height of INT32_MAX
// whose negation fits in 32 bits.
TEST(GdiTest, DibSectionRefusesWhatItDoesNotMake) {
  const struct {
    BITMAPINFOHEADER header;
    const char* why;
  } cases[] = {
      {Header(4, 4), "bottom-up rows"},
      {Header(4, -4, 24), "24 bits a pixel"},
      {Header(0, -4), "no width"},
      {Header(4, 0), "no height"},
      {Header(-4, -4), "negative width"},
      {Header(INT32_MAX, INT32_MIN + 1), "more bytes than memory can address"},
      {Header(16384, -32768), "2 GiB"},
  };
  for (const auto& c : cases) {
    // The pointer is seeded non-null so the check proves that a refusal writes null into it.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(MakeSection(c.header, &bits), nullptr) << c.why;
    EXPECT_EQ(bits, nullptr) << c.why;
  }
}

TEST(GdiTest, SelectingReturnsTheDisplacedBitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  void* bits = nullptr;
  HBITMAP first = MakeSection(Header(2, -2), &bits);
  HBITMAP second = MakeSection(Header(3, -3), &bits);

  // A fresh context already holds a placeholder bitmap, which the first selection returns.
  HGDIOBJ placeholder = SelectObject(dc, first);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(static_cast<void*>(SelectObject(dc, second)), static_cast<void*>(first));
  EXPECT_TRUE(DeleteObject(first)) << "a bitmap no longer selected can go";
  // Deleting still reports failure while the bitmap is selected.
  EXPECT_FALSE(DeleteObject(second)) << "a bitmap selected into a context stays";
  // Selecting the placeholder back frees the second bitmap, which can then be deleted.
  EXPECT_EQ(static_cast<void*>(SelectObject(dc, placeholder)), static_cast<void*>(second));
  EXPECT_TRUE(DeleteObject(second));
  // A stock object reports success on deletion yet stays usable, as the brush checks below show.
  EXPECT_TRUE(DeleteObject(placeholder)) << "the placeholder is a stock object";
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiTest, ABitmapIsSelectedIntoOneContextAtATime) {
  HDC one = CreateCompatibleDC(nullptr);
  HDC two = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bitmap = MakeSection(Header(2, -2), &bits);
  ASSERT_NE(SelectObject(one, bitmap), nullptr);
  // Null means the bitmap is still held by the first context.
  EXPECT_EQ(SelectObject(two, bitmap), nullptr);
  EXPECT_TRUE(DeleteDC(one));
  EXPECT_NE(SelectObject(two, bitmap), nullptr) << "deleting the context let the bitmap go";
  EXPECT_TRUE(DeleteDC(two));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiTest, NullHandlesAreRefused) {
  EXPECT_FALSE(DeleteDC(nullptr));
  EXPECT_FALSE(DeleteObject(static_cast<HGDIOBJ>(nullptr)));
  EXPECT_EQ(SelectObject(nullptr, GetStockObject(BLACK_BRUSH)), nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  // A memory context here has no slot for brushes, so selecting one is refused even with a valid
  // context.
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), nullptr) << "no brush slot";
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
}

// Contexts and sections of different threads share nothing: each thread makes, fills and
// frees its own, as the movie decoder does beside the main thread.
TEST(GdiTest, ThreadsUseTheirOwnObjectsSideBySide) {
  std::vector<std::thread> threads;
  std::vector<int> failures(8, 0);
  for (int t = 0; t < 8; ++t) {
    // Each thread counts only its own slot in failures, so no two threads write the same element.
    // Widths vary by thread and heights cycle from 8 to 12.
    threads.emplace_back([t, &failures] {
      for (int round = 0; round < 200; ++round) {
        HDC dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        HBITMAP bitmap = MakeSection(Header(16 + t, -(8 + round % 5)), &bits);
        if (!dc || !bitmap || !SelectObject(dc, bitmap)) ++failures[t];
        // The write happens only when creation succeeded, so a failed section is never
        // dereferenced.
        if (bits) static_cast<uint8_t*>(bits)[0] = static_cast<uint8_t>(t);
        // The context is deleted first, which releases the selected bitmap so DeleteObject can
        // succeed.
        if (!DeleteDC(dc) || !DeleteObject(bitmap)) ++failures[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0) << t;
}

}  // namespace
