/*
 * Tests the message box layout. LayOutText breaks code points into lines of placed glyphs within a
 * width. LayOutBox sizes the box and places its wrapped text, its buttons and their labels within
 * BoxLimits, and LimitsForScreen derives those limits from the screen size. A made-up font with
 * fixed advances lets each line be drawn as a string on an 8-pixel grid, so the expected lines
 * read as text.
 */
#include "platform/win32/msgbox_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/codepage.h"

namespace {

// A made-up font: Latin 8 pixels wide, Japanese 16, so a line can be written on a grid of
// 8-pixel cells.
constexpr int kCell = 8;
// The font's 20 and 16 show up below as the line height and the baseline's depth below the top of
// the text.
const BoxFontMetrics kFont{[](char32_t c) { return c >= 0x2E80 || c == U'…' ? 16 : 8; }, 20, 16};

// The made-up font has no characters outside the Basic Multilingual Plane.
std::string Utf8(char32_t c) {
  // One UTF-16 unit holds any code point of that plane.
  const char16_t unit[] = {static_cast<char16_t>(c), 0};
  return Utf16ToUtf8String(unit);
}

// The line on the grid: each glyph in the cell where it starts, spaces in the empty cells.
std::string Picture(const TextLine& line) {
  std::string out;
  int cell = 0;
  for (const LineGlyph& glyph : line.glyphs) {
    // A glyph off the grid fails here instead of being drawn in the wrong cell.
    EXPECT_EQ(glyph.x % kCell, 0);
    for (; cell < glyph.x / kCell; ++cell) out += ' ';
    out += Utf8(glyph.codePoint);
    // A 16-pixel Japanese glyph fills two cells but writes one character, so the picture of a line
    // reads as its text.
    cell += glyph.advance / kCell;
  }
  return out;
}

struct TextRow {
  const char* name;
  const char* text;
  int maxWidth;
  std::vector<std::string> lines;
};

TEST(MessageBoxLayout, TextLines) {
  const TextRow rows[] = {
      {"one line", "abc", 100, {"abc"}},
      {"LF, CR LF and CR break", "a\nb\r\nc\rd", 100, {"a", "b", "c", "d"}},
      {"an empty line stays", "a\n\nb\n", 100, {"a", "", "b", ""}},
      {"a tab moves to the next stop", "\tx", 100, {"    x"}},
      {"a tab after text", "ab\tc", 100, {"ab  c"}},
      {"a tab at a stop moves a whole stop", "abcd\te", 100, {"abcd    e"}},
      {"two tabs", "\t\tx", 100, {"        x"}},
      {"Latin wraps after a space", "aaa bbb ccc", 64, {"aaa bbb", "ccc"}},
      {"a long word is cut", "abcdefghij", 40, {"abcde", "fghij"}},
      {"Japanese wraps between characters", "あいうえおかきく", 64, {"あいうえ", "おかきく"}},
      {"no line starts with a full stop", "あいう。えお", 48, {"あい", "う。え", "お"}},
      {"no line ends with an opening bracket", "あ「い」", 32, {"あ", "「い", "」"}},
      {"Japanese after Latin breaks between them", "abcdあい", 48, {"abcdあ", "い"}},
      {"a wrapped line keeps its indentation",
       "\tabc def ghi",
       64,
       {"    abc", "    def", "    ghi"}},
      {"other control characters are not drawn",
       "a\x01"
       "b\x7F"
       "c",
       100,
       {"abc"}},
  };
  // A tab goes to the next 32-pixel stop (4 cells), or a whole stop on from one it already sits
  // at. 64 px holds 8 Latin or 4 Japanese glyphs. A full stop takes the character before it down
  // to the next line, and an opening bracket goes down with the one after it: at 32 px, "あ「" would
  // end on the bracket.
  for (const TextRow& row : rows) {
    std::vector<TextLine> lines = LayOutText(Utf8ToCodePoints(row.text), kFont, row.maxWidth);
    std::vector<std::string> pictures;
    for (const TextLine& line : lines) {
      pictures.push_back(Picture(line));
      // Width is the end of the last glyph, and the expected pictures keep no space at a break.
      EXPECT_LE(line.width, row.maxWidth) << row.name;
      int end = line.glyphs.empty() ? 0 : line.glyphs.back().x + line.glyphs.back().advance;
      EXPECT_EQ(line.width, end) << row.name;
    }
    EXPECT_EQ(pictures, row.lines) << row.name;
  }
}

TEST(MessageBoxLayout, BoxFitsItsTextAndButtons) {
  const BoxLimits limits{600, 400};
  // Small text: the usual button width and the box's least width.
  BoxLayout box = LayOutBox(U"abc", {U"OK"}, kFont, limits);
  // The box is 200 wide. The text area is one 20-pixel line with 16 pixels above and below it, and
  // the 30-high button sits 12 pixels in from the right and below the text.
  EXPECT_EQ(box.width, 200);
  EXPECT_EQ(box.textAreaHeight, 20 + 2 * 16);
  EXPECT_EQ(box.height, box.textAreaHeight + 30 + 2 * 12);
  ASSERT_EQ(box.buttons.size(), 1u);
  EXPECT_EQ(box.buttons[0].x, 200 - 12 - 88);
  EXPECT_EQ(box.buttons[0].y, box.textAreaHeight + 12);
  EXPECT_EQ(box.buttons[0].width, 88);
  EXPECT_EQ(box.buttons[0].height, 30);
  // Five glyphs: three from the text and two from the button's label.
  ASSERT_EQ(box.glyphs.size(), 5u);
  EXPECT_EQ(box.glyphs[0].x, 16);
  EXPECT_EQ(box.glyphs[0].baseline, 16 + 16);
  EXPECT_EQ(box.glyphs[3].codePoint, U'O');
  // The 16-pixel label is centred in the 88-pixel button at x 100: 100 + 36 = 136.
  EXPECT_EQ(box.glyphs[3].x, 100 + (88 - 16) / 2);

  // Wide text: the box is as wide as its longest line; two buttons side by side on the right.
  box = LayOutBox(U"abcdefghijklmnopqrstuvwxyz\nab", {U"Yes", U"No"}, kFont, limits);
  // The 26-letter line is 208 pixels, plus two 16-pixel margins: 240.
  EXPECT_EQ(box.width, 26 * 8 + 2 * 16);
  EXPECT_EQ(box.textAreaHeight, 2 * 20 + 2 * 16);
  ASSERT_EQ(box.buttons.size(), 2u);
  EXPECT_EQ(box.buttons[1].x + box.buttons[1].width, box.width - 12);
  EXPECT_EQ(box.buttons[0].x + box.buttons[0].width + 10, box.buttons[1].x);

  // Text wider than the limit wraps there.
  box = LayOutBox(std::u32string(50, U'あ'), {U"OK"}, kFont, limits);
  // 600 pixels of text hold 37 glyphs of 16 (592), so the 50 glyphs wrap into lines of 37 and 13.
  EXPECT_EQ(box.width, 37 * 16 + 2 * 16);
  EXPECT_EQ(box.textAreaHeight, 2 * 20 + 2 * 16);
}

TEST(MessageBoxLayout, TextTallerThanTheLimitEndsWithAnEllipsis) {
  BoxLayout box = LayOutBox(U"1\n2\n3\n4\n5\n6", {U"OK"}, kFont, BoxLimits{600, 60});
  EXPECT_EQ(box.textAreaHeight, 3 * 20 + 2 * 16);
  std::u32string shown;
  for (const PlacedGlyph& glyph : box.glyphs) shown += glyph.codePoint;
  EXPECT_EQ(shown, U"12…OK");
}

TEST(MessageBoxLayout, LimitsForScreens) {
  struct Row {
    int width, height;
    int maxTextWidth, maxTextHeight;
  };
  const Row rows[] = {
      {800, 600, 568, 358},
      {1920, 1080, 600, 718},
      {100, 100, 120, 0},
  };
  for (const Row& row : rows) {
    BoxLimits limits = LimitsForScreen(row.width, row.height);
    // The width limit stops at 600 on the wide screen. The 100 x 100 screen gets a width limit of
    // 120, wider than the screen itself, and a height limit of 0.
    EXPECT_EQ(limits.maxTextWidth, row.maxTextWidth) << row.width;
    EXPECT_EQ(limits.maxTextHeight, row.maxTextHeight) << row.width;
  }
}

}  // namespace
