// The Direct3D object, the device and what the frame loop draws with; null until
// CreateGameWindow runs.
#pragma once

#include "platform/d3d9.h"
#include "platform/win32/timer.h"

extern IDirect3D9* gD3D;
extern IDirect3DDevice9* gDevice;
// The game-sized surface all drawing goes to; null only while a reset is under way or after
// one that a quit cut short.
extern IDirect3DSurface9* gRenderTarget;
extern IDirect3DStateBlock9* gStateBlock2D;
extern D3DPRESENT_PARAMETERS gPresentParams;
// Its minimum period is begun at window creation and ended by the shutdown.
extern TIMECAPS gTimeCaps;
