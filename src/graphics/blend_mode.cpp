/*
 * Maps each Draw blend mode to the device's source and destination blend factors and sends both.
 * The cached mode lets a repeated mode skip the device entirely.
 */
#include "graphics/blend_mode.h"

#include "graphics/draw_caches.h"
#include "host/fatal.h"
#include "window/device_state.h"

void SetBlendMode(int32_t mode) {
  if (mode == gBlendModeCache) return;
  gBlendModeCache = mode;
  D3DBLEND source, destination;
  switch (mode) {
    case kBlendModeDefault:
      source = D3DBLEND_SRCALPHA;
      destination = D3DBLEND_INVSRCALPHA;
      break;
    case kBlendModeAdd:
      source = D3DBLEND_SRCALPHA;
      destination = D3DBLEND_ONE;
      break;
    case kBlendModeNega:
      source = D3DBLEND_INVSRCCOLOR;
      destination = D3DBLEND_INVSRCALPHA;
      break;
    // Records the unknown mode and sends nothing, so the next known mode always reaches the
    // device.
    case kBlendModeUnknown:
      return;
    default:
      FatalError("ブレンドモード設定:不正なブレンドモードを指定しました。:%d", mode);
  }
  gDevice->SetRenderState(D3DRS_SRCBLEND, source);
  gDevice->SetRenderState(D3DRS_DESTBLEND, destination);
}
