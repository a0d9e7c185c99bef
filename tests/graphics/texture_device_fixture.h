// A software device standing in for the game's: gDevice, a 64 x 48 screen with its render
// target and 2D state block, on a plain device or on one that enlarges textures to powers of
// two and pads their rows (the test's parameter).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "d3d9/device_fixture.h"
#include "graphics/texture_object.h"
#include "window/device_state.h"
#include "window/state_block.h"
#include "window/window_state.h"

class TextureDeviceTest : public DeviceTest, public testing::WithParamInterface<bool> {
 protected:
  static constexpr uint32_t kUntouched = 0x5A5A5A5A;

  d3d9test::DeviceOptions Options() const override {
    d3d9test::DeviceOptions options;
    options.enlargeTextures = GetParam();
    return options;
  }

  void SetUp() override {
    DeviceTest::SetUp();
    gDevice = device;
    gPresentParams = params;
    gScreenWidth = static_cast<int32_t>(params.BackBufferWidth);
    gScreenHeight = static_cast<int32_t>(params.BackBufferHeight);
    gRenderTarget = MakeRenderTarget(params.BackBufferWidth, params.BackBufferHeight);
    Create2DStateBlock();
  }

  void TearDown() override {
    for (TextureObject& object : objects_) object.Release();
    if (gStateBlock2D) gStateBlock2D->Release();
    if (gRenderTarget) gRenderTarget->Release();
    gStateBlock2D = nullptr;
    gRenderTarget = nullptr;
    gDevice = nullptr;
    gScreenWidth = gScreenHeight = 0;
    DeviceTest::TearDown();
  }

  // A texture of that requested size whose whole level, padding included, holds kUntouched.
  TextureObject* Make(int32_t width, int32_t height) {
    objects_.push_back(TextureObject{});
    TextureObject* object = &objects_.back();
    object->Create(width, height);
    object->Lock();
    std::memset(object->lock.pBits, 0x5A,
                static_cast<size_t>(object->lock.Pitch) * object->allocatedHeight);
    object->Unlock();
    return object;
  }

  // Every texel of the level, requested area or not, as rows of the pitch's width.
  std::vector<std::vector<uint32_t>> Level(TextureObject* object) {
    object->Lock();
    std::vector<std::vector<uint32_t>> rows;
    for (uint32_t y = 0; y < object->allocatedHeight; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(object->lock.pBits) + y * object->lock.Pitch);
      rows.emplace_back(row, row + object->lock.Pitch / 4);
    }
    object->Unlock();
    return rows;
  }

 private:
  std::deque<TextureObject> objects_;
};
