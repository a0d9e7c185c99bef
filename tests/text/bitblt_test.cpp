/*
 * Checks BitBlt between TextCanvas contexts: a copied block lands in place with all four bytes,
 * pixels outside either bitmap stay unchanged, and other operations or contexts without a bitmap
 * are refused.
 */
#include <gtest/gtest.h>

#include "text/text_canvas.h"

namespace {

// Each colour encodes its place, with x in red, y in green and x + y in alpha, so a wrong offset
// shows up; for example, (5,2) is {5, 2, 7, 7}.
Rgba Numbered(int x, int y) {
  return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, static_cast<uint8_t>(x + y)};
}

// A source whose pixels name their own place, and a destination of a marker colour.
class BitBltTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int y = 0; y < source_.Height(); ++y) {
      for (int x = 0; x < source_.Width(); ++x) source_.Set(x, y, Numbered(x, y));
    }
    target_.Fill(kMarker);
  }

  static constexpr Rgba kMarker{0xEE, 0xEE, 0xEE, 0xEE};
  TextCanvas source_{8, 6};
  TextCanvas target_{5, 5};
};

TEST_F(BitBltTest, CopiesAllFourBytesOfTheBlock) {
  EXPECT_TRUE(BitBlt(target_.Dc(), 1, 1, 3, 2, source_.Dc(), 4, 2, SRCCOPY));
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Destination (1,1) takes source (4,2), so the pixel (x,y) inside the block holds source
      // (x+3, y+1); for example, (3,2) holds Numbered(6,3).
      bool copied = x >= 1 && x < 4 && y >= 1 && y < 3;
      EXPECT_EQ(target_.At(x, y), copied ? Numbered(x + 3, y + 1) : kMarker) << x << "," << y;
    }
  }
}

TEST_F(BitBltTest, PixelsOutsideEitherBitmapAreNotCopied) {
  const struct {
    int x, y, width, height, sourceX, sourceY;
  } cases[] = {
      {0, 0, 5, 5, 6, 4},      // source runs out to the right and bottom
      {0, 0, 5, 5, -3, -2},    // source starts before the image
      {-2, -1, 9, 9, 0, 0},    // destination starts before the image
      {3, 3, 100, 100, 0, 0},  // destination runs out
      {0, 0, 5, 5, INT32_MIN, INT32_MAX},
      {INT32_MAX, 0, INT32_MAX, 5, 0, 0},
  };
  for (const auto& c : cases) {
    target_.Fill(kMarker);
    EXPECT_TRUE(BitBlt(target_.Dc(), c.x, c.y, c.width, c.height, source_.Dc(), c.sourceX,
                       c.sourceY, SRCCOPY));
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        // Computed in 64 bits so the INT32_MIN and INT32_MAX cases cannot overflow; in the first
        // case, for example, only x < 2 and y < 2 are copied, from source (6..7, 4..5).
        const int64_t sx = int64_t{x} - c.x + c.sourceX, sy = int64_t{y} - c.y + c.sourceY;
        const bool copied = x >= c.x && int64_t{x} < int64_t{c.x} + c.width && y >= c.y &&
                            int64_t{y} < int64_t{c.y} + c.height && sx >= 0 && sx < 8 && sy >= 0 &&
                            sy < 6;
        EXPECT_EQ(target_.At(x, y),
                  copied ? Numbered(static_cast<int>(sx), static_cast<int>(sy)) : kMarker)
            << x << "," << y;
      }
    }
  }
}

TEST_F(BitBltTest, RefusesOtherOperationsAndContextsWithoutPixels) {
  HDC bare = CreateCompatibleDC(nullptr);
  // An operation code other than SRCCOPY is refused.
  EXPECT_FALSE(BitBlt(target_.Dc(), 0, 0, 5, 5, source_.Dc(), 0, 0, 0x00EE0086));
  // A context from CreateCompatibleDC(nullptr) holds no canvas pixels, so it can be neither the
  // source nor the destination.
  EXPECT_FALSE(BitBlt(target_.Dc(), 0, 0, 5, 5, bare, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(target_.Dc(), 0, 0, 5, 5, nullptr, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(bare, 0, 0, 5, 5, source_.Dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(target_.At(0, 0), kMarker);
  DeleteDC(bare);
}

}  // namespace
