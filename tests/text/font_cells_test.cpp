/*
 * Tests two readers of UTF-16 text. ReadDecimal parses a signed base-ten number after leading
 * blanks and reports how many units it used. CutCell cuts one cell off a string and sorts it by
 * two global escape units, one for gaiji and one for icons. The CutCell tests set those globals
 * themselves, so the fixture clears them after each test and later tests start with no escapes.
 */
#include "text/font_cells.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Leading blanks, including the ideographic space, are skipped, and one sign is allowed. Digits
// from other scripts count. Values past the 32-bit range clamp to the nearest limit while every
// digit is still consumed; for example, the 24-unit negative string yields INT32_MIN and 24.
TEST(ReadDecimalTest, FollowsWcstolInBaseTen) {
  const struct {
    std::u16string text;
    bool read;
    int32_t value;
    size_t consumed;
  } cases[] = {
      {u"12", true, 12, 2},
      {u" 007x", true, 7, 4},
      {u"\t\u3000-3", true, -3, 4},
      {u"+5", true, 5, 2},
      {u"\uFF11\uFF12", true, 12, 2},         // full-width digits
      {u"\u0663\u0969\u0E55", true, 335, 3},  // Arabic-Indic, Devanagari, Thai
      {u"2147483647", true, INT32_MAX, 10},
      {u"2147483648", true, INT32_MAX, 10},
      {u"-2147483648", true, INT32_MIN, 11},
      {u"-99999999999999999999999", true, INT32_MIN, 24},
      {u"99999999999999999999999", true, INT32_MAX, 23},
      {u"a1", false, 0, 0},
      {u" -", false, 0, 0},
      {u"+ 1", false, 0, 0},
      {u"", false, 0, 0},
      {u"\uFF1A", false, 0, 0},  // the unit after full-width 9 is no digit
  };
  for (const auto& c : cases) {
    int32_t value = 0;
    size_t consumed = 0;
    EXPECT_EQ(ReadDecimal(c.text.c_str(), &value, &consumed), c.read);
    // Value and count are only checked after a successful read, since a failed read promises
    // nothing about them.
    if (!c.read) continue;
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(consumed, c.consumed);
  }
}

class CutCellTest : public ::testing::Test {
 protected:
  // Zero in both globals means no escape, as WithoutEscapesEveryUnitIsAGlyph relies on.
  void TearDown() override { gGaijiEscape = gIconEscape = 0; }
};

// A doubled escape is one literal glyph of length 2 with no number. An escape followed by a
// readable number takes the blanks and digits too, so "※ 007" spans 1 + 4 = 5 units. An escape
// with no number is a Bad kind of length 1.
TEST_F(CutCellTest, CellsByEscape) {
  gGaijiEscape = u'※';
  gIconEscape = u'＠';
  const struct {
    std::u16string text;
    CellKind kind;
    char16_t unit;
    int32_t number;
    size_t length;
  } cases[] = {
      {u"A", CellKind::Glyph, u'A', 0, 1},
      {u"※※", CellKind::Glyph, u'※', 0, 2},
      {u"＠＠1", CellKind::Glyph, u'＠', 0, 2},
      {u"※12a", CellKind::Gaiji, u'※', 12, 3},
      {u"※ 007", CellKind::Gaiji, u'※', 7, 5},
      {u"※-3", CellKind::Gaiji, u'※', -3, 3},
      {u"＠\uFF11\uFF12", CellKind::Icon, u'＠', 12, 3},
      {u"※a", CellKind::BadGaiji, u'※', 0, 1},
      {u"※", CellKind::BadGaiji, u'※', 0, 1},
      {u"＠", CellKind::BadIcon, u'＠', 0, 1},
      {u"\xD842\xDF9F", CellKind::Glyph, 0xD842, 0, 1},  // each surrogate is a cell
  };
  for (const auto& c : cases) {
    TextCell cell = CutCell(c.text.c_str(), 0);
    EXPECT_EQ(cell.kind, c.kind);
    EXPECT_EQ(cell.unit, c.unit);
    EXPECT_EQ(cell.number, c.number);
    EXPECT_EQ(cell.length, c.length);
  }
}

// With both escapes equal, the gaiji reading is tried first.
TEST_F(CutCellTest, TheGaijiEscapeWinsWhenBothAreTheSame) {
  gGaijiEscape = gIconEscape = u'#';
  EXPECT_EQ(CutCell(u"#4", 0).kind, CellKind::Gaiji);
  EXPECT_EQ(CutCell(u"#", 0).kind, CellKind::BadGaiji);
}

TEST_F(CutCellTest, WithoutEscapesEveryUnitIsAGlyph) {
  for (char16_t unit : {u'#', u'0', u'\x01'}) {
    // The following '1' would become a number if the first unit were taken for an escape.
    const char16_t text[] = {unit, u'1', 0};
    EXPECT_EQ(CutCell(text, 0).kind, CellKind::Glyph);
    EXPECT_EQ(CutCell(text, 0).length, 1u);
  }
}

}  // namespace
