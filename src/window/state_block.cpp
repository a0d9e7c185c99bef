/*
 * Records once, at window creation, the render state each frame begins from. Textured colour and
 * alpha are multiplied by the vertex colour, with alpha blending on. There is no culling, depth
 * test or lighting, filtering is linear with clamped coordinates, no texture is bound and the
 * screen vertex format is set.
 */
#include "window/state_block.h"

#include "host/fatal.h"
#include "window/device_state.h"
#include "window/screen_vertex_format.h"

// Recording does not change the device: the settings take effect when BeginFrame applies it.
void Create2DStateBlock() {
  IDirect3DDevice9* device = gDevice;
  device->BeginStateBlock();
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  // Stage 0 starts with no texture; BeginFrame clears gBoundTexture to match.
  device->SetTexture(0, nullptr);
  device->SetFVF(kScreenVertexFvf);
  // EndStateBlock hands the recorded block to gStateBlock2D, which ReleaseGameWindow later
  // releases.
  if (FAILED(device->EndStateBlock(&gStateBlock2D))) {
    FatalError("2Dステートブロックの設定に失敗しました。");
  }
}
