// GDI fonts: CreateFontA finds the face through fontconfig and renders it with FreeType. The
// usual Japanese face names of Windows stand for the IPA fonts; an empty or unknown name picks
// IPA Gothic.
#pragma once

#include "platform/win32/gdi.h"

struct HFONT__;
using HFONT = HFONT__*;

constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_SEMIBOLD = 600;  // from this weight up, glyphs are emboldened
constexpr int FW_BOLD = 700;

constexpr DWORD SHIFTJIS_CHARSET = 128;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLEARTYPE_QUALITY = 5;
constexpr DWORD FIXED_PITCH = 1;

// Fonts taller than this are refused: their glyphs would not fit in memory.
constexpr int kMaxFontHeight = 4096;

// A positive height is the cell height (ascent plus descent), a negative one the em height, 0
// a default of 16 pixels. `faceName` is in the system code page; at most its first 31 bytes
// count, as in Windows. Character set, precisions, quality and pitch are accepted and have no
// effect: every face here is anti-aliased with 8-bit grey coverage. Null for a width,
// escapement, orientation, italic, underline or strike-out other than 0 (not made here), for
// a height beyond kMaxFontHeight, and when no font file can be found at all.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);

// Every memory context starts with the stock system font (IPA Gothic, 16 pixels tall); a
// font may be selected into several contexts at once. Selecting returns the font displaced.
HGDIOBJ SelectObject(HDC dc, HFONT font);
// FALSE while the font is selected into a context.
BOOL DeleteObject(HFONT font);
