// What GDI's handles point to. Shared by the GDI modules and, for their drawing, by the
// modules that draw into a context's bitmap.
#pragma once

#include <cstdint>

#include "platform/win32/font.h"
#include "platform/win32/gdi.h"
#include "platform/win32/gdi_text.h"

enum class GdiKind : uint8_t { Brush, Bitmap, Font };

struct HGDIOBJ__ {
  HGDIOBJ__(GdiKind objectKind, bool isStock) : kind(objectKind), stock(isStock) {}
  virtual ~HGDIOBJ__() = default;
  HGDIOBJ__(const HGDIOBJ__&) = delete;
  HGDIOBJ__& operator=(const HGDIOBJ__&) = delete;
  // Objects a context still holds cannot be deleted.
  virtual bool InUse() const { return false; }

  const GdiKind kind;
  // Shared by every thread and never changed or deleted.
  const bool stock;
};

struct HBITMAP__ final : HGDIOBJ__ {
  HBITMAP__(bool isStock, int32_t w, int32_t h, uint8_t* memory)
      : HGDIOBJ__(GdiKind::Bitmap, isStock), width(w), height(h), bits(memory) {}
  ~HBITMAP__() override;

  const int32_t width;
  const int32_t height;
  uint8_t* const bits;         // rows top-down, width x 4 bytes each; null for the placeholder
  HDC selectedInto = nullptr;  // never set on the stock placeholder
};

// The 1 x 1 bitmap every new memory context holds.
HBITMAP StockPlaceholderBitmap();

struct HDC__ {
  HBITMAP bitmap = StockPlaceholderBitmap();
  // Text state (platform/win32/font_handle.h, gdi_text.h); a null font is the stock one.
  HFONT font = nullptr;
  COLORREF textColor = 0;
  int bkMode = OPAQUE;
};
