// Font's escapes, splitting, settings and argument rules in a running game.
#include <gtest/gtest.h>

#include <string>

#include "e2e/font_game.h"

namespace {

TEST(FontScript, SplitCutsTextsIntoCellsAsDrawingDoes) {
  GameFolder game;
  // With ※ for gaiji and ＠ for icons, the space after ＠ and the zeros of 007 are dropped, so ＠7 is
  // one cell, and ※※ is also one cell. A minus stays in its cell, and full-width digits stay too,
  // as ASCII. An astral character becomes two U+FFFD cells. An escape with no number raises, and
  // put raises the same error. A too-long gaiji escape changes nothing. A too-long icon escape
  // still sets the gaiji escape first, so # becomes gaiji while ＠ stays the icon. Empty strings
  // turn both escapes off.
  EXPECT_EQ(Findings(game, R"(
  def tried
    value = yield
    value.is_a?(String) ? value : value.inspect
  rescue RuntimeError => e
    e.message
  end
  Font.escape('※', '＠')
  check 'mixed', tried { Font.split('a※12b※※＠ 007').join('|') }
  check 'minus', tried { Font.split('※-3').join('|') }
  check 'full width', tried { Font.split('※１２').join('|') }
  check 'empty', tried { Font.split('') }
  check 'astral', tried { Font.split('𠮟') == ["\uFFFD", "\uFFFD"] }
  check 'bad gaiji', tried { Font.split('※a') }
  check 'bad icon', tried { Font.split('x＠') }
  check 'bad put', tried { Font.new(16, 16).put(Texture.new(64, 16), '※', 0, 0) }
  check 'too long', tried { Font.escape('ab', '') }
  check 'kept', tried { Font.split('※1').join('|') }
  check 'icon too long', tried { Font.escape('#', '𠮟') }
  check 'gaiji changed', tried { Font.split('#1＠2※3').join('|') }
  Font.escape('', '')
  check 'off', tried { Font.split('※1＠2').join('|') }
  Font.escape('#', '#')
  check 'same', tried { Font.split('#4').join('|') }
)"),
            "mixed=a|※12|b|※※|＠7\n"
            "minus=※-3\n"
            "full width=※12\n"
            "empty=[]\n"
            "astral=true\n"
            "bad gaiji=外字指定がおかしいです。\n"
            "bad icon=アイコン指定がおかしいです。\n"
            "bad put=外字指定がおかしいです。\n"
            "too long=Font.escape 外字を指定する文字が長過ぎます（一文字にしてください）\n"
            "kept=※1\n"
            "icon too long=Font.escape アイコンを指定する文字が長過ぎます（一文字にしてください）\n"
            "gaiji changed=#1|＠2|※|3\n"  // the icon escape stayed ＠
            "off=※|1|＠|2\n"
            "same=#4\n");
}

TEST(FontScript, StyleCountsAndArgumentRules) {
  GameFolder game;
  // Too few style values raise a RuntimeError naming the style, yet a failed OUTLINE call still
  // lets put draw. Colours accept floats and rationals, shadow offsets accept only integers, and
  // values past 32 bits raise RangeError. A deleted font still draws, and zero or negative sizes
  // still count cells. A colour whose to_f reinitializes the font leaves style returning nil and
  // the font 4 wide.
  EXPECT_EQ(
      Findings(game, R"(
  def tried
    yield.inspect
  rescue => e
    "#{e.class}: #{e.message}"
  end
  f = Font.new(8, 8, 700, 'ＭＳ ゴシック')
  t = Texture.new(32, 16)
  check 'outline count', tried { f.style(Font::OUTLINE, 0xFFFFFF) }
  t.fill(0)
  check 'outline put', f.put(t, '■', 0, 0)
  t.save('outline.png')
  check 'normal count', tried { f.style(Font::NORMAL) }
  check 'shadow count', tried { f.style(Font::SHADOW, 1, 2, 3) }
  check 'fancy count', tried { f.style(Font::FANCY, 1, 2) }
  check 'gradation count', tried { f.style(Font::GRADATION, 1, 2, 3) }
  check 'too many', tried { f.style(1, 2, 3, 4, 5, 6) }
  check 'numbers', tried { f.style(Font::SHADOW, 1.9, 2r, 1, -1) }
  check 'float offset', tried { f.style(Font::SHADOW, 1, 2, 1.5, 0) }
  check 'wide style', tried { f.style(2**32, 1) }
  check 'constants', [Font::NORMAL, Font::SHADOW, Font::OUTLINE, Font::GRADATION, Font::FANCY]
  check 'texture kinds', [f, 'x', nil].map { |o| begin; f.put(o, 'a', 0, 0); rescue => e; e.class; end }
  check 'wide x', tried { f.put(t, 'a', 2**31, 0) }
  check 'wide size', tried { Font.new(2**31, 8) }
  check 'allocated', tried { Font.allocate.getwidth }
  check 'no texture record', tried { f.put(Texture.allocate, '', 0, 0) }
  check 'delete twice', [f.delete, f.delete]
  t.fill(0)
  f.style(Font::NORMAL, -1)
  check 'deleted font draws', f.put(t, 'ab', 0, 0)
  t.save('deleted.png')
  check 'odd cells', [Font.new(0, 0).put(t, 'abc', 0, 0), Font.new(-8, 8).put(t, 'abc', 4, 4),
                      Font.new(8, -8).put(t, 'ab', 0, 0)]
  check 'reinitialize', tried { f.send(:initialize, 4, 5); [f.getwidth, f.getheight] }
  sneaky = Object.new
  def sneaky.to_f; $font.send(:initialize, 4, 4); 255.0; end
  $font = Font.new(8, 8)
  check 'colour that renews the font', [$font.style(Font::NORMAL, sneaky), $font.getwidth]
)"),
      "outline count=RuntimeError: "
      "フォントパラメータのエラーです。OUTLINEには2つの引数が必要です。\n"
      "outline put=1\n"
      "normal count=ArgumentError: wrong number of arguments (given 1, expected 2..5)\n"
      "shadow count=RuntimeError: フォントパラメータのエラーです。SHADOWには4つの引数が必要です。\n"
      "fancy count=RuntimeError: フォントパラメータのエラーです。FANCYには3つの引数が必要です。\n"
      "gradation count=RuntimeError: "
      "フォントパラメータのエラーです。GRADATIONには2つの引数が必要です。\n"
      "too many=ArgumentError: wrong number of arguments (given 6, expected 2..5)\n"
      "numbers=nil\n"
      "float offset=TypeError: shadow offsets must be Integers\n"
      "wide style=RangeError: integer out of the 32-bit range\n"
      "constants=[0, 1, 2, 3, 4]\n"
      "texture kinds=[TypeError, TypeError, TypeError]\n"
      "wide x=RangeError: integer out of the 32-bit range\n"
      "wide size=RangeError: integer out of the 32-bit range\n"
      "allocated=TypeError: uninitialized Font\n"
      "no texture record=0\n"
      "delete twice=[nil, nil]\n"
      "deleted font draws=2\n"
      "odd cells=[3, 3, 2]\n"
      "reinitialize=[4, 5]\n"
      "colour that renews the font=[nil, 4]\n");
  // The outline in the fresh object's black, around the white text.
  auto black = [](uint32_t t) { return (t & 0xFFFFFF) == 0 && t >> 24 != 0; };
  // The count covers only the 10 x 10 corner: the 8 x 8 cell at (0, 0) and the texels just right
  // of and below it.
  EXPECT_GT(CountTexels(Saved(game, "outline.png"), 0, 0, 10, 10, black).inside, 0);
  // The deleted font draws two 8-wide cells, so the area checked is 16 x 8.
  EXPECT_GT(CountTexels(Saved(game, "deleted.png"), 0, 0, 16, 8, Written).inside, 0);
}

}  // namespace
