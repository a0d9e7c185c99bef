// One run on a real X server: the window opens, is shown, and a screenshot of the screen is
// saved beside the test executable (xvfb_smoke_screenshot.png). Skipped where Xvfb is not
// installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/game_folder.h"

extern char** environ;

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// Saved beside the test executable.
constexpr const char* kScreenshotName = "xvfb_smoke_screenshot.png";

class XvfbServer {
 public:
  explicit XvfbServer(const std::string& frameBufferFolder) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    const char* argv[] = {"Xvfb",
                          "-wr",
                          "-displayfd",
                          "3",
                          "-screen",
                          "0",
                          screen.c_str(),
                          "-fbdir",
                          frameBufferFolder.c_str(),
                          "-nolisten",
                          "tcp",
                          nullptr};
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    // The server writes the number and the line feed apart: the pipe stays open until it is
    // stopped, so that no write of it can fail.
    reader_ = fds[0];
    std::string number;
    pollfd ready{reader_, POLLIN, 0};
    char byte = 0;
    while (pid_ > 0 && poll(&ready, 1, 20000) == 1 && read(reader_, &byte, 1) == 1 &&
           byte != '\n') {
      number += byte;
    }
    if (!number.empty() && byte == '\n') display_ = ":" + number;
  }
  ~XvfbServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    close(reader_);
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  int reader_ = -1;
  std::string display_;
};

uint32_t BigEndian32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
  return value;
}

// The screen as 0xRRGGBB values, read from the X server's frame buffer file (XWD format,
// 32 bits per pixel in the server's byte order).
std::vector<uint32_t> ReadScreen(const std::string& bytes) {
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
  if (bitsPerPixel != 32 || width != kScreenWidth || height != kScreenHeight ||
      bytes.size() < start + size_t{bytesPerLine} * height) {
    return pixels;
  }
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

void SavePng(const std::vector<uint32_t>& pixels, const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb;
  for (uint32_t pixel : pixels) {
    rgb.push_back(static_cast<png_byte>(pixel >> 16));
    rgb.push_back(static_cast<png_byte>(pixel >> 8));
    rgb.push_back(static_cast<png_byte>(pixel));
  }
  png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
}

TEST(XvfbSmoke, RealWindowIsShown) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
  GameFolder game;
  std::filesystem::create_directories(game.PathOf("fb"));
  XvfbServer server(game.PathOf("fb"));
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  game.Write("data/root.rb", R"(
def Game.initialize
  $frames = 0
end
def Game.update
  $frames += 1
  Game.okbox("shown", "state") if $frames == 30
  exit if $frames == 120
end
Game.window(200, 100)
)");
  RunOptions options;
  options.answers = "ok";
  options.env = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + server.Display()};
  pid_t pid = game.Start(options);
  ASSERT_TRUE(game.WaitForBox("shown"));
  std::vector<uint32_t> screen = ReadScreen(game.Read("fb/Xvfb_screen0"));
  GameRun run = game.Finish(pid);
  ASSERT_EQ(screen.size(), size_t{kScreenWidth} * kScreenHeight);
  SavePng(screen, std::filesystem::read_symlink("/proc/self/exe").parent_path() / kScreenshotName);
  EXPECT_EQ(run.status, 0);
  // The game's black picture covers the centre of the screen; the white root window shows
  // around it.
  for (int y = 190; y < 290; y += 9) {
    for (int x = 220; x < 420; x += 9) EXPECT_EQ(screen[y * kScreenWidth + x], 0u) << x << "," << y;
  }
  EXPECT_EQ(screen[0], 0xFFFFFFu);
  EXPECT_EQ(screen[210 * kScreenWidth + 210], 0xFFFFFFu) << "left of the window";
}

}  // namespace
