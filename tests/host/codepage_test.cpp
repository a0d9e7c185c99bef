/*
 * Checks conversion between UTF-8 and Shift_JIS through Utf8ToAnsi and AnsiToUtf8, in both
 * directions for each row. It also checks what happens to characters that have no Shift_JIS form
 * and to an unfinished lead byte.
 */
#include "host/codepage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The returned buffer is owned by a unique_ptr<char[]>, which frees it with delete[] after the
// text is copied into the string.
std::string ToAnsi(const char* utf8) {
  std::unique_ptr<char[]> s(Utf8ToAnsi(utf8));
  return s.get();
}

std::string ToUtf8(const std::string& ansi) {
  std::unique_ptr<char[]> s(AnsiToUtf8(ansi.c_str()));
  return s.get();
}

TEST(CodePage, ConvertsBetweenUtf8AndShiftJis) {
  struct Case {
    const char* utf8;
    std::string sjis;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"エラー", "\x83\x47\x83\x89\x81\x5B"},
      {"表示", "\x95\x5C\x8E\xA6"},  // second bytes that look like "\" and letters
      {"ｱ", "\xB1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToAnsi(c.utf8), c.sjis) << c.utf8;
    EXPECT_EQ(ToUtf8(c.sjis), c.utf8) << c.utf8;
  }
}

TEST(CodePage, MissingCharactersBecomeTheDefaultCharacterOneEach) {
  // The emoji and the euro sign each become a single "?", whatever the number of UTF-8 bytes they
  // take.
  EXPECT_EQ(ToAnsi("a\xF0\x9F\x98\x80"
                   "b€"),
            "a?b?");
  EXPECT_EQ(ToAnsi("\xFF"
                   "x"),
            "?x");                  // an invalid UTF-8 byte
  EXPECT_EQ(ToUtf8("\x81"), "・");  // a lead byte with nothing after it
}

}  // namespace
