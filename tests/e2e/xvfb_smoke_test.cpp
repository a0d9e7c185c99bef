// One run on a real X server: the window opens, is shown, and a screenshot of the screen is
// saved beside the test executable (xvfb_smoke_screenshot.png). Skipped where Xvfb is not
// installed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/game_folder.h"
#include "support/xvfb_server.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// Saved beside the test executable.
constexpr const char* kScreenshotName = "xvfb_smoke_screenshot.png";

TEST(XvfbSmoke, RealWindowIsShown) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  GameFolder game;
  std::filesystem::create_directories(game.PathOf("fb"));
  XvfbServer server(game.PathOf("fb"), kScreenWidth, kScreenHeight);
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
  std::vector<uint32_t> screen = server.Screen();
  GameRun run = game.Finish(pid);
  ASSERT_EQ(screen.size(), size_t{kScreenWidth} * kScreenHeight);
  SaveScreenPng(
      screen, kScreenWidth, kScreenHeight,
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / kScreenshotName).string());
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
