/*
 * Tests ExtractIconA for a game whose icon comes from a PNG named after the executable and kept in
 * the same folder. The fixture makes a temporary folder for each test, with exe_ as the
 * executable's path there; no file of that name is written. WritePng puts a picture beside it. The
 * tests cover a good picture, a missing or unreadable one, an oversized one, one with a chunk
 * longer than the file, and a window class that carries the icon.
 */
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/image_files.h"
#include "support/peak_at_box.h"
#include "window/window_fixture.h"

namespace {

class IconTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // mkdtemp fills in the X's in place, so the name must be a writable array.
    char folder[] = "/tmp/halvrin-icon-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    exe_ = folder_ / "game";
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    WindowTest::TearDown();
  }
  void WritePng(const std::filesystem::path& path, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE gives width * height * 4 bytes for RGBA, and every byte is set to 0x80.
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image), 0x80);
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr));
  }
  std::filesystem::path folder_;
  std::filesystem::path exe_;
};

TEST_F(IconTest, PngBesideTheExecutableIsTheIcon) {
  WritePng(folder_ / "game.png", 32, 32);
  HICON icon = ExtractIconA(nullptr, exe_.c_str(), 0);
  EXPECT_NE(icon, nullptr);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_EQ(ExtractIconA(nullptr, exe_.c_str(), 1), nullptr) << "there is only one icon";
  // A shared system cursor cannot be destroyed, unlike the icon extracted above.
  EXPECT_FALSE(DestroyIcon(LoadCursorA(nullptr, IDC_ARROW)));
}

TEST_F(IconTest, NoReadablePngNoIcon) {
  EXPECT_EQ(ExtractIconA(nullptr, exe_.c_str(), 0), nullptr);
  FILE* file = std::fopen((folder_ / "game.png").c_str(), "wb");
  std::fputs("not a picture", file);
  std::fclose(file);
  EXPECT_EQ(ExtractIconA(nullptr, exe_.c_str(), 0), nullptr);
}

// A chunk announcing more than the file holds would make libpng reserve what it announces.
TEST_F(IconTest, AChunkLongerThanTheFileIsNoIcon) {
  // 64 * 1024 kB, i.e. 64 MiB, of growth in peak memory is allowed as noise.
  constexpr long kNoiseKb = 64 * 1024;
  std::ofstream(folder_ / "game.png", std::ios::binary) << PngWithHugeSplt();
  long before = VmPeakKb(getpid());
  EXPECT_EQ(ExtractIconA(nullptr, exe_.c_str(), 0), nullptr);
  EXPECT_LT(VmPeakKb(getpid()), before + kNoiseKb);
}

TEST_F(IconTest, OversizedPictureIsNoIcon) {
  // A width of 1025 makes the picture too large even with a height of 1.
  WritePng(folder_ / "game.png", 1025, 1);
  EXPECT_EQ(ExtractIconA(nullptr, exe_.c_str(), 0), nullptr);
}

TEST_F(IconTest, WindowOfAClassWithAnIconOpens) {
  WritePng(folder_ / "game.png", 16, 16);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  // The icon is extracted before the class is registered, and a window of that class must still
  // open with the game's style.
  windowClass.hIcon = ExtractIconA(nullptr, exe_.c_str(), 0);
  windowClass.lpszClassName = "WithIcon";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "WithIcon", "", kGameStyle, 0, 0, 64, 64, nullptr, nullptr,
                                nullptr, nullptr);
  EXPECT_NE(window, nullptr);
  DestroyWindow(window);
}

}  // namespace
