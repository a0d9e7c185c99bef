/*
 * Checks the device's textures through the DeviceTest fixture, which supplies `device` and
 * MakeTexture. The tests cover which CreateTexture arguments are accepted, the size and zero fill
 * of level 0, the rules for locking, and how bindings from SetTexture keep references. They also
 * cover the layout a sub-rectangle lock sees when the enlargeTextures option is off and on, and
 * how a memory limit makes creation fail and recover.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "device_fixture.h"

namespace {

// The arguments of one CreateTexture call and the HRESULT it must return.
struct CreateCase {
  UINT width, height, levels;
  DWORD usage;
  D3DFORMAT format;
  D3DPOOL pool;
  HRESULT expected;
};

class TextureTest : public DeviceTest {};

TEST_F(TextureTest, CreationChecksEveryArgument) {
  // Accepted: each side from 1 to 16384, one level, usage 0, A8R8G8B8, managed pool. Rejected: a
  // zero side, 16385, two levels, usage 1, X8R8G8B8 and the default pool.
  const CreateCase cases[] = {
      {1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, S_OK},
      {16384, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, S_OK},
      {1, 16384, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, S_OK},
      {0, 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
      {0, 5, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
      {5, 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
      {16385, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
      {1, 16385, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
      // A negative size from a script arrives as a huge unsigned number.
      {static_cast<UINT>(-64), 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
      {8, 8, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
      {8, 8, 1, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
      {8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
      {8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL},
  };
  for (const CreateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    // Starts non-null so the failure branch proves CreateTexture writes nullptr into the
    // out-parameter rather than leaving it alone.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(this);
    EXPECT_EQ(device->CreateTexture(c.width, c.height, c.levels, c.usage, c.format, c.pool,
                                    &texture, nullptr),
              c.expected);
    if (c.expected == S_OK) {
      ASSERT_NE(texture, nullptr);
      // A count of 0 shows a new texture holds exactly one reference.
      EXPECT_EQ(texture->Release(), 0u);
    } else {
      EXPECT_EQ(texture, nullptr);
    }
  }
}

TEST_F(TextureTest, LevelIsExactlyTheRequestedSizeAndZeroFilled) {
  IDirect3DTexture9* texture = MakeTexture(3, 5);
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(texture->GetLevelDesc(0, &desc), S_OK);
  EXPECT_EQ(desc.Width, 3u);
  EXPECT_EQ(desc.Height, 5u);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
  // Only level 0 exists.
  EXPECT_EQ(texture->GetLevelDesc(1, &desc), D3DERR_INVALIDCALL);

  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
  // 3 texels of 4 bytes give 12, with no padding after a row.
  EXPECT_EQ(locked.Pitch, 12);
  const auto* bytes = static_cast<const uint8_t*>(locked.pBits);
  // 5 rows of 12 bytes, 60 bytes in all, must read as zero.
  EXPECT_TRUE(std::all_of(bytes, bytes + 5 * 12, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(texture->UnlockRect(0), S_OK);
  texture->Release();
}

TEST_F(TextureTest, LocksAreExclusiveAndRectanglesStayInside) {
  IDirect3DTexture9* texture = MakeTexture(8, 4);
  D3DLOCKED_RECT locked{};
  // RECT is left, top, right, bottom: right past the width, bottom past the height, a negative
  // left, zero width, and left after right.
  const RECT outside[] = {{0, 0, 9, 4}, {0, 0, 8, 5}, {-1, 0, 2, 2}, {2, 2, 2, 3}, {3, 1, 2, 2}};
  for (const RECT& rect : outside) {
    EXPECT_EQ(texture->LockRect(0, &locked, &rect, 0), D3DERR_INVALIDCALL);
  }
  // Unlocking a level that is not locked fails, and so does a second lock of a locked level.
  EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(texture->UnlockRect(0), S_OK);
  EXPECT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  texture->Release();
}

TEST_F(TextureTest, ReleasedWhileBoundStaysAliveUntilUnbound) {
  IDirect3DTexture9* texture = MakeTexture(4, 4);
  ASSERT_EQ(device->SetTexture(0, texture), S_OK);
  // The count of 1 left is the device's binding.
  EXPECT_EQ(texture->Release(), 1u);  // the application's reference is gone...
  // ...but the device's keeps it: it can still be locked and written.
  EXPECT_EQ(d3d9test::BoundTexture(device, 0), texture);
  // 2 is the binding plus this new reference; the Release below brings it back to 1.
  EXPECT_EQ(texture->AddRef(), 2u);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
  EXPECT_EQ(texture->UnlockRect(0), S_OK);
  EXPECT_EQ(texture->Release(), 1u);
  ASSERT_EQ(device->SetTexture(0, nullptr), S_OK);
  EXPECT_EQ(d3d9test::BoundTexture(device, 0), nullptr);
}

TEST_F(TextureTest, RebindingTheSameTextureKeepsOneReference) {
  IDirect3DTexture9* texture = MakeTexture(4, 4);
  ASSERT_EQ(device->SetTexture(0, texture), S_OK);
  ASSERT_EQ(device->SetTexture(0, texture), S_OK);
  // The second SetTexture of the same texture added no reference.
  EXPECT_EQ(texture->AddRef(), 3u);  // ours, the device's, this one
  texture->Release();
  device->SetTexture(0, nullptr);
  EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(TextureTest, BoundTextureOutlivesTheDevicesLastReferenceOnlyWhileHeld) {
  IDirect3DTexture9* texture = MakeTexture(4, 4);
  ASSERT_EQ(device->SetTexture(0, texture), S_OK);
  // A count of 0 means the device held no other references. Setting `device` to nullptr keeps it
  // from being used again.
  EXPECT_EQ(device->Release(), 0u);  // the device drops its binding as it goes
  device = nullptr;
  D3DLOCKED_RECT locked{};
  // The texture still works after the device is gone, and the final Release reaches 0.
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
  texture->UnlockRect(0);
  EXPECT_EQ(texture->Release(), 0u);
}

// Whether textures are enlarged, the requested size, the size GetLevelDesc must report and the
// pitch a lock must give.
struct LockCase {
  bool enlarge;
  UINT width, height;
  UINT allocatedWidth, allocatedHeight;
  INT pitch;
};

class TextureLayoutTest : public DeviceTest, public testing::WithParamInterface<LockCase> {
 protected:
  // Device options with enlargeTextures taken from the test's parameter.
  d3d9test::DeviceOptions Options() const override {
    d3d9test::DeviceOptions options;
    options.enlargeTextures = GetParam().enlarge;
    return options;
  }
};

// A sub-rectangle lock hands out the address of its top-left texel with the level's pitch: a
// value written through it lands where a whole-level lock finds it.
TEST_P(TextureLayoutTest, SubRectangleLockAddressesTheLevel) {
  const LockCase& c = GetParam();
  IDirect3DTexture9* texture = MakeTexture(c.width, c.height);
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(texture->GetLevelDesc(0, &desc), S_OK);
  EXPECT_EQ(desc.Width, c.allocatedWidth);
  EXPECT_EQ(desc.Height, c.allocatedHeight);

  // 3 texels wide (x 2 to 4) and 2 rows high (y 1 and 2).
  const RECT part{2, 1, 5, 3};
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, &part, 0), S_OK);
  EXPECT_EQ(locked.Pitch, c.pitch);
  for (int y = 0; y < 2; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    // Opaque, with the row in bits 8 and up and the column in the low bits: rect row 1, column 2
    // is 0xFF000102.
    for (int x = 0; x < 3; ++x) row[x] = 0xFF000000u | static_cast<uint32_t>(y << 8 | x);
  }
  ASSERT_EQ(texture->UnlockRect(0), S_OK);

  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
  // Only the requested size is checked, not the allocated one. Every texel outside the rectangle
  // must still read 0.
  for (UINT y = 0; y < c.height; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    for (UINT x = 0; x < c.width; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
      // Level texel (3, 2) maps back to rect (1, 1), so 0xFF000101.
      const uint32_t expected = inside ? 0xFF000000u | ((y - 1) << 8 | (x - 2)) : 0u;
      EXPECT_EQ(row[x], expected) << x << "," << y;
    }
  }
  // Bytes B, G, R, A: the lowest byte of a texel comes first.
  const auto* first = static_cast<const uint8_t*>(locked.pBits) + locked.Pitch + 2 * 4;
  // The texel at row 1, column 2 holds 0xFF000000: alpha 0xFF in byte 3 and 0 in byte 0.
  EXPECT_EQ(first[3], 0xFF);
  EXPECT_EQ(first[0], 0x00);
  texture->UnlockRect(0);
  texture->Release();
}

// Plain 6x5 keeps its size with pitch 6 * 4 = 24. When enlarged, 6x5 is reported as 8x8 and 8x4
// stays 8x4. Both enlarged cases have pitch 80, which is 48 bytes more than the 32 of an 8-texel
// row, so every row step uses locked.Pitch.
INSTANTIATE_TEST_SUITE_P(PlainAndEnlarged, TextureLayoutTest,
                         testing::Values(LockCase{false, 6, 5, 6, 5, 24},
                                         LockCase{true, 6, 5, 8, 8, 8 * 4 + 48},
                                         LockCase{true, 8, 4, 8, 4, 8 * 4 + 48}));

class TextureBudgetTest : public DeviceTest {
 protected:
  d3d9test::DeviceOptions Options() const override {
    d3d9test::DeviceOptions options;
    // A 256 KiB budget.
    options.memoryLimit = 256 * 1024;
    return options;
  }
};

TEST_F(TextureBudgetTest, FailedAllocationIsOutOfMemoryAndFreedMemoryReturns) {
  IDirect3DTexture9* big = nullptr;
  // 512 * 512 * 4 bytes is 1 MiB, over the budget.
  EXPECT_EQ(device->CreateTexture(512, 512, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &big, nullptr),
            E_OUTOFMEMORY);
  EXPECT_EQ(big, nullptr);
  // 128 * 128 * 4 is 64 KiB and 128 * 256 * 4 is 128 KiB, 192 KiB together.
  IDirect3DTexture9* first = MakeTexture(128, 128);  // 64 KiB
  IDirect3DTexture9* second = MakeTexture(128, 256);
  ASSERT_NE(second, nullptr);
  IDirect3DTexture9* third = nullptr;
  // Another 128 KiB would make 320 KiB.
  EXPECT_EQ(
      device->CreateTexture(128, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &third, nullptr),
      E_OUTOFMEMORY);
  second->Release();
  // With the second texture released, 64 + 128 KiB fits again.
  EXPECT_EQ(
      device->CreateTexture(128, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &third, nullptr),
      S_OK);
  third->Release();
  first->Release();
}

}  // namespace
