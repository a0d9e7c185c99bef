// Conversions between the system code page (CP932, Shift-JIS), UTF-8 and UTF-16.
#pragma once

#include <string>

#include "platform/win32/types.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

// As on Windows: a length of -1 means NUL-terminated (the terminator is converted and
// counted); with no output buffer the needed length is returned; 0 on failure. Characters
// that cannot be converted become the target's default character, one character at a time.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, WCHAR* out,
                        int outLength);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* text, int length, char* out,
                        int outLength, const char* defaultChar, BOOL* usedDefaultChar);

// For the edges of the platform layer that hand text to Linux, which speaks UTF-8.
std::string AnsiToUtf8String(const char* text);
std::string Utf16ToUtf8String(const WCHAR* text);
// Invalid bytes become U+FFFD, one for each byte.
std::u32string Utf8ToCodePoints(const std::string& text);
