// Quit signals sent to the real program before it has a window: the game ends through the
// shutdown with status 0, its database saved and its notices page removed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/game_folder.h"

namespace {

bool WaitForFile(const GameFolder& game, const std::string& name) {
  for (int i = 0; i < 3000 && !game.Exists(name); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return game.Exists(name);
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

}  // namespace
