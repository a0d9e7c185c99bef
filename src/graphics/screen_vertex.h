// One pre-transformed vertex as the device reads it (vertex format 0x144, stride 28).
#pragma once

#include <cstdint>

struct ScreenVertex {
  float x, y;
  float z;           // 0
  float rhw;         // 1
  uint32_t diffuse;  // 0xAARRGGBB
  float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);
