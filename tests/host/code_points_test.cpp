/*
 * Checks that Utf8ToCodePoints decodes UTF-8 into UTF-32. A well-formed sequence gives one code
 * point. A stray continuation byte, a cut sequence, an overlong form or a surrogate gives one
 * U+FFFD for each bad byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/codepage.h"

namespace {

TEST(CodePoints, Utf8IsReadOneCodePointEach) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u32string codePoints;
  } cases[] = {
      {"empty", "", U""},
      {"ASCII with a tab", "a\tb", U"a\tb"},
      {"two and three bytes", "é終", U"é終"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a stray continuation byte", "a\x80z", U"a\uFFFDz"},
      {"a cut sequence, one each byte", "\xE7\xB5", U"\uFFFD\uFFFD"},
      {"an overlong form", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCodePoints(c.utf8), c.codePoints) << c.name;
}

}  // namespace
