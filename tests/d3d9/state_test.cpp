/*
 * Checks state blocks and the set-state calls: recording, applying, the references a block holds,
 * values refused outside the supported subset, and the call log. StateTest's Record2D records a
 * fixed set of render, texture stage and sampler states, plus a texture and an FVF, between
 * BeginStateBlock and EndStateBlock. It returns the block with a reference the caller must
 * release. The d3d9test readers inspect the device's current values directly, so tests can tell
 * recorded values apart from applied ones.
 */
#include <gtest/gtest.h>

#include "device_fixture.h"

namespace {

using d3d9test::CallKind;

class StateTest : public DeviceTest {
 protected:
  // The 2D settings the game records once and applies at every frame start.
  IDirect3DStateBlock9* Record2D(IDirect3DTexture9* texture) {
    EXPECT_EQ(device->BeginStateBlock(), S_OK);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetTexture(0, texture);
    device->SetFVF(0x144);
    IDirect3DStateBlock9* block = nullptr;
    // A failed EndStateBlock leaves block null for the caller's checks.
    EXPECT_EQ(device->EndStateBlock(&block), S_OK);
    return block;
  }
};

TEST_F(StateTest, RecordingLeavesTheDeviceAloneAndApplySetsEverything) {
  IDirect3DTexture9* texture = MakeTexture(2, 2);
  IDirect3DStateBlock9* block = Record2D(texture);
  ASSERT_NE(block, nullptr);
  // While recording, the sets land only in the block; the device keeps its defaults, e.g. lighting
  // on and point magnification.
  EXPECT_EQ(d3d9test::RenderState(device, D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
  EXPECT_EQ(d3d9test::RenderState(device, D3DRS_LIGHTING), static_cast<DWORD>(TRUE));
  EXPECT_EQ(d3d9test::SamplerState(device, 0, D3DSAMP_MAGFILTER),
            static_cast<DWORD>(D3DTEXF_POINT));
  EXPECT_EQ(d3d9test::BoundTexture(device, 0), nullptr);
  EXPECT_EQ(d3d9test::Fvf(device), 0u);

  // Apply writes every recorded value onto the device.
  ASSERT_EQ(block->Apply(), S_OK);
  EXPECT_EQ(d3d9test::RenderState(device, D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(TRUE));
  EXPECT_EQ(d3d9test::RenderState(device, D3DRS_CULLMODE), D3DCULL_NONE);
  EXPECT_EQ(d3d9test::RenderState(device, D3DRS_ZENABLE), D3DZB_FALSE);
  EXPECT_EQ(d3d9test::RenderState(device, D3DRS_LIGHTING), static_cast<DWORD>(FALSE));
  EXPECT_EQ(d3d9test::TextureStageState(device, 0, D3DTSS_ALPHAOP),
            static_cast<DWORD>(D3DTOP_MODULATE));
  EXPECT_EQ(d3d9test::TextureStageState(device, 0, D3DTSS_ALPHAARG2), D3DTA_DIFFUSE);
  EXPECT_EQ(d3d9test::SamplerState(device, 0, D3DSAMP_MAGFILTER),
            static_cast<DWORD>(D3DTEXF_LINEAR));
  EXPECT_EQ(d3d9test::SamplerState(device, 0, D3DSAMP_ADDRESSU),
            static_cast<DWORD>(D3DTADDRESS_CLAMP));
  EXPECT_EQ(d3d9test::BoundTexture(device, 0), texture);
  EXPECT_EQ(d3d9test::Fvf(device), 0x144u);

  // States changed since are put back by the next Apply; those outside the block are not.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  // SRCBLEND was never recorded, so the Apply below leaves this value in place.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetTexture(0, nullptr);
  ASSERT_EQ(block->Apply(), S_OK);
  EXPECT_EQ(d3d9test::RenderState(device, D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(TRUE));
  EXPECT_EQ(d3d9test::RenderState(device, D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_SRCALPHA));
  EXPECT_EQ(d3d9test::BoundTexture(device, 0), texture);

  device->SetTexture(0, nullptr);
  // With the texture unbound, only the block and the test hold references, so both counts reach 0.
  EXPECT_EQ(block->Release(), 0u);
  EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(StateTest, BlockKeepsItsTextureAlive) {
  IDirect3DTexture9* texture = MakeTexture(2, 2);
  IDirect3DStateBlock9* block = Record2D(texture);
  // A count of 1 shows the block holds its own reference to the recorded texture.
  EXPECT_EQ(texture->Release(), 1u);
  ASSERT_EQ(block->Apply(), S_OK);
  EXPECT_EQ(d3d9test::BoundTexture(device, 0), texture);
  device->SetTexture(0, nullptr);
  // After unbinding, the block is the last holder, so releasing it reaches 0.
  EXPECT_EQ(block->Release(), 0u);
}

TEST_F(StateTest, RecordingCallsComeInPairs) {
  IDirect3DStateBlock9* block = nullptr;
  // EndStateBlock without a recording fails and leaves the out pointer null; a nested
  // BeginStateBlock also fails.
  EXPECT_EQ(device->EndStateBlock(&block), D3DERR_INVALIDCALL);
  EXPECT_EQ(block, nullptr);
  ASSERT_EQ(device->BeginStateBlock(), S_OK);
  EXPECT_EQ(device->BeginStateBlock(), D3DERR_INVALIDCALL);
  ASSERT_EQ(device->EndStateBlock(&block), S_OK);
  EXPECT_EQ(block->Apply(), S_OK);  // an empty block changes nothing
  EXPECT_EQ(block->Release(), 0u);
}

TEST_F(StateTest, SettingsOutsideTheSubsetAreRefused) {
  // Render state values 0 and 99 are refused, and so are blend values outside the accepted range.
  EXPECT_EQ(device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(0), 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(99), 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetRenderState(D3DRS_SRCBLEND, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetRenderState(D3DRS_DESTBLEND, 11), D3DERR_INVALIDCALL);
  // A refused set leaves the state at its default.
  EXPECT_EQ(d3d9test::RenderState(device, D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_ZERO));
  // Stage 8 is past the eight texture stages.
  EXPECT_EQ(device->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_MODULATE), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(42), 0),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetTexture(8, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(StateTest, CallLogCountsWhatWasSent) {
  IDirect3DTexture9* texture = MakeTexture(2, 2);
  d3d9test::StartCallLog(device);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device->SetTexture(0, texture);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_INVSRCCOLOR);
  std::vector<d3d9test::Call> calls = d3d9test::TakeCallLog(device);
  // CountCalls can filter by kind alone or by kind and state, so SRCBLEND's two sets are counted
  // apart from the three render state calls.
  EXPECT_EQ(d3d9test::CountCalls(calls, CallKind::SetRenderState), 3u);
  EXPECT_EQ(d3d9test::CountCalls(calls, CallKind::SetRenderState, D3DRS_SRCBLEND), 2u);
  EXPECT_EQ(d3d9test::CountCalls(calls, CallKind::SetTexture), 1u);
  // Entries follow call order: index 1 is the DESTBLEND set and index 2 the SetTexture.
  ASSERT_EQ(calls.size(), 4u);
  // Field b holds the value passed with the state.
  EXPECT_EQ(calls[1].b, static_cast<DWORD>(D3DBLEND_ONE));
  EXPECT_EQ(calls[2].object, texture);
  // Taking the log empties it; logging goes on.
  device->SetTexture(0, nullptr);
  calls = d3d9test::TakeCallLog(device);
  ASSERT_EQ(calls.size(), 1u);
  // The object field records the texture pointer passed, here null.
  EXPECT_EQ(calls[0].object, nullptr);
  texture->Release();
}

}  // namespace
