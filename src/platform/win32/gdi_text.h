// Drawing into memory contexts: text in the selected font and colour, and copies between the
// bitmaps of two contexts. Both clip to the context's bitmap and never write outside it.
#pragma once

#include "platform/win32/gdi.h"

using COLORREF = DWORD;  // 0x00BBGGRR

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_VCENTER = 0x4;

constexpr DWORD SRCCOPY = 0x00CC0020;

// Both return the previous setting (CLR_INVALID, or 0, for a null context or an unknown mode).
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF SetTextColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);

// Draws `count` UTF-16 units (-1: up to a NUL) in the rectangle, in the context's font and
// text colour, blending each pixel toward the colour by the glyph's 8-bit coverage; the alpha
// byte is left as it is. Lines break at CR, LF and CR LF and start at the rectangle's top; with
// DT_CENTER each line is centred across it. DT_VCENTER is accepted and, without DT_SINGLELINE
// (not made here), has no effect. Returns the height of the lines drawn; 0, drawing nothing,
// for other format flags, in the OPAQUE background mode (only transparent text is drawn), or
// for an empty text.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);

// Copies a `width` x `height` block of pixels, all four bytes of each, from (`sourceX`,
// `sourceY`) of the source context's bitmap to (`x`, `y`) of the destination's. Pixels whose
// source or destination lies outside its bitmap are not copied. Only SRCCOPY is made.
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
