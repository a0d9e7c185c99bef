// Tiled puts on the software device, against the grid worked out here tile by tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "d3d9/device_fixture.h"
#include "graphics/draw_caches.h"
#include "graphics/draw_module.h"
#include "graphics/draw_state.h"
#include "graphics/screen_vertex.h"
#include "window/device_state.h"
#include "window/state_block.h"
#include "window/window_state.h"

namespace {

// The grid's edges along one axis: the destination reduced to its truncated remainder, the
// step's multiples from -step on, and one more tile at the far end when the remainder is
// negative (the strip it would leave uncovered).
std::vector<float> GridEdges(int32_t screen, int32_t step, int32_t to) {
  const int32_t rem = to % step;
  const float origin = static_cast<float>(rem) - 0.5f;
  const int32_t count = screen / step + 2 + (rem < 0 ? 1 : 0);
  std::vector<float> edges;
  for (int32_t i = 0; i < count; ++i)
    edges.push_back(static_cast<float>(-step + i * step) + origin);
  return edges;
}

class DrawTilesTest : public DeviceTest {
 protected:
  void TearDown() override {
    if (target) target->Release();
    if (texture.texture) texture.texture->Release();
    if (gStateBlock2D) gStateBlock2D->Release();
    gStateBlock2D = nullptr;
    gDevice = nullptr;
    DeviceTest::TearDown();
  }

  // A screen of that size, cleared to black, in the state a frame starts with.
  void StartFrame(int32_t width, int32_t height) {
    gDevice = device;
    gScreenWidth = width;
    gScreenHeight = height;
    if (!gStateBlock2D) Create2DStateBlock();
    if (!target) target = MakeRenderTarget(width, height);
    device->SetRenderTarget(0, target);
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    gStateBlock2D->Apply();
    device->SetFVF(0x144);
    gBlendModeCache = kBlendModeUnknown;
    gBoundTexture = nullptr;
    ResetDrawState();
  }

  std::vector<uint32_t> EndFrame() {
    device->EndScene();
    return ReadPixels(target, gScreenWidth, gScreenHeight);
  }

  void MakeTextureObject(int32_t width, const std::vector<uint32_t>& texels) {
    const int32_t height = static_cast<int32_t>(texels.size()) / width;
    texture.texture = MakeTexture(width, height);
    D3DSURFACE_DESC desc{};
    texture.texture->GetLevelDesc(0, &desc);
    texture.allocatedWidth = desc.Width;
    texture.allocatedHeight = desc.Height;
    texture.width = width;
    texture.height = height;
    D3DLOCKED_RECT lock{};
    ASSERT_EQ(texture.texture->LockRect(0, &lock, nullptr, 0), S_OK);
    for (int32_t y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lock.pBits) + y * lock.Pitch);
      for (int32_t x = 0; x < width; ++x) row[x] = texels[y * width + x];
    }
    texture.texture->UnlockRect(0);
  }

  // The tiled put of the whole texture with the source size given, drawn one tile per call.
  void DrawGridTileByTile(int32_t fromW, int32_t fromH) {
    device->SetTexture(0, texture.texture);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // A texture one texel wide (high) gets no texture coordinates across.
    auto coordinate = [](int32_t n, uint32_t allocated) {
      return allocated > 1 ? static_cast<float>(n) / static_cast<float>(allocated) : 0.0f;
    };
    const float u1 = coordinate(fromW, texture.allocatedWidth);
    const float v1 = coordinate(fromH, texture.allocatedHeight);
    for (float top : GridEdges(gScreenHeight, texture.height, gDrawState.toY)) {
      for (float left : GridEdges(gScreenWidth, texture.width, gDrawState.toX)) {
        const float right = static_cast<float>(fromW) + left;
        const float bottom = static_cast<float>(fromH) + top;
        const ScreenVertex tl{left, top, 0, 1, 0xFFFFFFFF, 0, 0};
        const ScreenVertex tr{right, top, 0, 1, 0xFFFFFFFF, u1, 0};
        const ScreenVertex bl{left, bottom, 0, 1, 0xFFFFFFFF, 0, v1};
        const ScreenVertex br{right, bottom, 0, 1, 0xFFFFFFFF, u1, v1};
        const ScreenVertex tile[6] = {tl, tr, bl, tr, br, bl};
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, tile, sizeof(ScreenVertex));
      }
    }
  }

  IDirect3DSurface9* target = nullptr;
  TextureObject texture{};
};

// Opaque texels of a texture one row high, repeated over the whole screen: each pixel shows the
// texel of its place in its tile.
TEST_F(DrawTilesTest, SmallTilesCoverLargeScreensWithTheGridsTexels) {
  struct Case {
    int32_t width, height;
    std::vector<uint32_t> texels;
    int32_t toX, toY;
  } cases[] = {
      {640, 480, {0xFF336699}, 0, 0},
      {640, 480, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, -2, 5},
      {4096, 4096, {0xFF336699}, -1, -1},
      {4096, 4096, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, 4, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.texels.size());
    if (target) target->Release();
    target = nullptr;
    if (texture.texture) texture.texture->Release();
    texture = {};
    StartFrame(c.width, c.height);
    MakeTextureObject(static_cast<int32_t>(c.texels.size()), c.texels);
    gDrawState.toX = c.toX;
    gDrawState.toY = c.toY;
    gDrawState.tile = true;
    DrawTexture(texture);
    const std::vector<uint32_t> pixels = EndFrame();

    // The texel column each pixel column shows, from the grid's column edges.
    const int32_t w = texture.width;
    std::vector<int32_t> texel(c.width, -1);
    for (float left : GridEdges(c.width, w, c.toX)) {
      for (int32_t x = static_cast<int32_t>(std::ceil(left)); x < left + w; ++x) {
        if (x >= 0 && x < c.width) texel[x] = x - static_cast<int32_t>(left + 0.5f);
      }
    }
    int64_t wrong = 0;
    for (int32_t y = 0; y < c.height; ++y) {
      for (int32_t x = 0; x < c.width; ++x) {
        const uint32_t expected = texel[x] < 0 ? 0xFF000000u : c.texels[texel[x]];
        wrong += pixels[static_cast<size_t>(y) * c.width + x] != expected;
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(std::count(texel.begin(), texel.end(), -1), 0);  // no column left uncovered
  }
}

// Semi-transparent tiles wider than their step overlap: a pixel gets one layer per tile over it,
// in the grid's order, exactly as the tiles drawn one by one give.
TEST_F(DrawTilesTest, OverlappingAndPlainColouredGridsLayerAsTheirTiles) {
  std::vector<uint32_t> varied;
  for (uint32_t i = 0; i < 10 * 6; ++i) varied.push_back(0x80000000u | (i * 0x040811u));
  struct Case {
    int32_t texWidth;
    std::vector<uint32_t> texels;
    int32_t toX, toY, fromW, fromH;
  } cases[] = {
      {10, varied, -7, -3, 25, 6},     // wider than the step: overlapping
      {10, varied, 13, -8, 7, 4},      // narrower: gaps
      {1, {0x80FF8040}, -7, 3, 1, 1},  // one texel: many abutting tiles
      {2, {0x60408020, 0x60408020, 0x60408020, 0x60408020}, 5, -1, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.texWidth << " wide, from " << c.toX << ", " << c.fromW);
    if (texture.texture) texture.texture->Release();
    texture = {};
    StartFrame(128, 96);
    MakeTextureObject(c.texWidth, c.texels);
    gDrawState.toX = c.toX;
    gDrawState.toY = c.toY;
    gDrawState.fromW = c.fromW;
    gDrawState.fromH = c.fromH;
    gDrawState.tile = true;
    DrawTexture(texture);
    const std::vector<uint32_t> drawn = EndFrame();

    StartFrame(128, 96);
    gDrawState.toX = c.toX;
    gDrawState.toY = c.toY;
    DrawGridTileByTile(c.fromW, c.fromH);
    EXPECT_EQ(EndFrame(), drawn);
  }
}

}  // namespace
