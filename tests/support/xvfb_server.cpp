#include "support/xvfb_server.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "support/stuck_game_report.h"
#include "support/tied_process.h"
#include "support/x_client.h"

extern char** environ;

namespace {

uint32_t BigEndian32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
  return value;
}

}  // namespace

bool XvfbInstalled() { return access("/usr/bin/Xvfb", X_OK) == 0; }

XvfbServer::XvfbServer(const std::string& frameBufferFolder, int width, int height, CoreFonts fonts)
    : frameBufferFile_(frameBufferFolder + "/Xvfb_screen0"), width_(width), height_(height) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> argv = {"Xvfb", "-wr",    "-displayfd",      "3",         "-screen", "0",
                                   screen, "-fbdir", frameBufferFolder, "-nolisten", "tcp"};
  // Only the server's own "fixed" and "cursor", whatever this machine has installed.
  if (fonts == CoreFonts::kBuiltInOnly) argv.insert(argv.end(), {"-fp", "built-ins"});
  const int writer = fds[1];
  pid_ = StartTiedToTest(argv, EnvironmentWith({}), [writer] {
    // The pipe's end is to stay open in the server, under the number it is told.
    if (writer == 3) {
      fcntl(writer, F_SETFD, 0);
    } else {
      dup2(writer, 3);
    }
  });
  close(fds[1]);
  // The server writes the number and the line feed apart: the pipe stays open until it is
  // stopped, so that no write of it can fail.
  reader_ = fds[0];
  std::string number;
  pollfd ready{reader_, POLLIN, 0};
  char byte = 0;
  while (pid_ > 0 && poll(&ready, 1, 20000) == 1 && read(reader_, &byte, 1) == 1 && byte != '\n') {
    number += byte;
  }
  if (!number.empty() && byte == '\n') display_ = ":" + number;
  if (!display_.empty()) WatchDisplay(display_);
}

XvfbServer::~XvfbServer() {
  if (!display_.empty()) ForgetDisplay(display_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  close(reader_);
}

// The frame buffer file is in XWD format, 32 bits per pixel in the server's byte order.
std::vector<uint32_t> XvfbServer::Screen() const {
  // Read at once: the server writes the file while it is read, and a read that takes longer is
  // likelier to hold parts of two pictures.
  std::ifstream in(frameBufferFile_, std::ios::binary | std::ios::ate);
  std::string bytes(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  std::vector<uint32_t> pixels;
  if (bytes.size() < 100) return pixels;
  uint32_t headerSize = BigEndian32(bytes, 0);
  uint32_t width = BigEndian32(bytes, 16);
  uint32_t height = BigEndian32(bytes, 20);
  uint32_t byteOrder = BigEndian32(bytes, 28);  // 0: least significant byte first
  uint32_t bitsPerPixel = BigEndian32(bytes, 44);
  uint32_t bytesPerLine = BigEndian32(bytes, 48);
  uint32_t colours = BigEndian32(bytes, 76);
  size_t start = headerSize + colours * 12;
  if (bitsPerPixel != 32 || width != static_cast<uint32_t>(width_) ||
      height != static_cast<uint32_t>(height_) ||
      bytes.size() < start + size_t{bytesPerLine} * height) {
    return pixels;
  }
  pixels.reserve(size_t{width} * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      size_t at = start + size_t{y} * bytesPerLine + x * 4;
      uint32_t pixel = byteOrder == 0 ? static_cast<uint8_t>(bytes[at]) |
                                            static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                            static_cast<uint8_t>(bytes[at + 2]) << 16
                                      : BigEndian32(bytes, at) & 0xFFFFFF;
      pixels.push_back(pixel);
    }
  }
  return pixels;
}

void SaveScreenPng(const std::vector<uint32_t>& pixels, int width, int height,
                   const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb;
  for (uint32_t pixel : pixels) {
    rgb.push_back(static_cast<png_byte>(pixel >> 16));
    rgb.push_back(static_cast<png_byte>(pixel >> 8));
    rgb.push_back(static_cast<png_byte>(pixel));
  }
  png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
}

int ShownTopLevelWindows(const std::string& display) {
  XClient client(display);
  return client.Connected() ? static_cast<int>(client.ShownWindows().size()) : -1;
}
