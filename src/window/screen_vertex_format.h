// The vertex format of ScreenVertex: pre-transformed position, diffuse colour, one texture
// coordinate pair.
#pragma once

#include "platform/d3d9.h"

constexpr DWORD kScreenVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
static_assert(kScreenVertexFvf == 0x144);
