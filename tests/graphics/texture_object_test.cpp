/*
 * Tests TextureObject against a plain device and against one that enlarges textures to powers of
 * two and pads their rows. The requested size must be kept apart from the allocated one, and
 * Release clears only the requested one. SavePng writes only the requested area with alpha.
 * CaptureScreen copies the render target into that area with opaque alpha, leaves the padding as
 * it was, and restarts the frame. A wrong size, an empty object or a missing device end the
 * program with a message.
 */
#include "graphics/texture_object.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/fatal_child.h"
#include "graphics/texture_device_fixture.h"
#include "graphics/texture_texels.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace {

class TextureObjectTest : public TextureDeviceTest {
 protected:
  // Only the requested width x height is filled, through the lock's pitch, so padding keeps
  // kUntouched.
  void Fill(TextureObject* object, uint32_t color) {
    object->Lock();
    FillTexels(TexelArea{static_cast<uint8_t*>(object->lock.pBits), object->lock.Pitch,
                         object->width, object->height},
               color);
    object->Unlock();
  }

  // Draws into the render target the way a frame does: a cleared colour.
  void DrawScreen(D3DCOLOR color) {
    gDevice->SetRenderTarget(0, gRenderTarget);
    gDevice->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0);
  }
};

TEST_P(TextureObjectTest, TheRequestedSizeIsKeptBesideTheDevicesSize) {
  TextureObject* object = Make(65, 33);
  EXPECT_EQ(object->width, 65);
  EXPECT_EQ(object->height, 33);
  // On the enlarging device 65 rounds up to 128 and 33 to 64.
  EXPECT_EQ(object->allocatedWidth, GetParam() ? 128u : 65u);
  EXPECT_EQ(object->allocatedHeight, GetParam() ? 64u : 33u);

  object->Release();
  EXPECT_EQ(object->texture, nullptr);
  EXPECT_EQ(object->width, 0);
  EXPECT_EQ(object->height, 0);
  // Release zeroes texture and requested size but not the allocated size.
  EXPECT_EQ(object->allocatedWidth, GetParam() ? 128u : 65u) << "left as it was";
  // A second Release on the emptied object must be harmless.
  object->Release();
}

TEST_P(TextureObjectTest, SaveWritesTheRequestedAreaAlphaIncluded) {
  TextureObject* object = Make(5, 3);
  // An alpha of 0x7F checks that alpha reaches the file. Exactly 5 * 3 = 15 pixels are expected,
  // so padding is never saved.
  Fill(object, 0x7F10E020);
  TempDir folder;
  std::string path = folder.Path() + "/saved.png";
  ASSERT_TRUE(object->SavePng(path.c_str()));
  int width = 0, height = 0;
  EXPECT_EQ(DecodeRgbaPng(folder.Read("saved.png"), &width, &height),
            std::vector<uint32_t>(15, 0x7F10E020));
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 3);
}

TEST_P(TextureObjectTest, SaveThatCannotWriteReportsIt) {
  TextureObject* object = Make(2, 2);
  TempDir folder;
  std::string path = folder.Path() + "/no/such/folder.png";
  // An unwritable path is reported as false, unlike saving an empty object, which is fatal.
  EXPECT_FALSE(object->SavePng(path.c_str()));
}

TEST_P(TextureObjectTest, CaptureCopiesTheScreenWithOpaqueAlphaAndStartsTheFrameOver) {
  TextureObject* object = Make(gScreenWidth, gScreenHeight);
  // The cleared colour has zero alpha; the capture must store it as 0xFF.
  DrawScreen(0x00123456);
  object->CaptureScreen();
  std::vector<std::vector<uint32_t>> level = Level(object);
  for (size_t y = 0; y < level.size(); ++y) {
    for (size_t x = 0; x < level[y].size(); ++x) {
      // On the enlarging device the level is 64 x 64, so rows 48 to 63 lie outside the screen and
      // must stay kUntouched.
      bool inside = x < static_cast<size_t>(gScreenWidth) && y < static_cast<size_t>(gScreenHeight);
      ASSERT_EQ(level[y][x], inside ? 0xFF123456 : kUntouched) << x << "," << y;
    }
  }
  // Capture leaves a new scene begun on a target cleared to black. Ending that scene and reading
  // the first pixel gives zero colour bits.
  gDevice->EndScene();
  std::vector<uint32_t> screen = ReadPixels(gRenderTarget, 64, 48);
  EXPECT_EQ(screen[0] & 0xFFFFFF, 0u) << "the frame starts over, cleared to black";
}

TEST_P(TextureObjectTest, CaptureDoesNothingOnceAQuitLeftNoRenderTarget) {
  TextureObject* object = Make(gScreenWidth, gScreenHeight);
  // With no render target, as after quitting, capture must return without touching the texture.
  gRenderTarget->Release();
  gRenderTarget = nullptr;
  object->CaptureScreen();
  EXPECT_EQ(Level(object)[0][0], kUntouched);
}

// The device's worker threads make forking unsafe: each death test runs in a fresh process.
class TextureObjectDeathTest : public TextureObjectTest {
 protected:
  void SetUp() override {
    // The threadsafe style re-runs the test binary for each death test instead of forking a
    // process that has worker threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TextureObjectTest::SetUp();
  }
};

TEST_P(TextureObjectDeathTest, CaptureRefusesATextureNotOfTheScreensSize) {
  const char* message = "Texture.renderは画面と同じサイズのテクスチャにしか使えません。";
  // Being one pixel narrower than the screen is enough to be fatal, and a released object, whose
  // size is 0, gets the same message.
  TextureObject* smaller = Make(gScreenWidth - 1, gScreenHeight);
  EXPECT_EXIT((BecomeFatalErrorChild(), smaller->CaptureScreen()), testing::ExitedWithCode(255),
              message);
  TextureObject* deleted = Make(4, 4);
  deleted->Release();
  EXPECT_EXIT((BecomeFatalErrorChild(), deleted->CaptureScreen()), testing::ExitedWithCode(255),
              message);
}

TEST_P(TextureObjectDeathTest, FailuresToCreateOrSaveEndTheProgram) {
  // The object is never created here, so Create(0, 0) fails on the device and SavePng finds it
  // empty.
  TextureObject object{};
  EXPECT_EXIT((BecomeFatalErrorChild(), object.Create(0, 0)), testing::ExitedWithCode(255),
              "テクスチャ作成エラー:D3DERR_INVALIDCALL");
  EXPECT_EXIT((BecomeFatalErrorChild(), object.SavePng("x.png")), testing::ExitedWithCode(255),
              "空のビットマップをセーブしようとしました。");
  IDirect3DDevice9* saved = gDevice;
  gDevice = nullptr;
  EXPECT_EXIT((BecomeFatalErrorChild(), object.Create(4, 4)), testing::ExitedWithCode(255),
              "ウィンドウがまだ作成されていません！");
  // Each failing call ran in its own child, so the device pointer is restored only in this
  // process, for TearDown.
  gDevice = saved;
}

std::string DeviceName(const testing::TestParamInfo<bool>& info) {
  return info.param ? "EnlargingPadded" : "Plain";
}

// Each suite runs once per device, under the names Plain and EnlargingPadded.
INSTANTIATE_TEST_SUITE_P(Devices, TextureObjectTest, testing::Values(false, true), DeviceName);
INSTANTIATE_TEST_SUITE_P(Devices, TextureObjectDeathTest, testing::Values(false, true), DeviceName);

}  // namespace
