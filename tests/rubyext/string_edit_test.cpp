// The String methods that change or count characters: []=, slice!, tr, tr_s, delete, squeeze and
// count. The expected values are what CRuby gives for the same scripts on UTF-8 strings.
#include <gtest/gtest.h>

#include "ruby_eval.h"

// Indexes count characters, so s[1] replaces the whole あ. The assignment's value is the assigned
// String, which gives "XY" + "aXYb". An index equal to the length appends, one past it raises, and
// a negative index counts from the end, with -4 raising. [start, length] clips the length at the
// end and inserts when it is 0. An empty range such as 2..1 inserts at 2, and a Float index is
// truncated, so 1.5 acts as 1.
TEST(StringEdit, AssignReplacesCharacters) {
  // A String key replaces its first whole-character occurrence, so a lone byte is not matched. A
  // Regexp key with a group number (negative counts from the last group) or a group name replaces
  // only that group. It raises when the number is past the groups, the group did not match or the
  // pattern failed. A Regexp key sets $~.
  ExpectRubyResults({
      {R"(s = "aあb"; s[1] = "X"; s)", R"("aXb")"},
      {R"(s = "aあb"; (s[1] = "XY") + s)", R"("XYaXYb")"},
      {R"(s = "aあb"; s[3] = "い"; s)", R"("aあbい")"},
      {R"(s = "aあb"; s[4] = "X"; s)", R"(IndexError: index 4 out of string)"},
      {R"(s = "aあb"; s[-1] = "X"; s)", R"("aあX")"},
      {R"(s = "aあb"; s[-3] = "X"; s)", R"("Xあb")"},
      {R"(s = "aあb"; s[-4] = "X"; s)", R"(IndexError: index -4 out of string)"},
      {R"(s = "aあいb"; s[1, 2] = "X"; s)", R"("aXb")"},
      {R"(s = "aあいb"; s[1, 0] = "X"; s)", R"("aXあいb")"},
      {R"(s = "aあいb"; s[1, 9] = "X"; s)", R"("aX")"},
      {R"(s = "aあいb"; s[4, 1] = "X"; s)", R"("aあいbX")"},
      {R"(s = "aあいb"; s[5, 1] = "X"; s)", R"(IndexError: index 5 out of string)"},
      {R"(s = "aあいb"; s[1, -1] = "X"; s)", R"(IndexError: negative length -1)"},
      {R"(s = "aあいb"; s[-2, 1] = "X"; s)", R"("aあXb")"},
      {R"(s = "aあいb"; s[1..2] = "X"; s)", R"("aXb")"},
      {R"(s = "aあいb"; s[1...-1] = "X"; s)", R"("aXb")"},
      {R"(s = "aあいb"; s[4..] = "X"; s)", R"("aあいbX")"},
      {R"(s = "aあいb"; s[5..] = "X"; s)", R"(RangeError: 5.. out of range)"},
      {R"(s = "aあいb"; s[2..1] = "X"; s)", R"("aあXいb")"},
      {R"(s = "aあいb"; s["い"] = "X"; s)", R"("aあXb")"},
      {R"(s = "aあいb"; s["z"] = "X"; s)", R"(IndexError: string not matched)"},
      {R"(s = "aあいb"; s["\x81"] = "X"; s)", R"(IndexError: string not matched)"},
      {R"(s = "aあいb"; s[/い./] = "X"; s)", R"("aあX")"},
      {R"(s = "aあいb"; s[/(あ)(い)/, 2] = "X"; s)", R"("aあXb")"},
      {R"(s = "aあいb"; s[/(あ)(い)/, -1] = "X"; s)", R"("aあXb")"},
      {R"(s = "aあいb"; s[/(あ)(い)/, 3] = "X"; s)", R"(IndexError: index 3 out of regexp)"},
      {R"(s = "aあいb"; s[/(z)?b/, 1] = "X"; s)", R"(IndexError: regexp group 1 not matched)"},
      {R"(s = "aあいb"; s[/z/] = "X"; s)", R"(IndexError: regexp not matched)"},
      {R"(s = "aあいb"; s[/(?<k>い)/, "k"] = "X"; s)", R"("aあXb")"},
      {R"(s = "aあいb"; s[1.5] = "X"; s)", R"("aXいb")"},
      {R"(s = "ab"; s[/(b)/] = "x"; $~[1])", R"("b")"},
  });
}

// slice! returns what it removed and shortens the receiver. Unlike []=, it returns nil and leaves
// the string alone when the index or range falls outside, the length is negative or the pattern
// fails. At the index equal to the length, a single index gives nil while [4, 2] gives "".
TEST(StringEdit, SliceBangRemovesCharacters) {
  ExpectRubyResults({
      {R"(s = "aあいb"; [s.slice!(1), s])", R"(["あ", "aいb"])"},
      {R"(s = "aあいb"; [s.slice!(4), s])", R"([nil, "aあいb"])"},
      {R"(s = "aあいb"; [s.slice!(-1), s])", R"(["b", "aあい"])"},
      {R"(s = "aあいb"; [s.slice!(1, 2), s])", R"(["あい", "ab"])"},
      {R"(s = "aあいb"; [s.slice!(4, 2), s])", R"(["", "aあいb"])"},
      {R"(s = "aあいb"; [s.slice!(5, 2), s])", R"([nil, "aあいb"])"},
      {R"(s = "aあいb"; [s.slice!(1, -1), s])", R"([nil, "aあいb"])"},
      {R"(s = "aあいb"; [s.slice!(1..2), s])", R"(["あい", "ab"])"},
      {R"(s = "aあいb"; [s.slice!(-2..), s])", R"(["いb", "aあ"])"},
      {R"(s = "aあいb"; [s.slice!(5..), s])", R"([nil, "aあいb"])"},
      {R"(s = "aあいb"; [s.slice!("い"), s])", R"(["い", "aあb"])"},
      {R"(s = "aあいb"; [s.slice!("z"), s])", R"([nil, "aあいb"])"},
      {R"(s = "aあいb"; [s.slice!(/い./), s])", R"(["いb", "aあ"])"},
      {R"(s = "aあいb"; [s.slice!(/(あ)(い)/, 2), s])", R"(["い", "aあb"])"},
      {R"(s = "aあいb"; [s.slice!(/(あ)(い)/, 3), s])", R"([nil, "aあいb"])"},
      {R"(s = "aあいb"; [s.slice!(/z/), s])", R"([nil, "aあいb"])"},
      {R"(s = "ab"; s.slice!(/(b)/); $1)", R"("b")"},
  });
}

// Ranges run over characters, so あ-う covers three. A shorter second list is padded with its last
// character: 'elo' to '12' maps o to 2, and a negated set maps everything to the last one. An
// empty second list deletes the matched characters, and an empty first list changes nothing. '-'
// is literal at either end or after a backslash. 'a-c-e' is a to c, then '-', then e, so "a-e"
// gives "x12". A lone ^ is literal, "^^" negates ^, and when a character repeats, its last mapping
// wins. A reversed range raises in either list. tr_s squeezes only runs it translated.
TEST(StringEdit, TrMapsCharacters) {
  ExpectRubyResults({
      {R"("aあb".tr("あ", "い"))", R"("aいb")"},
      {R"("aあいうb".tr("あ-う", "x-z"))", R"("axzzb")"},
      {R"("aあいうb".tr("^あ", "*"))", R"("*あ***")"},
      {R"("aあb".tr("a-z", "ア-ン"))", R"("アあィ")"},
      {R"("あいう".tr("あ-う", ""))", R"("")"},
      {R"("é".tr("\u00e0-\u00ff", "A"))", R"("A")"},
      {R"("hello".tr("el", "ip"))", R"("hippo")"},
      {R"("hello".tr("a-y", "b-z"))", R"("ifmmp")"},
      {R"("hello".tr("^l", "*"))", R"("**ll*")"},
      {R"("hello".tr("lo", ""))", R"("he")"},
      {R"("hello".tr("", "x"))", R"("hello")"},
      {R"("hello".tr("elo", "12"))", R"("h1222")"},
      {R"("hello".tr("^e", "12"))", R"("2e222")"},
      {R"("a-b".tr("a\\-", "x"))", R"("xxb")"},
      {R"("a-b".tr("-b", "xy"))", R"("axy")"},
      {R"("a-b".tr("b-", "xy"))", R"("ayx")"},
      {R"("a-e".tr("a-c-e", "xyz123"))", R"("x12")"},
      {R"("a^b".tr("^", "x"))", R"("axb")"},
      {R"("a^c".tr("^^", "x"))", R"("x^x")"},
      {R"("^a".tr("\\^a", "xy"))", R"("xy")"},
      {R"("ab\\".tr("b\\", "xy"))", R"("axy")"},
      {R"("a".tr("aa", "xy"))", R"("y")"},
      {R"("hello".tr("z-a", "x"))",
       R"(ArgumentError: invalid range "z-a" in string transliteration)"},
      {R"("hello".tr("ab", "z-a"))",
       R"(ArgumentError: invalid range "z-a" in string transliteration)"},
      {R"(begin; "ab".freeze.tr!("a", "b"); rescue => e; e.class; end)", R"(FrozenError)"},
      {R"(s = "aあ"; [s.tr!("あ", "い"), s])", R"(["aい", "aい"])"},
      {R"(s = "aあ"; [s.tr!("x", "y"), s])", R"([nil, "aあ"])"},
      {R"("ああいいう".tr_s("あい", "xx"))", R"("xう")"},
      {R"("aaabbbあああ".tr_s("aあ", "xい"))", R"("xbbbい")"},
      {R"("aab".tr_s("a", "a"))", R"("ab")"},
  });
}

// With several sets, only characters in all of them count. For "hello world", "a-y" and "^l" leave
// its ten letters minus three l's, 7, and "^a-y" counts only the space. An empty set counts 0. A
// missing argument raises ArgumentError, and a non-String one raises TypeError. delete and squeeze
// take the same intersection of sets, and squeeze with no set squeezes runs of any character.
TEST(StringEdit, CountDeleteAndSqueezeTakeCharacterSets) {
  ExpectRubyResults({
      {R"("ああいう".count("あ"))", R"(2)"},
      {R"("ああいう".count("あ-い"))", R"(3)"},
      {R"("ああいう".count("^あ"))", R"(2)"},
      {R"("hello world".count("lo"))", R"(5)"},
      {R"("hello world".count("lo", "o"))", R"(2)"},
      {R"("hello world".count("a-y", "^l"))", R"(7)"},
      {R"("hello world".count("^a-y"))", R"(1)"},
      {R"("a^c".count("^"))", R"(1)"},
      {R"("a^c".count("^^"))", R"(2)"},
      {R"("a-z".count("a\\-z"))", R"(3)"},
      {R"("abc".count(""))", R"(0)"},
      {R"("abc".count)", R"(ArgumentError: wrong number of arguments (given 0, expected 1+))"},
      {R"(begin; "abc".count("ab", 1); rescue => e; e.class; end)", R"(TypeError)"},
      {R"(begin; "aab".freeze.squeeze!("a"); rescue => e; e.class; end)", R"(FrozenError)"},
      {R"("aaabbbあああ".delete("あ"))", R"("aaabbb")"},
      {R"("aaabbbあああ".delete("a", "^b"))", R"("bbbあああ")"},
      {R"(s = "あい"; [s.delete!("x"), s])", R"([nil, "あい"])"},
      {R"(s = "あい"; [s.delete!("い"), s])", R"(["あ", "あ"])"},
      {R"("aaabbbあああ".squeeze)", R"("abあ")"},
      {R"("aaabbbあああ".squeeze("あ"))", R"("aaabbbあ")"},
      {R"("aaabbbあああ".squeeze("a-b", "^a"))", R"("aaabあああ")"},
      {R"(s = "あい"; [s.squeeze!, s])", R"([nil, "あい"])"},
  });
}

// CRuby refuses a String with invalid bytes here; each such byte counts as a character of its own,
// as in the other String methods.
TEST(StringEdit, InvalidBytesAreCharactersOfTheirOwn) {
  // count, tr and []= each treat an invalid byte as one character, so it can be counted, mapped or
  // replaced alone, next to whole multi-byte characters.
  ExpectRubyResults({
      {R"("\xffa\xff".count("\xff"))", "2"},
      {R"("a\xffあ".tr("\xffあ", "xy"))", R"("axy")"},
      {R"(s = "\xffあ"; s[0] = "b"; s)", R"("bあ")"},
  });
}
