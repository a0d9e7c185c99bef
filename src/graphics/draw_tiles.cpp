#include "graphics/draw_tiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "window/device_state.h"

namespace {

// Tiles per draw call: the vertices of one chunk stay small and far below the device's limit.
constexpr int64_t kTilesPerChunk = 2048;

// Whether every texel of level 0 has the same value: every sample, filtered or not, then gives
// that value wherever it falls.
bool IsOneColour(IDirect3DTexture9* texture) {
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT lock{};
  if (FAILED(texture->GetLevelDesc(0, &desc)) || FAILED(texture->LockRect(0, &lock, nullptr, 0))) {
    return false;
  }
  const auto* bits = static_cast<const uint8_t*>(lock.pBits);
  const uint32_t first = *reinterpret_cast<const uint32_t*>(bits);
  bool same = true;
  for (UINT y = 0; y < desc.Height && same; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(bits + static_cast<std::ptrdiff_t>(y) * lock.Pitch);
    same = std::all_of(row, row + desc.Width, [first](uint32_t texel) { return texel == first; });
  }
  texture->UnlockRect(0);
  return same;
}

bool IsOneRectangle(const TileGrid& grid, IDirect3DTexture9* texture) {
  const DrawState& s = *grid.state;
  const bool abutting = s.fromW == grid.stepX && s.fromH == grid.stepY;
  const bool oneDiffuse =
      std::all_of(s.colors, s.colors + 4, [&](uint32_t c) { return c == s.colors[0]; });
  // Only a grid of many tiles is worth the look at the texels.
  return abutting && oneDiffuse && grid.columns * grid.rows > kTilesPerChunk && texture &&
         IsOneColour(texture);
}

}  // namespace

void DrawTileGrid(const TileGrid& grid, IDirect3DTexture9* texture) {
  if (IsOneRectangle(grid, texture)) {
    ScreenVertex quad[4];
    TileGridQuad(grid, quad);
    gDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
    return;
  }
  static std::vector<ScreenVertex> chunk;
  const int64_t tiles = grid.columns * grid.rows;
  chunk.resize(static_cast<size_t>(std::min(tiles, kTilesPerChunk)) * 6);
  for (int64_t first = 0; first < tiles; first += kTilesPerChunk) {
    const int64_t count = std::min(kTilesPerChunk, tiles - first);
    TileVertices(grid, first, count, chunk.data());
    gDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(2 * count), chunk.data(),
                             sizeof(ScreenVertex));
  }
}
