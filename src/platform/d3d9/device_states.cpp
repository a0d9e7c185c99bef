/*
 * Builds the state set a device starts from and checks the indices and values the device accepts
 * before storing them. DefaultStates fills the render, stage and sampler slots; the three Is*State
 * helpers bound an index by its array's slot count, and IsValidRenderStateValue limits the blend
 * factors to the rasterizer's range.
 */
#include "platform/d3d9/device_states.h"

#include "platform/d3d9/raster.h"

namespace d3d9 {

DeviceStates DefaultStates(bool depthBuffer) {
  DeviceStates states;
  states.render[D3DRS_ZENABLE] = depthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
  states.render[D3DRS_CULLMODE] = D3DCULL_CCW;
  states.render[D3DRS_LIGHTING] = TRUE;
  states.render[D3DRS_ALPHABLENDENABLE] = FALSE;
  states.render[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  states.render[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  for (DWORD stage = 0; stage < kStageCount; ++stage) {
    auto& s = states.stage[stage];
    // Only stage 0 modulates texture by diffuse; every later stage starts disabled, so a single
    // texture is used by default.
    s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
  }
  for (auto& s : states.sampler) {
    s[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    s[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    s[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    s[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    s[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
  }
  return states;
}

// The upper bound is the array size, so a state passing this can index states.render directly.
bool IsRenderState(DWORD state) { return state >= D3DRS_ZENABLE && state < kRenderStateSlots; }

bool IsStageState(DWORD type) { return type >= D3DTSS_COLOROP && type < kStageStateSlots; }

bool IsSamplerState(DWORD type) { return type >= D3DSAMP_ADDRESSU && type < kSamplerStateSlots; }

bool IsValidRenderStateValue(D3DRENDERSTATETYPE state, DWORD value) {
  if (state != D3DRS_SRCBLEND && state != D3DRS_DESTBLEND) return true;
  // Blend values run from Zero (1) to InvDestColor (10); any other render state passes unchecked.
  return value >= static_cast<DWORD>(raster::BlendFactor::Zero) &&
         value <= static_cast<DWORD>(raster::BlendFactor::InvDestColor);
}

}  // namespace d3d9
