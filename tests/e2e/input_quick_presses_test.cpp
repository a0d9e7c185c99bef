// Key presses and clicks whose press and release reach the program together, between two
// frames, as automation tools and remote desktops send them: the script sees every one, on a
// real X server. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/game_folder.h"
#include "support/wait_until.h"
#include "support/x_client.h"
#include "support/xvfb_server.h"

namespace {

constexpr int kTaps = 10;

// Counts the presses of Z (pad button A) and of the left button as the script sees them, and
// writes the counts with both buttons' states whenever a state changes.
constexpr const char* kScript = R"(
def Game.initialize
  $keys = $clicks = $key = $click = 0
end
def Game.update
  key = Input.getpad(0, Input::A)
  click = Input.getmouse(Input::ML)
  $keys += 1 if key == 1 && $key != 1
  $clicks += 1 if click == 1 && $click != 1
  if key != $key || click != $click || !$written
    File.open("seen", "w") { |f| f.write("#{$keys} #{$clicks} #{key} #{click}") }
    $written = true
  end
  $key = key
  $click = click
end
def Game.finalize
end
Game.window(160, 120)
)";

// Whether the file "seen" holds that text within the bounded wait.
bool Seen(const GameFolder& game, const std::string& text) {
  return WaitUntil([&] { return game.Exists("seen") && game.Read("seen") == text; });
}

TEST(InputQuickPresses, EveryPressAndClickLetGoWithinAFrameIsSeen) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  GameFolder game;
  std::filesystem::create_directories(game.PathOf("fb"));
  XvfbServer server(game.PathOf("fb"), 640, 480);
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  XClient client(server.Display());
  ASSERT_TRUE(client.Connected());
  game.Write("pad.ini", "[KEYLIST]\nPADNO=0\nZ=A\n");
  game.Write("data/root.rb", kScript);
  RunOptions options;
  options.env = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + server.Display()};
  pid_t pid = game.Start(options);

  // The frames run, so the window is the one that stays; a key held over many frames tells
  // that it has the keyboard.
  ASSERT_TRUE(Seen(game, "0 0 0 0"));
  std::optional<ShownWindow> window = WaitForWindowOfSize(client, 160, 120);
  ASSERT_TRUE(window.has_value());
  const int x = window->x + window->width / 2;
  const int y = window->y + window->height / 2;
  client.MovePointer(x, y);
  client.Focus(window->id);
  client.KeyDown("z");
  EXPECT_TRUE(Seen(game, "1 0 1 0"));
  client.KeyUp("z");
  EXPECT_TRUE(Seen(game, "1 0 0 0"));

  // Each press is let go before the next, so that two presses never fall into one frame.
  for (int tap = 1; tap <= kTaps && !HasFailure(); ++tap) {
    client.PressKey("z");
    EXPECT_TRUE(Seen(game, std::to_string(1 + tap) + " 0 0 0")) << "key press " << tap;
  }
  for (int tap = 1; tap <= kTaps && !HasFailure(); ++tap) {
    client.Click(x, y);
    EXPECT_TRUE(Seen(game, std::to_string(1 + kTaps) + " " + std::to_string(tap) + " 0 0"))
        << "click " << tap;
  }
  kill(pid, SIGTERM);
  GameRun run = game.Finish(pid);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.boxes.empty());
}

}  // namespace
