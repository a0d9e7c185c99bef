// Character positions are remembered for the last few long Strings (see string_positions.h).
// Whatever changes a String, or a String sharing its bytes, the next position read must be the
// one of its text as it is now. The Strings are long enough (over 64 bytes) to be remembered, and
// each script reads positions before and after the change. The expected values are what CRuby
// gives for the same scripts.
#include <gtest/gtest.h>
#include <mruby.h>
#include <mruby/string.h>

#include "ruby_eval.h"
#include "rubyext/rubyext.h"

TEST(StringPositions, FollowEveryChangeOfTheString) {
  ExpectRubyResults({
      {R"(s = "あ" * 40; r = [s.size, s[39]]; s[0] = "abc"; r + [s.size, s[41], s[2], s[-1]])",
       R"([40, "あ", 42, "あ", "c", "あ"])"},
      {R"(s = "あ" * 40; r = [s.size, s[39]]; s[0, 1] = "abc"; r + [s.size, s[41], s[2]])",
       R"([40, "あ", 42, "あ", "c"])"},
      {R"(s = "あ" * 40; r = [s[39]]; s << "い"; r + [s.size, s[40], s[-1]])",
       R"(["あ", 41, "い", "い"])"},
      {R"(s = "あ" * 40; r = [s[39]]; s << 0x3044; r + [s.size, s[40], s[-1]])",
       R"(["あ", 41, "い", "い"])"},
      {R"(s = "あ" * 40; r = [s[10]]; s.replace("a" * 120); r + [s.size, s[10], s[119]])",
       R"(["あ", 120, "a", "a"])"},
      {R"(s = "あ" * 40; r = [s[39]]; s.gsub!("あ", "abc"); r + [s.size, s[39], s[119]])",
       R"(["あ", 120, "a", "c"])"},
      {R"(s = "あ" * 40; r = [s[39]]; s.sub!("あ", "abc"); r + [s.size, s[39], s[41]])",
       R"(["あ", 42, "あ", "あ"])"},
      {R"(s = "a" * 100; r = [s[50], s.size]; s.setbyte(0, 0xE3); s.setbyte(1, 0x81); s.setbyte(2, 0x82); r + [s.size, s[0], s[97]])",
       R"(["a", 100, 98, "あ", "a"])"},
      {R"(s = "aあ" * 40; r = [s[79]]; s.upcase!; r + [s.size, s[78], s[79]])",
       R"(["あ", 80, "A", "あ"])"},
      {R"(s = "aあ" * 40; r = [s[79]]; s.tr!("a", "い"); r + [s.size, s[78], s[79]])",
       R"(["あ", 80, "い", "あ"])"},
      {R"(s = "aあ" * 40; r = [s[79]]; s.tr!("あ", "b"); r + [s.size, s[78], s[79]])",
       R"(["あ", 80, "a", "b"])"},
      {R"(s = "aあ" * 40; r = [s[78]]; s.reverse!; r + [s.size, s[78], s[79]])",
       R"(["a", 80, "あ", "a"])"},
      {R"(s = "aあ" * 40; r = [s[78]]; s.chop!; r + [s.size, s[78], s[-1]])",
       R"(["a", 79, "a", "a"])"},
      {R"(s = "aあ" * 40; r = [s[78]]; s.slice!(0); r + [s.size, s[78], s[0]])",
       R"(["a", 79, "あ", "あ"])"},
      {R"(s = "aあ" * 40; r = [s[78]]; s.insert(1, "xyz"); r + [s.size, s[78], s[1]])",
       R"(["a", 83, "あ", "x"])"},
      {R"(s = "aあ" * 40; r = [s[78]]; s.prepend("xyz"); r + [s.size, s[78], s[1]])",
       R"(["a", 83, "あ", "y"])"},
      {R"(s = "aあ" * 40; r = [s[78]]; s.squeeze!; r + [s.size, s[78]])", R"(["a", 80, "a"])"},
      {R"(s = "aあ" * 40; r = [s[78]]; s.delete!("a"); r + [s.size, s[38], s[39]])",
       R"(["a", 40, "あ", "あ"])"},
      {R"(s = "aあ" * 40; r = [s[78]]; s.clear; r + [s.size, s[0]])", R"(["a", 0, nil])"},
      {R"(s = "aあ" * 40; r = [s[78]]; s.concat("x", 0x3046); r + [s.size, s[80], s[81]])",
       R"(["a", 82, "x", "う"])"},
      {R"(s = "aあ" * 40; r = [s[78]]; s.chomp!("あ"); r + [s.size, s[78], s[-1]])",
       R"(["a", 79, "a", "a"])"},
      {R"(s = "aあ" * 40; r = [s[78]]; s.swapcase!; s.capitalize!; s.downcase!; r + [s.size, s[0], s[79]])",
       R"(["a", 80, "a", "あ"])"},
      {R"(s = "aあ" * 40; r = [s[78]]; s[/あ$/] = "xyz"; r + [s.size, s[79], s[81]])",
       R"(["a", 82, "x", "z"])"},
      {R"(s = "aあ" * 40; r = [s[78]]; s.delete_suffix!("あ"); s.delete_prefix!("a"); r + [s.size, s[0], s[77]])",
       R"(["a", 78, "あ", "a"])"},
      {R"(s = "あ" * 40; t = s.dup; r = [s[5], t[5]]; t[0] = "abc"; r + [s[5], t[5], s.size, t.size])",
       R"(["あ", "あ", "あ", "あ", 40, 42])"},
      {R"(s = "あ" * 40; t = s[2, 30]; r = [s[5], t[5]]; s[0] = "abc"; r + [s[5], t[5], s.size, t.size])",
       R"(["あ", "あ", "あ", "あ", 42, 30])"},
      {R"(s = "あ" * 40; f = s.dup.freeze; r = [f[5], s[5]]; s.replace("b" * 120); r + [f[5], f.size, s[5], s.size])",
       R"(["あ", "あ", "あ", 40, "b", 120])"},
  });
}

// An append keeps the positions read before it, counting only the characters it can change; the
// String is then remembered anew, so that changes after the append are seen as well.
TEST(StringPositions, FollowAppendsAndChangesAfterThem) {
  ExpectRubyResults({
      {R"(s = "a" * 70 + "\xE3\x81"; r = [s[69]]; s << "\x82"; r + [s.size, s[-1], s[70], s[69]])",
       R"(["a", 71, "あ", "あ", "a"])"},
      {R"(s = "a" * 70 + "\xE3"; r = [s[70]]; s << "\x81" << "\x82" << "b"; r + [s.size, s[70], s[71]])",
       R"(["\xE3", 72, "あ", "b"])"},
      {R"(s = "あ" * 30; r = [s[29]]; s << "\x81"; r + [s.size, s[29], s[30]])",
       R"(["あ", 31, "あ", "\x81"])"},
      {R"(s = "あ" * 40; r = [s[39]]; s << s; r + [s.size, s[79], s[40]])",
       R"(["あ", 80, "あ", "あ"])"},
      {R"(s = "あ" * 40; t = s.dup; r = [s.size, t[39]]; s << "い"; t << "う"; r + [s.size, s[-1], t.size, t[-1], s[39]])",
       R"([40, "あ", 41, "い", 41, "う", "あ"])"},
      {R"(s = "a" * 100; r = [s[50]]; s << "b"; s.setbyte(0, 0xE3); s.setbyte(1, 0x81); s.setbyte(2, 0x82); r + [s.size, s[0], s[98]])",
       R"(["a", 99, "あ", "b"])"},
      {R"(s = "a" * 100; r = [s[50]]; s << "b"; s.upcase!; r + [s.size, s[0], s[100]])",
       R"(["a", 101, "A", "B"])"},
      {R"(s = "aあ" * 40; r = [s[79]]; s.concat("x", s, 0x3046); r + [s.size, s[80], s[81], s[160], s[-1]])",
       R"(["あ", 162, "x", "a", "あ", "う"])"},
      {R"(s = "あ" * 40; r = [s[39]]; s.freeze; r << begin; s << "い"; rescue => e; e.class; end; r + [s.size, s[-1]])",
       R"(["あ", FrozenError, 40, "あ"])"},
      {R"(s = "あ" * 40; r = [s.size]; 1000.times { |i| s << "い"; r << s.size if i % 250 == 0 }; r + [s.size, s[1039], s[39], s[40]])",
       R"([40, 41, 291, 541, 791, 1040, "い", "あ", "い"])"},
  });
}

TEST(StringPositions, WalksInAnyOrderAndAcrossStrings) {
  ExpectRubyResults({
      {R"(ss = (0...6).map { |k| "あ" * (30 + k) }; r = []; 3.times { ss.each { |x| r << x[29] << x.size } }; ss[2][0] = "abc"; ss.each { |x| r << x[30] << x.size }; r.join(","))",
       R"("あ,30,あ,31,あ,32,あ,33,あ,34,あ,35,あ,30,あ,31,あ,32,あ,33,あ,34,あ,35,あ,30,あ,31,あ,32,あ,33,あ,34,あ,35,,30,あ,31,あ,34,あ,33,あ,34,あ,35")"},
      {R"(ss = (0...20).map { |k| "あ" * 30 + "b" * k }; r = []; 2.times { |t| ss.each_with_index { |x, k| x << "い" if t == 1 && k % 2 == 1; r << x.size << x[-1] } }; r.join(","))",
       R"("30,あ,31,b,32,b,33,b,34,b,35,b,36,b,37,b,38,b,39,b,40,b,41,b,42,b,43,b,44,b,45,b,46,b,47,b,48,b,49,b,30,あ,32,い,32,b,34,い,34,b,36,い,36,b,38,い,38,b,40,い,40,b,42,い,42,b,44,い,44,b,46,い,46,b,48,い,48,b,50,い")"},
      {R"(s = ("あb" + "é") * 40; i = s.size - 1; out = []; while i >= 0; out << s[i]; i -= 1; end; out.join == s.reverse)",
       R"(true)"},
      {R"(s = ("あb" + "é") * 40; [0, 119, 3, 3, 118, 60, 59, -1, -120, 120, -121].map { |k| s[k] })",
       R"(["あ", "é", "あ", "あ", "b", "あ", "é", "é", "あ", nil, nil])"},
      {R"(s = ("あb" + "é") * 40; [s.index("é", 100), s.rindex("あ", 10), s.rindex("あ"), s.index("b", -5), s[100, 5], s[-5..]])",
       R"([101, 9, 117, 115, "béあbé", "béあbé"])"},
      {R"(s = "aあ" * 40; a = s.ljust(85, "い"); [a.size, a[84], s.rjust(83, "xy")[0, 4]])",
       R"([85, "い", "xyxa"])"},
  });
}

// Scripts that freeze String, or every plain Object (the cache's own among them), keep correct
// positions, and no script finds the cache's own copies of the Strings it remembers.
TEST(StringPositions, SurviveFrozenHolders) {
  ExpectRubyResults({
      {R"(String.freeze; s = "あ" * 40; r = [s.size, s[39]]; s[0] = "abc"; r + [s.size, s[41]])",
       R"([40, "あ", 42, "あ"])"},
      {R"(s = "あ" * 40; s.size; ObjectSpace.each_object(Object) { |o| o.freeze if o.class == Object }
          s << "x"; [s.size, s[40], s[39]])",
       R"([41, "x", "あ"])"},
      {R"(s = "あ" * 40; s.size; s[3]; s << "い"; s.size; s.size; n = 0; ObjectSpace.each_object(String) { |x| n += 1 if x.bytesize == 123 && x == s }; n)",
       R"(1)"},
  });
}

// A String that grows while its positions are read extends its own bytes where it has room for
// them: remembering it neither copies it at each append nor takes its spare room.
TEST(StringPositions, AppendsExtendARememberedStringWhereItIs) {
  mrb_state* mrb = mrb_open();
  RegisterRubyExtensions(mrb);
  mrb_value s = mrb_str_new_capa(mrb, 4096);
  for (int i = 0; i < 40; ++i) mrb_str_cat_lit(mrb, s, "あ");
  const char* bytes = RSTRING_PTR(s);
  mrb_value kana = mrb_str_new_lit(mrb, "い");
  for (int i = 0; i < 100; ++i) {
    mrb_funcall(mrb, s, "size", 0);
    mrb_funcall(mrb, s, "[]", 1, mrb_int_value(mrb, i));
    mrb_funcall(mrb, s, "<<", 1, kana);
  }
  EXPECT_EQ(mrb->exc, nullptr);
  EXPECT_EQ(RSTRING_PTR(s), bytes);
  EXPECT_EQ(mrb_integer(mrb_funcall(mrb, s, "size", 0)), 140);
  mrb_close(mrb);
}
