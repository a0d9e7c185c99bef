/*
 * Checks the Ruby JSON extension by running Ruby snippets. ExpectRubyResults takes pairs of a
 * script and the inspect text of its result, while RubyInspect returns that text directly, with an
 * exception shown as its class and message. The cases cover parsing into Ruby values, integers
 * overflowing into floats, escapes, errors with line and column, NUL bytes, and the 512-level
 * nesting limit on both sides. They also cover compact output, string escaping, UTF-8 checks,
 * round trips, and errors raised by to_s.
 */
#include <gtest/gtest.h>

#include "ruby_eval.h"

// -0.25e2 comes back as the Float -25.0, not as an Integer.
TEST(JsonParse, GivesRubyValues) {
  ExpectRubyResults({
      {R"(JSON.parse('{"a":1,"b":[true,false,null],"c":"x","d":1.5}'))",
       R"({"a"=>1, "b"=>[true, false, nil], "c"=>"x", "d"=>1.5})"},
      {R"(JSON.parse('[]'))", "[]"},
      {R"(JSON.parse('{}'))", "{}"},
      {R"(JSON.parse(' 42 '))", "42"},
      {R"(JSON.parse('"s"'))", R"("s")"},
      {R"(JSON.parse('null'))", "nil"},
      {R"(JSON.parse('-0.25e2'))", "-25.0"},
      {R"(JSON.parse('[{"a":[{"b":{"c":[[]]}}]}]'))", R"([{"a"=>[{"b"=>{"c"=>[[]]}}]}])"},
      // Members keep their order; a repeated name keeps its first place and its last value.
      {R"(JSON.parse('{"z":1,"a":2,"z":3}').to_a)", R"([["z", 3], ["a", 2]])"},
  });
}

// 2^63 - 1 and -2^63 still parse as Integer, while one past the top becomes a Float. The 30-digit
// number is compared rather than printed, since its Float is not exact.
TEST(JsonParse, IntegersBeyondTheIntegerRangeBecomeFloats) {
  ExpectRubyResults({
      {"JSON.parse('9223372036854775807')", "9223372036854775807"},
      {"JSON.parse('-9223372036854775808')", "-9223372036854775808"},
      {"JSON.parse('9223372036854775808').class", "Float"},
      {"JSON.parse('123456789012345678901234567890') > 1e29", "true"},
  });
}

TEST(JsonParse, DecodesEveryEscape) {
  ExpectRubyResults({
      {R"(JSON.parse('"\\"\\\\\\/\\b\\f\\n\\r\\t"').bytes)", "[34, 92, 47, 8, 12, 10, 13, 9]"},
      {R"(JSON.parse('"\\u0041\\u00e9\\u3042"') == "A\u00e9\u3042")", "true"},
      {R"(JSON.parse('"\\ud83d\\ude00"') == "\u{1F600}")", "true"},
      {R"(JSON.parse('"\u3042"') == "\u3042")", "true"},
      {R"(JSON.parse('"a\\u0000b"').bytes)", "[97, 0, 98]"},
  });
}

TEST(JsonParse, BadTextRaisesWithThePosition) {
  // Columns count from 1: the ] of [1,] is the fourth character, and empty text fails at column 1.
  ExpectRubyResults({
      {"JSON.parse('[1,]')",
       "RuntimeError: JSON parse error: parse error at line 1, column 4: syntax error while "
       "parsing value - unexpected ']'; expected '[', '{', or a literal"},
      {"JSON.parse('')",
       "RuntimeError: JSON parse error: parse error at line 1, column 1: syntax error while "
       "parsing value - unexpected end of input; expected '[', '{', or a literal"},
  });
  // Each text must raise RuntimeError specifically, since any other class escapes the rescue and
  // the result is then not :raised.
  for (const char* bad :
       {R"(JSON.parse('{"a" 1}'))", R"(JSON.parse('[1] x'))", R"(JSON.parse('"\\ud800"'))",
        R"(JSON.parse("\"\x01\""))", R"(JSON.parse("\"\xff\""))", "JSON.parse('tru')",
        "JSON.parse('01')", "JSON.parse('[1,2')", "JSON.parse('{\"a\":1')", "JSON.parse('NaN')"}) {
    EXPECT_EQ(RubyInspect(std::string("begin; ") + bad + "; rescue RuntimeError; :raised; end"),
              ":raised")
        << bad;
  }
  // A non-String argument is a TypeError, not a parse error.
  EXPECT_EQ(RubyInspect("JSON.parse(5)"), "TypeError: Integer cannot be converted to String");
}

TEST(JsonParse, RefusesANulByteAnywhere) {
  // Only the prefix, because the position in these cases is not checked.
  const char* kNul = "RuntimeError: JSON parse error: parse error at line ";
  ExpectRubyResults({
      {R"(JSON.parse("[1]\0junk"))",
       "RuntimeError: JSON parse error: parse error at line 1, column "
       "4: NUL byte (U+0000) in the text"},
      {R"(JSON.parse("1\0"))",
       "RuntimeError: JSON parse error: parse error at line 1, column 2: "
       "NUL byte (U+0000) in the text"},
      {R"(JSON.parse("\0"))",
       "RuntimeError: JSON parse error: parse error at line 1, column 1: "
       "NUL byte (U+0000) in the text"},
      {R"(JSON.parse("{\"a\":\n [true,\0]}"))",
       "RuntimeError: JSON parse error: parse error at "
       "line 2, column 8: NUL byte (U+0000) in the text"},
      // A raw NUL inside a string, or text already wrong before the NUL, reads as before.
      {R"(JSON.parse("[\"a\0\"]"))",
       "RuntimeError: JSON parse error: parse error at line 1, "
       "column 4: NUL byte (U+0000) in the text"},
      {R"(JSON.parse("[1,]\0"))",
       "RuntimeError: JSON parse error: parse error at line 1, column 4: "
       "syntax error while parsing value - unexpected ']'; expected "
       "'[', '{', or a literal"},
      // The escaped form is a string's NUL character.
      {R"(JSON.parse('["\\u0000"]')[0].bytes)", "[0]"},
  });
  // These C++ raw strings hold a backslash followed by 0, which the Ruby double-quoted literal
  // turns into a NUL byte; a backslash before a quote likewise becomes a quote.
  for (const char* text :
       {R"([1] \0)", R"(\"s\"\0)", R"(null\0null)", R"({}\0)", R"([\0])", R"(tr\0ue)"}) {
    // rfind(kNul, 0) == 0 holds only when the result starts with the prefix.
    EXPECT_EQ(RubyInspect(std::string("JSON.parse(\"") + text + "\")").rfind(kNul, 0), 0u) << text;
  }
}

TEST(JsonParse, RefusesNestingDeeperThanTheLimit) {
  // The loop walks a[0] level by level until the innermost empty array yields nil, which takes 512
  // steps. The unclosed text 100000 levels deep fails on depth, not on its missing end.
  ExpectRubyResults({
      {"a = JSON.parse('[' * 512 + ']' * 512); n = 0; (a = a[0]; n += 1) while a; n", "512"},
      {"JSON.parse('[' * 513 + ']' * 513)",
       "RuntimeError: JSON parse error: nesting deeper than 512 levels"},
      {"JSON.parse('{\"a\":' * 100000)",
       "RuntimeError: JSON parse error: nesting deeper than 512 levels"},
  });
}

TEST(JsonGenerate, WritesCompactText) {
  // No spaces anywhere: 1.0 keeps its .0, exponents print as e+100 and e-05, and NaN and Infinity
  // become null.
  ExpectRubyResults({
      {R"(JSON.generate({"a" => [1, 2.5, nil, true, false], "b" => {}}))",
       R"("{\"a\":[1,2.5,null,true,false],\"b\":{}}")"},
      {"JSON.stringify([])", R"("[]")"},
      {"JSON.generate(-7)", R"("-7")"},
      {"JSON.generate(1.0)", R"("1.0")"},
      {"JSON.generate([0.1, 1e100, -2.5e-5, 1.0 / 3])",
       R"("[0.1,1e+100,-2.5e-05,0.3333333333333333]")"},
      {"JSON.generate(JSON.parse('[0.1,1e100,-2.5e-5]'))", R"("[0.1,1e+100,-2.5e-05]")"},
      {"JSON.generate([0.0/0, 1.0/0])", R"("[null,null]")"},
      // Keys through to_s; other objects as the string of their to_s.
      {"JSON.generate({1 => :sym, nil => 1..2, [1] => Object})",
       R"("{\"1\":\"sym\",\"\":\"1..2\",\"[1]\":\"Object\"}")"},
  });
}

TEST(JsonGenerate, EscapesStrings) {
  ExpectRubyResults({
      {R"(JSON.generate("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f"))",
       R"("\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u001f\u007F\"")"},
      {R"(JSON.generate("\u3042\u00e9") == "\"\u3042\u00e9\"")", "true"},
      {R"(JSON.generate(""))", R"("\"\"")"},
      {R"(s = "a\u0000\u3042\"\n"; JSON.parse(JSON.generate([s]))[0] == s)", "true"},
  });
}

TEST(JsonGenerate, RefusesCyclesAndDeepNesting) {
  // Cycles meet the depth limit and get its message. 512 brackets on each side of 0 make 512 + 1 +
  // 512 = 1025 characters. Each hash level adds {"k": and }, which is 6 characters, so 512 x 6 + 1
  // = 3073. Each round of the last case adds an array and a hash, so 511 rounds make 1022 levels.
  ExpectRubyResults({
      {"a = []; a << a; JSON.generate(a)",
       "RuntimeError: JSON generate error: nesting deeper than 512 levels"},
      {"h = {}; h[:h] = h; JSON.generate(h)",
       "RuntimeError: JSON generate error: nesting deeper than 512 levels"},
      {"a = 0; 512.times { a = [a] }; JSON.generate(a).size", "1025"},
      {"a = 0; 513.times { a = [a] }; JSON.generate(a)",
       "RuntimeError: JSON generate error: nesting deeper than 512 levels"},
      {"h = 0; 512.times { h = {'k' => h} }; JSON.generate(h).size", "3073"},
      {"h = 0; 513.times { h = {'k' => h} }; JSON.generate(h)",
       "RuntimeError: JSON generate error: nesting deeper than 512 levels"},
      {"h = 0; 511.times { h = [{'k' => h}] }; JSON.generate(h)",
       "RuntimeError: JSON generate error: nesting deeper than 512 levels"},
  });
}

// The deepest text one side accepts, the other accepts too.
TEST(JsonGenerate, NestingLimitIsTheParsersLimit) {
  // 511 wraps around the innermost empty container make 512 levels, the deepest that both generate
  // and parse allow.
  ExpectRubyResults({
      {"a = []; 511.times { a = [a] }; t = JSON.generate(a); JSON.generate(JSON.parse(t)) == t",
       "true"},
      {"h = {}; 511.times { h = {'k' => h} }; t = JSON.generate(h); "
       "JSON.generate(JSON.parse(t)) == t",
       "true"},
  });
}

TEST(JsonGenerate, RefusesStringsThatAreNotUtf8) {
  const char* kError = "RuntimeError: JSON generate error: string is not UTF-8 ";
  struct {
    const char* string;
    const char* fault;
  } const kCases[] = {
      {R"("a\xFFb")", "(a byte that never occurs in UTF-8 at byte 1)"},
      {R"("\xF8\x88\x80\x80\x80")", "(a byte that never occurs in UTF-8 at byte 0)"},
      {R"("\x80")", "(a continuation byte without a lead byte at byte 0)"},
      {R"("\u3042\xBF")", "(a continuation byte without a lead byte at byte 3)"},
      {R"("ab\xE3\x81")", "(a truncated character at byte 2)"},
      {R"("\xE3\x81z")", "(a truncated character at byte 0)"},
      {R"("\xF0\x9F\x98")", "(a truncated character at byte 0)"},
      {R"("\xC3")", "(a truncated character at byte 0)"},
      {R"("\xC0\xAF")", "(an overlong encoding at byte 0)"},
      {R"("\xC1\xBF")", "(an overlong encoding at byte 0)"},
      {R"("\xE0\x80\xAF")", "(an overlong encoding at byte 0)"},
      {R"("\xF0\x8F\xBF\xBF")", "(an overlong encoding at byte 0)"},
      {R"("\xED\xA0\x80")", "(a surrogate half at byte 0)"},
      {R"("x\xED\xBF\xBF")", "(a surrogate half at byte 1)"},
      {R"("\xF4\x90\x80\x80")", "(a code point beyond U+10FFFF at byte 0)"},
      {R"("\xF5\x80\x80\x80")", "(a code point beyond U+10FFFF at byte 0)"},
      {R"("\x82\xD9\x82\xB5")",
       "(a continuation byte without a lead byte at byte 0)"},  // Shift-JIS
  };
  for (const auto& c : kCases) {
    std::string expected = std::string(kError) + c.fault;
    // The same string is tried as an array element, a hash key, a nested value and a direct
    // argument, and each must give the same error.
    for (const char* form : {"JSON.generate([%s])", "JSON.generate({%s => 1})",
                             "JSON.generate({'k' => [%s]})", "JSON.stringify(%s)"}) {
      std::string script = form;
      // Puts the Ruby literal in place of %s.
      script.replace(script.find("%s"), 2, c.string);
      EXPECT_EQ(RubyInspect(script), expected) << script;
    }
  }
  // Nothing is refused that is UTF-8: the limits of each sequence length.
  ExpectRubyResults({
      {R"(s = "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"; )"
       R"(JSON.parse(JSON.generate([s]))[0] == s)",
       "true"},
      {R"(s = "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"; JSON.parse(JSON.generate({s => s})) == {s => s})",
       "true"},
      {R"(JSON.generate([:"\u3042", 1.5]) == "[\"\u3042\",1.5]")", "true"},
  });
}

TEST(JsonRoundTrip, ParseGivesBackWhatGenerateWrote) {
  const char* kValues[] = {
      "nil",
      "true",
      "false",
      "0",
      "-17",
      "4611686018427387903",
      "-4611686018427387904",
      "0.1",
      "-2.5e-05",
      "1.0e+300",
      "1.0 / 3",
      "123456.789",
      "-0.0",
      R"("")",
      R"("plain")",
      R"("\u307B\u3057 \u{1F600} \u00E9")",
      R"("q\"b\\s/\b\f\n\r\t\x01\x1F\x7F\u0000end")",
      "[]",
      "{}",
      "[1, [2, [3, []]], {}]",
      R"({"stage" => 3, "items" => ["\u5263", "\u76FE"], "time" => 12.5, "flags" => {}})",
      R"({"z" => 1, "a" => [nil, true], "" => {"\u3042" => "\u3044"}})",
      R"([{"a" => [{"b" => {"c" => [[], {}]}}]}, "x", -1.0e-10])",
  };
  // The class is compared too, so values such as -0.0 and 1.0e+300 must come back as Float and the
  // integers as Integer.
  for (const char* value : kValues) {
    std::string script =
        std::string("x = ") + value + "; y = JSON.parse(JSON.generate(x)); [y == x, y.class]";
    // The expected class comes from evaluating the value itself; for 0.1, for example, the
    // expected text is [true, Float].
    std::string expected =
        std::string("[true, ") + RubyInspect(std::string("(") + value + ").class") + "]";
    EXPECT_EQ(RubyInspect(script), expected) << value;
  }
}

TEST(JsonGenerate, PropagatesErrorsOfToS) {
  // The exception from to_s reaches the caller as it was raised, not as a JSON generate error.
  ExpectRubyResults({
      {"o = Object.new; def o.to_s; raise 'no'; end; JSON.generate([o])", "RuntimeError: no"},
  });
}
