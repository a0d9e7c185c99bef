// The game's windows destroyed by another X client, as a tool that closes windows from outside
// does, on a real X server whose GL is Mesa's software driver, with and without a window manager.
// The game window gone, in a window or in full screen, at a frame or before the first, or around a
// screen-mode switch either way, ends the game as a confirmed close does: Game.finalize runs, the
// database is saved, the status is 0; a box open then closes as its close button would. A box's own
// window gone closes the box the same way, and the game goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/desktop_test.h"
#include "support/game_folder.h"
#include "support/wait_until.h"
#include "support/x_client.h"

namespace {

constexpr char kGameTitle[] = "Destroyed window test";
constexpr char kBoxCaption[] = "Waiting";

// A game that stores a key at once and another in Game.finalize, runs `atFifthFrame` once at its
// fifth frame, and writes "running" at the next; it runs `atEveryFrame` at every frame.
std::string GameScript(const std::string& atFifthFrame, const std::string& atEveryFrame = "") {
  return std::string("Database.set('saved', 'yes')\n") +
         "def Game.finalize\n  Database.set('finalized', 'yes')\nend\n"
         "def Game.update\n  $frames = ($frames || 0) + 1\n  Game.caption('" +
         kGameTitle + "') if $frames == 1\n  if $frames == 5\n    " + atFifthFrame +
         "\n  end\n  File.open('running', 'w').close if $frames == 6\n  " + atEveryFrame +
         "\nend\n"
         "Game.window(160, 120)\n";
}

constexpr char kWriteSwitched[] = "File.open('switched', 'w').close";

// Game.yesnobox from the fifth frame; what it returned is written to "returned".
const std::string kQuestionAtFifthFrame =
    GameScript(std::string("File.open('returned', 'w') { |f| f.write(Game.yesnobox('Wait?', '") +
               kBoxCaption + "').inspect) }");

// Game.initialize says that it runs, and sleeps before the first frame. The window has no title
// yet: a title set there would only reach the server with the next pump.
const std::string kSleepInInitialize =
    "def Game.initialize\n  File.open('initializing', 'w').close\n  Game.sleep(1000)\nend\n" +
    GameScript("");

// The game ended as a confirmed close ends it: through Game.finalize, with its database saved.
GameRun ExpectEndedThroughGameFinalize(const GameFolder& game, pid_t pid) {
  GameRun ended = game.Finish(pid, 30);
  EXPECT_EQ(ended.status, 0) << ended.errors;
  const std::string database = game.Read("Halvrin.database");
  EXPECT_NE(database.find("saved"), std::string::npos);
  EXPECT_NE(database.find("finalized"), std::string::npos) << "Game.finalize did not run";
  return ended;
}

class GoneWindow : public DesktopTest {
 public:
  using DesktopTest::Start;
  XClient& Client() const { return *client_; }

 protected:
  // Destroys the window titled `title` once it is shown.
  void DestroyWindowTitled(const std::string& title) const {
    std::optional<ShownWindow> window = WaitForWindowTitled(*client_, title);
    ASSERT_TRUE(window.has_value()) << title << " was not shown";
    client_->Destroy(window->id);
  }

  // Destroys the game window, found by its title or, where it has none yet, by its size.
  void DestroyGameWindow(bool titled) const {
    if (titled) return DestroyWindowTitled(kGameTitle);
    std::optional<ShownWindow> window = WaitForWindowOfSize(*client_, 160, 120);
    ASSERT_TRUE(window.has_value()) << "the game window was not shown";
    client_->Destroy(window->id);
  }

  void PressAltEnterOnGameWindow() const {
    std::optional<ShownWindow> window = WaitForWindowTitled(*client_, kGameTitle);
    ASSERT_TRUE(window.has_value()) << "the game window was not shown";
    client_->Focus(window->id);
    client_->Keys({{"Alt_L", true}, {"Return", true}, {"Return", false}, {"Alt_L", false}});
  }
};

TEST_P(GoneWindow, DestroyedByAnotherClientEndsTheGameThroughGameFinalize) {
  struct Case {
    const char* name;
    std::string script;
    int runs;
    bool boxGoesFirst;     // the box's own window is destroyed, then the game window
    const char* returned;  // by Game.yesnobox, as inspect shows it; "": no box
  };
  const Case cases[] = {
      {"while the game runs", GameScript(""), 10, false, ""},
      {"while a box is open", kQuestionAtFifthFrame, 1, false, "false"},
      {"after the box's own window", kQuestionAtFifthFrame, 1, true, "false"},
  };
  for (const Case& c : cases) {
    for (int run = 1; run <= c.runs; ++run) {
      SCOPED_TRACE(std::string(c.name) + ", run " + std::to_string(run));
      GameFolder game;
      game.Write("data/root.rb", c.script);
      const pid_t pid = Start(game);
      const bool withBox = *c.returned != '\0';
      if (withBox) {
        ASSERT_TRUE(WaitForWindowTitled(*client_, kBoxCaption).has_value()) << "no box";
      } else {
        ASSERT_TRUE(WaitUntil([&] { return game.Exists("running"); })) << "the game did not run";
      }
      if (c.boxGoesFirst) {
        DestroyWindowTitled(kBoxCaption);
        EXPECT_TRUE(WaitUntil([&] { return game.Exists("running"); }))
            << "the game did not go on once its box was gone";
      }
      DestroyWindowTitled(kGameTitle);
      GameRun ended = ExpectEndedThroughGameFinalize(game, pid);
      EXPECT_EQ(game.Exists("returned") ? game.Read("returned") : "", c.returned);
      ASSERT_EQ(ended.boxes.size(), withBox ? 1u : 0u);
      if (withBox) {
        EXPECT_EQ(ended.boxes[0]["answer"], "no") << "not closed as its close button would";
      }
    }
  }
}

// SDL follows a full-screen window that is taken away with requests about it, one of them about
// a window it could not read, and so naming none of the game's: that error too is about the gone
// window. The same holds before the first frame.
TEST_P(GoneWindow, DestroyedInFullScreenOrBeforeTheFirstFrameEndsTheGameThroughGameFinalize) {
  struct Case {
    const char* name;
    std::string script;
    const char* written;  // by the script when the window is to be destroyed
    bool altEnter;        // the player first switches to full screen, which writes "switched"
    bool titled;          // the window has its title by then
  };
  const Case cases[] = {
      {"in full screen set by the script", GameScript("Game.setscreenmode(true)"), "running", false,
       true},
      {"in full screen after Alt+Enter",
       GameScript("", std::string(kWriteSwitched) + " if Game.getscreenmode"), "running", true,
       true},
      {"just after Game.setscreenmode(true)",
       GameScript(std::string("Game.setscreenmode(true)\n    ") + kWriteSwitched), "switched",
       false, true},
      {"while Game.initialize sleeps", kSleepInInitialize, "initializing", false, false},
  };
  for (const Case& c : cases) {
    for (int run = 1; run <= 3; ++run) {
      SCOPED_TRACE(std::string(c.name) + ", run " + std::to_string(run));
      GameFolder game;
      game.Write("data/root.rb", c.script);
      const pid_t pid = Start(game);
      ASSERT_TRUE(WaitUntil([&] { return game.Exists(c.written); })) << "the game did not run";
      if (c.altEnter) {
        PressAltEnterOnGameWindow();
        EXPECT_TRUE(WaitUntil([&] { return game.Exists("switched"); })) << "not full screen";
      }
      DestroyGameWindow(c.titled);
      ExpectEndedThroughGameFinalize(game, pid);
    }
  }
}

// A game titled `title` that, once the file "go" is there, runs `atFrame` at every frame with the
// frames since then in `n`; "switching" is to be written right before the switch that the test
// times from, as the switch may take a while.
std::string SwitchingScript(const std::string& title, const std::string& atFrame) {
  return "Database.set('saved', 'yes')\n"
         "def Game.finalize\n  Database.set('finalized', 'yes')\nend\n"
         "def Game.update\n  $frames = ($frames || 0) + 1\n  Game.caption('" +
         title +
         "') if $frames == 1\n"
         "  $go ||= $frames if File.exist?('go')\n  return unless $go\n  n = $frames - $go\n  " +
         atFrame +
         "\nend\n"
         "Game.window(160, 120)\n";
}

// Full screen for a second, then back.
constexpr char kLeaveAfterASecond[] =
    "Game.setscreenmode(true) if n == 0\n"
    "  if n == 60\n    File.open('switching', 'w').close\n    Game.setscreenmode(false)\n  end";
constexpr char kEnter[] =
    "if n == 0\n    File.open('switching', 'w').close\n    Game.setscreenmode(true)\n  end";
// Full screen and back every 10 frames.
constexpr char kSwitchEveryTenFrames[] =
    "if n % 10 == 0\n    File.open('switching', 'w').close\n"
    "    Game.setscreenmode(!Game.getscreenmode)\n  end";

struct SwitchingRun {
  std::string title;
  int delayMs;  // from "switching" to the window's end
  GameFolder game;
  pid_t pid = -1;
  unsigned long window = 0;
  std::optional<std::chrono::steady_clock::time_point> destroyAt;
  bool destroyed = false;
};

// Finds every run's game window, then lets the games switch.
bool FindEveryWindow(XClient& client, std::vector<std::unique_ptr<SwitchingRun>>& runs) {
  const bool found = WaitUntil([&] {
    bool all = true;
    for (auto& run : runs) {
      if (run->window != 0) continue;
      const std::vector<ShownWindow> shown = client.WindowsTitled(run->title);
      if (!shown.empty()) run->window = shown.front().id;
      all = all && run->window != 0;
    }
    return all;
  });
  for (auto& run : runs) run->game.Write("go", "");
  return found;
}

// One pass of the test's loop, which acts for every run in turn, so that each is timed alone: it
// notes when the game begins to switch, and destroys the window once its delay has passed. Whether
// every window is destroyed.
bool ActOnEveryRun(XClient& client, std::vector<std::unique_ptr<SwitchingRun>>& runs) {
  bool allDestroyed = true;
  for (auto& run : runs) {
    const auto now = std::chrono::steady_clock::now();
    if (run->window == 0) continue;
    if (!run->destroyAt && run->game.Exists("switching")) {
      run->destroyAt = now + std::chrono::milliseconds(run->delayMs);
    } else if (run->destroyAt && !run->destroyed && now >= *run->destroyAt) {
      client.Destroy(run->window);
      run->destroyed = true;
    }
    allDestroyed = allDestroyed && run->destroyed;
  }
  return allDestroyed;
}

// Another client destroys the game window at any moment around a switch of the screen mode
// (SDL would wait on it for ever there), in 20 runs of a game that switches as `atFrame` says,
// up to `latestMs` after the switch, at delays spread evenly over that time, or else at random
// ones: the game still ends through Game.finalize.
void DestroyAroundSwitches(const GoneWindow& test, const char* atFrame, int latestMs, bool spread) {
  constexpr int kRuns = 20;
  // Runs at once, each game with a title of its own: few enough for a window manager to keep up
  // on a busy machine.
  constexpr int kTogether = 5;
  std::mt19937 random(20240917);
  for (int first = 0; first < kRuns; first += kTogether) {
    std::vector<std::unique_ptr<SwitchingRun>> runs;
    for (int run = first; run < first + kTogether; ++run) {
      auto& started = runs.emplace_back(std::make_unique<SwitchingRun>());
      started->title = "Switching game " + std::to_string(run + 1);
      started->delayMs = spread ? run * latestMs / (kRuns - 1)
                                : std::uniform_int_distribution<int>(0, latestMs)(random);
      started->game.Write("data/root.rb", SwitchingScript(started->title, atFrame));
      started->pid = test.Start(started->game);
    }
    EXPECT_TRUE(FindEveryWindow(test.Client(), runs)) << "not every game window was shown";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ActOnEveryRun(test.Client(), runs) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (auto& run : runs) {
      SCOPED_TRACE(run->title + ", " + std::to_string(run->delayMs) + " ms after the switch");
      EXPECT_TRUE(run->destroyed) << (run->window == 0 ? "the game window was not shown"
                                                       : "the game did not switch");
      ExpectEndedThroughGameFinalize(run->game, run->pid);
    }
  }
}

TEST_P(GoneWindow, DestroyedJustAfterLeavingFullScreenEndsTheGameThroughGameFinalize) {
  DestroyAroundSwitches(*this, kLeaveAfterASecond, 150, true);
}

TEST_P(GoneWindow, DestroyedJustAfterEnteringFullScreenEndsTheGameThroughGameFinalize) {
  DestroyAroundSwitches(*this, kEnter, 150, true);
}

TEST_P(GoneWindow, DestroyedWhileSwitchingEveryTenFramesEndsTheGameThroughGameFinalize) {
  DestroyAroundSwitches(*this, kSwitchEveryTenFrames, 1000, false);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, GoneWindow, testing::Values(false, true),
                         WindowManagerName);

}  // namespace
