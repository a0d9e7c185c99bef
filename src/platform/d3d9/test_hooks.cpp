/*
 * Test entry points in two groups. Process-wide options are kept under a mutex and copied out by
 * CurrentDeviceOptions. The per-device queries and controls reach a device only when the interface
 * belongs to this software device. For any other interface the queries give 0, null, false or an
 * empty log, and the controls do nothing.
 */
#include "platform/d3d9/test_hooks.h"

#include <algorithm>
#include <mutex>

#include "platform/d3d9/device.h"

namespace d3d9 {
namespace {

std::mutex gOptionsLock;
d3d9test::DeviceOptions gOptions;

Device9* AsDevice(IDirect3DDevice9* device) { return dynamic_cast<Device9*>(device); }

}  // namespace

d3d9test::DeviceOptions CurrentDeviceOptions() {
  std::lock_guard lock(gOptionsLock);
  // Returns a copy, so the caller reads the options without holding the lock.
  return gOptions;
}

}  // namespace d3d9

namespace d3d9test {

using d3d9::AsDevice;

void SetDeviceOptions(const DeviceOptions& options) {
  std::lock_guard lock(d3d9::gOptionsLock);
  // The whole struct is replaced at once under the lock, so a reader never sees half of an update.
  d3d9::gOptions = options;
}

void LoseDevice(IDirect3DDevice9* device, unsigned pollsUntilResettable) {
  if (auto* ours = AsDevice(device)) ours->Lose(pollsUntilResettable);
}

void StartCallLog(IDirect3DDevice9* device) {
  if (auto* ours = AsDevice(device)) ours->StartCallLog();
}

std::vector<Call> TakeCallLog(IDirect3DDevice9* device) {
  auto* ours = AsDevice(device);
  return ours ? ours->TakeCallLog() : std::vector<Call>{};
}

size_t CountCalls(const std::vector<Call>& calls, CallKind kind, std::optional<DWORD> a) {
  return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const Call& call) {
    // Without `a` every call of the kind counts. With it, only matching first arguments count:
    // CountCalls(log, CallKind::SetTexture, 0) counts SetTexture calls on stage 0.
    return call.kind == kind && (!a || call.a == *a);
  }));
}

DWORD RenderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state) {
  auto* ours = AsDevice(device);
  // The state is checked before it indexes the device's array, so an unknown state gives 0 instead
  // of a read out of range.
  if (!ours || !d3d9::IsRenderState(state)) return 0;
  return ours->states().render[state];
}

DWORD TextureStageState(IDirect3DDevice9* device, DWORD stage, D3DTEXTURESTAGESTATETYPE type) {
  auto* ours = AsDevice(device);
  // Both the stage and the type are checked before indexing, in the same way as render states.
  if (!ours || stage >= d3d9::kStageCount || !d3d9::IsStageState(type)) return 0;
  return ours->states().stage[stage][type];
}

DWORD SamplerState(IDirect3DDevice9* device, DWORD sampler, D3DSAMPLERSTATETYPE type) {
  auto* ours = AsDevice(device);
  // Both the sampler and the type are checked before indexing, in the same way as render states.
  if (!ours || sampler >= d3d9::kSamplerCount || !d3d9::IsSamplerState(type)) return 0;
  return ours->states().sampler[sampler][type];
}

DWORD Fvf(IDirect3DDevice9* device) {
  auto* ours = AsDevice(device);
  return ours ? ours->states().fvf : 0;
}

IDirect3DBaseTexture9* BoundTexture(IDirect3DDevice9* device, DWORD stage) {
  auto* ours = AsDevice(device);
  return ours ? ours->texture(stage) : nullptr;
}

bool DialogBoxMode(IDirect3DDevice9* device) {
  auto* ours = AsDevice(device);
  return ours && ours->dialogBoxMode();
}

uint64_t FramesShown(IDirect3DDevice9* device) {
  auto* ours = AsDevice(device);
  return ours ? ours->framesShown() : 0;
}

}  // namespace d3d9test
