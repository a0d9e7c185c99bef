/*
 * Converts through UTF-16, sizing each buffer with a first call that is given no output.
 */
#include "host/codepage.h"

#include "platform/win32/codepage.h"

namespace {

char* Convert(const char* text, UINT from, UINT to) {
  int n = MultiByteToWideChar(from, 0, text, -1, nullptr, 0);
  WCHAR* wide = new WCHAR[n + 1];
  MultiByteToWideChar(from, 0, text, -1, wide, n);
  wide[n] = 0;
  // With -1 as the length, both counts include the terminating NUL.
  int m = WideCharToMultiByte(to, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  char* bytes = new char[m + 1];
  WideCharToMultiByte(to, 0, wide, -1, bytes, m, nullptr, nullptr);
  bytes[m] = '\0';
  delete[] wide;
  return bytes;
}

}  // namespace

char* Utf8ToAnsi(const char* text) { return Convert(text, CP_UTF8, CP_ACP); }
char* AnsiToUtf8(const char* text) { return Convert(text, CP_ACP, CP_UTF8); }
