// GDI memory device contexts and DIB sections: 32-bit images in main memory that text can be
// drawn into and that the program reads and writes as bytes. Each object may be used from any
// thread, as long as one thread at a time uses it (and the device context it is selected into).
#pragma once

#include "platform/win32/stock_object.h"
#include "platform/win32/types.h"

struct HDC__;
using HDC = HDC__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;

using LPVOID = void*;

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: rows top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

// A memory device context; `compatibleWith` must be null (the screen). It starts with a
// 1 x 1 placeholder bitmap selected, which nothing is drawn into.
HDC CreateCompatibleDC(HDC compatibleWith);
BOOL DeleteDC(HDC dc);

// Only 32-bit BI_RGB images with top-down rows (negative biHeight) and no section handle are
// made, of less than 2 GiB. The pixels are zero, B, G, R, A per pixel, with a stride of
// width x 4 bytes. Null, and *bits null, when the header asks for something else or the memory
// cannot be had. Only the header is read: `info` may point to a lone BITMAPINFOHEADER.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);

// Selects a bitmap into a device context and returns the one it displaces; null when the
// bitmap is selected into another context or the object is of a kind a context cannot hold.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ SelectObject(HDC dc, HBITMAP bitmap);
// Frees a bitmap; FALSE while it is selected into a context. Stock objects stay.
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteObject(HBITMAP bitmap);
