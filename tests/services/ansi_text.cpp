/*
 * Converts UTF-8 to the system code page with Utf8ToAnsi, copying the result before freeing the
 * array it returns.
 */
#include "ansi_text.h"

#include "host/codepage.h"

std::string Ansi(const std::string& utf8) {
  char* converted = Utf8ToAnsi(utf8.c_str());
  std::string bytes(converted);
  delete[] converted;
  return bytes;
}
