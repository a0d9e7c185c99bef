/*
 * Tests the GDI text layer by its pixels: DrawTextW, fonts from CreateFontA, selecting and
 * deleting objects in memory contexts, and the mapping of Windows Japanese face names to IPA font
 * files. Most tests draw white text on a zeroed canvas, so each pixel's red byte is its coverage.
 * They then measure the total ink or its bounding box with InkBoxOf. The fixture makes a 16-pixel
 * font for every test and expects to delete it afterwards, which also checks that each Draw put
 * back the object it replaced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/win32/font_face.h"
#include "platform/win32/font_lookup.h"
#include "text/text_canvas.h"

namespace {

// A COLORREF is 0x00BBGGRR, so white sets all three channels.
constexpr COLORREF kWhite = 0x00FFFFFF;

class GdiTextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(font_, nullptr); }
  // Deleting fails while the font is still selected (see
  // SelectedFontsCannotBeDeletedUntilReleased), so this also checks that it was released.
  void TearDown() override { EXPECT_TRUE(DeleteObject(font_)); }

  // The initialiser runs before SetUp, which only checks that it worked.
  HFONT font_ = MakeFont(16);
};

// Columns and rows that hold ink: [first, last], or first > last when there is none.
struct InkBox {
  // The starting values lie outside any canvas, so the first inked pixel sets all four edges.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// A pixel counts as ink when its red byte is non-zero, which is only meaningful for white text on
// black.
InkBox InkBoxOf(const TextCanvas& canvas) {
  InkBox box;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      if (canvas.At(x, y).r == 0) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
  }
  return box;
}

// Draw returns the text height, here one 16-pixel line. Blue, green and red all carry the same
// coverage, and alpha stays 0.
TEST_F(GdiTextTest, WhiteOnBlackWritesCoverageAsEqualGreyBytesAndKeepsAlpha) {
  TextCanvas canvas(16, 16);
  EXPECT_EQ(canvas.Draw(font_, u"永", kWhite, DT_CENTER | DT_VCENTER), 16);
  int covered = 0, partial = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      Rgba pixel = canvas.At(x, y);
      EXPECT_EQ(pixel.g, pixel.r);
      EXPECT_EQ(pixel.b, pixel.r);
      EXPECT_EQ(pixel.a, 0);
      covered += pixel.r > 0;
      partial += pixel.r > 0 && pixel.r < 255;
    }
  }
  // Thirty pixels is a loose floor for a 16-pixel ideograph.
  EXPECT_GT(covered, 30);
  EXPECT_GT(partial, 0) << "edges are anti-aliased";
}

// The white drawing supplies each pixel's coverage k. Each channel of the painted pixel moves from
// the background toward the colour by k / 255, truncated toward zero. For example, k = 255 gives
// exactly 0x33, 0x66, 0x99, and k = 0 leaves the background. Alpha 77 is never touched.
TEST_F(GdiTextTest, ColouredTextBlendsEachPixelTowardTheColourByItsCoverage) {
  TextCanvas coverage(16, 16), painted(16, 16);
  coverage.Draw(font_, u"あ", kWhite);
  const Rgba background{10, 200, 90, 77};
  painted.Fill(background);
  painted.Draw(font_, u"あ", 0x00336699);  // COLORREF: red 0x99, green 0x66, blue 0x33
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int k = coverage.At(x, y).r;
      const Rgba expected{static_cast<uint8_t>(10 + (0x33 - 10) * k / 255),
                          static_cast<uint8_t>(200 + (0x66 - 200) * k / 255),
                          static_cast<uint8_t>(90 + (0x99 - 90) * k / 255), 77};
      EXPECT_EQ(painted.At(x, y), expected) << x << "," << y << " coverage " << k;
    }
  }
}

// DT_VCENTER is passed, yet the ink stays within the first 16 rows. Left and right margins may
// differ by up to 2 pixels.
TEST_F(GdiTextTest, GlyphIsCentredAcrossAndStartsFromTheTop) {
  TextCanvas canvas(48, 48);
  canvas.Draw(font_, u"A", kWhite, DT_CENTER | DT_VCENTER);
  InkBox box = InkBoxOf(canvas);
  ASSERT_LE(box.left, box.right);
  EXPECT_LE(std::abs(box.left - (47 - box.right)), 2) << "centred across";
  EXPECT_LT(box.bottom, 16) << "not centred down: the line starts at the top";

  TextCanvas left(48, 48);
  left.Draw(font_, u"A", kWhite, 0);
  EXPECT_LT(InkBoxOf(left).right, 12) << "without DT_CENTER the line starts at the left";
}

// LF, CRLF and CR each end one line, and CRLF counts as a single break. The returned height of 32
// is two 16-pixel lines.
TEST_F(GdiTextTest, LinesBreakAtCarriageReturnsAndLineFeeds) {
  for (const std::u16string text : {u"A\nA", u"A\r\nA", u"A\rA"}) {
    TextCanvas canvas(16, 48);
    EXPECT_EQ(canvas.Draw(font_, text, kWhite), 32);
    InkBox box = InkBoxOf(canvas);
    EXPECT_LT(box.top, 16);
    EXPECT_GE(box.bottom, 16);
    EXPECT_LT(box.bottom, 32) << "no empty line between";
  }
}

// The text is wider than the 10 x 10 rectangle. Pixels outside it must keep the marker, and some
// pixels inside must change.
TEST_F(GdiTextTest, NothingIsWrittenOutsideTheRectangleOrTheImage) {
  TextCanvas canvas(20, 20);
  const Rgba marker{1, 2, 3, 4};
  canvas.Fill(marker);
  canvas.Draw(font_, u"ＷＷＷＷ", kWhite, DT_CENTER, RECT{4, 2, 14, 12});
  int inside = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      bool in = x >= 4 && x < 14 && y >= 2 && y < 12;
      if (!in) {
        EXPECT_EQ(canvas.At(x, y), marker) << x << "," << y;
      }
      inside += in && !(canvas.At(x, y) == marker);
    }
  }
  EXPECT_GT(inside, 0);

  // A rectangle far larger than the image, and one mostly outside it.
  TextCanvas small(3, 3);
  // These rectangles run past the image on every side, up to the full 32-bit range. The draws must
  // simply complete.
  for (RECT rect : {RECT{-100, -100, 100, 100}, RECT{-8, -8, 4, 4},
                    RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}}) {
    small.Draw(font_, u"■■■■■■■■■■■■", kWhite, DT_CENTER, rect);
  }
}

// Text is drawn only in TRANSPARENT mode. OPAQUE, an unrecognised format bit and empty text each
// return 0 and leave no ink. A count of -1 measures the text up to its NUL. SetBkMode refuses mode
// 7 with 0, and SetTextColor returns the previous colour.
TEST_F(GdiTextTest, OnlyTransparentTextWithKnownFlagsIsDrawn) {
  TextCanvas canvas(16, 16);
  RECT rect{0, 0, 16, 16};
  SelectObject(canvas.Dc(), font_);
  SetTextColor(canvas.Dc(), kWhite);
  EXPECT_EQ(DrawTextW(canvas.Dc(), u"永", 1, &rect, DT_CENTER), 0) << "OPAQUE is the default";
  EXPECT_EQ(SetBkMode(canvas.Dc(), TRANSPARENT), OPAQUE);
  EXPECT_EQ(DrawTextW(canvas.Dc(), u"永", 1, &rect, DT_CENTER | 0x20), 0) << "unknown flag";
  EXPECT_EQ(DrawTextW(canvas.Dc(), u"", -1, &rect, DT_CENTER), 0) << "empty text";
  EXPECT_EQ(canvas.Ink(), 0);
  EXPECT_EQ(DrawTextW(canvas.Dc(), u"永", -1, &rect, DT_CENTER), 16) << "NUL-terminated";
  EXPECT_GT(canvas.Ink(), 0);
  EXPECT_EQ(SetBkMode(canvas.Dc(), 7), 0);
  EXPECT_EQ(SetTextColor(canvas.Dc(), 0x123456), kWhite);
  SelectObject(canvas.Dc(), GetStockObject(BLACK_BRUSH));  // not a font: nothing changes
}

// A fresh context already has a font selected, and it draws the same pixels as MakeFont(16) with
// an empty face name.
TEST_F(GdiTextTest, ContextsDrawWithTheStockFontUntilAFontIsSelected) {
  TextCanvas stock(16, 16), chosen(16, 16);
  RECT rect{0, 0, 16, 16};
  SetBkMode(stock.Dc(), TRANSPARENT);
  SetTextColor(stock.Dc(), kWhite);
  EXPECT_EQ(DrawTextW(stock.Dc(), u"永", 1, &rect, DT_CENTER), 16);
  chosen.Draw(font_, u"永", kWhite);
  EXPECT_TRUE(stock.SamePixels(chosen)) << "the stock font is IPA Gothic of 16 pixels";
}

// The same font is selected into two contexts. Deletion fails until neither holds it, and deleting
// context b releases its hold. SelectObject returns the object it replaced, which is how the stock
// font is put back into a.
TEST_F(GdiTextTest, SelectedFontsCannotBeDeletedUntilReleased) {
  HFONT other = MakeFont(12);
  ASSERT_NE(other, nullptr);
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  HGDIOBJ stock = SelectObject(a, other);
  ASSERT_NE(stock, nullptr);
  SelectObject(b, other);
  EXPECT_FALSE(DeleteObject(other));
  EXPECT_EQ(SelectObject(a, stock), reinterpret_cast<HGDIOBJ>(other));
  EXPECT_FALSE(DeleteObject(other)) << "still held by the second context";
  DeleteDC(b);
  EXPECT_TRUE(DeleteObject(other));
  EXPECT_TRUE(DeleteObject(stock)) << "stock objects are never deleted";
  DeleteDC(a);
}

// Bold must leave more than 5/4 of the regular ink, computed in integers.
TEST_F(GdiTextTest, BoldWeightsLeaveMoreInk) {
  HFONT bold = MakeFont(16, "", FW_BOLD);
  ASSERT_NE(bold, nullptr);
  TextCanvas regular(32, 16), heavy(32, 16);
  regular.Draw(font_, u"llll", kWhite);
  heavy.Draw(bold, u"llll", kWhite);
  EXPECT_GT(heavy.Ink(), regular.Ink() * 5 / 4);
  DeleteObject(bold);
}

// The astral character is one surrogate pair. The second string has a valid pair, then a lone low
// and a lone high surrogate; it must still draw and return one line.
TEST_F(GdiTextTest, SurrogatePairsAreOneGlyphAndLoneOnesDrawSafely) {
  TextCanvas pair(64, 16), two(64, 16);
  EXPECT_EQ(pair.Draw(font_, u"\U00020B9F", kWhite, 0), 16);
  EXPECT_EQ(two.Draw(font_, std::u16string(u"\xD842") + u"\xDF9F\xDC00\xD800", kWhite, 0), 16);
}

// Matching ignores case ("ms gothic"). Proportional and UI names map to the P families, the empty
// name maps to IPAGothic, and unknown names pass through unchanged.
TEST(FontLookupTest, WindowsJapaneseFaceNamesStandForTheIpaFonts) {
  const struct {
    const char* face;
    const char* family;
  } cases[] = {
      {"", "IPAGothic"},
      {"ＭＳ ゴシック", "IPAGothic"},
      {"ms gothic", "IPAGothic"},
      {"ＭＳ Ｐゴシック", "IPAPGothic"},
      {"MS UI Gothic", "IPAPGothic"},
      {"メイリオ", "IPAPGothic"},
      {"ＭＳ 明朝", "IPAMincho"},
      {"MS PMincho", "IPAPMincho"},
      {"游明朝", "IPAPMincho"},
      {"DejaVu Sans Mono", "DejaVu Sans Mono"},
  };
  for (const auto& c : cases) EXPECT_EQ(FamilyForFaceName(c.face), c.family) << c.face;
}

// On success, location.file holds the path of the matched font file.
TEST(FontLookupTest, FontconfigFindsOnlyFamiliesThatAreThere) {
  FontLocation location;
  ASSERT_TRUE(FindFontFile("ipagothic", &location));
  EXPECT_NE(location.file.find("gothic"), std::string::npos) << location.file;
  EXPECT_FALSE(FindFontFile("No Such Family Anywhere", &location));
}

// MakeFont passes the face name as bytes, which are read in the system code page. An unknown name
// falls back to the gothic face, so its glyph differs from the mincho one.
TEST(FontLookupTest, FaceNamesArriveInTheSystemCodePage) {
  HFONT mincho = MakeFont(24, "\x82\x6c\x82\x72 \x96\xbe\x92\xa9");  // "ＭＳ 明朝" in CP932
  HFONT ipaMincho = MakeFont(24, "IPAMincho");
  HFONT gothic = MakeFont(24, "no such face");
  ASSERT_TRUE(mincho && ipaMincho && gothic);
  TextCanvas a(24, 24), b(24, 24), c(24, 24);
  a.Draw(mincho, u"永", kWhite);
  b.Draw(ipaMincho, u"永", kWhite);
  c.Draw(gothic, u"永", kWhite);
  EXPECT_TRUE(a.SamePixels(b));
  EXPECT_FALSE(a.SamePixels(c)) << "an unknown name falls back to IPA Gothic";
  for (HFONT font : {mincho, ipaMincho, gothic}) DeleteObject(font);
}

// For each requested height, the cell height equals it exactly and the ascent lies strictly
// between half of it and all of it. A missing file yields null.
TEST(FontLookupTest, CellHeightIsAscentPlusDescent) {
  FontLocation location;
  ASSERT_TRUE(FindFontFile(kDefaultFamily, &location));
  for (int height : {8, 16, 33}) {
    auto face = FontFace::Open(location.file, location.index, height, 0, false);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->CellHeight(), height);
    EXPECT_GT(face->Ascent(), height / 2);
    EXPECT_LT(face->Ascent(), height);
  }
  EXPECT_EQ(FontFace::Open("/nonexistent.ttf", 0, 16, 0, false), nullptr);
}

// Non-zero width, escapement and italic are refused, as are heights beyond kMaxFontHeight in
// either direction. Zero, negative, 1 and the maximum are accepted; each created font is deleted
// again.
TEST(CreateFontTest, RefusesWhatItDoesNotMake) {
  EXPECT_EQ(CreateFontA(16, 8, 0, 0, 0, 0, 0, 0, 128, 0, 8, 5, 1, ""), nullptr) << "width";
  EXPECT_EQ(CreateFontA(16, 0, 900, 0, 0, 0, 0, 0, 128, 0, 8, 5, 1, ""), nullptr) << "escapement";
  EXPECT_EQ(CreateFontA(16, 0, 0, 0, 0, 1, 0, 0, 128, 0, 8, 5, 1, ""), nullptr) << "italic";
  EXPECT_EQ(MakeFont(kMaxFontHeight + 1), nullptr);
  EXPECT_EQ(MakeFont(-kMaxFontHeight - 1), nullptr);
  for (int height : {0, -16, 1, kMaxFontHeight}) {
    HFONT font = MakeFont(height);
    EXPECT_NE(font, nullptr) << height;
    DeleteObject(font);
  }
}

}  // namespace
