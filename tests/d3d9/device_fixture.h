// A software device on SDL's dummy display, with no window: presents show nothing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "platform/d3d9.h"
#include "platform/d3d9/test_hooks.h"

// These are the back-buffer and presentation settings the fixture creates its device with: a
// windowed 32-bit back buffer that can be locked, a 16-bit depth buffer made with it, and presents
// that do not wait for vsync.
inline D3DPRESENT_PARAMETERS GamePresentParameters(UINT width, UINT height, HWND window) {
  D3DPRESENT_PARAMETERS params{};
  params.BackBufferWidth = width;
  params.BackBufferHeight = height;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.BackBufferCount = 1;
  params.MultiSampleType = D3DMULTISAMPLE_NONE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = window;
  params.Windowed = TRUE;
  params.EnableAutoDepthStencil = TRUE;
  params.AutoDepthStencilFormat = D3DFMT_D16;
  params.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  return params;
}

// These behaviour flags are passed to CreateDevice in SetUp.
constexpr DWORD kGameBehaviour =
    D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE;

class DeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    // The dummy video driver and the device options are set before Direct3DCreate9, so the object
    // and its device are made with them.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    d3d9test::SetDeviceOptions(Options());
    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    params = GamePresentParameters(64, 48, nullptr);
    // A test class that returns false from CreateDeviceInSetUp gets `d3d` and `params` ready and
    // creates its device itself.
    if (!CreateDeviceInSetUp()) return;
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, kGameBehaviour,
                                &params, &device),
              S_OK);
  }

  void TearDown() override {
    if (device) {
      // A release count of 0 checks that the test left no reference to the device behind.
      EXPECT_EQ(device->Release(), 0u);
    }
    if (d3d) d3d->Release();
    // Clearing the options means the next test does not inherit this one's.
    d3d9test::SetDeviceOptions({});
  }

  virtual d3d9test::DeviceOptions Options() const { return {}; }
  virtual bool CreateDeviceInSetUp() const { return true; }

  // A texture of the game's kind: one level of A8R8G8B8 in the managed pool.
  IDirect3DTexture9* MakeTexture(UINT width, UINT height) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                    nullptr),
              S_OK);
    return texture;
  }

  IDirect3DSurface9* MakeRenderTarget(UINT width, UINT height) {
    IDirect3DSurface9* surface = nullptr;
    EXPECT_EQ(device->CreateRenderTarget(width, height, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0,
                                         FALSE, &surface, nullptr),
              S_OK);
    return surface;
  }

  // Copies a render target into system memory, as a capture of the screen does.
  std::vector<uint32_t> ReadPixels(IDirect3DSurface9* target, UINT width, UINT height) {
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData copies into a system-memory surface, which is then locked for reading on
    // the CPU.
    EXPECT_EQ(device->CreateOffscreenPlainSurface(width, height, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                  &copy, nullptr),
              S_OK);
    EXPECT_EQ(device->GetRenderTargetData(target, copy), S_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(copy->LockRect(&locked, nullptr, 0), S_OK);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    // Rows are copied one by one because the locked Pitch may be wider than width * 4. The result
    // is packed with no gaps between rows.
    for (UINT y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch);
      std::copy(row, row + width, pixels.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    copy->UnlockRect();
    copy->Release();
    return pixels;
  }

  IDirect3D9* d3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  D3DPRESENT_PARAMETERS params{};
};
