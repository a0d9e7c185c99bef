/*
 * Exercises the device's DrawPrimitiveUP path against an 8 × 8 render target and checks each
 * result by reading its pixels back. Before each test, the DrawTest fixture binds the target, sets
 * FVF 0x144, opens a scene and clears to opaque blue. Each test therefore starts inside a scene
 * with every pixel at 0xFF0000FF. Afterwards the fixture ends the scene and unbinds texture stage
 * 0. Quad builds the four strip vertices of a screen rectangle, and DrawQuad sends them with the
 * ScreenVertex stride.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "device_fixture.h"

namespace {

using d3d9test::CallKind;

// Seven 4-byte fields with no padding; tests pass the stride as the literal 28, so the
// static_assert below keeps that literal and sizeof in step.
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);

// A quad over pixels [left, right) × [top, bottom), the way the game places them.
std::array<ScreenVertex, 4> Quad(float left, float top, float right, float bottom, uint32_t diffuse,
                                 float uMax = 1.0f, float vMax = 1.0f) {
  // Each corner sits half a pixel up and left of the pixel edge, so texel centres land on pixel
  // centres; e.g. Quad(2, 3, 6, 7) covers pixels x 2–5, y 3–6. uMax and vMax are the texture
  // coordinates at the right and bottom edges.
  return {ScreenVertex{left - 0.5f, top - 0.5f, 0, 1, diffuse, 0, 0},
          ScreenVertex{right - 0.5f, top - 0.5f, 0, 1, diffuse, uMax, 0},
          ScreenVertex{left - 0.5f, bottom - 0.5f, 0, 1, diffuse, 0, vMax},
          ScreenVertex{right - 0.5f, bottom - 0.5f, 0, 1, diffuse, uMax, vMax}};
}

class DrawTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // When the base fixture made no device, setup stops here and TearDown skips the matching
    // cleanup.
    if (!device) return;
    target = MakeRenderTarget(8, 8);
    device->SetRenderTarget(0, target);
    device->SetFVF(0x144);
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
  }

  void TearDown() override {
    if (device) {
      device->EndScene();
      // Unbinding stage 0 releases any texture a test left bound before the base TearDown runs.
      device->SetTexture(0, nullptr);
      target->Release();
    }
    DeviceTest::TearDown();
  }

  HRESULT DrawQuad(const std::array<ScreenVertex, 4>& quad) {
    return device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(ScreenVertex));
  }

  IDirect3DSurface9* target = nullptr;
};

TEST_F(DrawTest, RefusesDrawsItCannotMake) {
  const auto quad = Quad(0, 0, 4, 4, 0xFFFFFFFF);
  // A stride of 32 instead of the 28-byte vertex is refused, as are null vertex data and a
  // primitive type value the device does not take.
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), 32), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, nullptr, 28), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(7), 2, quad.data(), 28),
            D3DERR_INVALIDCALL);
  // With FVF 0x142 set the same quad is refused; 0x144 is put back before the next checks.
  device->SetFVF(0x142);
  EXPECT_EQ(DrawQuad(quad), D3DERR_INVALIDCALL);
  device->SetFVF(0x144);
  device->EndScene();
  EXPECT_EQ(DrawQuad(quad), D3DERR_INVALIDCALL);  // outside a scene
  device->BeginScene();
  device->BeginStateBlock();
  EXPECT_EQ(DrawQuad(quad), D3DERR_INVALIDCALL);  // while recording
  IDirect3DStateBlock9* block = nullptr;
  device->EndStateBlock(&block);
  // Recording has ended here, so the following draw is the first one accepted.
  block->Release();
  EXPECT_EQ(DrawQuad(quad), S_OK);
  // Only the accepted draw left anything behind.
  const std::vector<uint32_t> pixels = ReadPixels(target, 8, 8);
  for (int i = 0; i < 64; ++i) {
    // Pixel i sits at column i % 8 and row i / 8; e.g. i = 11 is (3, 1) and lies in the white 4 ×
    // 4 quad at the top left.
    const bool inside = i % 8 < 4 && i / 8 < 4;
    EXPECT_EQ(pixels[i], inside ? 0xFFFFFFFFu : 0xFF0000FFu) << i;
  }
}

TEST_F(DrawTest, TexturedQuadCopiesTexelsOneToOne) {
  IDirect3DTexture9* texture = MakeTexture(4, 4);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
  for (int y = 0; y < 4; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    // Texel (x, y) carries x × 0x40 in blue and y × 0x40 in green, e.g. (3, 2) becomes 0xFF0080C0.
    for (int x = 0; x < 4; ++x)
      row[x] = 0xFF000000u | static_cast<uint32_t>(y * 0x40 << 8 | x * 0x40);
  }
  texture->UnlockRect(0);
  device->SetTexture(0, texture);
  ASSERT_EQ(DrawQuad(Quad(2, 3, 6, 7, 0xFFFFFFFF)), S_OK);
  // The texture can go while its draw is queued: the device waits for the draw first.
  EXPECT_EQ(texture->Release(), 1u);
  // The count of 1 left after the Release is stage 0's binding, dropped here.
  device->SetTexture(0, nullptr);

  const std::vector<uint32_t> pixels = ReadPixels(target, 8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 3 && y < 7;
      // Pixel (x, y) inside the quad must equal texel (x − 2, y − 3): a plain shift with no
      // filtering or scaling.
      const uint32_t expected =
          inside ? 0xFF000000u | static_cast<uint32_t>((y - 3) * 0x40 << 8 | (x - 2) * 0x40)
                 : 0xFF0000FFu;
      EXPECT_EQ(pixels[y * 8 + x], expected) << x << "," << y;
    }
  }
}

TEST_F(DrawTest, BlendStatesReachTheRasterizer) {
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  ASSERT_EQ(DrawQuad(Quad(0, 0, 2, 2, 0x80FF0000)), S_OK);  // half-transparent red over blue
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  ASSERT_EQ(DrawQuad(Quad(4, 0, 6, 2, 0x80FF0000)), S_OK);  // added
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  ASSERT_EQ(DrawQuad(Quad(0, 4, 2, 6, 0x80FF0000)), S_OK);  // written as it is

  const std::vector<uint32_t> pixels = ReadPixels(target, 8, 8);
  auto channel = [&](int x, int y, int shift) { return (pixels[y * 8 + x] >> shift) & 0xFF; };
  // Pixel (0, 0): alpha 0x80 is about 0.502, so red is 255 × 0.502 ≈ 128 and the blue background
  // keeps 255 × 0.498 ≈ 127.
  EXPECT_NEAR(channel(0, 0, 16), 128, 1);
  EXPECT_NEAR(channel(0, 0, 0), 127, 1);
  EXPECT_NEAR(channel(4, 0, 16), 128, 1);
  // With DESTBLEND ONE the blue background is kept whole and the red is added on top.
  EXPECT_EQ(channel(4, 0, 0), 255u);
  // Without blending the colour is written unweighted; only the RGB bits are compared.
  EXPECT_EQ(pixels[4 * 8 + 0] & 0x00FFFFFF, 0x00FF0000u);
  // A pixel no quad covered keeps the clear colour.
  EXPECT_EQ(pixels[7 * 8 + 7], 0xFF0000FFu);
}

TEST_F(DrawTest, LogKeepsTheVerticesAsHandedOver) {
  d3d9test::StartCallLog(device);
  const auto quad = Quad(1, 1, 3, 3, 0xFFFFFFFF);
  ASSERT_EQ(DrawQuad(quad), S_OK);
  const std::vector<d3d9test::Call> calls = d3d9test::TakeCallLog(device);
  ASSERT_EQ(d3d9test::CountCalls(calls, CallKind::DrawPrimitiveUP), 1u);
  // The draw is the last logged call.
  const d3d9test::Call& draw = calls.back();
  // Fields a, b and c hold the primitive type, the primitive count and the stride.
  EXPECT_EQ(draw.a, static_cast<DWORD>(D3DPT_TRIANGLESTRIP));
  EXPECT_EQ(draw.b, 2u);
  EXPECT_EQ(draw.c, 28u);
  ASSERT_EQ(draw.vertices.size(), 4 * sizeof(ScreenVertex));
  EXPECT_EQ(std::memcmp(draw.vertices.data(), quad.data(), draw.vertices.size()), 0);
}

TEST_F(DrawTest, TriangleListsDrawEveryTriangle) {
  const auto q = Quad(0, 0, 8, 8, 0xFF00FF00);
  // Two triangles from the quad's corners, 0-1-2 and 1-3-2, together covering the whole target.
  const ScreenVertex list[] = {q[0], q[1], q[2], q[1], q[3], q[2]};
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, list, 28), S_OK);
  EXPECT_EQ(ReadPixels(target, 8, 8), std::vector<uint32_t>(64, 0xFF00FF00));
}

}  // namespace
