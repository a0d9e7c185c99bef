/*
 * Fills the device's presentation parameters for windowed use and picks the presentation interval
 * from the display's refresh rate.
 */
#include "window/presentation.h"

UINT PresentationIntervalFor(UINT refreshRate) {
  // At 120 Hz, 120 % 60 = 0 and presents wait for the blank; at 144 Hz the remainder is 24 and
  // frames are presented at once.
  return refreshRate % 60 == 0 ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
}

D3DPRESENT_PARAMETERS WindowedPresentParams(UINT width, UINT height, HWND window,
                                            UINT refreshRate) {
  D3DPRESENT_PARAMETERS params{};
  params.BackBufferWidth = width;
  params.BackBufferHeight = height;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.BackBufferCount = 1;
  params.MultiSampleType = D3DMULTISAMPLE_NONE;
  params.MultiSampleQuality = 0;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = window;
  params.Windowed = TRUE;
  params.EnableAutoDepthStencil = TRUE;
  params.AutoDepthStencilFormat = D3DFMT_D16;
  params.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  // In windowed presentation this refresh rate field must be 0.
  params.FullScreen_RefreshRateInHz = 0;
  params.PresentationInterval = PresentationIntervalFor(refreshRate);
  return params;
}
