#include <gtest/gtest.h>

#include "ruby_eval.h"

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
  ExpectRubyResults({
      {"JSON.parse('[1,]')",
       "RuntimeError: JSON parse error: parse error at line 1, column 4: syntax error while "
       "parsing value - unexpected ']'; expected '[', '{', or a literal"},
      {"JSON.parse('')",
       "RuntimeError: JSON parse error: parse error at line 1, column 1: syntax error while "
       "parsing value - unexpected end of input; expected '[', '{', or a literal"},
  });
  for (const char* bad :
       {R"(JSON.parse('{"a" 1}'))", R"(JSON.parse('[1] x'))", R"(JSON.parse('"\\ud800"'))",
        R"(JSON.parse("\"\x01\""))", R"(JSON.parse("\"\xff\""))", "JSON.parse('tru')",
        "JSON.parse('01')", "JSON.parse('[1,2')", "JSON.parse('{\"a\":1')", "JSON.parse('NaN')"}) {
    EXPECT_EQ(RubyInspect(std::string("begin; ") + bad + "; rescue RuntimeError; :raised; end"),
              ":raised")
        << bad;
  }
  EXPECT_EQ(RubyInspect("JSON.parse(5)"), "TypeError: Integer cannot be converted to String");
}

TEST(JsonParse, RefusesNestingDeeperThanTheLimit) {
  ExpectRubyResults({
      {"a = JSON.parse('[' * 512 + ']' * 512); n = 0; (a = a[0]; n += 1) while a; n", "512"},
      {"JSON.parse('[' * 513 + ']' * 513)",
       "RuntimeError: JSON parse error: nesting deeper than 512 levels"},
      {"JSON.parse('{\"a\":' * 100000)",
       "RuntimeError: JSON parse error: nesting deeper than 512 levels"},
  });
}

TEST(JsonGenerate, WritesCompactText) {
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
  ExpectRubyResults({
      {"a = []; a << a; JSON.generate(a)",
       "RuntimeError: JSON generate error: nesting deeper than 512 levels"},
      {"h = {}; h[:h] = h; JSON.generate(h)",
       "RuntimeError: JSON generate error: nesting deeper than 512 levels"},
      {"a = 0; 512.times { a = [a] }; JSON.generate(a).size", "1025"},
  });
}

TEST(JsonGenerate, PropagatesErrorsOfToS) {
  ExpectRubyResults({
      {"o = Object.new; def o.to_s; raise 'no'; end; JSON.generate([o])", "RuntimeError: no"},
  });
}
