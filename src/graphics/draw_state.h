// The pending parameters of the next Draw.put; every put, Draw.reset and frame start resets
// them.
#pragma once

#include <cstdint>

struct DrawState {
  bool transform;
  bool tile;
  int32_t toX, toY;
  int32_t fromX, fromY;
  int32_t fromW, fromH;  // exactly -1: the texture's requested width or height
  double scaleX, scaleY;
  double angle;  // radians; positive turns counter-clockwise on the screen
  int32_t blendMode;
  uint32_t colors[4];  // top-left, top-right, bottom-left, bottom-right
};

extern DrawState gDrawState;

void ResetDrawState();
