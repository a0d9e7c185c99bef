// Alt+Enter switches between window and full screen and is never the game's Enter, however the
// player's fingers leave the keys: at once, at human speed, or Alt let go first, while the
// switch itself holds the frames up. A plain Enter still is the game's. On a real X server,
// with and without a window manager.
#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <sstream>
#include <string>

#include "support/alt_enter.h"
#include "support/desktop_test.h"
#include "support/game_folder.h"
#include "support/wait_until.h"

namespace {

// Enter drives START. The script writes at every update how many updates it has run, in how
// many of them START was not up, and whether it is in full screen.
constexpr const char* kScript = R"(
def Game.initialize
  $updates = $start = 0
end
def Game.update
  $updates += 1
  $start += 1 if Input.getpad(0, Input::START) != 0
  File.open("seen.part", "w") { |f| f.write("#{$updates} #{$start} #{Game.getscreenmode}") }
  File.rename("seen.part", "seen")
end
def Game.finalize
end
Game.window(160, 120)
)";

struct Seen {
  int updates = 0;
  int start = 0;
  bool fullscreen = false;
};

std::optional<Seen> ReadSeen(const GameFolder& game) {
  if (!game.Exists("seen")) return std::nullopt;
  std::istringstream text(game.Read("seen"));
  Seen seen;
  std::string mode;
  if (!(text >> seen.updates >> seen.start >> mode)) return std::nullopt;
  seen.fullscreen = mode == "true";
  return seen;
}

// The last state the script wrote once `done` holds for it, within the bounded wait.
template <typename Done>
std::optional<Seen> WaitForSeen(const GameFolder& game, Done&& done) {
  std::optional<Seen> seen;
  if (!WaitUntil([&] { return (seen = ReadSeen(game)) && done(*seen); })) return std::nullopt;
  return seen;
}

std::optional<Seen> Latest(const GameFolder& game) {
  return WaitForSeen(game, [](const Seen&) { return true; });
}

class InputAltEnter : public DesktopTest {
 protected:
  GameFolder game_;
};

TEST_P(InputAltEnter, TogglesTheScreenModeWithoutPressingTheButtonMappedToEnter) {
  game_.Write("pad.ini", "[KEYLIST]\nPADNO=0\nENTER=START\n");
  game_.Write("data/root.rb", kScript);
  pid_t pid = Start(game_);
  ASSERT_TRUE(Latest(game_)) << "the game did not run";
  std::optional<ShownWindow> window = WaitForWindowOfSize(*client_, 160, 120);
  ASSERT_TRUE(window.has_value());

  // Each pressing twice: into full screen and back.
  bool fullscreen = false;
  for (const Pressing& pressing : kAltEnterPressings) {
    for (int direction = 0; direction < 2; ++direction) {
      std::optional<Seen> before = Latest(game_);
      ASSERT_TRUE(before.has_value());
      client_->Focus(window->id);
      Send(*client_, pressing);
      fullscreen = !fullscreen;
      std::optional<Seen> switched =
          WaitForSeen(game_, [&](const Seen& seen) { return seen.fullscreen == fullscreen; });
      ASSERT_TRUE(switched.has_value()) << pressing.name << ": the screen mode did not switch";
      // Long enough for a key event still waiting to be read.
      std::optional<Seen> after = WaitForSeen(
          game_, [&](const Seen& seen) { return seen.updates >= switched->updates + 30; });
      ASSERT_TRUE(after.has_value()) << pressing.name << ": the game stopped";
      EXPECT_EQ(after->start, before->start)
          << pressing.name << (fullscreen ? ", into" : ", out of") << " full screen";
    }
  }

  // A plain Enter, even one let go within a frame, is the game's.
  std::optional<Seen> before = Latest(game_);
  ASSERT_TRUE(before.has_value());
  const int start = before->start;
  client_->Focus(window->id);
  client_->PressKey("Return");
  EXPECT_TRUE(WaitForSeen(game_, [&](const Seen& seen) { return seen.start == start + 2; }))
      << "a tap shows as held, then released";
  client_->KeyDown("Return");
  EXPECT_TRUE(WaitForSeen(game_, [&](const Seen& seen) { return seen.start > start + 12; }));
  client_->KeyUp("Return");

  kill(pid, SIGTERM);
  GameRun run = game_.Finish(pid);
  EXPECT_EQ(run.status, 0) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, InputAltEnter, testing::Values(false, true),
                         WindowManagerName);

}  // namespace
