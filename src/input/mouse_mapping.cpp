#include "input/mouse_mapping.h"

#include <algorithm>
#include <climits>

namespace {

// The products are taken in 64 bits so that a cursor far off the picture cannot overflow;
// a full-screen picture without a size (never the case once the window exists) maps nothing.
LONG Clamp32(int64_t value) {
  return static_cast<LONG>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

bool Letterboxed(const PictureGeometry& p) {
  return p.fullscreen && p.viewportWidth > 0 && p.viewportHeight > 0 && p.screenWidth > 0 &&
         p.screenHeight > 0;
}

}  // namespace

POINT ClientToGame(const PictureGeometry& p, POINT client) {
  if (!Letterboxed(p)) return client;
  const int64_t left = (p.displayWidth - p.viewportWidth) / 2;
  const int64_t top = (p.displayHeight - p.viewportHeight) / 2;
  return {Clamp32((client.x - left) * p.screenWidth / p.viewportWidth),
          Clamp32((client.y - top) * p.screenHeight / p.viewportHeight)};
}

POINT GameToClient(const PictureGeometry& p, POINT game) {
  if (!Letterboxed(p)) return game;
  const int64_t left = (p.displayWidth - p.viewportWidth) / 2;
  const int64_t top = (p.displayHeight - p.viewportHeight) / 2;
  return {Clamp32(int64_t{p.viewportWidth} * game.x / p.screenWidth + left),
          Clamp32(int64_t{p.viewportHeight} * game.y / p.screenHeight + top)};
}
