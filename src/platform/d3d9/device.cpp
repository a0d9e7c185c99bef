/*
 * Implements the software IDirect3DDevice9. Each call first checks its arguments against the
 * narrow subset the program uses, then logs itself when a call log exists, then updates device
 * state or queues work on the rasterizer held in the DeviceContext, which the device shares with
 * every surface and texture it creates. Any step that reads or writes pixels on the calling thread
 * first flushes or waits for that rasterizer. Stretches into the presented back buffer are kept
 * aside as deferred copies that Present hands to the presenter to scale. Drawing into a surface or
 * reading from one applies its deferred copies first, while a clear drops them; surface versions
 * let Present tell whether the back buffer changed since the last frame it showed.
 */
#include "platform/d3d9/device.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/d3d9/state_block.h"
#include "platform/d3d9/stretch.h"
#include "platform/win32/sdl_window.h"

namespace d3d9 {
namespace {

using d3d9test::Call;
using d3d9test::CallKind;

// Each side of every surface must lie in 1 to 16384.
constexpr UINT kMaxSurfaceSide = 16384;
constexpr DWORD kScreenVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr UINT kScreenVertexStride = 28;
// Counted in 64 bits so three times a UINT primitive count cannot wrap: 0xFFFFFFFF triangles need
// about 1.3e10 vertices, over the cap of 16777216.
constexpr uint64_t kMaxVerticesPerDraw = uint64_t{1} << 24;

static_assert(sizeof(raster::Vertex) == kScreenVertexStride);

bool IsSurfaceSize(UINT width, UINT height) {
  return width > 0 && height > 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide;
}

bool IsColourFormat(D3DFORMAT format) {
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
}

bool Vsync(const D3DPRESENT_PARAMETERS& params) {
  return params.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
}

// Rectangles are half-open, so ones that only touch do not overlap: {0,0,10,10} and {10,0,20,10}
// fail 10 < 10.
bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Clearing the out pointer first leaves it null on every failure path of the caller.
template <typename T>
void SetOut(T** out) {
  if (out) *out = nullptr;
}

}  // namespace

// Checked by both Create and Reset; a BackBufferCount of 0 passes and is turned into 1 afterwards.
bool ArePresentParametersSupported(const D3DPRESENT_PARAMETERS& p) {
  const DWORD interval = p.PresentationInterval;
  return IsSurfaceSize(p.BackBufferWidth, p.BackBufferHeight) &&
         p.BackBufferFormat == D3DFMT_X8R8G8B8 && p.BackBufferCount <= 1 &&
         p.MultiSampleType == D3DMULTISAMPLE_NONE && p.MultiSampleQuality == 0 &&
         p.SwapEffect == D3DSWAPEFFECT_DISCARD && p.Windowed &&
         (!p.EnableAutoDepthStencil || p.AutoDepthStencilFormat == D3DFMT_D16) &&
         (p.Flags & ~D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) == 0 &&
         p.FullScreen_RefreshRateInHz == 0 &&
         (interval == D3DPRESENT_INTERVAL_DEFAULT || interval == D3DPRESENT_INTERVAL_ONE ||
          interval == D3DPRESENT_INTERVAL_IMMEDIATE);
}

// Each device owns a new DeviceContext and holds a reference on d3d that the destructor gives
// back; default states depend on whether a depth buffer was asked for.
Device9::Device9(IDirect3D9* d3d, const D3DPRESENT_PARAMETERS& params,
                 const d3d9test::DeviceOptions& options)
    : context_(std::make_shared<DeviceContext>(options)),
      d3d_(d3d),
      params_(params),
      states_(DefaultStates(params.EnableAutoDepthStencil)) {
  d3d_->AddRef();
}

Device9::~Device9() {
  // Waits for the workers before any surface or texture they may touch is released; d3d goes last.
  context_->rasterizer.Flush();
  ReleaseBindings();
  if (renderTarget_) renderTarget_->Release();
  if (backBuffer_) backBuffer_->Release();
  presenter_.reset();
  d3d_->Release();
}

HRESULT Device9::Create(IDirect3D9* d3d, HWND focusWindow, DWORD behaviorFlags,
                        D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) {
  SetOut(device);
  if (!params || !device || !ArePresentParametersSupported(*params)) return D3DERR_INVALIDCALL;
  // Exactly one of the two processing flags: both or neither yields a value that matches neither
  // branch below.
  const DWORD processing =
      behaviorFlags & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING);
  const DWORD known = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                      D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE;
  if ((behaviorFlags & ~known) != 0 || (processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
                                        processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING)) {
    return D3DERR_INVALIDCALL;
  }
  // Test options may refuse either processing mode even though the flags are valid.
  const d3d9test::DeviceOptions options = CurrentDeviceOptions();
  if ((processing == D3DCREATE_HARDWARE_VERTEXPROCESSING &&
       options.refuseHardwareVertexProcessing) ||
      (processing == D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
       options.refuseSoftwareVertexProcessing)) {
    return D3DERR_NOTAVAILABLE;
  }
  // Written back into the caller's parameters, as Reset also does.
  if (params->BackBufferCount == 0) params->BackBufferCount = 1;

  // From here every failure calls Release, so the destructor undoes the reference taken on d3d.
  auto* made = new Device9(d3d, *params, options);
  const HWND window = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
  if (SDL_Window* sdlWindow = SdlWindowFromHwnd(window)) {
    made->presenter_ = Presenter::Create(sdlWindow, Vsync(*params));
    if (!made->presenter_) {
      made->Release();
      return D3DERR_NOTAVAILABLE;
    }
  }
  const HRESULT hr = Surface9::Create(
      made->context_, SurfaceRole::BackBuffer, params->BackBufferWidth, params->BackBufferHeight,
      D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, (params->Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0,
      &made->backBuffer_);
  if (FAILED(hr)) {
    made->Release();
    return hr;
  }
  // The back buffer starts as the render target, so the device holds two references on it, the
  // count Reset later expects.
  made->renderTarget_ = made->backBuffer_;
  made->renderTarget_->AddRef();
  *device = made;
  return S_OK;
}

void Device9::Log(Call call) {
  if (callLog_) callLog_->push_back(std::move(call));
}

std::vector<Call> Device9::TakeCallLog() {
  if (!callLog_) return {};
  // Hands the log over and leaves an empty one, so each call is returned by only one take.
  return std::exchange(*callLog_, {});
}

// For example Lose(2) makes TestCooperativeLevel answer DEVICELOST twice and DEVICENOTRESET from
// then on.
void Device9::Lose(unsigned pollsUntilResettable) {
  lost_ = true;
  lostPolls_ = pollsUntilResettable;
}

HRESULT Device9::TestCooperativeLevel() {
  if (!lost_) return S_OK;
  if (lostPolls_ > 0) {
    --lostPolls_;
    return D3DERR_DEVICELOST;
  }
  return D3DERR_DEVICENOTRESET;
}

HRESULT Device9::Reset(D3DPRESENT_PARAMETERS* params) {
  if (!params || !ArePresentParametersSupported(*params)) return D3DERR_INVALIDCALL;
  // Reset is refused while the loss still has polls left; a device that was never lost may be
  // reset at any time.
  if (lost_ && lostPolls_ > 0) return D3DERR_DEVICELOST;
  context_->rasterizer.Flush();
  showPending_ = false;  // its back buffer goes
  recording_.reset();
  // The render target goes back to the back buffer before the check below, so the device's own two
  // references are the only ones allowed; this stays so even if Reset then fails.
  if (renderTarget_ != backBuffer_) {
    renderTarget_->Release();
    renderTarget_ = backBuffer_;
    renderTarget_->AddRef();
  }
  // Everything the device made in its default pool must be gone, the back buffer included.
  if (context_->resetBlockers > 0 || backBuffer_->references() > 2) return D3DERR_INVALIDCALL;
  // The new back buffer is made before the old one is let go, so a failed creation leaves the
  // device as it was.
  Surface9* fresh = nullptr;
  const HRESULT hr =
      Surface9::Create(context_, SurfaceRole::BackBuffer, params->BackBufferWidth,
                       params->BackBufferHeight, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                       (params->Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0, &fresh);
  if (FAILED(hr)) return hr;
  if (params->BackBufferCount == 0) params->BackBufferCount = 1;
  // Drops the device's two references; since the count was at most 2, the old back buffer is
  // destroyed here.
  renderTarget_->Release();
  backBuffer_->Release();
  backBuffer_ = fresh;
  renderTarget_ = fresh;
  renderTarget_->AddRef();
  // Reset unbinds every texture and returns all states, scene and dialog box mode to their
  // defaults.
  ReleaseBindings();
  states_ = DefaultStates(params->EnableAutoDepthStencil);
  inScene_ = false;
  dialogBoxMode_ = false;
  lost_ = false;
  presentedVersion_ = 0;
  // Compared with the old parameters before params_ is overwritten, so vsync is changed only when
  // it really differs.
  if (presenter_ && Vsync(*params) != Vsync(params_)) presenter_->SetVsync(Vsync(*params));
  params_ = *params;
  return S_OK;
}

HRESULT Device9::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                         const void* dirtyRegion) {
  if (sourceRect || destRect || destWindowOverride || dirtyRegion) return D3DERR_INVALIDCALL;
  Log(Call{CallKind::Present});
  // A lost device still logs the present but shows nothing.
  if (lost_) return D3DERR_DEVICELOST;
  SurfaceMemory& pixels = backBuffer_->memory();
  const bool changed = pixels.version() != presentedVersion_;
  // Deferred copies alone count as something to show even though the pixels did not change.
  if (!changed && pixels.deferred().empty()) return S_OK;  // nothing new to show
  // Copies still being drawn are shown by a later Present, or before anything replaces them,
  // so that the caller can queue its next frame while the workers finish this one.
  if (!changed && !context_->rasterizer.Done(pixels.deferredMark())) {
    showPending_ = true;
    return S_OK;
  }
  ShowFrame();
  return S_OK;
}

// When the back buffer changed, all queued work may touch it, so everything is flushed; otherwise
// only the deferred copies up to their mark are waited for.
void Device9::ShowFrame() {
  SurfaceMemory& pixels = backBuffer_->memory();
  const bool changed = pixels.version() != presentedVersion_;
  if (changed) {
    context_->rasterizer.Flush();
  } else {
    context_->rasterizer.WaitFor(pixels.deferredMark());
  }
  showPending_ = false;
  ++framesShown_;
  // The presenter is told whether the pixels changed and receives the deferred copies to scale
  // over them.
  if (presenter_) presenter_->Show(pixels.pixels(), changed, pixels.deferred());
  // The swap discards the back buffer, so the copies kept aside for this present are done.
  pixels.DropDeferred();
  presentedVersion_ = pixels.version();
}

// Called before anything replaces the back buffer's contents, so a frame marked pending is shown
// first.
void Device9::ShowPendingFrame() {
  if (showPending_) ShowFrame();
}

HRESULT Device9::GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                               IDirect3DSurface9** surface) {
  SetOut(surface);
  if (swapChain != 0 || backBuffer != 0 || type != D3DBACKBUFFER_TYPE_MONO || !surface) {
    return D3DERR_INVALIDCALL;
  }
  backBuffer_->AddRef();
  *surface = backBuffer_;
  return S_OK;
}

HRESULT Device9::SetDialogBoxMode(BOOL enable) {
  // Dialogs are drawn over the back buffer, which therefore has to be lockable.
  if (enable && (params_.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) == 0) {
    return D3DERR_INVALIDCALL;
  }
  // Logged only after validation, so a rejected call leaves no entry.
  Log(Call{CallKind::SetDialogBoxMode, static_cast<DWORD>(enable)});
  dialogBoxMode_ = enable != FALSE;
  return S_OK;
}

HRESULT Device9::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                               D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* sharedHandle) {
  SetOut(texture);
  // Only single-level managed A8R8G8B8 textures without usage flags or shared handles are
  // supported.
  if (!texture || sharedHandle || !IsSurfaceSize(width, height) || levels != 1 || usage != 0 ||
      format != D3DFMT_A8R8G8B8 || pool != D3DPOOL_MANAGED) {
    return D3DERR_INVALIDCALL;
  }
  Texture9* made = nullptr;
  const HRESULT hr = Texture9::Create(context_, width, height, &made);
  if (SUCCEEDED(hr)) *texture = made;
  return hr;
}

HRESULT Device9::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                    D3DMULTISAMPLE_TYPE multiSample, DWORD multiSampleQuality,
                                    BOOL lockable, IDirect3DSurface9** surface,
                                    HANDLE* sharedHandle) {
  SetOut(surface);
  if (!surface || sharedHandle || !IsSurfaceSize(width, height) || !IsColourFormat(format) ||
      multiSample != D3DMULTISAMPLE_NONE || multiSampleQuality != 0) {
    return D3DERR_INVALIDCALL;
  }
  Surface9* made = nullptr;
  const HRESULT hr = Surface9::Create(context_, SurfaceRole::RenderTarget, width, height, format,
                                      D3DPOOL_DEFAULT, lockable != FALSE, &made);
  if (SUCCEEDED(hr)) *surface = made;
  return hr;
}

HRESULT Device9::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format,
                                             D3DPOOL pool, IDirect3DSurface9** surface,
                                             HANDLE* sharedHandle) {
  SetOut(surface);
  if (!surface || sharedHandle || !IsSurfaceSize(width, height) || !IsColourFormat(format) ||
      pool != D3DPOOL_SYSTEMMEM) {
    return D3DERR_INVALIDCALL;
  }
  Surface9* made = nullptr;
  // Offscreen plain surfaces are always lockable so their pixels can be read after
  // GetRenderTargetData.
  const HRESULT hr = Surface9::Create(context_, SurfaceRole::OffscreenPlain, width, height, format,
                                      pool, true, &made);
  if (SUCCEEDED(hr)) *surface = made;
  return hr;
}

HRESULT Device9::GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                     IDirect3DSurface9* destSurface) {
  Surface9* source = AsSurface(renderTarget);
  Surface9* dest = AsSurface(destSurface);
  // The destination must be an offscreen plain surface of the same format and size, and neither
  // surface may be locked.
  if (!source || !dest || !source->IsRenderTarget() ||
      dest->role() != SurfaceRole::OffscreenPlain || dest->format() != source->format() ||
      source->memory().locked() || dest->memory().locked()) {
    return D3DERR_INVALIDCALL;
  }
  const raster::Surface& from = source->memory().pixels();
  const raster::Surface& to = dest->memory().pixels();
  if (from.width != to.width || from.height != to.height) return D3DERR_INVALIDCALL;
  // Pending copies and queued draws must land in the source before it is read on this thread.
  source->memory().ApplyDeferred();
  context_->rasterizer.Flush();
  // Row by row because the two surfaces may have different pitches; four bytes per pixel for
  // either colour format.
  for (int32_t y = 0; y < from.height; ++y) {
    std::memcpy(to.bits + static_cast<ptrdiff_t>(y) * to.pitch,
                from.bits + static_cast<ptrdiff_t>(y) * from.pitch,
                static_cast<size_t>(from.width) * 4);
  }
  dest->memory().MarkWritten();
  return S_OK;
}

HRESULT Device9::StretchRect(IDirect3DSurface9* sourceSurface, const RECT* sourceRect,
                             IDirect3DSurface9* destSurface, const RECT* destRect,
                             D3DTEXTUREFILTERTYPE filter) {
  Surface9* source = AsSurface(sourceSurface);
  Surface9* dest = AsSurface(destSurface);
  RECT from, to;
  // A surface may be stretched onto itself only when the two rectangles do not overlap.
  if (!source || !dest || !source->IsRenderTarget() || !dest->IsRenderTarget() ||
      source->memory().locked() || dest->memory().locked() ||
      (filter != D3DTEXF_NONE && filter != D3DTEXF_POINT && filter != D3DTEXF_LINEAR) ||
      !ResolveRect(source->memory().pixels(), sourceRect, &from) ||
      !ResolveRect(dest->memory().pixels(), destRect, &to) ||
      (source == dest && Overlap(from, to))) {
    return D3DERR_INVALIDCALL;
  }
  Log(Call{CallKind::StretchRect, filter});
  SurfaceMemory& in = source->memory();
  SurfaceMemory& out = dest->memory();
  // The source gets its own deferred copies first, so the stretch reads its latest contents.
  in.ApplyDeferred();
  if (dest == backBuffer_ && presenter_) {
    // Kept aside so that the presenter scales it; the workers copy it after the draws queued
    // before, so that the next frame can be queued meanwhile.
    ShowPendingFrame();
    const raster::Surface& whole = out.pixels();
    // True only when the destination covers the whole back buffer, e.g. {0,0,640,480} on a 640 by
    // 480 buffer.
    const bool everything =
        to.left == 0 && to.top == 0 && to.right == whole.width && to.bottom == whole.height;
    DeferredStretch& copy =
        out.AddDeferred(from.right - from.left, from.bottom - from.top, everything);
    context_->rasterizer.Copy(in.pixels(), from.left, from.top, copy.source);
    // The mark lets Present and ShowFrame wait for just this copy rather than for every queued
    // draw.
    out.SetDeferredMark(context_->rasterizer.Mark());
    copy.dest = to;
    copy.filter = filter;
    return S_OK;
  }
  // Any other destination is stretched at once on this thread, after the workers finish and its
  // own deferred copies are applied.
  context_->rasterizer.Flush();
  out.ApplyDeferred();
  StretchPixels(in.pixels(), from, out.pixels(), to, filter);
  out.MarkWritten();
  return S_OK;
}

HRESULT Device9::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
  Surface9* target = AsSurface(surface);
  if (index != 0 || !target || !target->IsRenderTarget()) return D3DERR_INVALIDCALL;
  Log(Call{CallKind::SetRenderTarget, index, 0, 0, surface});
  // The new target gains its reference before the old one loses its own, so setting the current
  // target again cannot destroy it.
  target->AddRef();
  renderTarget_->Release();
  renderTarget_ = target;
  return S_OK;
}

HRESULT Device9::BeginScene() {
  if (inScene_) return D3DERR_INVALIDCALL;
  Log(Call{CallKind::BeginScene});
  inScene_ = true;
  return S_OK;
}

HRESULT Device9::EndScene() {
  if (!inScene_) return D3DERR_INVALIDCALL;
  Log(Call{CallKind::EndScene});
  inScene_ = false;
  return S_OK;
}

void Device9::ClearTarget(SurfaceMemory& target, D3DCOLOR color) {
  if (&target == &backBuffer_->memory()) ShowPendingFrame();
  // The fill covers everything, so copies kept aside for this surface are dropped rather than
  // applied.
  target.DropDeferred();
  context_->rasterizer.Fill(target.pixels(), color);
  target.MarkWritten();
}

HRESULT Device9::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float /*z*/,
                       DWORD /*stencil*/) {
  const DWORD known = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER;
  if (count != 0 || rects || flags == 0 || (flags & ~known) != 0 ||
      ((flags & D3DCLEAR_ZBUFFER) && !params_.EnableAutoDepthStencil) ||
      renderTarget_->memory().locked()) {
    return D3DERR_INVALIDCALL;
  }
  Log(Call{CallKind::Clear, flags, color});
  // Nothing is depth-tested, so the depth buffer has no memory to clear.
  if (flags & D3DCLEAR_TARGET) ClearTarget(renderTarget_->memory(), color);
  return S_OK;
}

HRESULT Device9::BeginStateBlock() {
  if (recording_) return D3DERR_INVALIDCALL;
  recording_.emplace();
  return S_OK;
}

HRESULT Device9::EndStateBlock(IDirect3DStateBlock9** stateBlock) {
  SetOut(stateBlock);
  if (!recording_ || !stateBlock) return D3DERR_INVALIDCALL;
  *stateBlock = new StateBlock9(this, std::move(*recording_));
  recording_.reset();
  return S_OK;
}

void Device9::Bind(DWORD stage, Texture9* texture) {
  // Adding before releasing keeps a texture alive when it is bound again to the stage that already
  // holds it.
  if (texture) texture->AddRef();
  if (textures_[stage]) textures_[stage]->Release();
  textures_[stage] = texture;
}

void Device9::ReleaseBindings() {
  for (DWORD stage = 0; stage < kStageCount; ++stage) Bind(stage, nullptr);
}

void Device9::Change(const StateChange& change) {
  // While recording, changes are stored instead of applied, and each stored texture gains a
  // reference of its own.
  if (recording_) {
    if (change.texture) change.texture->AddRef();
    recording_->push_back(change);
    return;
  }
  switch (change.kind) {
    case StateChange::Kind::Render:
      states_.render[change.type] = change.value;
      break;
    case StateChange::Kind::Stage:
      states_.stage[change.index][change.type] = change.value;
      break;
    case StateChange::Kind::Sampler:
      states_.sampler[change.index][change.type] = change.value;
      break;
    case StateChange::Kind::Texture:
      Bind(change.index, change.texture);
      break;
    case StateChange::Kind::Fvf:
      states_.fvf = change.value;
      break;
  }
}

HRESULT Device9::ApplyStateBlock(const StateBlock9* block,
                                 const std::vector<StateChange>& changes) {
  if (recording_) return D3DERR_INVALIDCALL;
  Log(Call{CallKind::ApplyStateBlock, 0, 0, 0, block});
  // Replayed through Change, so bound textures are reference-counted exactly as with SetTexture.
  for (const StateChange& change : changes) Change(change);
  return S_OK;
}

HRESULT Device9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (!IsRenderState(state) || !IsValidRenderStateValue(state, value)) return D3DERR_INVALIDCALL;
  Log(Call{CallKind::SetRenderState, state, value});
  Change(StateChange{StateChange::Kind::Render, 0, state, value, nullptr});
  return S_OK;
}

HRESULT Device9::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  Texture9* ours = AsTexture(texture);
  // A null texture unbinds the stage.
  if (stage >= kStageCount || (texture && !ours)) return D3DERR_INVALIDCALL;
  Log(Call{CallKind::SetTexture, stage, 0, 0, texture});
  Change(StateChange{StateChange::Kind::Texture, stage, 0, 0, ours});
  return S_OK;
}

HRESULT Device9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (stage >= kStageCount || !IsStageState(type)) return D3DERR_INVALIDCALL;
  Log(Call{CallKind::SetTextureStageState, stage, type, value});
  Change(StateChange{StateChange::Kind::Stage, stage, type, value, nullptr});
  return S_OK;
}

HRESULT Device9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  if (sampler >= kSamplerCount || !IsSamplerState(type)) return D3DERR_INVALIDCALL;
  Log(Call{CallKind::SetSamplerState, sampler, type, value});
  Change(StateChange{StateChange::Kind::Sampler, sampler, type, value, nullptr});
  return S_OK;
}

HRESULT Device9::SetFVF(DWORD fvf) {
  // Any value is accepted here; DrawPrimitiveUP is the one that checks it.
  Log(Call{CallKind::SetFVF, fvf});
  Change(StateChange{StateChange::Kind::Fvf, 0, 0, fvf, nullptr});
  return S_OK;
}

HRESULT Device9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                                 UINT vertexStride) {
  const bool list = type == D3DPT_TRIANGLELIST;
  if ((!list && type != D3DPT_TRIANGLESTRIP) || !vertexData || !inScene_ || recording_ ||
      vertexStride != kScreenVertexStride || states_.fvf != kScreenVertexFormat) {
    return D3DERR_INVALIDCALL;
  }
  // For example 2 triangles give 6 vertices as a list and 4 as a strip; zero primitives give zero
  // vertices either way.
  const uint64_t vertexCount = primitiveCount == 0 ? 0
                               : list              ? uint64_t{3} * primitiveCount
                                                   : uint64_t{primitiveCount} + 2;
  // Only the texture bound to stage 0 is sampled.
  Texture9* texture = textures_[0];
  SurfaceMemory& target = renderTarget_->memory();
  if (vertexCount > kMaxVerticesPerDraw || target.locked() ||
      (texture && texture->level().locked())) {
    return D3DERR_INVALIDCALL;
  }
  if (callLog_) {
    const auto* bytes = static_cast<const uint8_t*>(vertexData);
    Call call{CallKind::DrawPrimitiveUP, type, primitiveCount, vertexStride};
    // The log keeps its own copy of the vertex bytes, since the caller's buffer may change after
    // the call.
    call.vertices.assign(bytes, bytes + vertexCount * kScreenVertexStride);
    Log(std::move(call));
  }
  // A draw of zero primitives is logged but leaves the target untouched.
  if (vertexCount == 0) return S_OK;
  raster::DrawState state{};
  state.texture = texture ? &texture->level().pixels() : nullptr;
  state.alphaBlend = states_.render[D3DRS_ALPHABLENDENABLE] != FALSE;
  // The blend factors are cast directly because the two enums share their numbering.
  state.srcBlend = static_cast<raster::BlendFactor>(states_.render[D3DRS_SRCBLEND]);
  state.destBlend = static_cast<raster::BlendFactor>(states_.render[D3DRS_DESTBLEND]);
  // One filter for both directions: the magnification filter decides.
  state.filter = states_.sampler[0][D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR ? raster::Filter::Linear
                                                                         : raster::Filter::Point;
  // Pending copies are applied first so the draw lands on top of them.
  target.ApplyDeferred();
  context_->rasterizer.Draw(target.pixels(), state,
                            list ? raster::Topology::TriangleList : raster::Topology::TriangleStrip,
                            vertexData, primitiveCount);
  target.MarkWritten();
  return S_OK;
}

}  // namespace d3d9
