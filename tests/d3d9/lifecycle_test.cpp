/*
 * Checks how the factory and device are created, lost, reset and presented, using the shared
 * DeviceTest fixture and the d3d9test inspection hooks. LifecycleTest adds nothing to the fixture,
 * so most tests use the device and params that SetUp makes. RefusingHardwareTest instead turns on
 * a fixture option and makes no device in setup, leaving creation to the test. A loss injected
 * with LoseDevice must be waited out through TestCooperativeLevel before Reset succeeds. Reset
 * also needs every outstanding render target, state block and back buffer reference released, and
 * FramesShown counts the frames Present actually displayed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "device_fixture.h"

namespace {

class LifecycleTest : public DeviceTest {};

TEST_F(LifecycleTest, OnlyTheSdkVersionOfTheProgramIsServed) {
  // SDK version values on either side of the one the program uses get no factory.
  EXPECT_EQ(Direct3DCreate9(31), nullptr);
  EXPECT_EQ(Direct3DCreate9(33), nullptr);
}

TEST_F(LifecycleTest, AdapterReportsTheDesktop) {
  // SDL's dummy display: one mode of 1024 × 768 whose refresh rate it does not know.
  EXPECT_EQ(d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8), 1u);
  // Only X8R8G8B8 lists a mode; A8R8G8B8 and a second adapter list none.
  EXPECT_EQ(d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_A8R8G8B8), 0u);
  EXPECT_EQ(d3d->GetAdapterModeCount(1, D3DFMT_X8R8G8B8), 0u);
  D3DDISPLAYMODE mode{};
  ASSERT_EQ(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), S_OK);
  EXPECT_EQ(mode.Width, 1024u);
  EXPECT_EQ(mode.Height, 768u);
  EXPECT_EQ(mode.RefreshRate, 0u);
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
}

TEST_F(LifecycleTest, CreationRefusesWhatTheDeviceCannotBe) {
  // Each entry alters one field of a fresh copy of the game's parameters; every one must make
  // CreateDevice fail and leave the out pointer null.
  const std::vector<std::function<void(D3DPRESENT_PARAMETERS&)>> changes = {
      [](auto& p) { p.BackBufferWidth = 0; },
      [](auto& p) { p.BackBufferHeight = 16385; },
      [](auto& p) { p.BackBufferFormat = D3DFMT_A8R8G8B8; },
      [](auto& p) { p.BackBufferCount = 2; },
      [](auto& p) { p.MultiSampleQuality = 1; },
      [](auto& p) { p.Windowed = FALSE; },
      [](auto& p) { p.AutoDepthStencilFormat = D3DFMT_X8R8G8B8; },
      [](auto& p) { p.Flags = 0x10; },
      [](auto& p) { p.FullScreen_RefreshRateInHz = 60; },
      [](auto& p) { p.PresentationInterval = 2; },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    // A fresh copy per case keeps earlier changes out of later ones, so the SCOPED_TRACE index
    // points to the single field at fault.
    D3DPRESENT_PARAMETERS p = GamePresentParameters(64, 48, nullptr);
    changes[i](p);
    IDirect3DDevice9* other = nullptr;
    EXPECT_EQ(
        d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, kGameBehaviour, &p, &other),
        D3DERR_INVALIDCALL);
    EXPECT_EQ(other, nullptr);
  }
  D3DPRESENT_PARAMETERS p = GamePresentParameters(64, 48, nullptr);
  IDirect3DDevice9* other = nullptr;
  // With valid parameters, adapter 1 is refused, and so is D3DCREATE_MULTITHREADED alone in place
  // of kGameBehaviour.
  EXPECT_EQ(d3d->CreateDevice(1, D3DDEVTYPE_HAL, nullptr, kGameBehaviour, &p, &other),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MULTITHREADED,
                              &p, &other),
            D3DERR_INVALIDCALL);
}

class RefusingHardwareTest : public DeviceTest {
 protected:
  // The test below expects this option to make kGameBehaviour fail with D3DERR_NOTAVAILABLE while
  // software vertex processing still succeeds.
  d3d9test::DeviceOptions Options() const override {
    d3d9test::DeviceOptions options;
    options.refuseHardwareVertexProcessing = true;
    return options;
  }
  // No device in setup, so the test itself creates the one stored in device.
  bool CreateDeviceInSetUp() const override { return false; }
};

TEST_F(RefusingHardwareTest, TestsCanRefuseOneKindOfVertexProcessing) {
  D3DPRESENT_PARAMETERS p = GamePresentParameters(64, 48, nullptr);
  EXPECT_EQ(
      d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, kGameBehaviour, &p, &device),
      D3DERR_NOTAVAILABLE);
  // A refused creation leaves device null.
  EXPECT_EQ(device, nullptr);
  // Software vertex processing with the multithreaded and FPU-preserving flags is accepted under
  // the same option.
  const DWORD software =
      D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE;
  ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, software, &p, &device),
            S_OK);
}

TEST_F(LifecycleTest, DeviceIsNeverLostOnItsOwn) {
  for (int i = 0; i < 3; ++i) {
    // Without an injected loss, every round reports S_OK from both calls.
    EXPECT_EQ(device->TestCooperativeLevel(), S_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  }
}

TEST_F(LifecycleTest, InjectedLossIsWaitedOutAndReset) {
  // From here the test expects Present and Reset to report DEVICELOST and two TestCooperativeLevel
  // calls to report the loss. The next call then reports DEVICENOTRESET, and only after that does
  // Reset succeed.
  d3d9test::LoseDevice(device, 2);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Reset(&params), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // Present still fails while the device waits for its reset.
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  ASSERT_EQ(device->Reset(&params), S_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), S_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
}

TEST_F(LifecycleTest, ResetNeedsRenderTargetsAndStateBlocksReleased) {
  IDirect3DSurface9* target = MakeRenderTarget(8, 8);
  ASSERT_EQ(device->SetRenderTarget(0, target), S_OK);
  // Reset fails while the test still holds a reference to a render target it made.
  EXPECT_EQ(device->Reset(&params), D3DERR_INVALIDCALL);
  target->Release();  // the device's binding alone does not stand in the way
  ASSERT_EQ(device->BeginStateBlock(), S_OK);
  IDirect3DStateBlock9* block = nullptr;
  ASSERT_EQ(device->EndStateBlock(&block), S_OK);
  // A live state block also blocks Reset.
  EXPECT_EQ(device->Reset(&params), D3DERR_INVALIDCALL);
  block->Release();
  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), S_OK);
  // So does a back buffer reference from GetBackBuffer.
  EXPECT_EQ(device->Reset(&params), D3DERR_INVALIDCALL);
  backBuffer->Release();
  EXPECT_EQ(device->Reset(&params), S_OK);
}

TEST_F(LifecycleTest, ResetRemakesTheBackBufferAndForgetsStates) {
  IDirect3DTexture9* texture = MakeTexture(2, 2);
  device->SetTexture(0, texture);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetFVF(0x144);
  ASSERT_EQ(device->SetDialogBoxMode(TRUE), S_OK);
  EXPECT_TRUE(d3d9test::DialogBoxMode(device));
  ASSERT_EQ(device->BeginScene(), S_OK);

  // The device is reset to a different size while a scene is open, a texture is bound and several
  // states are changed.
  D3DPRESENT_PARAMETERS bigger = params;
  bigger.BackBufferWidth = 100;
  bigger.BackBufferHeight = 30;
  ASSERT_EQ(device->Reset(&bigger), S_OK);
  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), S_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(backBuffer->LockRect(&locked, nullptr, 0), S_OK);
  // 100 pixels × 4 bytes: the back buffer was remade at the new width.
  EXPECT_EQ(locked.Pitch, 400);
  backBuffer->UnlockRect();
  backBuffer->Release();
  // Bindings and states return to their defaults, and dialog box mode is off.
  EXPECT_EQ(d3d9test::BoundTexture(device, 0), nullptr);
  EXPECT_EQ(d3d9test::RenderState(device, D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
  EXPECT_EQ(d3d9test::Fvf(device), 0u);
  EXPECT_FALSE(d3d9test::DialogBoxMode(device));
  EXPECT_EQ(device->BeginScene(), S_OK);  // the scene ended with the reset
  EXPECT_EQ(device->EndScene(), S_OK);
  // Managed textures survive a reset.
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
  texture->UnlockRect(0);
  // Reaching 0 shows the reset also dropped the texture stage's reference.
  EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(LifecycleTest, DialogBoxModeNeedsALockableBackBuffer) {
  D3DPRESENT_PARAMETERS p = GamePresentParameters(64, 48, nullptr);
  // Clearing the flags from the game's parameters makes SetDialogBoxMode(TRUE) fail, while FALSE
  // is still accepted.
  p.Flags = 0;
  IDirect3DDevice9* other = nullptr;
  ASSERT_EQ(
      d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, kGameBehaviour, &p, &other),
      S_OK);
  EXPECT_EQ(other->SetDialogBoxMode(TRUE), D3DERR_INVALIDCALL);
  EXPECT_EQ(other->SetDialogBoxMode(FALSE), S_OK);
  EXPECT_EQ(other->Release(), 0u);
}

TEST_F(LifecycleTest, ScenesDoNotNest) {
  // EndScene with no open scene fails, as does a second BeginScene.
  EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->BeginScene(), S_OK);
  EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->EndScene(), S_OK);
}

TEST_F(LifecycleTest, PresentShowsOnlyFramesWithSomethingNew) {
  // A present with nothing drawn since creation shows no frame.
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(d3d9test::FramesShown(device), 0u);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  // The second present has nothing new, so the count stays at 1.
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(d3d9test::FramesShown(device), 1u);

  // Drawing into another target is nothing new for the screen; copying it into the back
  // buffer is.
  IDirect3DSurface9* target = MakeRenderTarget(64, 48);
  device->SetRenderTarget(0, target);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(d3d9test::FramesShown(device), 1u);
  IDirect3DSurface9* backBuffer = nullptr;
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
  // This copy into the back buffer counts as new, so the next present shows a second frame.
  ASSERT_EQ(device->StretchRect(target, nullptr, backBuffer, nullptr, D3DTEXF_NONE), S_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(d3d9test::FramesShown(device), 2u);
  const RECT part{0, 0, 1, 1};
  // Present takes no source rectangle.
  EXPECT_EQ(device->Present(&part, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
  backBuffer->Release();
  target->Release();
}

}  // namespace
