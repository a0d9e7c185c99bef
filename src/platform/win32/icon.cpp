#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/files.h"
#include "platform/win32/window.h"
#include "platform/win32/window_class_registry.h"

struct HICON__ {
  HICON__() = default;
  HICON__(const HICON__&) = delete;
  HICON__& operator=(const HICON__&) = delete;
  ~HICON__() { SDL_FreeSurface(surface); }

  SDL_Surface* surface = nullptr;
  std::vector<png_byte> pixels;
};

namespace {

// The one cursor there is: SDL shows the system's arrow unless told otherwise. Never
// destroyed, like the icons, which live until DestroyIcon or the end of the process (the exit
// sequence included).
HICON__& gArrowCursor = *new HICON__;
auto& gIcons = *new std::vector<std::unique_ptr<HICON__>>;

// Larger pictures are no icons; refusing them keeps a stray file from costing much memory.
constexpr png_uint_32 kMaxIconSide = 1024;

// Whether every chunk of the PNG file lies within the file. libpng stores some chunks at the
// length they announce before reading them, and its simplified reader cannot be told to pass
// them over: a chunk claiming more than the file holds would reserve what it claims.
bool ChunksWithinFile(FILE* file) {
  constexpr off_t kSignature = 8, kChunkFrame = 12;  // length, type, then the CRC after data
  if (fseeko(file, 0, SEEK_END) != 0) return false;
  const off_t end = ftello(file);
  bool within = true;
  for (off_t at = kSignature; within && at + kChunkFrame <= end;) {
    unsigned char head[8];
    if (fseeko(file, at, SEEK_SET) != 0 || std::fread(head, 1, sizeof head, file) != sizeof head) {
      return false;
    }
    const off_t length = off_t{head[0]} << 24 | head[1] << 16 | head[2] << 8 | head[3];
    within = length <= end - at - kChunkFrame;
    if (std::memcmp(head + 4, "IEND", 4) == 0) break;
    at += kChunkFrame + length;
  }
  return within && fseeko(file, 0, SEEK_SET) == 0;
}

std::unique_ptr<HICON__> DecodePngIcon(FILE* file) {
  if (!ChunksWithinFile(file)) return nullptr;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&image, file)) return nullptr;
  if (image.width == 0 || image.height == 0 || image.width > kMaxIconSide ||
      image.height > kMaxIconSide) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  auto icon = std::make_unique<HICON__>();
  icon->pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, icon->pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  icon->surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon->pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height), 32,
      static_cast<int>(PNG_IMAGE_ROW_STRIDE(image)), SDL_PIXELFORMAT_RGBA32);
  if (icon->surface == nullptr) return nullptr;
  return icon;
}

std::unique_ptr<HICON__> LoadPngIcon(const std::string& path) {
  FILE* file = FileOpen(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  std::unique_ptr<HICON__> icon = DecodePngIcon(file);
  std::fclose(file);
  return icon;
}

}  // namespace

HICON ExtractIconA(HINSTANCE, LPCSTR exePath, UINT index) {
  if (exePath == nullptr || index != 0) return nullptr;
  std::unique_ptr<HICON__> icon = LoadPngIcon(std::string(exePath) + ".png");
  if (icon == nullptr) return nullptr;
  gIcons.push_back(std::move(icon));
  return gIcons.back().get();
}

BOOL DestroyIcon(HICON icon) {
  auto it =
      std::find_if(gIcons.begin(), gIcons.end(),
                   [icon](const std::unique_ptr<HICON__>& held) { return held.get() == icon; });
  if (it == gIcons.end()) return FALSE;
  gIcons.erase(it);
  return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  return instance == nullptr && name == IDC_ARROW ? &gArrowCursor : nullptr;
}

SDL_Surface* IconSurface(HICON icon) { return icon ? icon->surface : nullptr; }
