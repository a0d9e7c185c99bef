/*
 * Implements the code-page conversions with a hand-written UTF-8 and UTF-16 codec and an
 * iconv-based path for CP932. The exported calls first measure the input (Length), then convert it
 * in full into a temporary string, and finally copy it out with Windows buffer rules (CopyResult).
 * Any code page other than CP_UTF8 is handled as CP932. All iconv use goes through one
 * mutex-guarded helper, which replaces each unconvertible unit instead of failing.
 */
#include "platform/win32/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

constexpr char16_t kUtf16Replacement = 0xFFFD;
constexpr char16_t kCp932ToUnicodeDefault = 0x30FB;  // the code page's own default, "・"
constexpr char kCp932Default = '?';

void AppendUtf16(std::u16string& out, char32_t c) {
  // Example: U+1F600 minus 0x10000 is 0xF600, which gives the units 0xD83D (0xF600 >> 10 = 0x3D)
  // and 0xDE00 (low ten bits 0x200).
  if (c >= 0x10000) {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

// Calls `use` with each code point; a byte that starts no valid sequence stands for U+FFFD.
template <typename Use>
void ForEachUtf8CodePoint(const unsigned char* s, size_t n, Use&& use) {
  size_t i = 0;
  while (i < n) {
    unsigned char b = s[i];
    // Counts continuation bytes from the lead byte's high bits; a continuation byte or 0xF8..0xFF
    // gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    bool ok = extra >= 0;
    // A sequence cut off by the end of input, or a missing continuation byte, fails. Example: E3
    // 81 82 gives 0x3, then 0xC1, then U+3042.
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= n || (s[i + k] & 0xC0) != 0x80)
        ok = false;
      else
        c = (c << 6) | (s[i + k] & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF and surrogates are
    // rejected. When ok is already false, kMin is not indexed, so extra == -1 never reaches it.
    if (ok && (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    if (!ok) {
      use(char32_t{kUtf16Replacement});
      // Only the lead byte is consumed, so each byte of a bad sequence is judged on its own and
      // gives its own U+FFFD.
      ++i;
      continue;
    }
    use(c);
    i += extra + 1;
  }
}

std::u16string DecodeUtf8(const unsigned char* s, size_t n) {
  std::u16string out;
  ForEachUtf8CodePoint(s, n, [&](char32_t c) { AppendUtf16(out, c); });
  return out;
}

std::string EncodeUtf8(const char16_t* s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    char32_t c = s[i];
    // A high surrogate is joined only when a low surrogate follows it; any other surrogate becomes
    // U+FFFD.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kUtf16Replacement;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Runs iconv over the whole input; an input unit it cannot convert is replaced by
// `replacement` and skipped (`unit` bytes), so one bad character costs one default character.
std::string Iconv(const char* to, const char* from, const char* in, size_t inBytes, size_t unit,
                  const std::string& replacement) {
  // A single lock serialises every conversion in the process; each call opens and closes its own
  // descriptor.
  static std::mutex lock;
  std::lock_guard guard(lock);
  iconv_t cd = iconv_open(to, from);
  // If the conversion cannot be opened, the result is empty.
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out;
  char buffer[1024];
  char* src = const_cast<char*>(in);
  size_t left = inBytes;
  while (left > 0) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buffer, dst - buffer);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out += replacement;
      // The skip is limited to the bytes left, so a short tail is still consumed and the loop
      // ends.
      size_t skip = left < unit ? left : unit;
      src += skip;
      left -= skip;
      // Resets the shift state after a bad unit, so the next unit starts fresh.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

std::u16string Cp932ToUtf16(const char* s, size_t n) {
  // A unit of 1 makes each undecodable byte cost one replacement. The replacement is U+30FB,
  // written as little-endian bytes to match the output.
  std::string bytes = Iconv("UTF-16LE", "CP932", s, n, 1,
                            std::string{static_cast<char>(kCp932ToUnicodeDefault & 0xFF),
                                        static_cast<char>(kCp932ToUnicodeDefault >> 8)});
  // Each pair of output bytes is one UTF-16 unit.
  std::u16string out(bytes.size() / 2, u'\0');
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

std::string Utf16ToCp932(const char16_t* s, size_t n, char defaultChar, bool* usedDefault) {
  std::string out;
  // Convert one code point at a time so that each missing one becomes exactly one default.
  for (size_t i = 0; i < n; ++i) {
    // A high surrogate takes the next unit with it, so a pair is converted, and defaulted, as one
    // character.
    size_t units = (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < n) ? 2 : 1;
    std::string piece = Iconv("CP932", "UTF-16LE", reinterpret_cast<const char*>(s + i), units * 2,
                              units * 2, std::string(1, defaultChar));
    // A lone default byte counts as used only when the source character was not that same byte
    // already.
    if (piece.size() == 1 && piece[0] == defaultChar &&
        s[i] != static_cast<char16_t>(defaultChar) && usedDefault) {
      *usedDefault = true;
    }
    out += piece;
    i += units - 1;
  }
  return out;
}

size_t Length(const char* s, int length) {
  // A negative length means NUL-terminated, and the terminator is counted; "ab" with -1 gives 3.
  return length < 0 ? std::strlen(s) + 1 : static_cast<size_t>(length);
}

size_t Length(const WCHAR* s, int length) {
  if (length >= 0) return static_cast<size_t>(length);
  size_t n = 0;
  while (s[n]) ++n;
  return n + 1;
}

template <typename Unit, typename Text>
int CopyResult(const Text& text, Unit* out, int outLength) {
  // With no buffer, or a length of 0, only the needed size in units is returned.
  if (out == nullptr || outLength == 0) return static_cast<int>(text.size());
  // A buffer that is too small gets nothing written and the result is 0.
  if (text.size() > static_cast<size_t>(outLength)) return 0;
  std::memcpy(out, text.data(), text.size() * sizeof(Unit));
  return static_cast<int>(text.size());
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, const char* text, int length, WCHAR* out,
                        int outLength) {
  // Null text fails with 0. The flags are ignored.
  if (text == nullptr) return 0;
  size_t n = Length(text, length);
  std::u16string wide = codePage == CP_UTF8
                            ? DecodeUtf8(reinterpret_cast<const unsigned char*>(text), n)
                            : Cp932ToUtf16(text, n);
  return CopyResult<WCHAR>(wide, out, outLength);
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* text, int length, char* out,
                        int outLength, const char* defaultChar, BOOL* usedDefaultChar) {
  if (text == nullptr) return 0;
  size_t n = Length(text, length);
  bool used = false;
  std::string bytes =
      codePage == CP_UTF8
          ? EncodeUtf8(text, n)
          : Utf16ToCp932(text, n, defaultChar ? *defaultChar : kCp932Default, &used);
  if (usedDefaultChar) *usedDefaultChar = used;
  return CopyResult<char>(bytes, out, outLength);
}

std::string AnsiToUtf8String(const char* text) {
  std::u16string wide = Cp932ToUtf16(text, std::strlen(text));
  // Each undecodable CP932 byte becomes U+30FB before UTF-8 encoding.
  return EncodeUtf8(wide.data(), wide.size());
}

std::string Utf16ToUtf8String(const WCHAR* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return EncodeUtf8(text, n);
}

std::u32string Utf8ToCodePoints(const std::string& text) {
  std::u32string out;
  ForEachUtf8CodePoint(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       [&](char32_t c) { out += c; });
  return out;
}
