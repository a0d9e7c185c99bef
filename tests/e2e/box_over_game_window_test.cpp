// The game window under message boxes on a real X server without a compositor, with no window
// manager and with openbox: two boxes in a row, and while the second is open the area the
// first covered shows the game's last frame again; every box's whole frame is centred over the
// game window. Screenshots are saved beside the test executable (box_over_game_*.png). Skipped
// where Xvfb is not installed; the openbox cases where openbox is not.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e/database_on_small_disk.h"
#include "platform/win32/msgbox.h"
#include "platform/win32/msgbox_draw.h"
#include "support/game_folder.h"
#include "support/wait_until.h"
#include "support/window_manager.h"
#include "support/x_client.h"
#include "support/xvfb_server.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kGameWidth = 640;
constexpr int kGameHeight = 480;
constexpr uint32_t kTileColour = 0x204060;
constexpr uint32_t kBlack = 0x000000;

// The first box is wider and taller than the second, so that the second leaves some of the
// first one's area to the game window.
const char* const kFirstText =
    "The first box of two, wide and tall:\nits text runs over\nfour\nlines.";
const char* const kSecondText = "The second box.";

// A game whose frames are all tiles: `atInitialize` ends Game.initialize (the window then shows
// the black frame it opened with), `atFifthFrame` the fifth Game.update (after four frames of
// tiles).
std::string TiledGame(const std::string& atInitialize, const std::string& atFifthFrame) {
  return "def Game.initialize\n"
         "  $tile = Texture.new(8, 8)\n"
         "  $tile.fill(0xFF204060)\n" +
         atInitialize +
         "end\n"
         "def Game.update\n"
         "  Draw.fill\n"
         "  Draw.put($tile)\n"
         "  $frames = ($frames || 0) + 1\n"
         "  return unless $frames == 5\n" +
         atFifthFrame +
         "end\n"
         "def Game.finalize; end\n"
         "Game.window(" +
         std::to_string(kGameWidth) + ", " + std::to_string(kGameHeight) + ")\n";
}

// Both boxes in a row, from Game.initialize or from the fifth Game.update.
std::string Script(bool fromInitialize) {
  const std::string showBoxes = std::string("  Game.okbox(\"") + kFirstText + "\", \"one\")\n" +
                                "  Game.okbox(\"" + kSecondText + "\", \"two\")\n  exit 3\n";
  return fromInitialize ? TiledGame(showBoxes, "") : TiledGame("", showBoxes);
}

// The client size of a box with that text, as the program lays it out for the test's screen.
BoxLayout LayoutOf(const std::string& text) {
  return LayOutMessageBox(*MessageBoxFace(), text, ButtonSetOf(MB_OK),
                          LimitsForScreen(kScreenWidth, kScreenHeight));
}

// The program's window of that size (the game window, a box), where it is now.
std::optional<ShownWindow> WindowOfSize(const XClient& client, int width, int height) {
  const std::vector<ShownWindow> windows = client.WindowsOfSize(width, height);
  if (windows.empty()) return std::nullopt;
  return windows.front();
}

// Twice the centre, to keep half pixels.
int DoubleCentre(int start, int length) { return 2 * start + length; }

bool CentredOver(const ShownWindow& frame, const ShownWindow& area) {
  return std::abs(DoubleCentre(frame.x, frame.width) - DoubleCentre(area.x, area.width)) <= 2 &&
         std::abs(DoubleCentre(frame.y, frame.height) - DoubleCentre(area.y, area.height)) <= 2;
}

bool Inside(int x, int y, const ShownWindow& area) {
  return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
}

// Whether the game window shows `colour` everywhere but under `box`.
bool ShowsAroundBox(const std::vector<uint32_t>& screen, const ShownWindow& game,
                    const ShownWindow& box, uint32_t colour) {
  if (screen.empty()) return false;
  for (int y = game.y; y < game.y + game.height; ++y) {
    for (int x = game.x; x < game.x + game.width; ++x) {
      if (Inside(x, y, box)) continue;
      const bool onScreen = x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight;
      if (!onScreen || screen[y * kScreenWidth + x] != colour) return false;
    }
  }
  return true;
}

void SaveBeside(const std::vector<uint32_t>& screen, const std::string& name) {
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  SaveScreenPng(screen, kScreenWidth, kScreenHeight,
                (folder / ("box_over_game_" + name + ".png")).string());
}

// Waits (bounded) until the box's frame is centred over the game window: it moves once its
// window manager tells the frame. The frame where it is then.
ShownWindow WaitUntilCentred(const XClient& client, const ShownWindow& box) {
  ShownWindow frame = client.FrameOf(box.id);
  ShownWindow game{0, 0, 0, 0, 0};
  const bool centred = WaitUntil(
      [&] {
        frame = client.FrameOf(box.id);
        game = WindowOfSize(client, kGameWidth, kGameHeight).value_or(game);
        return CentredOver(frame, game);
      },
      10);
  EXPECT_TRUE(centred) << "the box's frame at (" << frame.x << ", " << frame.y << ") "
                       << frame.width << "x" << frame.height
                       << " is not centred over the game window at (" << game.x << ", " << game.y
                       << ")";
  return frame;
}

// Waits (bounded) until the game window shows `colour` everywhere around the box's frame, and
// saves the screen beside the test executable as `name` either way.
bool WaitUntilShownAroundBox(const XvfbServer& server, const XClient& client,
                             const ShownWindow& frame, uint32_t colour, const std::string& name) {
  std::vector<uint32_t> screen;
  const bool shown = WaitUntil(
      [&] {
        screen = server.Screen();
        std::optional<ShownWindow> gameWindow = WindowOfSize(client, kGameWidth, kGameHeight);
        return gameWindow && ShowsAroundBox(screen, *gameWindow, frame, colour);
      },
      10);
  SaveBeside(screen, name);
  return shown;
}

// Waits for the box laid out as `layout`, waits until its frame is centred over the game window,
// runs `whileOpen` with that frame, and answers the box with Enter.
void AnswerCentredBox(XClient& client, const BoxLayout& layout, const std::string& which,
                      const std::function<void(const ShownWindow& frame)>& whileOpen) {
  std::optional<ShownWindow> box = WaitForWindowOfSize(client, layout.width, layout.height);
  EXPECT_TRUE(box.has_value()) << "the " << which << " was not shown";
  if (!box) return;
  whileOpen(WaitUntilCentred(client, *box));
  client.Focus(box->id);
  client.PressKey("Return");
}

// Waits for the game to end with status 3, having shown boxes with these texts.
void ExpectEndedAfterBoxes(const GameFolder& game, pid_t pid,
                           const std::vector<std::string>& texts) {
  GameRun run = game.Finish(pid, 30);
  EXPECT_EQ(run.status, 3) << run.errors;
  ASSERT_EQ(run.boxes.size(), texts.size()) << run.errors;
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(run.boxes[i]["text"], texts[i]);
}

struct Case {
  const char* name;
  bool fromInitialize;
  uint32_t gamePicture;  // the last frame the game showed before the boxes
};

const Case kCases[] = {
    {"update", false, kTileColour},
    {"initialize", true, kBlack},
};

// Runs the case's game on a fresh screen, under openbox or no window manager; `name` tells
// the screenshots apart.
void RunCase(const Case& c, bool windowManager, const std::string& name) {
  SCOPED_TRACE(name);
  const BoxLayout first = LayoutOf(kFirstText);
  const BoxLayout second = LayoutOf(kSecondText);
  ASSERT_GT(first.width, second.width);
  ASSERT_GT(first.height, second.height);
  GameFolder game;
  std::filesystem::create_directories(game.PathOf("fb"));
  std::filesystem::create_directories(game.PathOf("wm"));
  XvfbServer server(game.PathOf("fb"), kScreenWidth, kScreenHeight);
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  std::optional<WindowManager> manager;
  if (windowManager) {
    manager.emplace(server.Display(), game.PathOf("wm"));
    ASSERT_TRUE(manager->Running()) << manager->Problem();
  }
  XClient client(server.Display());
  ASSERT_TRUE(client.Connected());
  client.MovePointer(0, 0);

  game.Write("data/root.rb", Script(c.fromInitialize));
  RunOptions options;
  options.env = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + server.Display()};
  const pid_t pid = game.Start(options);

  AnswerCentredBox(client, first, "first box", [](const ShownWindow&) {});
  AnswerCentredBox(client, second, "second box", [&](const ShownWindow& frame) {
    EXPECT_TRUE(WaitUntilShownAroundBox(server, client, frame, c.gamePicture, name))
        << "the game window does not show its last frame where the first box was";
  });
  ExpectEndedAfterBoxes(game, pid, {kFirstText, kSecondText});
}

TEST(BoxOverGameWindow, WithoutWindowManager) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_NE(MessageBoxFace(), nullptr) << "no IPA Gothic font";
  for (const Case& c : kCases) RunCase(c, false, c.name);
}

TEST(BoxOverGameWindow, UnderOpenbox) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  if (!OpenboxInstalled()) GTEST_SKIP() << "openbox is not installed";
  ASSERT_NE(MessageBoxFace(), nullptr) << "no IPA Gothic font";
  for (const Case& c : kCases) RunCase(c, true, std::string(c.name) + "_openbox");
}

// The box the shutdown raises when the database cannot be saved: the game window goes on showing
// its last frame where the box was first placed, before the window manager told its frame.
TEST(BoxOverGameWindow, OnTheWayOutUnderOpenbox) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  if (!OpenboxInstalled()) GTEST_SKIP() << "openbox is not installed";
  ASSERT_NE(MessageBoxFace(), nullptr) << "no IPA Gothic font";
  GameFolder game;
  GameOnSmallDisk small(game, TiledGame("", "  exit 3\n"));
  if (!small.disk.Unavailable().empty()) GTEST_SKIP() << small.disk.Unavailable();
  ASSERT_TRUE(small.disk.UseUpSpace(16 << 10));
  std::filesystem::create_directories(game.PathOf("fb"));
  std::filesystem::create_directories(game.PathOf("wm"));
  XvfbServer server(game.PathOf("fb"), kScreenWidth, kScreenHeight);
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  WindowManager manager(server.Display(), game.PathOf("wm"));
  ASSERT_TRUE(manager.Running()) << manager.Problem();
  XClient client(server.Display());
  ASSERT_TRUE(client.Connected());
  client.MovePointer(0, 0);

  RunOptions options;
  options.subfolder = "small";
  options.env = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + server.Display(), "LIBGL_ALWAYS_SOFTWARE=1"};
  const pid_t pid = game.Start(options);
  const std::string text = UnsavedText(game.PathOf("small/Halvrin.database"));
  AnswerCentredBox(client, LayoutOf(text), "box", [&](const ShownWindow& frame) {
    EXPECT_TRUE(
        WaitUntilShownAroundBox(server, client, frame, kTileColour, "on_the_way_out_openbox"))
        << "the game window does not show its last frame around the box";
  });
  ExpectEndedAfterBoxes(game, pid, {text});
}

}  // namespace
