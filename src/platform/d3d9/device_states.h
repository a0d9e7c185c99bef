// The states a device holds and a state block records: render states, texture-stage states,
// sampler states, the bound textures and the vertex format, with the device's defaults.
#pragma once

#include <array>
#include <cstddef>

#include "platform/d3d9.h"

namespace d3d9 {

class Texture9;

constexpr DWORD kStageCount = 8;
constexpr DWORD kSamplerCount = 8;
constexpr size_t kRenderStateSlots = D3DRS_DESTBLEND + 1;
constexpr size_t kStageStateSlots = D3DTSS_ALPHAARG2 + 1;
constexpr size_t kSamplerStateSlots = D3DSAMP_MIPFILTER + 1;

struct DeviceStates {
  std::array<DWORD, kRenderStateSlots> render{};
  std::array<std::array<DWORD, kStageStateSlots>, kStageCount> stage{};
  std::array<std::array<DWORD, kSamplerStateSlots>, kSamplerCount> sampler{};
  DWORD fvf = 0;
};

// What a freshly created or reset device holds; the depth test is on when it has a depth buffer.
DeviceStates DefaultStates(bool depthBuffer);

bool IsRenderState(DWORD state);
bool IsStageState(DWORD type);
bool IsSamplerState(DWORD type);
// Blend factors are limited to those the rasterizer knows.
bool IsValidRenderStateValue(D3DRENDERSTATETYPE state, DWORD value);

// One setting recorded into a state block, replayed in order by Apply.
struct StateChange {
  enum class Kind : uint8_t { Render, Stage, Sampler, Texture, Fvf };
  Kind kind;
  DWORD index;  // stage or sampler
  DWORD type;   // render state, stage state or sampler state
  DWORD value;
  Texture9* texture;  // Kind::Texture; the block holds a reference
};

}  // namespace d3d9
