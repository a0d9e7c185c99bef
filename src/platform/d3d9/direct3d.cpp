// The Direct3D object: the one adapter is SDL's first display.
#include <SDL2/SDL.h>

#include "platform/d3d9.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/ref_counted.h"

namespace d3d9 {
namespace {

class Direct3D9 final : public RefCounted<IDirect3D9> {
 public:
  UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
    // Only the default adapter in X8R8G8B8 has modes; any other pair reports none.
    if (adapter != D3DADAPTER_DEFAULT || format != D3DFMT_X8R8G8B8) return 0;
    const int modes = SDL_GetNumDisplayModes(0);
    UINT count = 0;
    for (int i = 0; i < modes; ++i) {
      SDL_DisplayMode mode;
      // A mode SDL cannot describe is skipped, not counted.
      if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
      // The device draws in 32 bits whatever the display holds; only a display of fewer
      // colours than that is left out.
      if (mode.format == SDL_PIXELFORMAT_UNKNOWN || SDL_BITSPERPIXEL(mode.format) >= 24) ++count;
    }
    return count;
  }

  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
    if (!mode) return D3DERR_INVALIDCALL;
    *mode = D3DDISPLAYMODE{0, 0, 0, D3DFMT_X8R8G8B8};
    SDL_DisplayMode desktop;
    if (adapter != D3DADAPTER_DEFAULT || SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
      return D3DERR_INVALIDCALL;
    }
    mode->Width = static_cast<UINT>(desktop.w);
    mode->Height = static_cast<UINT>(desktop.h);
    // An unknown or negative rate from SDL becomes 0.
    mode->RefreshRate = desktop.refresh_rate > 0 ? static_cast<UINT>(desktop.refresh_rate) : 0;
    return S_OK;
  }

  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) override {
    // The out pointer is cleared first, so a failure here leaves it null.
    if (device) *device = nullptr;
    if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
    return Device9::Create(this, focusWindow, behaviorFlags, params, device);
  }

 private:
  // Balances the SDL_InitSubSystem call in Direct3DCreate9; SDL counts these, so each release
  // undoes only its own init.
  ~Direct3D9() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

}  // namespace
}  // namespace d3d9

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
  // A mismatched SDK version or video that SDL cannot start gives null.
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  return new d3d9::Direct3D9();
}
