/*
 * Tests Create2DStateBlock, which records a fixed list of device settings into gStateBlock2D, and
 * the helpers that build presentation parameters. The fixture creates gD3D and gDevice for a 64x48
 * recording window. TearDown releases the block, the device and the interface in reverse order of
 * creation, and sets each global back to null so the next test starts with none. The d3d9test
 * hooks log the calls made on a device and read back its current states.
 */
#include "window/state_block.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "platform/d3d9/test_hooks.h"
#include "window/device_state.h"
#include "window/presentation.h"
#include "window/window_fixture.h"

namespace {

using d3d9test::Call;
using d3d9test::CallKind;

class StateBlockTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    HWND window = MakeWindow(0, 0, 64, 48);
    // Create2DStateBlock works on these globals, so gDevice must exist before any test calls it.
    gD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(gD3D, nullptr);
    D3DPRESENT_PARAMETERS params = WindowedPresentParams(64, 48, window, 60);
    ASSERT_EQ(
        gD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, 0x46, &params, &gDevice),
        S_OK);
  }
  void TearDown() override {
    if (gStateBlock2D) gStateBlock2D->Release();
    gStateBlock2D = nullptr;
    if (gDevice) gDevice->Release();
    gDevice = nullptr;
    if (gD3D) gD3D->Release();
    gD3D = nullptr;
    WindowTest::TearDown();
  }
};

TEST_F(StateBlockTest, RecordsTheTwoDimensionalStateInOrder) {
  // Logging starts just before the block is made, so the log holds only the calls made while
  // recording.
  d3d9test::StartCallLog(gDevice);
  Create2DStateBlock();
  ASSERT_NE(gStateBlock2D, nullptr);
  struct Expected {
    CallKind kind;
    DWORD a, b, c;
  } expected[] = {
      {CallKind::SetRenderState, D3DRS_ALPHABLENDENABLE, TRUE, 0},
      {CallKind::SetTextureStageState, 0, D3DTSS_COLOROP, D3DTOP_MODULATE},
      {CallKind::SetTextureStageState, 0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
      {CallKind::SetTextureStageState, 0, D3DTSS_COLORARG2, D3DTA_DIFFUSE},
      {CallKind::SetTextureStageState, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
      {CallKind::SetTextureStageState, 0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
      {CallKind::SetTextureStageState, 0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
      {CallKind::SetRenderState, D3DRS_CULLMODE, D3DCULL_NONE, 0},
      {CallKind::SetRenderState, D3DRS_ZENABLE, D3DZB_FALSE, 0},
      {CallKind::SetRenderState, D3DRS_LIGHTING, FALSE, 0},
      {CallKind::SetSamplerState, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
      {CallKind::SetSamplerState, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
      {CallKind::SetSamplerState, 0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},
      {CallKind::SetSamplerState, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
      {CallKind::SetSamplerState, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
      {CallKind::SetTexture, 0, 0, 0},
      {CallKind::SetFVF, 0x144, 0, 0},
  };
  // The count is asserted first because the loop indexes expected with the same i as calls.
  std::vector<Call> calls = d3d9test::TakeCallLog(gDevice);
  ASSERT_EQ(calls.size(), std::size(expected));
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].kind, expected[i].kind);
    EXPECT_EQ(calls[i].a, expected[i].a);
    EXPECT_EQ(calls[i].b, expected[i].b);
    EXPECT_EQ(calls[i].c, expected[i].c);
    // Every logged call carries a null object, including the SetTexture entry that binds nothing
    // to stage 0.
    EXPECT_EQ(calls[i].object, nullptr);
  }
}

TEST_F(StateBlockTest, SettingsTakeEffectWhenApplied) {
  DWORD cullBefore = d3d9test::RenderState(gDevice, D3DRS_CULLMODE);
  // Recording leaves the device untouched: the cull mode keeps its earlier value until Apply runs
  // the block.
  Create2DStateBlock();
  EXPECT_EQ(d3d9test::RenderState(gDevice, D3DRS_CULLMODE), cullBefore) << "only recorded";
  gStateBlock2D->Apply();
  EXPECT_EQ(d3d9test::RenderState(gDevice, D3DRS_ALPHABLENDENABLE), DWORD{TRUE});
  EXPECT_EQ(d3d9test::RenderState(gDevice, D3DRS_CULLMODE), DWORD{D3DCULL_NONE});
  EXPECT_EQ(d3d9test::RenderState(gDevice, D3DRS_ZENABLE), DWORD{D3DZB_FALSE});
  EXPECT_EQ(d3d9test::TextureStageState(gDevice, 0, D3DTSS_ALPHAOP), DWORD{D3DTOP_MODULATE});
  EXPECT_EQ(d3d9test::SamplerState(gDevice, 0, D3DSAMP_ADDRESSV), DWORD{D3DTADDRESS_CLAMP});
  EXPECT_EQ(d3d9test::Fvf(gDevice), 0x144u);
  EXPECT_EQ(d3d9test::BoundTexture(gDevice, 0), nullptr);
  // A state the block did not record keeps its value after Apply. Here the source blend factor
  // stays at D3DBLEND_ONE.
  EXPECT_EQ(d3d9test::RenderState(gDevice, D3DRS_SRCBLEND), DWORD{D3DBLEND_ONE})
      << "the blend factors are not in the block";
}

// Rates of 60, 120 and 240 divide by 60 and get INTERVAL_ONE, and a rate of 0 does too. Rates of
// 59, 75 and 144 get IMMEDIATE, since 144 is 2.4 times 60.
TEST(Presentation, VerticalBlankOnlyForMultiplesOfSixtyHertz) {
  struct Row {
    UINT hertz;
    UINT interval;
  } rows[] = {
      {60, D3DPRESENT_INTERVAL_ONE},        {120, D3DPRESENT_INTERVAL_ONE},
      {240, D3DPRESENT_INTERVAL_ONE},       {0, D3DPRESENT_INTERVAL_ONE},
      {59, D3DPRESENT_INTERVAL_IMMEDIATE},  {75, D3DPRESENT_INTERVAL_IMMEDIATE},
      {144, D3DPRESENT_INTERVAL_IMMEDIATE},
  };
  for (const Row& row : rows)
    EXPECT_EQ(PresentationIntervalFor(row.hertz), row.interval) << row.hertz;
}

TEST(Presentation, WindowedParameters) {
  // The test only checks that the handle is copied into hDeviceWindow, so it needs no real window.
  HWND window = reinterpret_cast<HWND>(0x10);
  D3DPRESENT_PARAMETERS params = WindowedPresentParams(640, 480, window, 75);
  EXPECT_EQ(params.BackBufferWidth, 640u);
  EXPECT_EQ(params.BackBufferHeight, 480u);
  EXPECT_EQ(params.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(params.BackBufferCount, 1u);
  EXPECT_EQ(params.SwapEffect, D3DSWAPEFFECT_DISCARD);
  EXPECT_EQ(params.hDeviceWindow, window);
  EXPECT_EQ(params.Windowed, TRUE);
  EXPECT_EQ(params.EnableAutoDepthStencil, TRUE);
  EXPECT_EQ(params.AutoDepthStencilFormat, D3DFMT_D16);
  EXPECT_EQ(params.Flags, D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
  EXPECT_EQ(params.FullScreen_RefreshRateInHz, 0u);
  // 75 Hz is no multiple of 60, so the interval is immediate, as in the table above; the windowed
  // parameters leave the full-screen refresh rate at 0.
  EXPECT_EQ(params.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
}

}  // namespace
