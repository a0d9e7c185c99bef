// The software device: surfaces in main memory, triangles drawn by the rasterizer, the back
// buffer shown through SDL. Created by IDirect3D9::CreateDevice.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/d3d9.h"
#include "platform/d3d9/device_context.h"
#include "platform/d3d9/device_states.h"
#include "platform/d3d9/presenter.h"
#include "platform/d3d9/ref_counted.h"
#include "platform/d3d9/resources.h"
#include "platform/d3d9/test_hooks.h"

namespace d3d9 {

class StateBlock9;

// Whether the device can be made with these presentation parameters.
bool ArePresentParametersSupported(const D3DPRESENT_PARAMETERS& params);

class Device9 final : public RefCounted<IDirect3DDevice9> {
 public:
  // `d3d` gets a reference held by the device. The caller has checked adapter and type.
  static HRESULT Create(IDirect3D9* d3d, HWND focusWindow, DWORD behaviorFlags,
                        D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device);

  HRESULT TestCooperativeLevel() override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
  HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                  const void* dirtyRegion) override;
  HRESULT GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                        IDirect3DSurface9** surface) override;
  HRESULT SetDialogBoxMode(BOOL enable) override;

  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
  HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                             D3DMULTISAMPLE_TYPE multiSample, DWORD multiSampleQuality,
                             BOOL lockable, IDirect3DSurface9** surface,
                             HANDLE* sharedHandle) override;
  HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DSurface9** surface, HANDLE* sharedHandle) override;
  HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                              IDirect3DSurface9* destSurface) override;
  HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                      const RECT* destRect, D3DTEXTUREFILTERTYPE filter) override;
  HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;

  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override;

  HRESULT BeginStateBlock() override;
  HRESULT EndStateBlock(IDirect3DStateBlock9** stateBlock) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
  HRESULT SetFVF(DWORD fvf) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                          UINT vertexStride) override;

  // For the state blocks it recorded.
  HRESULT ApplyStateBlock(const StateBlock9* block, const std::vector<StateChange>& changes);
  DeviceContext& context() { return *context_; }

  // For the test hooks.
  const DeviceStates& states() const { return states_; }
  Texture9* texture(DWORD stage) const { return stage < kStageCount ? textures_[stage] : nullptr; }
  bool dialogBoxMode() const { return dialogBoxMode_; }
  uint64_t framesShown() const { return framesShown_; }
  void Lose(unsigned pollsUntilResettable);
  void StartCallLog() { callLog_.emplace(); }
  std::vector<d3d9test::Call> TakeCallLog();

 private:
  Device9(IDirect3D9* d3d, const D3DPRESENT_PARAMETERS& params, const d3d9test::DeviceOptions&);
  ~Device9() override;

  void Log(d3d9test::Call call);
  // Applies one setting, or records it while a state block is being recorded.
  void Change(const StateChange& change);
  void Bind(DWORD stage, Texture9* texture);
  void ReleaseBindings();
  void ClearTarget(SurfaceMemory& target, D3DCOLOR color);
  // Hands the back buffer and the copies kept aside for it to the presenter.
  void ShowFrame();
  // Shows a presented frame still waiting for its copies, before anything replaces them.
  void ShowPendingFrame();

  std::shared_ptr<DeviceContext> context_;
  IDirect3D9* d3d_;
  D3DPRESENT_PARAMETERS params_;
  std::unique_ptr<Presenter> presenter_;
  Surface9* backBuffer_ = nullptr;
  Surface9* renderTarget_ = nullptr;
  DeviceStates states_;
  std::array<Texture9*, kStageCount> textures_{};
  std::optional<std::vector<StateChange>> recording_;
  bool inScene_ = false;
  bool dialogBoxMode_ = false;
  bool lost_ = false;
  unsigned lostPolls_ = 0;
  uint64_t presentedVersion_ = 0;
  uint64_t framesShown_ = 0;
  bool showPending_ = false;  // presented, its copies not yet drawn when Present returned
  std::optional<std::vector<d3d9test::Call>> callLog_;
};

}  // namespace d3d9
