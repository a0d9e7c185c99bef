/*
 * Checks that the String methods count and index by UTF-8 characters rather than by bytes,
 * comparing the inspect text of each script's result with the expected one. Every script is
 * prefixed with Ruby definitions of the letters A, E, G and X, so multibyte and invalid characters
 * are built from escapes inside Ruby. Cases that produce those letters compare them with == and
 * expect true, which keeps the expected texts in plain ASCII where possible.
 */
#include <gtest/gtest.h>

#include "ruby_eval.h"

// In the scripts below, A is "\u3042" (three bytes), E is "\u00e9" (two bytes), G is "\u{1F600}"
// (four bytes), and X is an invalid byte.
static std::string WithLetters(const char* script) {
  // The prefix ends in "; " so the script runs as the next statement; the backslashes are doubled
  // so that Ruby, not the C++ compiler, reads the escapes.
  return std::string("A = \"\\u3042\"; E = \"\\u00e9\"; G = \"\\u{1F600}\"; X = \"\\xff\"; ") +
         script;
}

// Each case runs on its own, and a failing EXPECT_EQ does not stop the loop; the message shows the
// script without the letter prefix.
static void ExpectWithLetters(std::initializer_list<RubyCase> cases) {
  for (const RubyCase& c : cases) {
    EXPECT_EQ(RubyInspect(WithLetters(c.script)), c.expected) << "script: " << c.script;
  }
}

// Worked: A + E + G + 'z' is 3 + 2 + 4 + 1 = 10 bytes but 4 characters. "\xf4\x8f\xbf\xbf" is
// U+10FFFF, the last valid code point, so it counts as one character, while "\xf4\x90\x80\x80"
// lies beyond it and counts as four.
TEST(StringUtf8, SizeCountsCharactersAndBytesizeBytes) {
  ExpectWithLetters({
      {"''.size", "0"},
      {"'abc'.length", "3"},
      {"(A + E + G + 'z').size", "4"},
      {"(A + E + G + 'z').bytesize", "10"},
      {"(A + E).bytes.size", "5"},
      // Invalid bytes count one each: a stray continuation byte, a truncated sequence, an overlong
      // form, a surrogate, and a sequence beyond U+10FFFF.
      {"(X + \"\\x80\").size", "2"},
      {"\"\\xe3\\x81\".size", "2"},
      {"\"\\xe3\\x81a\".size", "3"},
      {"\"\\xc0\\xaf\".size", "2"},
      {"\"\\xed\\xa0\\x80\".size", "3"},
      {"\"\\xf4\\x90\\x80\\x80\".size", "4"},
      {"\"\\xf4\\x8f\\xbf\\xbf\".size", "1"},
  });
}

// Worked on the 3-character A + E + 'z': s[3] and s[-4] fall outside and give nil. With a length,
// a start equal to the size gives "" but a start one past it gives nil. Errors are expected as
// "Class: message".
TEST(StringUtf8, IndexingCountsCharacters) {
  ExpectWithLetters({
      {"s = A + E + 'z'; [s[0] == A, s[1] == E, s[2], s[3], s[-1], s[-3] == A, s[-4]]",
       R"([true, true, "z", nil, "z", true, nil])"},
      {"s = 'a' + A + 'b'; [s[1, 2] == A + 'b', s[0, 0], s[3, 1], s[4, 1], s[1, -1], s[-2, 9]]",
       R"([true, "", "", nil, nil, "あb"])"},
      {"s = 'a' + A + 'b'; [s[1..1] == A, s[1..], s[0...-1] == 'a' + A, s[3..], s[4..], s[-9..]]",
       R"([true, "あb", true, "", nil, nil])"},
      {"s = 'a' + A + 'b'; [s.slice(1) == A, s.slice(0, 1), s.slice(2..)]", R"([true, "a", "b"])"},
      {"''[0]", "nil"},
      {"''[0, 1]", R"("")"},
      {"''[0..]", R"("")"},
      {"(X + 'a')[0].bytes", "[255]"},
      {"(X + 'a')[1]", R"("a")"},
      {"('a' + A)['b']", "nil"},
      {"('a' + A)[A] == A", "true"},
      {"A[\"\\x81\"]", "nil"},
      {"'abc'[1.9]", R"("b")"},
      {"'abc'[:a]", "TypeError: Symbol cannot be converted to Integer"},
  });
}

// Slicing with a Regexp returns the whole match or the group named by number, Symbol or String;
// the last case expects [] to set $1.
TEST(StringUtf8, SliceWithRegexp) {
  ExpectWithLetters({
      {"'hello world'[/o\\s?w/]", R"("o w")"},
      {"'hello'[/z/]", "nil"},
      {"'key=value'[/(\\w+)=(\\w+)/, 2]", R"("value")"},
      {"'key=value'[/(?<k>\\w+)=/, :k]", R"("key")"},
      {"'key=value'[/(?<k>\\w+)=/, 'k']", R"("key")"},
      {"'key=value'.slice(/(\\w+)=/, 1)", R"("key")"},
      {"'ab'[/(b)/]; $1", R"("b")"},
  });
}

// Results are character positions even after multibyte letters. A negative start counts from the
// end, so 'ab'.index('b', -1) searches from 1. An empty needle matches at the size but not beyond
// it.
TEST(StringUtf8, IndexAndRindexGiveCharacterPositions) {
  ExpectWithLetters({
      {"(A + E + 'ab').index('a')", "2"},
      {"(A + 'a' + A + 'a').index('a', 2)", "3"},
      {"(A + 'a' + A + 'a').index(A, 1)", "2"},
      {"('ab').index('a', -1)", "nil"},
      {"('ab').index('b', -1)", "1"},
      {"('ab').index('', 2)", "2"},
      {"('ab').index('', 3)", "nil"},
      {"'ab'.index('a', -3)", "nil"},
      {"A.index(\"\\x81\")", "nil"},
      {"(A + 'xa').index(/x|a/)", "1"},
      {"(A + 'xa').index(/a/, 2)", "2"},
      {"(A + 'xa').index(/(x)/); $1", R"("x")"},
      {"'ab'.index(3)", "TypeError: Integer cannot be converted to String"},
      {"(A + 'a' + A + 'a').rindex('a')", "3"},
      {"(A + 'a' + A + 'a').rindex('a', 2)", "1"},
      {"(A + 'a' + A + 'a').rindex(A)", "2"},
      {"(A + 'a' + A + 'a').rindex(A, -3)", "0"},
      {"'abc'.rindex('')", "3"},
      {"'abc'.rindex('c', 9)", "2"},
      {"'abc'.rindex('a', -4)", "nil"},
      {"''.rindex('a')", "nil"},
  });
}

// each_char and chars with a block return the receiver. Appending inside the block still yields
// only the two characters present when iteration began.
TEST(StringUtf8, ReverseAndChars) {
  ExpectWithLetters({
      {"(A + 'b' + G).reverse == G + 'b' + A", "true"},
      {"(X + A).reverse == A + X", "true"},
      {"''.reverse", R"("")"},
      {"s = 'a' + E; s.reverse!; s == E + 'a'", "true"},
      {"(A + 'b' + X).chars == [A, 'b', X]", "true"},
      {"''.chars", "[]"},
      {"r = []; x = ('a' + E).each_char { |c| r << c.bytesize }; [r, x == 'a' + E]",
       "[[1, 2], true]"},
      {"('a' + E).each_char.to_a == ['a', E]", "true"},
      {"s = ''; x = ('h' + E + 'llo').chars { |c| s << c }; [s == 'h' + E + 'llo', x == s]",
       "[true, true]"},
      {"r = []; x = (A + X + G).chars { |c| r << c.bytesize }; [r, x == A + X + G]",
       "[[3, 1, 4], true]"},
      {"s = 'a' + E; s.chars { |c| s << c }.equal?(s) && s == 'a' + E + 'a' + E", "true"},
      {"''.chars { |c| raise 'no character' }", R"("")"},
  });
}

// Worked: 'ab'.center(7, E + 'x') needs 5 padding characters, 2 on the left (E, x) and 3 on the
// right (E, x, E). A width below the size returns the text unchanged.
TEST(StringUtf8, JustifyCountsCharacters) {
  ExpectWithLetters({
      {"(A + A).ljust(4, '.') == A + A + '..'", "true"},
      {"(A + A).rjust(4) == '  ' + A + A", "true"},
      {"A.center(4, '*') == '*' + A + '**'", "true"},
      {"'ab'.center(7, E + 'x') == E + 'x' + 'ab' + E + 'x' + E", "true"},
      {"(A + A + A).ljust(2) == A + A + A", "true"},
      {"'a'.ljust(3, '')", "ArgumentError: zero width padding"},
      {"''.rjust(2, 'ab')", R"("ab")"},
  });
}

// ord reads only the first character. chr rejects negatives, values above 0x10FFFF and surrogates
// such as 0xD800, and encodes 0x10FFFF as four bytes.
TEST(StringUtf8, OrdAndChrUseCodePoints) {
  ExpectWithLetters({
      {"[A.ord, E.ord, G.ord, 'a'.ord, (A + 'b').ord]", "[12354, 233, 128512, 97, 12354]"},
      {"[12354.chr == A, 233.chr == E, 128512.chr == G, 97.chr, 0.chr]",
       R"([true, true, true, "a", "\u0000"])"},
      {"233.chr.bytesize", "2"},
      {"''.ord", "ArgumentError: empty string"},
      {"X.ord", "ArgumentError: invalid byte sequence in UTF-8"},
      {"\"\\xe3\\x81\".ord", "ArgumentError: invalid byte sequence in UTF-8"},
      {"-1.chr", "RangeError: -1 out of char range"},
      {"0x110000.chr", "RangeError: 1114112 out of char range"},
      {"0xD800.chr", "RangeError: 55296 out of char range"},
      {"0x10FFFF.chr.bytes", "[244, 143, 191, 191]"},
  });
}
