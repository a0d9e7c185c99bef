// Quit signals sent to the real program. Before it has a window, the game ends through the
// shutdown with status 0, its database saved and its notices page removed. With a message box
// open on a real X server (no core fonts but its own "fixed"), with and without a window
// manager, the box closes as its close button would and the game then ends as a quit signal
// ends it without a box. Every box that was on screen is in the box log, also one that was
// still open when the process ended.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/desktop_test.h"
#include "support/game_folder.h"
#include "support/wait_until.h"
#include "support/x_client.h"

namespace {

bool WaitForFile(const GameFolder& game, const std::string& name) {
  return WaitUntil([&] { return game.Exists(name); });
}

std::string NoticesPage() {
  return ".env/tmp/halvrin-" + std::to_string(getuid()) + "/halvrin_license.html";
}

const char kSleeping[] =
    "Database.set('saved', 'yes')\nGame.license\nFile.open('ready', 'w') {}\n"
    "loop { Game.sleep(10) }\n";
// Standard input is a pipe nobody writes to, so the read waits for ever.
const char kReading[] =
    "Database.set('saved', 'yes')\nGame.license\nFile.open('ready', 'w') {}\n"
    "loop { Console.readline }\n";

TEST(QuitSignal, BeforeTheWindowEndsTheGameThroughTheShutdown) {
  struct Case {
    int signal;
    const char* script;
  };
  for (const Case& c : std::vector<Case>{{SIGINT, kSleeping},
                                         {SIGTERM, kSleeping},
                                         {SIGHUP, kSleeping},
                                         {SIGTERM, kReading},
                                         {SIGHUP, kReading}}) {
    std::string name = std::string(strsignal(c.signal)) + (c.script == kReading ? " reading" : "");
    GameFolder game;
    game.Write("data/root.rb", c.script);
    ASSERT_EQ(mkfifo(game.PathOf(".env/stdin").c_str(), 0600), 0);
    pid_t pid = game.Start();
    // Opening the writing end waits until the game has opened the reading end.
    int input = open(game.PathOf(".env/stdin").c_str(), O_WRONLY);
    ASSERT_GE(input, 0);
    ASSERT_TRUE(WaitForFile(game, "ready")) << name;
    ASSERT_TRUE(game.Exists(NoticesPage())) << name;
    kill(pid, c.signal);
    GameRun run = game.Finish(pid, 20);
    close(input);
    EXPECT_EQ(run.status, 0) << name;
    EXPECT_TRUE(run.boxes.empty()) << name;
    EXPECT_NE(game.Read("Halvrin.database").find("saved"), std::string::npos) << name;
    EXPECT_FALSE(game.Exists(NoticesPage())) << name;
  }
}

// The open console ignores Ctrl+C, also in a read; other quit signals still end the game.
TEST(QuitSignal, CtrlCLeavesAConsoleReadWaiting) {
  GameFolder game;
  game.Write("data/root.rb", kReading);
  ASSERT_EQ(mkfifo(game.PathOf(".env/stdin").c_str(), 0600), 0);
  pid_t pid = game.Start();
  int input = open(game.PathOf(".env/stdin").c_str(), O_WRONLY);
  ASSERT_GE(input, 0);
  ASSERT_TRUE(WaitForFile(game, "ready"));
  kill(pid, SIGINT);
  ASSERT_EQ(write(input, "line\n", 5), 5);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0);
  kill(pid, SIGTERM);
  EXPECT_EQ(game.Finish(pid, 20).status, 0);
  close(input);
}

constexpr char kGameTitle[] = "Quit test";

// A game whose `update` runs once, at its fifth frame, with `finalize` as Game.finalize. The
// database is marked at the start, to see that the shutdown saved it.
std::string GameWithWindow(const std::string& update,
                           const std::string& finalize = "Database.set('finalized', 'yes')") {
  return std::string("Database.set('saved', 'yes')\n") + "def Game.finalize\n  " + finalize +
         "\nend\ndef Game.update\n  $frames = ($frames || 0) + 1\n  Game.caption('" + kGameTitle +
         "') if $frames == 1\n  return unless $frames == 5\n  " + update +
         "\nend\nGame.window(160, 120)\n";
}

class QuitSignalWithBox : public DesktopTest {
 protected:
  // Presses the game window's close button, as the player would.
  void CloseGameWindow(const GameFolder& game) const {
    ASSERT_TRUE(WaitForFile(game, "running")) << "the game did not start running";
    std::optional<ShownWindow> window = WaitForWindowTitled(*client_, kGameTitle);
    ASSERT_TRUE(window.has_value()) << "the game window was not shown";
    client_->Close(window->id);
  }
};

// The box closes with the answer of its close button (No, or OK), which the script's call
// returns; the game then ends through Game.finalize, its database saved, status 0. Before the
// game window exists a signal ends the game at once through the shutdown, as it does without
// a box, and the box still open is logged without an answer.
TEST_P(QuitSignalWithBox, ClosesTheBoxAndEndsTheGameThroughTheShutdown) {
  struct Case {
    const char* name;
    std::string script;
    bool closeGameWindow;  // the box is the question the close button asks
    const char* caption;
    nlohmann::json answer;  // as logged
    const char* returned;   // by the script's call, as inspect shows it; "": no call
    bool finalized;
  };
  const Case cases[] = {
      {"okbox",
       GameWithWindow("File.open('returned', 'w') { |f| f.write(Game.okbox('Saved.', 'Note')"
                      ".inspect) }"),
       false, "Note", "ok", "nil", true},
      {"yesnobox",
       GameWithWindow("File.open('returned', 'w') { |f| f.write(Game.yesnobox('Again?', "
                      "'Question').inspect) }"),
       false, "Question", "no", "false", true},
      {"close prompt", GameWithWindow("File.open('running', 'w').close"), true, "終了確認", "no",
       "", true},
      {"before the window",
       "Database.set('saved', 'yes')\nGame.okbox('Loading.', 'Start')\nGame.window(160, 120)\n",
       false, "Start", nullptr, "", false},
  };
  for (const Case& c : cases) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
      SCOPED_TRACE(std::string(c.name) + ", " + strsignal(signal));
      GameFolder game;
      game.Write("data/root.rb", c.script);
      pid_t pid = Start(game);
      if (c.closeGameWindow) CloseGameWindow(game);
      const bool shown = WaitForWindowTitled(*client_, c.caption).has_value();
      EXPECT_TRUE(shown) << "the box was not shown";
      kill(pid, signal);
      GameRun run = game.Finish(pid, 30);
      EXPECT_EQ(run.status, 0);
      ASSERT_EQ(run.boxes.size(), 1u) << run.errors;
      EXPECT_EQ(run.boxes[0]["caption"], c.caption);
      EXPECT_EQ(run.boxes[0]["answer"], c.answer);
      EXPECT_EQ(game.Exists("returned") ? game.Read("returned") : "", c.returned);
      const std::string database = game.Read("Halvrin.database");
      EXPECT_NE(database.find("saved"), std::string::npos);
      EXPECT_EQ(database.find("finalized") != std::string::npos, c.finalized);
    }
  }
}

// Game.finalize, run once the first signal has closed the game's box, shows a box of its own:
// a second signal ends the game at once all the same, the box still open logged without an
// answer.
TEST_P(QuitSignalWithBox, ASecondSignalEndsTheGameAtOnce) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    GameFolder game;
    game.Write("data/root.rb", GameWithWindow("Game.yesnobox('Again?', 'Question')",
                                              "Game.okbox('Saving.', 'Goodbye')"));
    pid_t pid = Start(game);
    ASSERT_TRUE(WaitForWindowTitled(*client_, "Question").has_value());
    kill(pid, signal);
    const bool finalizing = WaitForWindowTitled(*client_, "Goodbye").has_value();
    EXPECT_TRUE(finalizing) << "Game.finalize did not run";
    kill(pid, signal);
    GameRun run = game.Finish(pid, 30);
    EXPECT_EQ(run.status, -1) << "ended by the signal";
    ASSERT_EQ(run.boxes.size(), finalizing ? 2u : 1u) << run.errors;
    EXPECT_EQ(run.boxes[0]["answer"], "no");
    if (finalizing) {
      EXPECT_EQ(run.boxes[1]["caption"], "Goodbye");
      EXPECT_EQ(run.boxes[1]["answer"], nullptr);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, QuitSignalWithBox, testing::Values(false, true),
                         WindowManagerName);

}  // namespace
