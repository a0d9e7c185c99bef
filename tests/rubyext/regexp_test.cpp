// Checks the Ruby extension's Regexp, MatchData and regexp-taking String methods by running short
// scripts through RubyInspect and comparing the inspect text, or "ErrorClass: message", with the
// expected string. Each script gets its own interpreter, so $~ and the numbered globals set in one
// case never reach the next; within one script they follow the last match made. Bad patterns
// report PCRE2's own wording with an offset. One test calls pcre2_config directly to confirm the
// JIT is built in, which is why the 8-bit code unit width is set before pcre2.h is included.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <gtest/gtest.h>
#include <pcre2.h>

#include <string>

#include "ruby_eval.h"

// Option numbers follow Ruby's constants, IGNORECASE 1, EXTENDED 2 and MULTILINE 4. So IGNORECASE
// | EXTENDED gives 3, the string 'mi' gives 4 + 1 = 5, a true second argument means IGNORECASE
// alone, and nil means none. %r{a/b} inspects with the slash escaped because inspect writes the
// source between slashes. A letter outside m, i and x raises ArgumentError.
TEST(Regexp, LiteralsAndNewCompileTheSamePattern) {
  ExpectRubyResults({
      {"/a+b/", "/a+b/"},
      {"/x/mix", "/x/mix"},
      {"%r{a/b}", R"(/a\/b/)"},
      {"n = 3; /a#{n}b/i", "/a3b/i"},
      {"/q/n.source", R"("q")"},
      {"Regexp.new('a.c')", "/a.c/"},
      {"Regexp.new('a', Regexp::IGNORECASE | Regexp::EXTENDED).options", "3"},
      {"Regexp.new('a', 'mi').options", "5"},
      {"Regexp.new('a', true).options", "1"},
      {"Regexp.new('a', nil).options", "0"},
      {"Regexp.new(/b/i)", "/b/i"},
      {"Regexp.compile('c')", "/c/"},
      {"/a/.dup =~ 'xa'", "1"},
      {"Regexp.new('a', 'q')", "ArgumentError: unknown regexp option: q"},
      {"Regexp.new(3)", "TypeError: Integer cannot be converted to String"},
  });
}

// to_s wraps the source in a group that lists the enabled flags before the dash and the disabled
// ones after it, in m, i, x order. So /ab/mi gives (?mi-x:ab), and with all three on no dash
// remains. In the Regexp.new case the second slash is already escaped in the source, and inspect
// does not escape it a second time.
TEST(Regexp, DescribesItself) {
  ExpectRubyResults({
      {"/a(b)/i.source", R"~("a(b)")~"},
      {"/ab/.to_s", R"~("(?-mix:ab)")~"},
      {"/ab/mi.to_s", R"~("(?mi-x:ab)")~"},
      {"/ab/mix.to_s", R"~("(?mix:ab)")~"},
      {"/ab/x", "/ab/x"},
      {"Regexp.new('a/b\\\\/c')", R"(/a\/b\/c/)"},
      {"/a/.options", "0"},
  });
}

// A backslash goes before each metacharacter shown, before the space and before '#'. Newline, tab,
// CR, form feed and vertical tab become escape letters, while '/' is left alone. A Symbol is
// escaped as its name. The last case shows the escaped text matching literally: '1+1=2?' is found
// at index 3 of 'is 1+1=2?'.
TEST(Regexp, Escape) {
  ExpectRubyResults({
      {R"(Regexp.escape("a.b*c?d+e^f$g|h(i)j[k]l{m}n\\o-p#q r\n\t\r\f\v/"))",
       R"("a\\.b\\*c\\?d\\+e\\^f\\$g\\|h\\(i\\)j\\[k\\]l\\{m\\}n\\\\o\\-p\\#q\\ r\\n\\t\\r\\f\\v/")"},
      {"Regexp.quote('')", R"("")"},
      {"Regexp.escape(:'a.b')", R"("a\\.b")"},
      {"Regexp.new(Regexp.escape('1+1=2?')) =~ 'is 1+1=2?'", "3"},
  });
}

// =~ returns a character index or nil. A nil subject gives nil, and a Symbol is matched as its
// name. The second argument of match is the start position, and a negative one counts from the
// end: -1 on 'aba' starts at 2 and finds the last a. A start past the end gives nil. With a block,
// match returns the block's value. === gives false for a non-String instead of raising, which
// keeps case/when usable with mixed values.
TEST(Regexp, MatchingMethods) {
  ExpectRubyResults({
      {"/b+/ =~ 'abbc'", "1"},
      {"/z/ =~ 'abc'", "nil"},
      {"/b/ =~ nil", "nil"},
      {"/b/ =~ :abc", "1"},
      {"/a|b/.match('xxb')[0]", R"("b")"},
      {"/a/.match('a', 1)", "nil"},
      {"/a/.match('aba', 1).begin(0)", "2"},
      {"/a/.match('aba', -1).begin(0)", "2"},
      {"/a/.match('aba', 9)", "nil"},
      {"/(a)/.match('xa') { |m| m[1] + '!' }", R"("a!")"},
      {"/a/.match?('ba')", "true"},
      {"/a/.match?('b')", "false"},
      {"/a/.match?('ab', 1)", "false"},
      {"/a/ === 'cat'", "true"},
      {"/a/ === 5", "false"},
      {"case 'hello' when /^h(.)/ then $1 end", R"("e")"},
      // Positions count UTF-8 characters.
      {"/c/ =~ \"\u3042\u3044c\"", "2"},
      {"/c/.match(\"\u3042c c\", 2).begin(0)", "3"},
  });
}

// Without m a dot stops at a newline, and with m it crosses one. As in Ruby, ^ and $ are line
// anchors even without m, so /^b$/ finds b at 2, while \A holds only at the very start. The
// byte-escaped pattern matches the three bytes of one character, and the result is still reported
// as character index 1. (*UTF) is refused, so a pattern cannot switch the engine out of byte mode.
TEST(Regexp, OptionsChangeMatching) {
  ExpectRubyResults({
      {"/abc/i =~ 'xABC'", "1"},
      {"/a.c/ =~ \"a\\nc\"", "nil"},
      {"/a.c/m =~ \"a\\nc\"", "0"},
      {"/a b c # letters\n/x =~ 'abc'", "0"},
      {"/^b$/ =~ \"a\\nb\\nc\"", "2"},
      {"/\\Ab/ =~ \"a\\nb\"", "nil"},
      // Bytes, not characters: a dot matches one byte of a multi-byte character.
      {"\"\u3042\".match(/./)[0].bytesize", "1"},
      {"/\\xE3\\x81\\x82/ =~ \"x\u3042\"", "1"},
      {"Regexp.new('(*UTF)a')",
       "RegexpError: using UTF is disabled by the application at offset 6: /(*UTF)a/"},
  });
}

// Ruby's letters in option groups written in a pattern: m lets a dot match a newline, ^ and $
// stay line anchors; the same letters elsewhere (a class, an escape, a quote, a comment) are
// left as they are.
TEST(Regexp, InlineOptionGroupsReadRubysLetters) {
  // Ruby's m becomes PCRE2's dot-all, so (?m) lets a dot cross a newline, and (?-m) inside /.../m
  // turns that off for its group only: "B\nc" fails while 'B-c' matches. Neither form changes ^ or
  // $. Option letters are read only where they form a group. Inside a class, after a \Q, after a #
  // comment under x or inside (?#...), they stay plain text. A backslash that is itself escaped
  // does not hide the group after it, and a (?x:...) group ends its comment mode at its closing
  // parenthesis. The error offset 5 counts in the source as written.
  ExpectRubyResults({
      {"/(?m)a.c/ =~ \"a\\nc\"", "0"},
      {"/x|(?m:a.c)/ =~ \"a\\nc\"", "0"},
      {"/(?i-m:b.c)/m =~ \"B\\nc\"", "nil"},
      {"/(?i-m:b.c)/m =~ 'B-c'", "0"},
      {"/(?mix) a . c/ =~ \"A\\nC\"", "0"},
      {"/(?m)^b$/ =~ \"a\\nb\\nc\"", "2"},
      {"/^b(?-m)$/ =~ \"b\\nc\"", "0"},
      {"/(?m)a(?-m).c/ =~ \"a\\nc\"", "nil"},
      {"/[(?m)]x/ =~ 'mx'", "0"},
      {"/[]a(?m)]x/ =~ 'mx'", "0"},
      {"/[[:alpha:](?m)]x/ =~ 'mx'", "0"},
      {"/\\\\(?m)./ =~ \"\\\\\\n\"", "0"},
      {"/\\Q(?m)\\E./ =~ \"(?m)\\n\"", "nil"},
      {"/a # (?m)\n . c/x =~ \"a\\nc\"", "nil"},
      {"/(?x) a # (?m)\n . c/ =~ 'abc'", "0"},
      {"/(?x: a # (?m)\n)(?m).c/ =~ \"a\\nc\"", "0"},
      {"/a(?#(?m).c/ =~ \"a\\nc\"", "nil"},
      {"/(?<m>a)(?m)./.match(\"a\\n\")[:m]", R"("a")"},
      {"Regexp.new('(?m)a.c').source", R"("(?m)a.c")"},
      {"Regexp.new('(?m)(')", "RegexpError: missing closing parenthesis at offset 5: /(?m)(/"},
  });
}

// An embedded Regexp keeps its own options. /^b/ inside another pattern still anchors at a line
// start, and a MULTILINE Regexp interpolated into Regexp.new still lets its dot cross the newline.
TEST(Regexp, EmbeddedRegexpMatchesAsOnItsOwn) {
  ExpectRubyResults({
      {"/a\\n#{/^b/}/ =~ \"a\\nb\"", "0"},
      {"Regexp.new(\"#{/b$/}\\nc\") =~ \"ab\\nc\"", "1"},
      {"Regexp.new(\"x#{Regexp.new('a.c', Regexp::MULTILINE)}\") =~ \"xa\\nc\"", "0"},
      // to_s is still what Ruby prints.
      {"[/^b/.to_s, Regexp.new('a.c', Regexp::MULTILINE).to_s]",
       R"~(["(?-mix:^b)", "(?m-ix:a.c)"])~"},
  });
  // Each pattern on its own, and embedded by to_s, by interpolation in a literal with other
  // options, and by interpolation in Regexp.new, gives the same position.
  struct {
    // Ruby source of the Regexp literal under test.
    const char* regexp;
    // Ruby source of the subject String.
    const char* subject;
    // Expected inspect text of r =~ s, a character index or "nil".
    const char* position;
  } const kCases[] = {
      {"/^b/", R"("a\nb")", "2"},
      {"/b$/", R"("ab\nc")", "1"},
      {"/a.c/m", R"("xa\nc")", "1"},
      {"/a.c/", R"("a\nc")", "nil"},
      {"/A.C/i", R"("xa-c")", "1"},
      {"/a b c/x", R"("abc")", "0"},
      {"/a b/", R"("xa b")", "1"},
      {"/(?m)a.c/", R"("a\nc")", "0"},
      {"/(?i-m:a.c)/m", R"("A\nc")", "nil"},
      {"/[(?m)]x/", R"("mx")", "0"},
      {"/\\A\\d+\\z/", R"("12")", "0"},
      {"/(?<n>a)\\k<n>/", R"("xaa")", "1"},
      {"/(.)\\1/", R"("abb")", "1"},
  };
  for (const auto& c : kCases) {
    // The five results go through uniq, so a one-element array shows that all five forms agree,
    // and any disagreement leaves extra elements. /#{r}/mix checks that the outer options do not
    // leak into r: /a.c/ must still fail on "a\nc" under an outer m, and /a b/ must keep its space
    // under an outer x.
    std::string script = std::string("r = ") + c.regexp + "; s = " + c.subject +
                         "; [r =~ s, Regexp.new(r.to_s) =~ s, /#{r}/mix =~ s, /#{r}/ =~ s, "
                         "Regexp.new(\"(?:#{r})\") =~ s].uniq";
    // On failure the message prints the whole script, so the failing case can be seen.
    EXPECT_EQ(RubyInspect(script), std::string("[") + c.position + "]") << script;
  }
}

// A Regexp that has searched a few kilobytes is matched by the JIT where PCRE2 has it; a search
// too deep for the JIT's stack runs again in the interpreter, and a runaway search still ends in
// the match limit, with the JIT or without.
TEST(Regexp, MatchLimitHoldsWithTheJit) {
  // pcre2_config writes 1 into jit when PCRE2 was built with the JIT. EXPECT_EQ does not stop the
  // test, so the limit checks below still run without the JIT.
  uint32_t jit = 0;
  pcre2_config(PCRE2_CONFIG_JIT, &jit);
  EXPECT_EQ(jit, 1u) << "this PCRE2 has no JIT";
  // Each pair is a pattern with nested or overlapping repetition, plus a subject expression that
  // almost matches, so the search backtracks until the limit stops it.
  struct {
    // Ruby source of the runaway Regexp literal.
    const char* regexp;
    // Ruby source of the expression that builds the near-miss subject.
    const char* subject;
  } const kRunaways[] = {
      {"/(a+)+$/", "'a' * 30 + 'b'"},
      {"/^(a|a)*c/", "'a' * 30 + 'bc'"},
      {"/(x+x+)+y/", "'x' * 30 + 'zy'"},
      {"/^(\\w+\\s?)*$/", "'word ' * 12 + '!'"},
  };
  // Four scripts run per pattern. The first matches directly, and the second puts 5000 dashes and
  // a newline before the subject. The third and fourth reuse one Regexp after a long match? call,
  // through =~ and through gsub.
  for (const auto& c : kRunaways) {
    // Short (the interpreter), long (the JIT from the first search), short after a long search.
    for (std::string script :
         {std::string(c.regexp) + " =~ " + c.subject,
          std::string(c.regexp) + " =~ \"-\" * 5000 + \"\\n\" + " + c.subject,
          std::string("r = ") + c.regexp + "; r.match?('-' * 5000); r =~ " + c.subject,
          std::string("r = ") + c.regexp + "; r.match?('-' * 5000); (" + c.subject +
              ").gsub(r, '')"}) {
      // Whichever engine ran the search, the limit surfaces as the same RegexpError.
      EXPECT_EQ(RubyInspect(script), "RegexpError: match limit exceeded") << script;
    }
  }
  // Long subjects that only need linear work must give an ordinary answer and not an error. 'ab' *
  // 200_000 is 400,000 characters, and it matches at 0 or gives nil when a 'c' breaks it. In the
  // last case, after a long failed search, r still finds 'abc' at 0, and match from position 1 in
  // 'xxabc' returns "abc".
  ExpectRubyResults({
      {"/^(?:a|b)*$/ =~ 'ab' * 50_000", "0"},
      {"/^(?:a|b)*$/ =~ 'ab' * 200_000", "0"},
      {"/^(?:a|b)*$/ =~ 'ab' * 200_000 + 'c'", "nil"},
      {"'ab' * 200_000 =~ /\\A(?:a|b)*c/", "nil"},
      {"r = /(?:a|b)*c/; [r =~ 'x' * 5000, r =~ 'abc', r.match('xxabc', 1)[0]]",
       R"([nil, 0, "abc"])"},
  });
}

// The message is PCRE2's error text, then "at offset", then the pattern between slashes.
// RegexpError is a StandardError, so a plain rescue catches it.
TEST(Regexp, InvalidPatternRaisesRegexpErrorWithPcreMessage) {
  ExpectRubyResults({
      {"Regexp.new('a(b')", "RegexpError: missing closing parenthesis at offset 3: /a(b/"},
      {"Regexp.new('*')",
       "RegexpError: quantifier does not follow a repeatable item at offset 0: /*/"},
      {"Regexp.new('[z-a]')",
       "RegexpError: range out of order in character class at offset 3: /[z-a]/"},
      {"begin; Regexp.new('('); rescue StandardError => e; e.class; end", "RegexpError"},
  });
}

// An optional group that did not take part gives nil, and so do numbers past the last group, $4
// and $9 here. A failed match clears $~, $1 and last_match. match? leaves $~ unset. $1 read inside
// a method sees the match made at top level. With ten groups, $9 is the ninth digit, "8".
TEST(Regexp, LastMatchAndNumberedGlobals) {
  ExpectRubyResults({
      {"/(a)(b)?(c)/ =~ 'xac'; [$~[0], $1, $2, $3, $4, $9]", R"(["ac", "a", nil, "c", nil, nil])"},
      {"'ab' =~ /(b)/; Regexp.last_match(1)", R"("b")"},
      {"'ab' =~ /(b)/; Regexp.last_match.pre_match", R"("a")"},
      {"'ab' =~ /(b)/; 'ab' =~ /z/; [$~, $1, Regexp.last_match]", "[nil, nil, nil]"},
      {"/(?<x>q)/.match('q'); Regexp.last_match(:x)", R"("q")"},
      {"/a/.match?('a'); $~", "nil"},
      {"'x' =~ /(x)/; def read; $1; end; read", R"("x")"},
      {"/(\\d)(\\d)(\\d)(\\d)(\\d)(\\d)(\\d)(\\d)(\\d)(\\d)/ =~ '0123456789'; [$1, $9]",
       R"(["0", "8"])"},
  });
}

// m[-1] is the last group, nil here because (x)? did not match, and m[-2] is "host". size counts
// group 0 plus three groups, giving 4. Positions are character indexes, so c after two multi-byte
// characters begins at 2. m.string is a frozen copy: appending to s afterward changes neither it
// nor post_match. begin with a group number past the last raises IndexError.
TEST(MatchData, GivesGroupsAndPositions) {
  ExpectRubyResults({
      {"m = /(\\w+)@(\\w+)?(x)?/.match('mail: joe@host!'); "
       "[m[0], m[1], m[2], m[3], m[-1], m[-2], m[4], m.size, m.length]",
       R"(["joe@host", "joe", "host", nil, nil, "host", nil, 4, 4])"},
      {"m = /(b)(c)/.match('abcd'); [m.begin(0), m.end(0), m.begin(2), m.offset(1)]",
       "[1, 3, 2, [1, 2]]"},
      {"m = /(b)(x)?/.match('abc'); [m.begin(2), m.end(2), m.offset(2)]", "[nil, nil, [nil, nil]]"},
      {"m = /(b)(c)/.match('abcd'); [m.captures, m.to_a, m.pre_match, m.post_match, m.to_s]",
       R"([["b", "c"], ["bc", "b", "c"], "a", "d", "bc"])"},
      {"m = /(b)(c)/.match('abcd'); [m[0, 2], m[1..2], m[1..]]",
       R"([["bc", "b"], ["b", "c"], ["b", "c"]])"},
      {"m = /x/.match('x'); [m.pre_match, m.post_match, m.captures]", R"(["", "", []])"},
      {"m = /c/.match(\"\u3042\u3044c\u3046\"); [m.begin(0), m.end(0), m.offset(0)]",
       "[2, 3, [2, 3]]"},
      {"m = /(b)/.match('ab'); [m.string, m.regexp]", R"(["ab", /(b)/])"},
      {"s = 'ab'; m = /b/.match(s); s << 'c'; [m.string, m.string.frozen?, m.post_match]",
       R"(["ab", true, ""])"},
      {"/(b)/.match('ab').begin(2)", "IndexError: index 2 out of matches"},
      {"MatchData.new", "NoMethodError: undefined method 'new'"},
  });
}

// Objects made by allocate, by a subclass initialize that skips super, or by dup and clone of a
// MatchData hold no pattern or match. Using them raises a TypeError that names the receiver's
// class.
TEST(Regexp, ObjectsWithoutAPatternRaiseInsteadOfCrashing) {
  ExpectRubyResults({
      {"Regexp.allocate.source", "TypeError: uninitialized Regexp (expected Regexp)"},
      {"'a' =~ Regexp.allocate", "TypeError: uninitialized Regexp (expected Regexp)"},
      {"class R < Regexp; def initialize; end; end; R.new.match('a')",
       "TypeError: uninitialized R (expected Regexp)"},
      {"MatchData.allocate.pre_match", "TypeError: uninitialized MatchData (expected MatchData)"},
      {"/a/.match('a').dup.post_match", "TypeError: uninitialized MatchData (expected MatchData)"},
      {"/a/.match('a').clone[0]", "TypeError: uninitialized MatchData (expected MatchData)"},
  });
}

// names follows the order in the pattern. In 'on 2024-05!' the year spans indexes 3 to 7, so
// end('year') is 7 and begin(:mon) is 8, just past the dash. inspect lists named groups by name
// and unnamed ones by number, and shows an unmatched group as nil.
TEST(MatchData, NamedCaptures) {
  ExpectRubyResults({
      {"m = /(?<year>\\d+)-(?<mon>\\d+)(?<day>-\\d+)?/.match('on 2024-05!'); "
       "[m[:year], m['mon'], m[:day], m.names, m.begin(:mon), m.end('year')]",
       R"(["2024", "05", nil, ["year", "mon", "day"], 8, 7])"},
      {"/(?<z>a)(?<a>b)/.match('ab').names", R"(["z", "a"])"},
      {"/(a)/.match('a').names", "[]"},
      {"/(?<n>a)/.match('a')[:nope]", "IndexError: undefined group name reference: nope"},
      {"/(?<n>a)(b)/.match('ab').inspect", R"("#<MatchData \"ab\" n:\"a\" 2:\"b\">")"},
      {"/a(x)?/.match('a').inspect", R"("#<MatchData \"a\" 1:nil>")"},
  });
}

// String#=~ accepts only a Regexp. match and match? turn a String argument into a pattern, so 'l.'
// matches "ll". An empty pattern matches an empty string.
TEST(StringRegexp, MatchOperatorAndMatch) {
  ExpectRubyResults({
      {"'hello' =~ /ll/", "2"},
      {"'hello' =~ /z/", "nil"},
      {"'hello' =~ 'll'", "TypeError: wrong argument type String (expected Regexp)"},
      {"\"\u3042\u3044\u3046\" =~ /\u3046/", "2"},
      {"'hello'.match(/l+/)[0]", R"("ll")"},
      {"'hello'.match('l.')[0]", R"("ll")"},
      {"'hello'.match(/l/, 3).begin(0)", "3"},
      {"'hello'.match(/(e)/) { |m| m[1] }", R"("e")"},
      {"'hello'.match?(/z/)", "false"},
      {"'hello'.match?('h.l')", "true"},
      {"''.match?(//)", "true"},
  });
}

TEST(StringRegexp, SubAndGsub) {
  ExpectRubyResults({
      {"'hello world'.sub(/o/, '0')", R"("hell0 world")"},
      {"'hello world'.gsub(/o/, '0')", R"("hell0 w0rld")"},
      {"'hello'.gsub(/z/, '0')", R"("hello")"},
      {"'a.b.c'.gsub('.', '-')", R"("a-b-c")"},
      {"'a+b'.sub('+', '\\0\\0')", R"("a++b")"},
      {"'john smith'.gsub(/(\\w+) (\\w+)/, '\\2, \\1')", R"("smith, john")"},
      {R"~('abc'.gsub(/b/, "[\\&|\\`|\\'|\\\\|\\q]"))~", R"("a[b|a|c|\\|\\q]c")"},
      {"'2024-05'.sub(/(?<y>\\d+)-(?<m>\\d+)/, '\\k<m>/\\k<y>')", R"("05/2024")"},
      {"'abc'.gsub(/(x)?b/, '<\\1>')", R"("a<>c")"},
      {"'abc'.gsub(//, '-')", R"("-a-b-c-")"},
      {"'aaa'.gsub(/a*/, '-')", R"("--")"},
      {"'abc'.sub(/$/, '!')", R"("abc!")"},
      {"''.gsub(//, 'x')", R"("x")"},
      {"\"\u3042\u3044\".gsub(//, '.') == \".\u3042.\u3044.\"", "true"},
      {"'cat hat'.gsub(/[ch]at/, 'cat' => 'dog', 'hat' => 'cap')", R"("dog cap")"},
      {"'cat rat'.gsub(/\\w+/, 'cat' => 1)", R"("1 ")"},
      {"'ab'.gsub(/\\w/, Hash.new { |h, k| k.upcase })", R"("AB")"},
      {"'a1b22'.gsub(/\\d+/) { |d| (d.to_i * 2).to_s }", R"("a2b44")"},
      {"'a1b2'.gsub(/[a-z](\\d)/) { $1 + $~[0] }", R"("1a12b2")"},
      {"'ab'.gsub(/b/) { :sym }", R"("asym")"},
      {"'abc'.sub(/b/) { |x| x.upcase }", R"("aBc")"},
      {"'ab'.gsub(/(a)/, '1'); [$~[0], $1]", R"(["a", "a"])"},
      {"'ab'.gsub(/b/)", "ArgumentError: wrong number of arguments (given 1, expected 2)"},
      {"'ab'.gsub(/b/, 3)", "TypeError: Integer cannot be converted to String"},
  });
}

// Bang forms return nil when nothing changed. During gsub! the result is built from the text as it
// was, so the 'x' appended inside the block is lost when s is replaced. A frozen receiver raises
// even when nothing would match.
TEST(StringRegexp, SubAndGsubInPlace) {
  ExpectRubyResults({
      {"s = 'hello'; [s.sub!(/l/, 'L'), s]", R"(["heLlo", "heLlo"])"},
      {"s = 'hello'; [s.gsub!(/l/, 'L'), s]", R"(["heLLo", "heLLo"])"},
      {"s = 'hello'; [s.gsub!(/z/, 'L'), s]", R"([nil, "hello"])"},
      {"s = 'hello'; [s.sub!(/z/) { 'x' }, s]", R"([nil, "hello"])"},
      {"s = 'ab'; s.gsub!(/b/) { s << 'x'; 'B' }; s", R"("aB")"},
      {"'ab'.freeze.gsub!(/z/, '')", "FrozenError: can't modify frozen String"},
  });
}

// With groups, scan returns one array of captures per match, with nil for an unmatched group. Four
// empty matches on 'abc' give four empty strings. A String pattern is literal, so '.' finds only
// the dot. With a block, scan yields the captures, sets $1 for each match and returns the
// receiver. After scan, $~ holds the last match.
TEST(StringRegexp, Scan) {
  ExpectRubyResults({
      {"'a1 b22 c333'.scan(/\\d+/)", R"(["1", "22", "333"])"},
      {"'a1 b22'.scan(/([a-z])(\\d+)/)", R"([["a", "1"], ["b", "22"]])"},
      {"'a1 b'.scan(/([a-z])(\\d)?/)", R"([["a", "1"], ["b", nil]])"},
      {"'abc'.scan(//)", R"(["", "", "", ""])"},
      {"'a.b'.scan('.')", R"(["."])"},
      {"'xyz'.scan(/q/)", "[]"},
      {"r = []; x = 'a1b2'.scan(/[a-z](\\d)/) { |d| r << [d, $1] }; [r, x]",
       R"([[[["1"], "1"], [["2"], "2"]], "a1b2"])"},
      {"'a1b2'.scan(/\\d/); $~[0]", R"("2")"},
      {"\"\u3042b\u3042\".scan(/b|$/).size", "2"},
  });
}

// Captured groups are put between the pieces, and groups that did not take part are left out.
// Trailing empty pieces are dropped unless the limit is negative. A limit of 2 gives at most two
// pieces, and 1 gives the whole string. A leading empty piece is kept, and an empty receiver gives
// []. A zero-width pattern splits between characters, and a Regexp space keeps the empty fields.
TEST(StringRegexp, Split) {
  ExpectRubyResults({
      {"'a, b,c'.split(/,\\s*/)", R"(["a", "b", "c"])"},
      {"'a1b22c'.split(/(\\d+)/)", R"(["a", "1", "b", "22", "c"])"},
      {"'a-b_c'.split(/(-)|(_)/)", R"(["a", "-", "b", "_", "c"])"},
      {"'abc'.split(//)", R"(["a", "b", "c"])"},
      {"\"\u3042\u3044\".split(//).size", "2"},
      {"'a,b,,c,,'.split(/,/)", R"(["a", "b", "", "c"])"},
      {"'a,b,,c,,'.split(/,/, -1)", R"(["a", "b", "", "c", "", ""])"},
      {"'a,b,c'.split(/,/, 2)", R"(["a", "b,c"])"},
      {"'a,b,c'.split(/,/, 1)", R"(["a,b,c"])"},
      {"',a'.split(/,/)", R"(["", "a"])"},
      {"''.split(/,/)", "[]"},
      {"'abc'.split(/x*/)", R"(["a", "b", "c"])"},
      {"' a  b '.split(/ /)", R"(["", "a", "", "b"])"},
      // Patterns that are not a Regexp keep the library's own split.
      {"' a  b '.split(' ')", R"(["a", "b"])"},
      {"'a,b'.split(',')", R"(["a", "b"])"},
      {"'a b'.split", R"(["a", "b"])"},
      {"\"\u3042b\u3044\".split('') == [\"\u3042\", 'b', \"\u3044\"]", "true"},
      {"'abc'.split('', 2)", R"(["a", "bc"])"},
  });
}

// A Regexp argument must match at index 0, so /l/ gives false. It sets $1 like any match.
// Arguments are tried in order until one fits. A non-String, non-Regexp argument raises TypeError.
TEST(StringRegexp, StartWith) {
  ExpectRubyResults({
      {"'hello'.start_with?(/h.l/)", "true"},
      {"'hello'.start_with?(/l/)", "false"},
      {"'hello'.start_with?(/z/, 'he')", "true"},
      {"'hello'.start_with?('hex', 'x')", "false"},
      {"'hello'.start_with?(/(h)e/); $1", R"("h")"},
      {"'hello'.start_with?('')", "true"},
      // A failed regexp clears $~, a String prefix leaves it.
      {"'abc' =~ /b/; 'abc'.start_with?(/z/); $~", "nil"},
      {"'abc' =~ /(b)/; ['abc'.start_with?(/z/, 'a'), $~, $1]", "[true, nil, nil]"},
      {"'abc' =~ /(b)/; ['abc'.start_with?('a'), $1]", R"([true, "b"])"},
      {"'hello'.start_with?(1)", "TypeError: Integer cannot be converted to String"},
  });
}
