// A private X server (Xvfb) for tests that need a real display, with its screen readable as
// pixels through the frame buffer file it keeps up to date.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// Whether Xvfb is installed; the tests that need it are skipped where it is not.
bool XvfbInstalled();

// The X core fonts a server offers.
enum class CoreFonts {
  kBuiltInOnly,  // its own "fixed" and "cursor", like a desktop without X core fonts
  kInstalled,    // also those this machine has installed, on the server's own font path
};

class XvfbServer {
 public:
  // Starts a server with one screen of that size, its frame buffer file in `frameBufferFolder`.
  XvfbServer(const std::string& frameBufferFolder, int width, int height,
             CoreFonts fonts = CoreFonts::kBuiltInOnly);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // ":N", or empty when the server did not start.
  const std::string& Display() const { return display_; }
  // The screen as 0xRRGGBB values, rows top-down; empty when it cannot be read.
  std::vector<uint32_t> Screen() const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  std::string frameBufferFile_;
  int width_;
  int height_;
  pid_t pid_ = -1;
  int reader_ = -1;
  std::string display_;
};

// The windows shown on the screen of that display (mapped children of the root window); -1
// when the display cannot be opened.
int ShownTopLevelWindows(const std::string& display);

// Writes the pixels (0xRRGGBB, `width` to a row) as an RGB PNG file.
void SaveScreenPng(const std::vector<uint32_t>& pixels, int width, int height,
                   const std::string& path);
