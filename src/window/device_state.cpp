/*
 * Defines the Direct3D globals; all stay null or zeroed until CreateGameWindow fills them.
 */
#include "window/device_state.h"

IDirect3D9* gD3D = nullptr;
IDirect3DDevice9* gDevice = nullptr;
IDirect3DSurface9* gRenderTarget = nullptr;
IDirect3DStateBlock9* gStateBlock2D = nullptr;
D3DPRESENT_PARAMETERS gPresentParams{};
TIMECAPS gTimeCaps{};
