// Helpers of the Font end-to-end tests: reading the pictures a script saved.
#pragma once

#include <cstdint>
#include <functional>

#include "e2e/texture_game.h"

// The texels of a saved picture that satisfy `test`, counted inside and outside a rectangle
// (right and bottom exclusive).
struct TexelCount {
  int inside = 0;
  int outside = 0;
};

inline TexelCount CountTexels(const SavedPicture& picture, int left, int top, int right, int bottom,
                              const std::function<bool(uint32_t)>& test) {
  TexelCount count;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (!test(picture.pixels[static_cast<size_t>(y) * picture.width + x])) continue;
      bool in = x >= left && x < right && y >= top && y < bottom;
      (in ? count.inside : count.outside) += 1;
    }
  }
  return count;
}

inline bool Written(uint32_t texel) { return texel != 0; }
