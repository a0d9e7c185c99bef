// What the device holds already, so that draws send only what changes. Every frame start and
// every device reset forgets both.
#pragma once

#include <cstdint>

#include "platform/d3d9.h"

constexpr int32_t kBlendModeUnknown = -9999;

// The blend mode whose factors the device holds; kBlendModeUnknown when none is recorded.
extern int32_t gBlendModeCache;
// The texture last set on stage 0 by a draw; a cache only, holding no reference.
extern IDirect3DTexture9* gBoundTexture;
