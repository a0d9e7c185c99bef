// The Direct3D 9 subset the program draws with: a software device whose surfaces live in main
// memory, presented through SDL. Only the calls, types and constants the program uses exist here.
#pragma once

#include "platform/win32/types.h"

using INT = int;
using D3DCOLOR = DWORD;

// Direct3DCreate9 accepts only this value; any other version makes it return null.
constexpr UINT D3D_SDK_VERSION = 32;
constexpr UINT D3DADAPTER_DEFAULT = 0;

// Failure codes returned by the device; each has its top bit set, so FAILED() is true for them.
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
// DEVICELOST means Reset would still be refused; DEVICENOTRESET means the device is lost but Reset
// may now be called.
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760900u);
// Returned by device creation when a vertex processing mode is refused or the window's presenter
// cannot be made.
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x88760901u);

// Both colour formats take four bytes per pixel. Back buffers must be X8R8G8B8, textures A8R8G8B8,
// and the only depth format accepted is D16.
enum D3DFORMAT : DWORD {
  D3DFMT_UNKNOWN = 0,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_A8R8G8B8 = 23,
  D3DFMT_D16 = 80,
};

// Textures must be MANAGED, offscreen plain surfaces SYSTEMMEM, and render targets and back
// buffers DEFAULT; Reset fails while default-pool objects other than the back buffer are alive.
enum D3DPOOL : DWORD {
  D3DPOOL_DEFAULT = 0,
  D3DPOOL_SYSTEMMEM = 1,
  D3DPOOL_MANAGED = 2,
};

enum D3DDEVTYPE : DWORD { D3DDEVTYPE_HAL = 1 };
enum D3DMULTISAMPLE_TYPE : DWORD { D3DMULTISAMPLE_NONE = 0 };
enum D3DSWAPEFFECT : DWORD { D3DSWAPEFFECT_DISCARD = 1 };
enum D3DBACKBUFFER_TYPE : DWORD { D3DBACKBUFFER_TYPE_MONO = 0 };

// Exactly one of the two vertex-processing flags must be set; the other two may be added, and any
// other bit makes creation fail.
constexpr DWORD D3DCREATE_FPU_PRESERVE = 0x02;
constexpr DWORD D3DCREATE_MULTITHREADED = 0x04;
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;

// The only bit Flags may carry; it makes the back buffer lockable and is required before dialog
// box mode can be turned on.
constexpr DWORD D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;
// IMMEDIATE turns vsync off, DEFAULT and ONE keep it on, and any other interval is rejected.
constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0;
constexpr UINT D3DPRESENT_INTERVAL_ONE = 1;
constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

// At least one flag is required, and ZBUFFER also needs EnableAutoDepthStencil.
constexpr DWORD D3DCLEAR_TARGET = 0x1;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;

enum D3DRENDERSTATETYPE : DWORD {
  D3DRS_ZENABLE = 1,
  D3DRS_CULLMODE = 2,
  D3DRS_LIGHTING = 3,
  D3DRS_ALPHABLENDENABLE = 4,
  D3DRS_SRCBLEND = 5,
  D3DRS_DESTBLEND = 6,
};
constexpr DWORD D3DZB_FALSE = 0;
constexpr DWORD D3DZB_TRUE = 1;
constexpr DWORD D3DCULL_NONE = 1;
constexpr DWORD D3DCULL_CCW = 2;

// Numbered like the rasterizer's blend factors.
enum D3DBLEND : DWORD {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
};

enum D3DTEXTURESTAGESTATETYPE : DWORD {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
};
enum D3DTEXTUREOP : DWORD {
  D3DTOP_DISABLE = 1,
  D3DTOP_SELECTARG1 = 2,
  D3DTOP_MODULATE = 3,
};
constexpr DWORD D3DTA_DIFFUSE = 1;
constexpr DWORD D3DTA_CURRENT = 2;
constexpr DWORD D3DTA_TEXTURE = 3;

// Only MAGFILTER of sampler 0 affects drawing: LINEAR gives linear filtering, any other value
// point sampling.
enum D3DSAMPLERSTATETYPE : DWORD {
  D3DSAMP_ADDRESSU = 1,
  D3DSAMP_ADDRESSV = 2,
  D3DSAMP_MAGFILTER = 3,
  D3DSAMP_MINFILTER = 4,
  D3DSAMP_MIPFILTER = 5,
};
// Also the filter argument of StretchRect, which accepts only these three values.
enum D3DTEXTUREFILTERTYPE : DWORD {
  D3DTEXF_NONE = 0,
  D3DTEXF_POINT = 1,
  D3DTEXF_LINEAR = 2,
};
enum D3DTEXTUREADDRESS : DWORD {
  D3DTADDRESS_WRAP = 1,
  D3DTADDRESS_CLAMP = 2,
};

// A list of n triangles reads 3n vertices and a strip reads n + 2; for 2 triangles that is 6 and
// 4.
enum D3DPRIMITIVETYPE : DWORD {
  D3DPT_TRIANGLELIST = 1,
  D3DPT_TRIANGLESTRIP = 2,
};

// DrawPrimitiveUP accepts only these three ORed together, a 28-byte vertex: four floats of
// position and rhw, a 4-byte colour and two texture coordinates.
constexpr DWORD D3DFVF_XYZRHW = 0x004;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_TEX1 = 0x100;

// Supported only when windowed, sized 1 to 16384 per side, X8R8G8B8, with at most one back buffer
// (0 becomes 1), no multisampling, discard swapping and a refresh rate of 0.
struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth;
  UINT BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  UINT BackBufferCount;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  DWORD MultiSampleQuality;
  D3DSWAPEFFECT SwapEffect;
  // When null the focus window is used; if neither maps to an SDL window there is no presenter and
  // Present shows nothing.
  HWND hDeviceWindow;
  BOOL Windowed;
  BOOL EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  DWORD Flags;
  UINT FullScreen_RefreshRateInHz;
  UINT PresentationInterval;
};

struct D3DDISPLAYMODE {
  UINT Width;
  UINT Height;
  UINT RefreshRate;  // 0 when the display does not say
  D3DFORMAT Format;
};

struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  D3DPOOL Pool;
  DWORD Usage;
  UINT Width;
  UINT Height;
};

// Pitch is the byte distance from one row to the next.
struct D3DLOCKED_RECT {
  INT Pitch;
  void* pBits;
};

// Clear rejects any rectangle list, so clears always cover the whole target.
struct D3DRECT {
  LONG x1, y1, x2, y2;
};

// Every object is reference counted: it is destroyed by the Release that brings its count to 0.
// A device keeps what is bound to it (render target, textures) alive until unbound or reset.
class IDirect3DResource9 {
 public:
  // Both return the count after the change.
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IDirect3DResource9() = default;
};

class IDirect3DSurface9 : public IDirect3DResource9 {
 public:
  // rect null: the whole surface; right and bottom are exclusive.
  virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  // Clearing, drawing into, stretching from or copying out of a surface fails while it is locked.
  virtual HRESULT UnlockRect() = 0;
};

// SetTexture accepts only textures made by the same device; any other non-null texture is
// rejected.
class IDirect3DBaseTexture9 : public IDirect3DResource9 {};

class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
 public:
  // Textures have a single level, so level 0 is the one that exists.
  virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
  virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  virtual HRESULT UnlockRect(UINT level) = 0;
};

// Records the state changes made between BeginStateBlock and EndStateBlock; Apply replays them and
// fails while another block is being recorded.
class IDirect3DStateBlock9 {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT Apply() = 0;

 protected:
  virtual ~IDirect3DStateBlock9() = default;
};

class IDirect3DDevice9 {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

  // After a loss, returns DEVICELOST for a set number of polls, then DEVICENOTRESET until Reset
  // succeeds.
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* params) = 0;
  // Every argument must be null: only whole-surface presents to the device window are supported.
  virtual HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                          const void* dirtyRegion) = 0;
  // Only swap chain 0, back buffer 0 and MONO are accepted; the surface returned carries a new
  // reference.
  virtual HRESULT GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                                IDirect3DSurface9** surface) = 0;
  virtual HRESULT SetDialogBoxMode(BOOL enable) = 0;

  virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DTexture9** texture,
                                HANDLE* sharedHandle) = 0;
  virtual HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                     D3DMULTISAMPLE_TYPE multiSample, DWORD multiSampleQuality,
                                     BOOL lockable, IDirect3DSurface9** surface,
                                     HANDLE* sharedHandle) = 0;
  virtual HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format,
                                              D3DPOOL pool, IDirect3DSurface9** surface,
                                              HANDLE* sharedHandle) = 0;
  virtual HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                      IDirect3DSurface9* destSurface) = 0;
  // Rectangles null: whole surfaces; right and bottom are exclusive.
  virtual HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                              IDirect3DSurface9* dest, const RECT* destRect,
                              D3DTEXTUREFILTERTYPE filter) = 0;
  // Only index 0 exists, and the surface must be a render target or the back buffer.
  virtual HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) = 0;

  // DrawPrimitiveUP fails outside a Begin/End pair, and nested BeginScene calls fail.
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                        DWORD stencil) = 0;

  virtual HRESULT BeginStateBlock() = 0;
  virtual HRESULT EndStateBlock(IDirect3DStateBlock9** stateBlock) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
  virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
  virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
  virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
  virtual HRESULT SetFVF(DWORD fvf) = 0;
  // vertexStride must be 28 and the FVF set to the screen vertex format.
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount,
                                  const void* vertexData, UINT vertexStride) = 0;

 protected:
  virtual ~IDirect3DDevice9() = default;
};

class IDirect3D9 {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) = 0;
  virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                               D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) = 0;

 protected:
  virtual ~IDirect3D9() = default;
};

// Null when `sdkVersion` is not D3D_SDK_VERSION or no display can be reached.
IDirect3D9* Direct3DCreate9(UINT sdkVersion);
