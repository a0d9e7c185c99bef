// String#inspect, p and everything that shows a String's inspect text. The expected values are
// what CRuby gives for the same scripts on UTF-8 strings.
#include <gtest/gtest.h>

#include "ruby_eval.h"

TEST(StringInspect, KeepsCharactersAndEscapesWhatRubyEscapes) {
  ExpectRubyResults({
      {R"("あいう")", R"("あいう")"},
      {R"("aé😀z")", R"("aé😀z")"},
      {R"("\xff\xe3\x81あ")", R"("\xFF\xE3\x81あ")"},
      {R"("\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80")", R"("\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80")"},
      {R"("\0\x01\x1f\x7f\e")", R"("\u0000\u0001\u001F\u007F\e")"},
      {R"("\a\b\t\n\v\f\r")", R"("\a\b\t\n\v\f\r")"},
      {R"("\u0080\u009f\u00a0\u2028\u2029\u3000")", R"("\u0080\u009F \u2028\u2029　")"},
      {R"("\"\\")", R"("\"\\")"},
      {R"("\#{x} \#$x \#@x #x #")", R"("\#{x} \#$x \#@x #x #")"},
      {R"(["あ", {"キー" => :sym}, nil])", R"(["あ", {"キー"=>:sym}, nil])"},
      {R"("#{"い"}".inspect)", R"("\"い\"")"},
      // NEL is a C1 control like its neighbours and is escaped with them.
      {R"("\u0085")", R"("\u0085")"},
  });
}
