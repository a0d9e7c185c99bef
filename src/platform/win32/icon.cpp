#include <SDL.h>
#include <png.h>

#include <string>
#include <vector>

#include "platform/win32/window.h"
#include "platform/win32/window_class_registry.h"

struct HICON__ {
  SDL_Surface* surface;
  std::vector<png_byte> pixels;
};

namespace {

// The one cursor there is: SDL shows the system's arrow unless told otherwise.
HICON__ gArrowCursor{nullptr, {}};

// Larger pictures are no icons; refusing them keeps a stray file from costing much memory.
constexpr png_uint_32 kMaxIconSide = 1024;

HICON LoadPngIcon(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return nullptr;
  if (image.width == 0 || image.height == 0 || image.width > kMaxIconSide ||
      image.height > kMaxIconSide) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  auto* icon = new HICON__{nullptr, std::vector<png_byte>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, icon->pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    delete icon;
    return nullptr;
  }
  icon->surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon->pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height), 32,
      static_cast<int>(PNG_IMAGE_ROW_STRIDE(image)), SDL_PIXELFORMAT_RGBA32);
  if (icon->surface == nullptr) {
    delete icon;
    return nullptr;
  }
  return icon;
}

}  // namespace

HICON ExtractIconA(HINSTANCE, LPCSTR exePath, UINT index) {
  if (exePath == nullptr || index != 0) return nullptr;
  return LoadPngIcon(std::string(exePath) + ".png");
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  return instance == nullptr && name == IDC_ARROW ? &gArrowCursor : nullptr;
}

SDL_Surface* IconSurface(HICON icon) { return icon ? icon->surface : nullptr; }
