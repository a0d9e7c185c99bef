/*
 * Converts a NUL-terminated CP932 string to UTF-8 with iconv, a buffer at a time; null input or a
 * failed iconv_open gives an empty string.
 */
#include "platform/win32/ansi_text.h"

#include <iconv.h>

#include <cstring>

std::string AnsiToUtf8String(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  char* in = const_cast<char*>(text);
  size_t inLeft = std::strlen(text);
  char buffer[256];
  while (inLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t done = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    // E2BIG only means the buffer is full, so the loop runs again; any other failure writes "?"
    // and skips one byte.
    if (done == static_cast<size_t>(-1) && errno != E2BIG) {
      out += "?";  // an undecodable byte
      ++in;
      --inLeft;
    }
  }
  iconv_close(cd);
  return out;
}
