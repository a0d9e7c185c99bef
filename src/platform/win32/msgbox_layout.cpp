/*
 * Lays out a message box from glyph advances alone. LayOutText splits the text at line breaks and
 * runs a fresh LineWrapper over each piece; the wrapper places glyphs left to right and, when one
 * overflows, moves the tail of the line from its last allowed break to a new line. LayOutBox then
 * trims the lines to the height limit and places every glyph and button around them.
 */
#include "platform/win32/msgbox_layout.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int kTabStopSpaces = 4;
constexpr char32_t kEllipsis = U'…';

// Around the message, and the strip of buttons below it.
constexpr int kMargin = 16;
constexpr int kStripPadding = 12;
constexpr int kButtonMinWidth = 88;
constexpr int kButtonTextPadding = 12;
constexpr int kButtonExtraHeight = 10;
constexpr int kButtonGap = 10;
constexpr int kMinBoxWidth = 200;
// The screen's share a box may take.
constexpr int kScreenShareNumerator = 3;
constexpr int kScreenShareDenominator = 4;
constexpr int kMaxTextWidth = 600;
constexpr int kMinTextWidth = 120;
constexpr int kStripAllowance = 60;  // the buttons' strip, more than any font here makes it

// Characters a line may not start with, and characters it may not end with.
constexpr std::u32string_view kNoLineStart =
    U"、。，．・：；？！）」』】〕〉》ー…々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ,.:;!?)]}";
constexpr std::u32string_view kNoLineEnd = U"（「『【〔〈《([{";

bool IsWide(char32_t c) { return c >= 0x2E80; }

bool CanBreakBetween(char32_t before, char32_t after) {
  if (kNoLineStart.find(after) != std::u32string_view::npos) return false;
  if (kNoLineEnd.find(before) != std::u32string_view::npos) return false;
  // The line-start and line-end rules come first; otherwise a break needs a code point from U+2E80
  // up on either side, so two Latin letters never give a break here.
  return IsWide(before) || IsWide(after);
}

// Lays out one line of the text (no line breaks in it), wrapping it into `out`.
class LineWrapper {
 public:
  LineWrapper(const BoxFontMetrics& metrics, int maxWidth, std::vector<TextLine>& out)
      : metrics_(metrics),
        maxWidth_(maxWidth),
        tabStop_(std::max(1, kTabStopSpaces * metrics.advance(U' '))),
        out_(out) {
    out_.emplace_back();
  }

  void Add(char32_t c) {
    if (c == U'\t') {
      // With stops every 20 pixels, x 25 moves to 40 and x 40 to 60: a tab always moves on.
      x_ = (x_ / tabStop_ + 1) * tabStop_;
      SpaceAdded();
    } else if (c == U' ') {
      x_ += metrics_.advance(c);
      SpaceAdded();
    } else if (c >= 0x20 && c != 0x7F) {
      AddGlyph(c);
    }
  }

 private:
  TextLine& Line() { return out_.back(); }

  // Whitespace before the first glyph sets the indentation; after a glyph, it marks that the next
  // glyph may begin a new line.
  void SpaceAdded() {
    if (Line().glyphs.empty()) {
      indent_ = x_;
    } else {
      breakAt_ = Line().glyphs.size();
      spaceBefore_ = true;
    }
  }

  void AddGlyph(char32_t c) {
    const int advance = metrics_.advance(c);
    while (x_ + advance > maxWidth_ && !Line().glyphs.empty()) {
      const bool here = spaceBefore_ || CanBreakBetween(Line().glyphs.back().codePoint, c);
      // A break right before `c` moves nothing; otherwise the tail from the last break moves; with
      // no break at all, the line is cut before `c`. With 10-pixel glyphs, width 100 and "aaaa
      // bbbbbb", the sixth b overflows, and the five b's before it move to x 0 to 40.
      Wrap(here || breakAt_ == 0 ? Line().glyphs.size() : breakAt_);
    }
    if (!Line().glyphs.empty() && CanBreakBetween(Line().glyphs.back().codePoint, c)) {
      breakAt_ = Line().glyphs.size();
    }
    Line().glyphs.push_back(LineGlyph{c, x_, advance});
    x_ += advance;
    Line().width = x_;
    spaceBefore_ = false;
  }

  // Moves the glyphs from `cut` (at least 1) on to a new line, which starts at the indentation.
  void Wrap(size_t cut) {
    TextLine next;
    // An indentation wider than half the line is dropped, so continuation lines keep room.
    const int start = indent_ <= maxWidth_ / 2 ? indent_ : 0;
    const int shift = cut < Line().glyphs.size() ? start - Line().glyphs[cut].x : 0;
    for (size_t i = cut; i < Line().glyphs.size(); ++i) {
      LineGlyph glyph = Line().glyphs[i];
      glyph.x += shift;
      next.glyphs.push_back(glyph);
    }
    Line().glyphs.resize(cut);
    Line().width = Line().glyphs.back().x + Line().glyphs.back().advance;
    x_ = next.glyphs.empty() ? start : x_ + shift;
    next.width = next.glyphs.empty() ? 0 : x_;
    out_.push_back(std::move(next));
    breakAt_ = 0;
    spaceBefore_ = false;
  }

  const BoxFontMetrics& metrics_;
  const int maxWidth_;
  const int tabStop_;
  std::vector<TextLine>& out_;
  int x_ = 0;
  int indent_ = 0;      // where the leading spaces and tabs end
  size_t breakAt_ = 0;  // the last glyph a new line may start with; 0 for none yet
  bool spaceBefore_ = false;
};

int LabelWidth(const std::u32string& label, const BoxFontMetrics& metrics) {
  int width = 0;
  for (char32_t c : label) width += metrics.advance(c);
  return width;
}

}  // namespace

std::vector<TextLine> LayOutText(const std::u32string& text, const BoxFontMetrics& metrics,
                                 int maxWidth) {
  std::vector<TextLine> lines;
  // Each source line gets its own wrapper, which starts a new line at once: indentation and breaks
  // never carry over, and an empty piece still gives one empty line.
  for (size_t begin = 0;;) {
    size_t end = text.find_first_of(U"\r\n", begin);
    LineWrapper wrapper(metrics, maxWidth, lines);
    for (size_t i = begin; i < std::min(end, text.size()); ++i) wrapper.Add(text[i]);
    if (end == std::u32string::npos) break;
    // CR LF counts as one break, and a lone CR or LF as one each: "a\r\n\nb" gives the lines "a",
    // "" and "b".
    begin = end + (text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n' ? 2 : 1);
  }
  return lines;
}

BoxLimits LimitsForScreen(int screenWidth, int screenHeight) {
  // On a 1920 by 1080 screen the share is 1440 by 810, giving a text width of 600 (clamped from
  // 1408) and a text height of 810 - 32 - 60 = 718.
  const int shareWidth = screenWidth * kScreenShareNumerator / kScreenShareDenominator;
  const int shareHeight = screenHeight * kScreenShareNumerator / kScreenShareDenominator;
  return BoxLimits{std::clamp(shareWidth - 2 * kMargin, kMinTextWidth, kMaxTextWidth),
                   std::max(0, shareHeight - 2 * kMargin - kStripAllowance)};
}

BoxLayout LayOutBox(const std::u32string& text, const std::vector<std::u32string>& labels,
                    const BoxFontMetrics& metrics, const BoxLimits& limits) {
  std::vector<TextLine> lines = LayOutText(text, metrics, limits.maxTextWidth);
  // At least one line is always kept, even with no height left, and a zero line height is treated
  // as 1.
  const size_t maxLines = std::max(1, limits.maxTextHeight / std::max(1, metrics.lineHeight));
  if (lines.size() > maxLines) {
    lines.resize(maxLines);
    const int advance = metrics.advance(kEllipsis);
    // The last kept line is replaced whole by a single ellipsis at the line's start.
    lines.back() = TextLine{{LineGlyph{kEllipsis, 0, advance}}, advance};
  }

  BoxLayout box;
  int textWidth = 0;
  for (const TextLine& line : lines) textWidth = std::max(textWidth, line.width);
  const int buttonHeight = metrics.lineHeight + kButtonExtraHeight;
  std::vector<int> buttonWidths;
  int buttonsWidth = 0;
  for (const std::u32string& label : labels) {
    buttonWidths.push_back(
        std::max(kButtonMinWidth, LabelWidth(label, metrics) + 2 * kButtonTextPadding));
    // The gap is counted before every button but the first, so two 88-pixel buttons take 186.
    buttonsWidth += buttonWidths.back() + (buttonWidths.size() > 1 ? kButtonGap : 0);
  }
  box.width = std::max({kMinBoxWidth, textWidth + 2 * kMargin, buttonsWidth + 2 * kStripPadding});
  box.textAreaHeight = static_cast<int>(lines.size()) * metrics.lineHeight + 2 * kMargin;
  box.height = box.textAreaHeight + buttonHeight + 2 * kStripPadding;

  for (size_t i = 0; i < lines.size(); ++i) {
    const int baseline = kMargin + static_cast<int>(i) * metrics.lineHeight + metrics.ascent;
    for (const LineGlyph& glyph : lines[i].glyphs) {
      box.glyphs.push_back(PlacedGlyph{glyph.codePoint, kMargin + glyph.x, baseline});
    }
  }
  int x = box.width - kStripPadding - buttonsWidth;
  const int y = box.textAreaHeight + kStripPadding;
  for (size_t i = 0; i < labels.size(); ++i) {
    box.buttons.push_back(BoxRect{x, y, buttonWidths[i], buttonHeight});
    // Each label is centred in its button, and its text line starts (buttonHeight - lineHeight) /
    // 2, here 5, below the button's top.
    int pen = x + (buttonWidths[i] - LabelWidth(labels[i], metrics)) / 2;
    const int baseline = y + (buttonHeight - metrics.lineHeight) / 2 + metrics.ascent;
    for (char32_t c : labels[i]) {
      box.glyphs.push_back(PlacedGlyph{c, pen, baseline});
      pen += metrics.advance(c);
    }
    x += buttonWidths[i] + kButtonGap;
  }
  return box;
}
