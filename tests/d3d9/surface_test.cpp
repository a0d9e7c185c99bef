/*
 * Checks clears, locks, read-back and StretchRect on X8R8G8B8 surfaces, comparing pixels fetched
 * with ReadPixels. SurfaceTest's MakeFilledTarget makes a lockable render target and writes a
 * given pixel list into it, giving StretchRect sources with known contents. MakeRenderTarget
 * surfaces refuse locks and serve as destinations. The tests cover refused arguments,
 * nearest-pixel stretching, copies limited to a destination rectangle, and linear filtering along
 * one and two axes. StretchLinearTest runs one test over the LinearCase table.
 */
#include <gtest/gtest.h>

#include <vector>

#include "device_fixture.h"

namespace {

class SurfaceTest : public DeviceTest {
 protected:
  // A lockable render target holding `pixels`, row by row.
  IDirect3DSurface9* MakeFilledTarget(UINT width, UINT height,
                                      const std::vector<uint32_t>& pixels) {
    IDirect3DSurface9* surface = nullptr;
    // The TRUE argument asks for a lockable surface, which the lock below needs.
    EXPECT_EQ(device->CreateRenderTarget(width, height, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0,
                                         TRUE, &surface, nullptr),
              S_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), S_OK);
    for (UINT y = 0; y < height; ++y) {
      // Rows step by the locked Pitch, which may exceed width × 4; the cast keeps y × Pitch
      // signed. pixels must hold width × height entries in row order.
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) +
                                              static_cast<ptrdiff_t>(y) * locked.Pitch);
      for (UINT x = 0; x < width; ++x) row[x] = pixels[y * width + x];
    }
    surface->UnlockRect();
    return surface;
  }
};

TEST_F(SurfaceTest, ClearFillsTheWholeRenderTarget) {
  IDirect3DSurface9* target = MakeRenderTarget(5, 3);
  ASSERT_EQ(device->SetRenderTarget(0, target), S_OK);
  // The depth flag alongside the target flag does not stop the colour clear.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0),
            S_OK);
  EXPECT_EQ(ReadPixels(target, 5, 3), std::vector<uint32_t>(15, 0xFF102030));
  target->Release();
}

TEST_F(SurfaceTest, ClearRefusesWhatItDoesNotDo) {
  const D3DRECT rect{0, 0, 1, 1};
  // Clear refuses a rectangle list, an empty flag set and flag 0x100.
  EXPECT_EQ(device->Clear(1, &rect, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->Clear(0, nullptr, 0, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->Clear(0, nullptr, 0x100, 0, 1.0f, 0), D3DERR_INVALIDCALL);
}

TEST_F(SurfaceTest, OnlyLockableSurfacesLock) {
  IDirect3DSurface9* target = MakeRenderTarget(4, 4);
  D3DLOCKED_RECT locked{};
  // Render targets from MakeRenderTarget refuse locks.
  EXPECT_EQ(target->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
  target->Release();

  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), S_OK);
  ASSERT_EQ(backBuffer->LockRect(&locked, nullptr, 0), S_OK);
  // A 64-pixel-wide back buffer at 4 bytes per pixel.
  EXPECT_EQ(locked.Pitch, 64 * 4);
  EXPECT_EQ(backBuffer->UnlockRect(), S_OK);
  EXPECT_GT(backBuffer->Release(), 0u);  // the device keeps its own
  // Only back buffer 0 exists.
  EXPECT_EQ(device->GetBackBuffer(0, 1, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3DERR_INVALIDCALL);
}

TEST_F(SurfaceTest, GetRenderTargetDataCopiesEveryByte) {
  // Values with varied alpha bytes and extreme values must come back unchanged.
  const std::vector<uint32_t> pixels{0x01020304, 0xFFFFFFFF, 0x00000000,
                                     0x80FF00FF, 0x7F000001, 0x12345678};
  IDirect3DSurface9* target = MakeFilledTarget(3, 2, pixels);
  EXPECT_EQ(ReadPixels(target, 3, 2), pixels);
  target->Release();
}

TEST_F(SurfaceTest, GetRenderTargetDataNeedsAMatchingSystemMemorySurface) {
  IDirect3DSurface9* target = MakeRenderTarget(4, 4);
  IDirect3DSurface9* small = nullptr;
  IDirect3DSurface9* otherFormat = nullptr;
  IDirect3DSurface9* other = MakeRenderTarget(4, 4);
  ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 3, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &small,
                                                nullptr),
            S_OK);
  ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                &otherFormat, nullptr),
            S_OK);
  // Refused: a destination of another height or format, a render target as destination, a
  // system-memory source, and a null destination.
  EXPECT_EQ(device->GetRenderTargetData(target, small), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetRenderTargetData(target, otherFormat), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetRenderTargetData(target, other), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetRenderTargetData(small, target), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetRenderTargetData(target, nullptr), D3DERR_INVALIDCALL);
  IDirect3DSurface9* refused = nullptr;
  // Plain surfaces in the managed pool are refused.
  EXPECT_EQ(device->CreateOffscreenPlainSurface(4, 4, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &refused,
                                                nullptr),
            D3DERR_INVALIDCALL);
  for (IDirect3DSurface9* s : {target, small, otherFormat, other}) s->Release();
}

TEST_F(SurfaceTest, StretchNoneDoublesEveryPixel) {
  IDirect3DSurface9* source =
      MakeFilledTarget(2, 2, {0xFF0000AA, 0xFF0000BB, 0xFF0000CC, 0xFF0000DD});
  IDirect3DSurface9* dest = MakeRenderTarget(4, 4);
  ASSERT_EQ(device->StretchRect(source, nullptr, dest, nullptr, D3DTEXF_NONE), S_OK);
  const uint32_t a = 0xFF0000AA, b = 0xFF0000BB, c = 0xFF0000CC, d = 0xFF0000DD;
  EXPECT_EQ(ReadPixels(dest, 4, 4),
            (std::vector<uint32_t>{a, a, b, b, a, a, b, b, c, c, d, d, c, c, d, d}));
  source->Release();
  dest->Release();
}

TEST_F(SurfaceTest, StretchWritesOnlyTheDestinationRectangle) {
  std::vector<uint32_t> pixels(16);
  // Pixel (x, y) holds its index y × 4 + x in the low byte.
  for (uint32_t i = 0; i < 16; ++i) pixels[i] = 0xFF000000 | i;
  IDirect3DSurface9* source = MakeFilledTarget(4, 4, pixels);
  IDirect3DSurface9* dest = MakeRenderTarget(5, 4);
  // The inner 2 × 2 (right and bottom exclusive) onto 2 × 2 at (2, 1): a 1:1 copy.
  const RECT from{1, 1, 3, 3};
  const RECT to{2, 1, 4, 3};
  ASSERT_EQ(device->StretchRect(source, &from, dest, &to, D3DTEXF_LINEAR), S_OK);
  // Pixels outside the destination rectangle keep the new target's zero contents.
  const uint32_t o = 0;
  EXPECT_EQ(ReadPixels(dest, 5, 4), (std::vector<uint32_t>{o, o, o,          o,          o,  //
                                                           o, o, 0xFF000005, 0xFF000006, o,  //
                                                           o, o, 0xFF000009, 0xFF00000A, o,  //
                                                           o, o, o,          o,          o}));
  source->Release();
  dest->Release();
}

struct LinearCase {
  // source is a single row, destWidth is the width to stretch it to, and expected is the row read
  // back.
  std::vector<uint32_t> source;
  UINT destWidth;
  std::vector<uint32_t> expected;
};

class StretchLinearTest : public SurfaceTest, public testing::WithParamInterface<LinearCase> {};

// A row gradient sampled at pixel centres, clamped to the source rectangle.
TEST_P(StretchLinearTest, WeighsTheTwoNearestPixels) {
  const LinearCase& c = GetParam();
  // The row is one pixel high, so the width is the pixel count.
  const UINT width = static_cast<UINT>(c.source.size());
  IDirect3DSurface9* source = MakeFilledTarget(width, 1, c.source);
  IDirect3DSurface9* dest = MakeRenderTarget(c.destWidth, 1);
  ASSERT_EQ(device->StretchRect(source, nullptr, dest, nullptr, D3DTEXF_LINEAR), S_OK);
  EXPECT_EQ(ReadPixels(dest, c.destWidth, 1), c.expected);
  source->Release();
  dest->Release();
}

// In case 1, dest pixel x samples source (x + 0.5) × 2 / 4 − 0.5, clamped to [0, 1]. So x = 1
// samples 0.25 and gets blue 255 × 0.25 = 63.75 → 0x40, while x = 0 and x = 3 clamp to the end
// pixels. Case 3 halves the width: x = 1 samples 2.5, halfway between 200 and 255, and 227.5 gives
// 0xE4. The second case interpolates alpha too, and the last is a 1:1 copy.
INSTANTIATE_TEST_SUITE_P(
    Gradients, StretchLinearTest,
    testing::Values(
        LinearCase{{0xFF000000, 0xFF0000FF}, 4, {0xFF000000, 0xFF000040, 0xFF0000BF, 0xFF0000FF}},
        LinearCase{{0x00000000, 0xFFFFFFFF}, 4, {0x00000000, 0x40404040, 0xBFBFBFBF, 0xFFFFFFFF}},
        LinearCase{{0xFF000000, 0xFF000064, 0xFF0000C8, 0xFF0000FF}, 2, {0xFF000032, 0xFF0000E4}},
        LinearCase{{0xFF123456, 0xFF654321, 0xFF0000FF}, 3, {0xFF123456, 0xFF654321, 0xFF0000FF}}));

TEST_F(SurfaceTest, StretchLinearIsBilinearInBothDirections) {
  // A 2 × 2 source stretched to 4 × 4: the pixel at (1, 1) weighs the four corners
  // 3/4 × 3/4, 3/4 × 1/4, 1/4 × 3/4 and 1/4 × 1/4.
  IDirect3DSurface9* source =
      MakeFilledTarget(2, 2, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF0000FF});
  IDirect3DSurface9* dest = MakeRenderTarget(4, 4);
  // Each axis samples at (i + 0.5) / 2 − 0.5, so dest 1 lands at 0.25 and dest 2 at 0.75; only the
  // bottom-right source pixel is nonzero.
  ASSERT_EQ(device->StretchRect(source, nullptr, dest, nullptr, D3DTEXF_LINEAR), S_OK);
  const std::vector<uint32_t> pixels = ReadPixels(dest, 4, 4);
  EXPECT_EQ(pixels[0], 0xFF000000u);
  EXPECT_EQ(pixels[1 * 4 + 1], 0xFF000010u);  // 255 / 16
  EXPECT_EQ(pixels[2 * 4 + 2], 0xFF00008Fu);  // 255 × 9 / 16
  EXPECT_EQ(pixels[3 * 4 + 3], 0xFF0000FFu);
  EXPECT_EQ(pixels[1 * 4 + 3], 0xFF000040u);  // right column: 255 / 4
  source->Release();
  dest->Release();
}

TEST_F(SurfaceTest, StretchRefusesWhatD3D9Refuses) {
  IDirect3DSurface9* target = MakeRenderTarget(8, 8);
  IDirect3DSurface9* plain = nullptr;
  ASSERT_EQ(device->CreateOffscreenPlainSurface(8, 8, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &plain,
                                                nullptr),
            S_OK);
  const RECT left{0, 0, 4, 8}, right{4, 0, 8, 8}, wide{0, 0, 9, 8}, empty{2, 2, 2, 4};
  // Overlapping source and destination rectangles on one surface are refused, while its two
  // disjoint halves are accepted.
  EXPECT_EQ(device->StretchRect(target, &left, target, &left, D3DTEXF_NONE), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->StretchRect(target, &left, target, &right, D3DTEXF_NONE), S_OK);
  // Also refused: a rectangle wider than the 8-pixel surface, an empty rectangle, a system-memory
  // surface on either side, and filter value 9.
  EXPECT_EQ(device->StretchRect(target, &wide, target, &right, D3DTEXF_NONE), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->StretchRect(target, &empty, target, &right, D3DTEXF_NONE), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->StretchRect(target, nullptr, plain, nullptr, D3DTEXF_NONE), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->StretchRect(plain, nullptr, target, nullptr, D3DTEXF_NONE), D3DERR_INVALIDCALL);
  EXPECT_EQ(
      device->StretchRect(target, &left, target, &right, static_cast<D3DTEXTUREFILTERTYPE>(9)),
      D3DERR_INVALIDCALL);
  target->Release();
  plain->Release();
}

}  // namespace
