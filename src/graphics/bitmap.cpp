/*
 * Creates and frees the GDI objects behind a Bitmap. Create builds the DIB section and selects it
 * into a memory DC, and Release undoes this. A non-null dc marks that the DC, the DIB section and
 * the header all exist.
 */
#include "graphics/bitmap.h"

#include <cstdlib>

bool Bitmap::Create(int32_t w, int32_t h) {
  Release();
  width = w;
  height = h;
  if (w < 1 || h < 1) return false;

  dc = CreateCompatibleDC(nullptr);
  header = static_cast<BITMAPINFOHEADER*>(std::malloc(sizeof(BITMAPINFOHEADER)));
  if (dc && header) {
    *header = BITMAPINFOHEADER{};
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = w;
    // A negative height makes the rows top-down.
    header->biHeight = -h;
    header->biPlanes = 1;
    header->biBitCount = 32;
    header->biCompression = BI_RGB;
    header->biSizeImage =
        static_cast<DWORD>(static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4);
    void* bits = nullptr;
    hbitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS,
                               &bits, nullptr, 0);
    pixels = static_cast<uint8_t*>(bits);
  }
  // Also covers a failed DC or header, since Release left hbitmap null.
  if (!hbitmap) {
    if (dc) DeleteDC(dc);
    std::free(header);
    dc = nullptr;
    header = nullptr;
    pixels = nullptr;
    return false;
  }
  SelectObject(dc, hbitmap);
  return true;
}

void Bitmap::Release() {
  if (!dc) return;
  // The DC goes first, so the bitmap is no longer selected into it when it is deleted.
  DeleteDC(dc);
  DeleteObject(hbitmap);
  std::free(header);
  dc = nullptr;
  hbitmap = nullptr;
  pixels = nullptr;
  header = nullptr;
}
