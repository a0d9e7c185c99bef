// Message boxes of a game on a test's private X server: the game's script, the picture the
// program draws for a box, the window it is shown in, and what the screen holds there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/msgbox_layout.h"
#include "platform/win32/types.h"
#include "support/x_client.h"

// The server's screen, and the game window the scripts open.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kGameWidth = 160;
constexpr int kGameHeight = 120;

// A game script that runs `body` once its window has been open for a few frames.
std::string AfterWindowOpens(const std::string& body);

// The box as the program draws it for the server's screen, nothing under the pointer.
struct BoxPicture {
  BoxLayout layout;
  std::vector<uint32_t> pixels;
};
BoxPicture PictureOf(const std::string& text, UINT type);

// What the screen (0xRRGGBB, rows top-down) shows of the window; 0xFF000000 off the screen.
std::vector<uint32_t> Region(const std::vector<uint32_t>& screen, const ShownWindow& window);
