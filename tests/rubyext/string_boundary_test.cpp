// String methods that cut, append or search never split a UTF-8 character. The expected values
// are what CRuby gives for the same scripts on UTF-8 strings, except where a comment says why not.
#include <gtest/gtest.h>

#include "ruby_eval.h"

// chop removes the last character whole, or \r\n together as one, while "\n\r" loses only the \r.
// chop! returns nil on an empty string instead of raising, and a frozen receiver raises even for
// one character. chr returns the first whole character, or "" for an empty string.
TEST(StringBoundary, ChopAndChrTakeWholeCharacters) {
  ExpectRubyResults({
      {R"("あいう".chop)", R"("あい")"},
      {R"("a\u{1F600}".chop)", R"("a")"},
      {R"("a\r\n".chop)", R"("a")"},
      {R"("a\n\r".chop)", R"("a\n")"},
      {R"("".chop)", R"("")"},
      {R"(s = "あいう"; [s.chop!, s])", R"(["あい", "あい"])"},
      {R"(s = "x\r\n"; [s.chop!, s])", R"(["x", "x"])"},
      {R"(s = ""; [s.chop!, s])", R"([nil, ""])"},
      {R"("あ".freeze.chop!)", R"(FrozenError: can't modify frozen String)"},
      // A byte that is not part of a character goes alone, as size and chars count it (CRuby
      // guesses differently for broken text).
      {R"("a\x82".chop)", R"("a")"},
      {R"("こんにちは".chr)", R"("こ")"},
      {R"("é!".chr)", R"("é")"},
      {R"("".chr)", R"("")"},
      {R"("\x81あ".chr)", R"("\x81")"},
  });
}

// An argument made of only the tail bytes of the last character does not match it, so chomp leaves
// the string and chomp! returns nil. With no argument, chomp removes one \r\n, \n or \r.
// chomp("\n") also takes a lone \r. "" removes every trailing \n or \r\n but not a bare \r, and
// nil removes nothing. end_with?, delete_suffix and delete_prefix also compare whole characters
// only. The bang forms return nil when nothing changed.
TEST(StringBoundary, ChompRemovesOnlyWholeCharacters) {
  ExpectRubyResults({
      {R"("あ".chomp("\x82"))", R"("あ")"},
      {R"("aあ".chomp("\x81\x82"))", R"("aあ")"},
      {R"("あ\n".chomp("\x82\n"))", R"("あ\n")"},
      {R"(s = "あ"; [s.chomp!("\x82"), s])", R"([nil, "あ"])"},
      {R"("あい".chomp("い"))", R"("あ")"},
      {R"(s = "あい"; [s.chomp!("い"), s])", R"(["あ", "あ"])"},
      {R"("abc\r\n".chomp)", R"("abc")"},
      {R"("abc\n\r".chomp)", R"("abc\n")"},
      {R"("abc\r".chomp("\n"))", R"("abc")"},
      {R"("a\n\r\n\n".chomp(""))", R"("a")"},
      {R"("a\r\r".chomp(""))", R"("a\r\r")"},
      {R"("abc\n".chomp(nil))", R"("abc\n")"},
      {R"("abc".freeze.chomp!("x"))", R"(FrozenError: can't modify frozen String)"},
      {R"("⓿➊".end_with?("\x8A"))", "false"},
      {R"("⓿➊".end_with?("x", "➊"))", "true"},
      {R"("⓿➊".delete_suffix("\x8A"))", R"("⓿➊")"},
      {R"(s = "あいう"; [s.delete_suffix!("う"), s])", R"(["あい", "あい"])"},
      {R"("⓿➊".delete_prefix("\xE2"))", R"("⓿➊")"},
      {R"(s = "あいう"; [s.delete_prefix!("あ"), s])", R"(["いう", "いう"])"},
      {R"(s = "あいう"; [s.delete_prefix!("い"), s])", R"([nil, "あいう"])"},
  });
}

// An Integer appends the character of that codepoint, UTF-8 encoded, as the expected results show.
// Values from 0 to 0x10FFFF are accepted; 0x110000 (1114112), -1 and a surrogate raise RangeError,
// with the number shown in decimal. concat takes several arguments, and s.concat(s, s) uses the
// original s twice, giving three copies.
TEST(StringBoundary, AppendingAnIntegerAppendsItsCharacter) {
  ExpectRubyResults({
      {R"("H" << 12399)", R"("Hは")"},
      {R"("H" << 0xAB)", R"("H«")"},
      {R"("H" << 0x41 << "!")", R"("HA!")"},
      {R"("H".concat(12399))", R"("Hは")"},
      {R"("H".concat(0xAB, "b", 0x41))", R"("H«bA")"},
      {R"(s = "ab"; s.concat(s, s))", R"("ababab")"},
      {R"("H" << 0x110000)", "RangeError: 1114112 out of char range"},
      {R"("H" << -1)", "RangeError: -1 out of char range"},
      // As Integer#chr gives it (CRuby: "invalid codepoint 0xD800 in UTF-8").
      {R"("H".concat(0xD800))", "RangeError: 55296 out of char range"},
      {R"("H".freeze << 65)", "FrozenError: can't modify frozen String"},
  });
}

// A leading ^ negates only in the first set; in the second set it is an ordinary character. So
// tr("abc", "^xy") maps a to ^, b to x and c to y, and tr("^b", "^") turns everything but b into
// ^. tr_s also squeezes runs that map to the same character.
TEST(StringBoundary, OnlyTheFirstTrSetNegates) {
  ExpectRubyResults({
      {R"("abc".tr("abc", "^xy"))", R"("^xy")"},
      {R"("abc".tr("a-c", "^"))", R"("^^^")"},
      {R"("abc".tr("^b", "^"))", R"("^b^")"},
      {R"("abc".tr_s("abc", "^x"))", R"("^x")"},
      {R"("aabbcc".tr_s("abc", "^xy"))", R"("^xy")"},
      {R"(s = "abc"; s.tr!("ab", "^"); s)", R"("^^c")"},
  });
}

// A piece of a character, alone or with whole ones, is never found inside a character.
TEST(StringBoundary, SearchesFindOnlyWholeCharacters) {
  // Indexes are in characters: "a⓿➊".index("➊") is 2. With no match, partition returns the
  // receiver and two empty strings, and rpartition puts the receiver last. In a sub block, $~ is
  // set even for a String pattern. split with a String keeps the limit rules of the Regexp form,
  // and " " or no argument splits on runs of whitespace and drops leading fields.
  ExpectRubyResults({
      {R"("⓿➊".index("\xE2"))", "nil"},
      {R"("⓿➊".index("\x9E\x8A"))", "nil"},
      {R"("⓿➊".index("\xBF\xE2\x9E\x8A"))", "nil"},
      {R"("⓿➊".rindex("\xE2"))", "nil"},
      {R"("⓿➊".rindex("\x8A"))", "nil"},
      {R"("⓿➊"["\xE2"])", "nil"},
      {R"("⓿➊".slice("\xE2"))", "nil"},
      {R"(s = "⓿➊"; [s.slice!("\xE2"), s])", R"([nil, "⓿➊"])"},
      {R"(s = "⓿➊"; s["\xE2"] = "x")", "IndexError: string not matched"},
      {R"("⓿➊".include?("\xE2"))", "false"},
      {R"("⓿➊".partition("\xE2"))", R"(["⓿➊", "", ""])"},
      {R"("⓿➊".rpartition("\xE2"))", R"(["", "", "⓿➊"])"},
      {R"("a⓿➊".index("➊"))", "2"},
      {R"("⓿➊⓿".rindex("⓿"))", "2"},
      {R"("⓿➊".include?("➊"))", "true"},
      {R"("a⓿➊".partition("⓿"))", R"(["a", "⓿", "➊"])"},
      // CRuby raises RegexpError for such a String pattern; here it is simply not found.
      {R"("⓿➊".sub("\xE2", "x"))", R"("⓿➊")"},
      {R"(s = "⓿➊"; [s.gsub!("\xE2", "x"), s])", R"([nil, "⓿➊"])"},
      {R"("⓿➊⓿".gsub("⓿", "x"))", R"("x➊x")"},
      {R"("a-b".sub("-") { $~.pre_match })", R"("aab")"},
      {R"("⓿➊".scan("\xE2"))", "[]"},
      {R"("⓿➊⓿".scan("⓿"))", R"(["⓿", "⓿"])"},
      {R"("⓿➊".split("\xE2"))", R"(["⓿➊"])"},
      {R"("a⓿b⓿".split("⓿"))", R"(["a", "b"])"},
      {R"("a,b,,".split(",", -1))", R"(["a", "b", "", ""])"},
      {R"("a,b,c".split(",", 2))", R"(["a", "b,c"])"},
      {R"(",a,,b,,".split(","))", R"(["", "a", "", "b"])"},
      {R"("あいう".split(""))", R"(["あ", "い", "う"])"},
      {R"(" a  b ".split(" "))", R"(["a", "b"])"},
      {R"(" a  b ".split)", R"(["a", "b"])"},
      {R"("".split(","))", "[]"},
  });
}

// Widths no string could hold raise ArgumentError before any padding is built. A width of 2**62
// with a multi-byte pad raises as well. center(8, "あい") adds five pad characters, two on the left
// and three on the right, repeating the pad from its start. A negative width returns the string
// unchanged.
TEST(StringBoundary, JustifyRefusesWidthsNoStringCanHold) {
  ExpectRubyResults({
      {R"("abc".rjust(9223372036854775807))", "ArgumentError: argument too big"},
      {R"("abc".ljust(9223372036854775807))", "ArgumentError: argument too big"},
      {R"("abc".center(9223372036854775807))", "ArgumentError: argument too big"},
      {R"("abc".center(9223372036854775807, "あい"))", "ArgumentError: argument too big"},
      {R"("abc".rjust(4611686018427387904, "あい"))", "ArgumentError: argument too big"},
      {R"("abc".center(8, "あい"))", R"("あいabcあいあ")"},
      {R"("abc".rjust(-5))", R"("abc")"},
  });
}
