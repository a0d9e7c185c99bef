// What a GDI font handle points to, and how memory contexts hold fonts.
#pragma once

#include <atomic>
#include <memory>

#include "platform/win32/font.h"
#include "platform/win32/font_face.h"
#include "platform/win32/gdi_objects.h"

struct HFONT__ final : HGDIOBJ__ {
  HFONT__(bool isStock, std::unique_ptr<FontFace> fontFace)
      : HGDIOBJ__(GdiKind::Font, isStock), face(std::move(fontFace)) {}
  bool InUse() const override { return selections.load() > 0; }

  const std::unique_ptr<FontFace> face;
  std::atomic<int> selections{0};  // contexts it is selected into; never counted for stock
};

// IPA Gothic, 16 pixels tall, made on first use; null when no font can be found.
HFONT StockSystemFont();

// The font a context draws with; null only when the stock font cannot be made either.
HFONT SelectedFont(HDC dc);
HGDIOBJ SelectFont(HDC dc, HFONT font);
// Drops the context's hold on its font, before the context is deleted.
void DeselectFont(HDC dc);
