#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "device_fixture.h"
#include "platform/win32/sdl_window.h"

namespace {

// A device whose window is a real SDL window of the dummy display, so that presents go through
// SDL's renderer.
class PresentTest : public DeviceTest {
 protected:
  bool CreateDeviceInSetUp() const override { return false; }

  void SetUp() override {
    DeviceTest::SetUp();
    window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    RegisterSdlWindow(hwnd, window);
    if (ShareRenderer()) {
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
      ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    params = GamePresentParameters(64, 48, hwnd);
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd, kGameBehaviour, &params,
                                &device),
              S_OK);
  }

  void TearDown() override {
    if (device) device->Release();
    device = nullptr;
    UnregisterSdlWindow(hwnd);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    DeviceTest::TearDown();
  }

  virtual bool ShareRenderer() const { return false; }

  HWND hwnd = reinterpret_cast<HWND>(uintptr_t{0x5150});
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // made before the device, when shared
};

TEST_F(PresentTest, FramesGoToTheWindowOnlyWhenNew) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0), S_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(d3d9test::FramesShown(device), 1u);
}

// A copy into the back buffer is left to the window's renderer, yet reading the back buffer
// before the present still finds it there.
TEST_F(PresentTest, CopiesIntoTheBackBufferAreThereWhenRead) {
  IDirect3DSurface9* target = MakeRenderTarget(32, 24);
  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), S_OK);
  device->SetRenderTarget(0, target);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
  const RECT right{32, 0, 64, 48};
  ASSERT_EQ(device->StretchRect(target, nullptr, backBuffer, &right, D3DTEXF_LINEAR), S_OK);
  const std::vector<uint32_t> pixels = ReadPixels(backBuffer, 64, 48);
  EXPECT_EQ(pixels[0], 0u);
  EXPECT_EQ(pixels[47 * 64 + 32], 0xFFFF0000u);
  EXPECT_EQ(pixels[10 * 64 + 63], 0xFFFF0000u);

  // Read back before the present, the copy still counts as new for it.
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(d3d9test::FramesShown(device), 1u);

  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
  ASSERT_EQ(device->StretchRect(target, nullptr, backBuffer, nullptr, D3DTEXF_LINEAR), S_OK);
  // The workers may still be copying: a later present shows it once they are done.
  for (int tries = 0; tries < 5000 && d3d9test::FramesShown(device) < 2; ++tries) {
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    if (d3d9test::FramesShown(device) < 2) SDL_Delay(1);
  }
  EXPECT_EQ(d3d9test::FramesShown(device), 2u);
  // Nothing new: the same copy is not shown twice.
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(d3d9test::FramesShown(device), 2u);
  device->SetRenderTarget(0, backBuffer);
  backBuffer->Release();
  target->Release();
}

// A frame whose copy is still being drawn when presented is shown before the next frame's
// copy replaces it, so that no presented frame is lost however far behind the workers are.
TEST_F(PresentTest, EveryPresentedCopyIsShownBeforeTheNextReplacesIt) {
  IDirect3DSurface9* target = MakeRenderTarget(64, 48);
  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), S_OK);
  device->SetRenderTarget(0, target);
  for (int frame = 1; frame <= 20; ++frame) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u | static_cast<uint32_t>(frame), 1.0f, 0);
    ASSERT_EQ(device->StretchRect(target, nullptr, backBuffer, nullptr, D3DTEXF_NONE), S_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  }
  // The last one may still be waiting; a clear of the back buffer shows it first.
  device->SetRenderTarget(0, backBuffer);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  EXPECT_EQ(d3d9test::FramesShown(device), 20u);
  backBuffer->Release();
  target->Release();
}

TEST_F(PresentTest, ResetKeepsPresentingAtTheNewSize) {
  D3DPRESENT_PARAMETERS bigger = params;
  bigger.BackBufferWidth = 128;
  bigger.BackBufferHeight = 96;
  bigger.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
  ASSERT_EQ(device->Reset(&bigger), S_OK);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(d3d9test::FramesShown(device), 1u);
}

class SharedRendererTest : public PresentTest {
 protected:
  bool ShareRenderer() const override { return true; }
};

TEST_F(SharedRendererTest, RendererAlreadyOnTheWindowIsUsedAndLeftThere) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(d3d9test::FramesShown(device), 1u);
  EXPECT_EQ(device->Release(), 0u);
  device = nullptr;
  EXPECT_EQ(SDL_GetRenderer(window), renderer);
}

}  // namespace
