/*
 * Prepares file names for messages: IsValidUtf8 decides whether a name is converted to the system
 * code page, and the text is copied, cut to fit, into a buffer returned by value.
 */
#include "host/message_name.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/codepage.h"

namespace {

void CopyTruncated(char* out, size_t size, const char* text) {
  // Leaves room for the NUL, so a longer text is cut at 1023 bytes.
  size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

}  // namespace

bool IsValidUtf8(const char* text, size_t length) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  size_t i = 0;
  while (i < length) {
    uint8_t lead = bytes[i];
    size_t extra = 0;
    uint32_t minimum = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, minimum = 0x80, code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, minimum = 0x800, code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, minimum = 0x10000, code = lead & 0x07u;
    } else {
      return false;
    }
    // The lead needs `extra` bytes after it: lead 0xE3 with only two bytes left fails.
    if (length - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
      code = code << 6 | (bytes[i + k] & 0x3Fu);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), surrogates and values past
    // U+10FFFF.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

MessageName FileNameForMessage(const char* name) {
  MessageName result{};
  if (name == nullptr) return result;
  if (!IsValidUtf8(name, std::strlen(name))) {
    CopyTruncated(result.text, sizeof result.text, name);
    return result;
  }
  char* converted = Utf8ToAnsi(name);
  CopyTruncated(result.text, sizeof result.text, converted);
  delete[] converted;
  return result;
}
