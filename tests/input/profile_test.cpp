/*
 * Checks the Win32 private-profile reader against INI text kept in a temporary file. The fixture
 * owns a TempDir; Write replaces test.ini with the given text, and Read looks a key up through a
 * 64-byte buffer with GetPrivateProfileStringA. Table rows cover section and key matching,
 * quoting, comments, duplicates and defaults. Further tests cover a missing file, values cut to
 * the buffer, and integer parsing through GetPrivateProfileIntA.
 */
#include "platform/win32/profile.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  void Write(const std::string& text) { dir_.Write("test.ini", text); }
  // Returns what was copied into a 64-byte buffer. The EXPECT ties the returned count to the
  // length up to the first NUL, so a count that included the terminator would fail here. The
  // fallback defaults to "dflt" so a missing key can be told apart from an empty value.
  std::string Read(const char* section, const char* key, const char* fallback = "dflt") {
    char buffer[64];
    DWORD n =
        GetPrivateProfileStringA(section, key, fallback, buffer, sizeof buffer, path_.c_str());
    EXPECT_EQ(n, std::string(buffer).size());
    return buffer;
  }

  TempDir dir_;
  // Declared after dir_ because members are initialised in declaration order, so the path is built
  // from a directory that already exists.
  const std::string path_ = dir_.Path() + "/test.ini";
};

TEST_F(ProfileTest, StringLookupFollowsWindowsRules) {
  struct Row {
    const char* file;
    const char* section;
    const char* key;
    const char* expected;
  };
  // Blanks around names, keys and values are trimmed, and a byte-order mark and CR are skipped.
  // One matching pair of quotes is removed, and only lines starting with ';' are comments. The
  // first of duplicate keys or sections wins. A key without '=' counts as missing, while "k=" is
  // an empty value.
  const Row rows[] = {
      {"[S]\nk=v\n", "S", "k", "v"},
      {"[keylist]\nwasd=LX\n", "KEYLIST", "WASD", "LX"},  // names ignore case
      {"[S]\nk=Value\n", "S", "k", "Value"},              // values keep theirs
      {"  [ S ]  \n  k  =  spaced out  \n", "S", "k", "spaced out"},
      {"[S]\r\nk=crlf\r\n", "S", "k", "crlf"},
      {"\xEF\xBB\xBF[S]\nk=bom\n", "S", "k", "bom"},
      {"[S]\nk=\"quoted \"\n", "S", "k", "quoted "},
      {"[S]\nk='single'\n", "S", "k", "single"},
      {"[S]\nk=\"\"both\"\"\n", "S", "k", "\"both\""},  // one pair only
      {"[S]\nk=\"unbalanced\n", "S", "k", "\"unbalanced"},
      {"[S]\nk=a;b\n", "S", "k", "a;b"},  // no trailing comments
      {"[S]\n;k=commented\nk=real\n", "S", "k", "real"},
      {"[S]\n  ; k=commented\n", "S", "k", "dflt"},
      {"[S]\nk=first\nk=second\n", "S", "k", "first"},
      {"[S]\nk=first\n[S]\nk=second\n", "S", "k", "first"},
      {"[T]\nk=other\n[S]\nk=mine\n", "S", "k", "mine"},
      {"k=outside\n[S]\nj=1\n", "S", "k", "dflt"},
      {"[S]\nk\n", "S", "k", "dflt"},
      {"[S]\nk=\n", "S", "k", ""},  // empty, not missing
      {"[S]\nk=a=b\n", "S", "k", "a=b"},
      {"[S]\nk=x", "S", "k", "x"},  // no final line feed
      {"", "S", "k", "dflt"},
  };
  // Each row rewrites the same file, so no row sees an earlier row's text.
  for (const Row& row : rows) {
    Write(row.file);
    EXPECT_EQ(Read(row.section, row.key), row.expected) << row.file;
  }
}

TEST_F(ProfileTest, MissingFileGivesTheDefaultLessTrailingBlanks) {
  // With no file the default comes back with trailing blanks removed, so "x  " reads as "x"; a
  // null default reads as an empty string.
  EXPECT_EQ(Read("S", "k", "x  "), "x");
  EXPECT_EQ(Read("S", "k", nullptr), "");
  EXPECT_EQ(GetPrivateProfileIntA("S", "k", 7, path_.c_str()), 7u);
}

TEST_F(ProfileTest, LongValuesAreCutToTheBuffer) {
  Write("[S]\nk=abcdefgh\n");
  char buffer[4];
  // A 4-byte buffer holds three characters and the terminator, and the count is 3, not the value's
  // full length; a zero-sized buffer returns 0.
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, sizeof buffer, path_.c_str()), 3u);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, 0, path_.c_str()), 0u);
}

TEST_F(ProfileTest, IntegersReadLeadingDecimalDigits) {
  struct Row {
    const char* value;
    int expected;
  };
  // Leading blanks, a sign and one pair of quotes are accepted, and digits stop at the first
  // non-digit. An empty value gives the default 9. Out-of-range values clamp to INT_MAX or
  // INT_MIN, and 4294967296 shows a clamp rather than a wrap to 0.
  const Row rows[] = {
      {"3", 3},
      {"  12  ", 12},
      {"-1", -1},
      {"+4", 4},
      {"7abc", 7},
      {"abc", 0},
      {"\"2\"", 2},
      {"", 9},
      {"2147483647", 2147483647},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
      {"4294967296", 2147483647},
  };
  for (const Row& row : rows) {
    Write(std::string("[S]\nk=") + row.value + "\n");
    // Looking up "K" against "k" in the file also checks that integer lookups ignore case; the
    // unsigned result is cast so negative rows compare.
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("S", "K", 9, path_.c_str())), row.expected)
        << row.value;
  }
}

}  // namespace
