// Test-only controls of the software device: enlarged textures, a memory budget, refused
// creation flags, an injected lost device, and a log of the calls made on a device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/d3d9.h"

namespace d3d9test {

struct DeviceOptions {
  // Texture levels grow to powers of two and their rows get padding past the last texel.
  bool enlargeTextures = false;
  // Bytes of surface memory a device may hold; more is E_OUTOFMEMORY. 0: no budget.
  size_t memoryLimit = 0;
  bool refuseHardwareVertexProcessing = false;
  bool refuseSoftwareVertexProcessing = false;
};

// Applies to devices created from now on, in the whole process.
void SetDeviceOptions(const DeviceOptions& options);

// From now on Present reports D3DERR_DEVICELOST. TestCooperativeLevel reports it for the next
// `pollsUntilResettable` calls and D3DERR_DEVICENOTRESET after them; Reset fails with
// D3DERR_DEVICELOST until then.
void LoseDevice(IDirect3DDevice9* device, unsigned pollsUntilResettable);

enum class CallKind : uint8_t {
  SetRenderState,        // a: state, b: value
  SetTexture,            // a: stage, object: texture
  SetTextureStageState,  // a: stage, b: type, c: value
  SetSamplerState,       // a: sampler, b: type, c: value
  SetFVF,                // a: format
  DrawPrimitiveUP,       // a: type, b: primitives, c: stride, vertices
  Clear,                 // a: flags, b: colour
  StretchRect,           // a: filter
  SetRenderTarget,       // a: index, object: surface
  ApplyStateBlock,       // object: state block
  BeginScene,
  EndScene,
  Present,
  SetDialogBoxMode,  // a: enable
};

struct Call {
  explicit Call(CallKind callKind, DWORD first = 0, DWORD second = 0, DWORD third = 0,
                const void* target = nullptr)
      : kind(callKind), a(first), b(second), c(third), object(target) {}

  CallKind kind;
  DWORD a = 0, b = 0, c = 0;
  const void* object = nullptr;
  std::vector<uint8_t> vertices;  // the vertex bytes as handed over
};

// Starts (or restarts, emptied) the log of the device's calls.
void StartCallLog(IDirect3DDevice9* device);
// The calls logged since the log was started or last taken; the log goes on.
std::vector<Call> TakeCallLog(IDirect3DDevice9* device);
// Calls of that kind, and with that first argument when one is given.
size_t CountCalls(const std::vector<Call>& calls, CallKind kind,
                  std::optional<DWORD> a = std::nullopt);

// The device's current states, as the Set calls and applied state blocks left them.
DWORD RenderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state);
DWORD TextureStageState(IDirect3DDevice9* device, DWORD stage, D3DTEXTURESTAGESTATETYPE type);
DWORD SamplerState(IDirect3DDevice9* device, DWORD sampler, D3DSAMPLERSTATETYPE type);
DWORD Fvf(IDirect3DDevice9* device);
IDirect3DBaseTexture9* BoundTexture(IDirect3DDevice9* device, DWORD stage);
bool DialogBoxMode(IDirect3DDevice9* device);
// Presents that had something new to show (whether or not a window was there to show it).
uint64_t FramesShown(IDirect3DDevice9* device);

}  // namespace d3d9test
