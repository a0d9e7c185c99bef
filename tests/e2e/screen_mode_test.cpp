// Full screen and back on a real X server, as the player sees them on the screen, with a window
// manager and without one, where nobody would honour a request for full screen: in full screen
// the game picture covers the whole screen, and after it the window is back at its size and
// place.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/desktop_test.h"
#include "support/game_folder.h"
#include "support/wait_until.h"
#include "support/x_client.h"
#include "support/xvfb_server.h"

namespace {

constexpr char kTitle[] = "Screen mode test";
constexpr uint32_t kTileColour = 0x204060;
// The game picture has the screen's shape: in full screen it covers the screen, no letterbox.
constexpr int kGameWidth = 160;
constexpr int kGameHeight = 120;

// A game whose picture is all tiles. It goes into full screen once the file "enter" is there,
// and writes "entered"; back once "leave" is there, and writes "left".
const std::string kScript =
    std::string(
        "def Game.initialize\n  $tile = Texture.new(8, 8)\n  $tile.fill(0xFF204060)\nend\n"
        "def Game.update\n  Draw.fill\n  Draw.put($tile)\n"
        "  $frames = ($frames || 0) + 1\n  Game.caption('") +
    kTitle +
    "') if $frames == 1\n"
    "  if File.exist?('enter') && !File.exist?('entered')\n    Game.setscreenmode(true)\n"
    "    File.open('entered', 'w').close\n  end\n"
    "  if File.exist?('leave') && !File.exist?('left')\n    Game.setscreenmode(false)\n"
    "    File.open('left', 'w').close\n  end\nend\n"
    "def Game.finalize; end\n"
    "Game.window(" +
    std::to_string(kGameWidth) + ", " + std::to_string(kGameHeight) + ")\n";

struct Area {
  int left, top, right, bottom;  // right and bottom excluded
};

// The pointer, which the server draws into the screen's pixels, is kept in the bottom-right
// corner of the screen, which no window covers but in full screen.
constexpr int kPointerMargin = 40;

// How many pixels of `area`, the pointer's corner aside, are not the tile colour; -1 when the
// screen cannot be read.
long OffColour(const std::vector<uint32_t>& screen, int width, int height, const Area& area) {
  if (screen.empty()) return -1;
  long off = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const bool underPointer = x >= width - kPointerMargin && y >= height - kPointerMargin;
      if (!underPointer &&
          screen[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] !=
              kTileColour) {
        ++off;
      }
    }
  }
  return off;
}

std::string Describe(const std::optional<ShownWindow>& window) {
  if (!window) return "no window";
  return std::to_string(window->width) + "x" + std::to_string(window->height) + " at " +
         std::to_string(window->x) + "," + std::to_string(window->y);
}

class ScreenMode : public DesktopTest {
 protected:
  std::optional<ShownWindow> GameWindow() const {
    const std::vector<ShownWindow> windows = client_->WindowsTitled(kTitle);
    if (windows.empty()) return std::nullopt;
    return windows.front();
  }

  // Waits (bounded) until the tile colour covers `area`; the screen is saved as `name`.png
  // beside the test where it does not.
  bool WaitUntilTilesCover(const Area& area, const std::string& name) const {
    std::vector<uint32_t> screen;
    const bool covered = WaitUntil([&] {
      screen = server_->Screen();
      return OffColour(screen, server_->Width(), server_->Height(), area) == 0;
    });
    if (!covered && !screen.empty()) {
      SaveScreenPng(screen, server_->Width(), server_->Height(),
                    (std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                     (name + (GetParam() ? "_openbox.png" : ".png")))
                        .string());
    }
    return covered;
  }
};

TEST_P(ScreenMode, FullScreenCoversTheScreenAndTheWindowComesBackAfter) {
  GameFolder game;
  game.Write("data/root.rb", kScript);
  const pid_t pid = Start(game);
  client_->MovePointer(server_->Width() - 1, server_->Height() - 1);
  ASSERT_TRUE(WaitForWindowTitled(*client_, kTitle).has_value()) << "the game window was not shown";
  const std::optional<ShownWindow> windowed = GameWindow();
  ASSERT_TRUE(windowed.has_value());
  EXPECT_EQ(windowed->width, kGameWidth);
  EXPECT_EQ(windowed->height, kGameHeight);
  const Area inWindow{windowed->x, windowed->y, windowed->x + kGameWidth,
                      windowed->y + kGameHeight};
  EXPECT_TRUE(WaitUntilTilesCover(inWindow, "screen_mode_window")) << "no game picture";

  game.Write("enter", "");
  ASSERT_TRUE(WaitUntil([&] { return game.Exists("entered"); })) << "the game did not switch";
  EXPECT_TRUE(WaitUntilTilesCover(Area{0, 0, server_->Width(), server_->Height()},
                                  "screen_mode_full_screen"))
      << "the game picture does not cover the screen; the window is " << Describe(GameWindow());

  game.Write("leave", "");
  ASSERT_TRUE(WaitUntil([&] { return game.Exists("left"); })) << "the game did not switch back";
  // The game puts its window back in the middle of the screen; a window manager first placed
  // its frame there instead.
  const ShownWindow middle{0, (server_->Width() - kGameWidth) / 2,
                           (server_->Height() - kGameHeight) / 2, kGameWidth, kGameHeight};
  if (!GetParam()) {
    EXPECT_EQ(Describe(windowed), Describe(middle));
  }
  std::optional<ShownWindow> back;
  EXPECT_TRUE(WaitUntil([&] {
    back = GameWindow();
    return Describe(back) == Describe(middle);
  })) << "the window is "
      << Describe(back) << ", it was " << Describe(windowed);
  EXPECT_TRUE(
      WaitUntilTilesCover(Area{middle.x, middle.y, middle.x + kGameWidth, middle.y + kGameHeight},
                          "screen_mode_window_again"));
  const std::vector<uint32_t> screen = server_->Screen();
  EXPECT_NE(OffColour(screen, server_->Width(), server_->Height(),
                      Area{0, 0, server_->Width(), server_->Height()}),
            0)
      << "the game picture still covers the screen";

  kill(pid, SIGTERM);
  GameRun ended = game.Finish(pid);
  EXPECT_EQ(ended.status, 0) << ended.errors;
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ScreenMode, testing::Values(false, true),
                         WindowManagerName);

}  // namespace
