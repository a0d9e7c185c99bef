/*
 * Paints a message box into a 0x00RRGGBB buffer: the layout is computed from the advances of one
 * cached font face, and DrawMessageBox fills the text area and the strip, then each button's fill
 * and border, then blends every glyph on top. Button i of the layout is matched with button i of
 * the set, so both must come from the same ButtonSet.
 */
#include "platform/win32/msgbox_draw.h"

#include <algorithm>
#include <memory>

#include "platform/win32/codepage.h"
#include "platform/win32/font_face.h"
#include "platform/win32/font_lookup.h"

namespace {

constexpr int32_t kFontCellHeight = 18;
constexpr int kLineSpacing = 2;

constexpr uint32_t kTextAreaColour = 0xFFFFFF;
constexpr uint32_t kStripColour = 0xF0F0F0;
constexpr uint32_t kInkColour = 0x000000;

struct ButtonColours {
  uint32_t fill;
  uint32_t border;
};
constexpr ButtonColours kPlainButton{0xE1E1E1, 0xADADAD};
constexpr ButtonColours kEnterButton{0xE1E1E1, 0x0078D7};
constexpr ButtonColours kHoveredButton{0xE5F1FB, 0x0078D7};
constexpr ButtonColours kPushedButton{0xCCE4F7, 0x005499};
constexpr int kBorderWidth = 1;
constexpr int kEnterBorderWidth = 2;

class Canvas {
 public:
  // Negative sizes are clamped so they give an empty buffer rather than a huge size_t count.
  explicit Canvas(const BoxLayout& layout)
      : width_(layout.width),
        height_(layout.height),
        pixels_(static_cast<size_t>(std::max(0, width_)) * std::max(0, height_)) {}

  void Fill(const BoxRect& rect, uint32_t colour) {
    const int left = std::max(rect.x, 0), right = std::min(rect.x + rect.width, width_);
    const int top = std::max(rect.y, 0), bottom = std::min(rect.y + rect.height, height_);
    for (int y = top; y < bottom; ++y) {
      std::fill(pixels_.begin() + y * width_ + left, pixels_.begin() + y * width_ + right, colour);
    }
  }

  // Each edge is a strip of `thickness` pixels inside the rectangle, so the frame never grows the
  // button; the corners are painted twice.
  void Frame(const BoxRect& rect, int thickness, uint32_t colour) {
    Fill({rect.x, rect.y, rect.width, thickness}, colour);
    Fill({rect.x, rect.y + rect.height - thickness, rect.width, thickness}, colour);
    Fill({rect.x, rect.y, thickness, rect.height}, colour);
    Fill({rect.x + rect.width - thickness, rect.y, thickness, rect.height}, colour);
  }

  // Moves each pixel toward the ink by the glyph's coverage.
  void Blend(const GlyphImage& glyph, int x, int y, uint32_t ink) {
    for (int row = std::max(0, -y); row < glyph.rows && y + row < height_; ++row) {
      for (int column = std::max(0, -x); column < glyph.width && x + column < width_; ++column) {
        const int k = glyph.coverage[static_cast<size_t>(row) * glyph.width + column];
        uint32_t& pixel = pixels_[static_cast<size_t>(y + row) * width_ + x + column];
        uint32_t mixed = 0;
        // Blue, green and red (shifts 0, 8, 16) are mixed separately and the top byte stays 0: a
        // white channel under black ink with k 128 gives 255 + (0 - 255) * 128 / 255 = 127.
        for (int shift = 0; shift <= 16; shift += 8) {
          const int from = static_cast<int>(pixel >> shift & 0xFF);
          const int to = static_cast<int>(ink >> shift & 0xFF);
          mixed |= static_cast<uint32_t>(from + (to - from) * k / 255) << shift;
        }
        pixel = mixed;
      }
    }
  }

  // Moves the buffer out and leaves the canvas empty, so it is called once, last.
  std::vector<uint32_t> Take() { return std::move(pixels_); }

 private:
  const int width_;
  const int height_;
  std::vector<uint32_t> pixels_;
};

// The pushed look needs the pointer still over the held button; moving off shows the normal look
// again. Hovering replaces the Enter button's colours but not its border width.
ButtonColours ColoursOf(int button, bool isEnterButton, const ButtonLooks& looks) {
  if (button == looks.held && button == looks.hovered) return kPushedButton;
  if (button == looks.hovered) return kHoveredButton;
  return isEnterButton ? kEnterButton : kPlainButton;
}

}  // namespace

// Never destroyed: the shutdown, which may run from atexit, may still show a box.
FontFace* MessageBoxFace() {
  // The lambda runs once, on the first call; a failed lookup stays null and is not retried.
  static FontFace* const face = [] {
    FontLocation location;
    if (!FindFontFile(kDefaultFamily, &location)) return static_cast<FontFace*>(nullptr);
    return FontFace::Open(location.file, location.index, kFontCellHeight, 0, false).release();
  }();
  return face;
}

BoxLayout LayOutMessageBox(FontFace& face, const std::string& text, const ButtonSet& set,
                           const BoxLimits& limits) {
  BoxFontMetrics metrics;
  // If WithGlyph does not call back for a code point, it counts as 0 wide. The lambda holds `face`
  // by reference and is used only inside this call.
  metrics.advance = [&face](char32_t c) {
    int advance = 0;
    face.WithGlyph(c, [&](const GlyphImage& glyph) { advance = glyph.advance; });
    return advance;
  };
  // Two pixels of spacing join each line, half of them above the ascent, so the text sits in the
  // middle of the extra gap.
  metrics.lineHeight = face.CellHeight() + kLineSpacing;
  metrics.ascent = face.Ascent() + kLineSpacing / 2;
  std::vector<std::u32string> labels;
  for (int i = 0; i < set.count; ++i) labels.push_back(Utf8ToCodePoints(set.buttons[i].label));
  return LayOutBox(Utf8ToCodePoints(text), labels, metrics, limits);
}

std::vector<uint32_t> DrawMessageBox(const BoxLayout& layout, FontFace& face, const ButtonSet& set,
                                     const ButtonLooks& looks) {
  Canvas canvas(layout);
  canvas.Fill({0, 0, layout.width, layout.textAreaHeight}, kTextAreaColour);
  canvas.Fill({0, layout.textAreaHeight, layout.width, layout.height - layout.textAreaHeight},
              kStripColour);
  for (size_t i = 0; i < layout.buttons.size(); ++i) {
    const int button = static_cast<int>(i);
    const bool isEnterButton = set.buttons[i].answer == set.returnAnswer;
    const ButtonColours colours = ColoursOf(button, isEnterButton, looks);
    canvas.Fill(layout.buttons[i], colours.fill);
    canvas.Frame(layout.buttons[i], isEnterButton ? kEnterBorderWidth : kBorderWidth,
                 colours.border);
  }
  for (const PlacedGlyph& placed : layout.glyphs) {
    face.WithGlyph(placed.codePoint, [&](const GlyphImage& glyph) {
      // The bitmap is placed by its bearings: `left` to the right of the pen, `top` above the
      // baseline.
      canvas.Blend(glyph, placed.x + glyph.left, placed.baseline - glyph.top, kInkColour);
    });
  }
  return canvas.Take();
}
