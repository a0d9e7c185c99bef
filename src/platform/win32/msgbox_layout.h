// Where the text and the buttons of a message box go, from the advance widths of the font
// alone: pure, so the rules can be checked with a made-up font.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct BoxFontMetrics {
  std::function<int(char32_t)> advance;  // whole pixels the pen moves on
  int lineHeight = 0;
  int ascent = 0;
};

struct LineGlyph {
  char32_t codePoint;
  int x;  // from the start of the line
  int advance;
};

struct TextLine {
  std::vector<LineGlyph> glyphs;  // spaces and tabs leave gaps instead of glyphs
  int width = 0;                  // to the end of the last glyph
};

// The lines of a text: it breaks at CR, LF and CR LF; a tab moves on to the next tab stop; a
// line wider than `maxWidth` wraps after a space or between Japanese characters (never before
// closing punctuation or after an opening bracket), else wherever it must, and goes on at the
// indentation of the line it continues. Other control characters are not drawn.
std::vector<TextLine> LayOutText(const std::u32string& text, const BoxFontMetrics& metrics,
                                 int maxWidth);

struct BoxLimits {
  int maxTextWidth;   // lines wrap beyond this
  int maxTextHeight;  // lines beyond this are left out, the last shown one becoming "…"
};

// Limits that keep the box well inside a screen of that size.
BoxLimits LimitsForScreen(int screenWidth, int screenHeight);

struct BoxRect {
  int x, y, width, height;
  bool Contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

struct PlacedGlyph {
  char32_t codePoint;
  int x;         // pen position
  int baseline;  // y of the baseline
};

struct BoxLayout {
  int width = 0;
  int height = 0;
  int textAreaHeight = 0;           // the message's part, above the buttons' strip
  std::vector<PlacedGlyph> glyphs;  // the message's and the buttons' labels
  std::vector<BoxRect> buttons;     // in the order of the labels, left to right
};

// The whole box: the message above, the buttons in a strip below, right-aligned, each one at
// least as wide as a usual button; the box as large as its text needs within the limits.
BoxLayout LayOutBox(const std::u32string& text, const std::vector<std::u32string>& labels,
                    const BoxFontMetrics& metrics, const BoxLimits& limits);
