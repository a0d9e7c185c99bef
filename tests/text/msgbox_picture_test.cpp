/*
 * Tests message box drawing without a window. A box is laid out for the text and the button set
 * within limits for a 1024 x 768 screen, then drawn into 0x00RRGGBB pixels, and colours are
 * checked at chosen points. The text sits on white above a strip of colour 0xF0F0F0 that holds the
 * buttons. Each button's fill and border follow the ButtonLooks passed to the drawing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/win32/font_face.h"
#include "platform/win32/msgbox.h"
#include "platform/win32/msgbox_draw.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kStrip = 0xF0F0F0;

struct Picture {
  BoxLayout layout;
  std::vector<uint32_t> pixels;
  // The row index is widened to size_t before it is multiplied by the width.
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * layout.width + x]; }
};

// Dereferences MessageBoxFace(), so callers assert first that it is not null.
Picture Draw(const char* text, UINT type, ButtonLooks looks) {
  FontFace& face = *MessageBoxFace();
  const ButtonSet& set = ButtonSetOf(type);
  Picture picture{LayOutMessageBox(face, text, set, LimitsForScreen(1024, 768)), {}};
  picture.pixels = DrawMessageBox(picture.layout, face, set, looks);
  return picture;
}

TEST(MessageBoxPicture, TextOnWhiteAboveAStripOfButtons) {
  ASSERT_NE(MessageBoxFace(), nullptr) << "no IPA Gothic font";
  Picture box = Draw("終了しますか？", MB_YESNO, {});
  ASSERT_EQ(box.pixels.size(), static_cast<size_t>(box.layout.width) * box.layout.height);
  EXPECT_EQ(box.At(0, 0), kWhite);
  EXPECT_EQ(box.At(0, box.layout.height - 1), kStrip);
  // Ink where the text is, and only grey between white and black.
  int inked = 0;
  for (int y = 0; y < box.layout.textAreaHeight; ++y) {
    for (int x = 0; x < box.layout.width; ++x) {
      uint32_t pixel = box.At(x, y);
      // Equal blue and red bytes mark a grey pixel; red sits in bits 16 to 23.
      EXPECT_EQ(pixel & 0xFF, pixel >> 16);
      if (pixel != kWhite) ++inked;
    }
  }
  EXPECT_GT(inked, 100);
}

// The row names give the meaning of each ButtonLooks pair. Fill is sampled 3 pixels inside a
// button, and the border at its top-left corner. In every row Yes keeps the blue Enter border. The
// last row shows that a button held down looks at rest once the pointer has left it.
TEST(MessageBoxPicture, ButtonsShowTheEnterAnswerThePointerAndThePress) {
  ASSERT_NE(MessageBoxFace(), nullptr) << "no IPA Gothic font";
  struct Row {
    const char* name;
    ButtonLooks looks;
    uint32_t yesFill, yesBorder, noFill, noBorder;
  } rows[] = {
      {"at rest, Yes takes Enter", {}, 0xE1E1E1, 0x0078D7, 0xE1E1E1, 0xADADAD},
      {"pointer on No", {1, -1}, 0xE1E1E1, 0x0078D7, 0xE5F1FB, 0x0078D7},
      {"No held down", {1, 1}, 0xE1E1E1, 0x0078D7, 0xCCE4F7, 0x005499},
      {"held on Yes, pointer gone", {-1, 0}, 0xE1E1E1, 0x0078D7, 0xE1E1E1, 0xADADAD},
  };
  for (const Row& row : rows) {
    Picture box = Draw("?", MB_YESNO, row.looks);
    const BoxRect& yes = box.layout.buttons[0];
    const BoxRect& no = box.layout.buttons[1];
    EXPECT_EQ(box.At(yes.x + 3, yes.y + 3), row.yesFill) << row.name;
    EXPECT_EQ(box.At(yes.x, yes.y), row.yesBorder) << row.name;
    EXPECT_EQ(box.At(no.x + 3, no.y + 3), row.noFill) << row.name;
    EXPECT_EQ(box.At(no.x, no.y), row.noBorder) << row.name;
  }
}

}  // namespace
