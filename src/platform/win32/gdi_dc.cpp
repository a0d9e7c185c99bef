/*
 * Creates and deletes memory device contexts and routes SelectObject by object kind. A non-stock
 * bitmap records its context in selectedInto, which keeps it in one context at a time. Deleting a
 * context clears that mark and drops its font selection first.
 */
#include <new>

#include "platform/win32/font_handle.h"
#include "platform/win32/gdi_objects.h"

namespace {

HGDIOBJ SelectBitmap(HDC dc, HBITMAP bitmap) {
  if (bitmap == dc->bitmap) return bitmap;
  // A bitmap held by another context is refused with null; the stock placeholder may sit in any
  // number.
  if (!bitmap->stock && bitmap->selectedInto) return nullptr;
  HBITMAP displaced = dc->bitmap;
  if (!displaced->stock) displaced->selectedInto = nullptr;
  if (!bitmap->stock) bitmap->selectedInto = dc;
  dc->bitmap = bitmap;
  return displaced;
}

}  // namespace

HDC CreateCompatibleDC(HDC compatibleWith) {
  if (compatibleWith) return nullptr;
  return new (std::nothrow) HDC__;
}

BOOL DeleteDC(HDC dc) {
  if (!dc) return FALSE;
  if (!dc->bitmap->stock) dc->bitmap->selectedInto = nullptr;
  DeselectFont(dc);
  delete dc;
  return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!dc || !object) return nullptr;
  switch (object->kind) {
    case GdiKind::Bitmap:
      return SelectBitmap(dc, static_cast<HBITMAP>(object));
    case GdiKind::Font:
      return SelectFont(dc, static_cast<HFONT>(object));
    case GdiKind::Brush:
      break;
  }
  return nullptr;
}

HGDIOBJ SelectObject(HDC dc, HBITMAP bitmap) {
  return SelectObject(dc, static_cast<HGDIOBJ>(bitmap));
}
