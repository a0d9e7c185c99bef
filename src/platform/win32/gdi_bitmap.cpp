#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/win32/gdi_objects.h"

namespace {

constexpr WORD kBitsPerPixel = 32;
// The pixel memory of one section stays below 2 GiB, whose size a 32-bit header can state.
constexpr uint64_t kMaxSectionBytes = INT32_MAX;

bool IsSupportedHeader(const BITMAPINFOHEADER& header) {
  return header.biSize >= sizeof(BITMAPINFOHEADER) && header.biWidth > 0 && header.biHeight < 0 &&
         header.biPlanes == 1 && header.biBitCount == kBitsPerPixel &&
         header.biCompression == BI_RGB;
}

}  // namespace

HBITMAP__::~HBITMAP__() { std::free(bits); }

HBITMAP StockPlaceholderBitmap() {
  // Never destroyed: DCs released by the exit sequence still select it back.
  static HBITMAP__* placeholder = new HBITMAP__(true, 1, 1, nullptr);
  return placeholder;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
  if (bits) *bits = nullptr;
  if (!info || !bits || usage != DIB_RGB_COLORS || section || offset != 0) return nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  if (!IsSupportedHeader(header)) return nullptr;

  // Both sides fit 31 bits, so the product cannot overflow 64 bits.
  int64_t width = header.biWidth;
  int64_t height = -static_cast<int64_t>(header.biHeight);
  uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
  if (bytes > kMaxSectionBytes) return nullptr;
  auto* memory = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1));
  if (!memory) return nullptr;
  auto* bitmap = new (std::nothrow)
      HBITMAP__(false, static_cast<int32_t>(width), static_cast<int32_t>(height), memory);
  if (!bitmap) {
    std::free(memory);
    return nullptr;
  }
  *bits = memory;
  return bitmap;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!object) return FALSE;
  if (object->stock) return TRUE;
  if (object->InUse()) return FALSE;
  if (object->kind == GdiKind::Bitmap && static_cast<HBITMAP>(object)->selectedInto) return FALSE;
  delete object;
  return TRUE;
}

BOOL DeleteObject(HBITMAP bitmap) { return DeleteObject(static_cast<HGDIOBJ>(bitmap)); }
