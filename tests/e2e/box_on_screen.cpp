/*
 * Builds the game script the box tests run, the picture the program's own layout and drawing code
 * make for a box, and the part of a screenshot that lies under a window.
 */
#include "e2e/box_on_screen.h"

#include "platform/win32/font_face.h"
#include "platform/win32/msgbox_draw.h"

// The script counts Game.update calls in $frames, runs `body` only on the fifth, and opens a
// kGameWidth x kGameHeight window.
std::string AfterWindowOpens(const std::string& body) {
  return "def Game.finalize; end\n"
         "def Game.update\n  $frames = ($frames || 0) + 1\n  return unless $frames == 5\n" +
         body + "\nend\nGame.window(" + std::to_string(kGameWidth) + ", " +
         std::to_string(kGameHeight) + ")\n";
}

BoxPicture PictureOf(const std::string& text, UINT type) {
  FontFace& face = *MessageBoxFace();
  const ButtonSet& set = ButtonSetOf(type);
  BoxLayout layout =
      LayOutMessageBox(face, text, set, LimitsForScreen(kScreenWidth, kScreenHeight));
  std::vector<uint32_t> pixels = DrawMessageBox(layout, face, set, ButtonLooks{});
  return BoxPicture{std::move(layout), std::move(pixels)};
}

std::vector<uint32_t> Region(const std::vector<uint32_t>& screen, const ShownWindow& window) {
  std::vector<uint32_t> pixels;
  for (int y = window.y; y < window.y + window.height; ++y) {
    for (int x = window.x; x < window.x + window.width; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight;
      // Pixels off the screen, or from an empty screenshot, read as opaque black.
      pixels.push_back(inside && !screen.empty() ? screen[y * kScreenWidth + x] : 0xFF000000u);
    }
  }
  return pixels;
}
