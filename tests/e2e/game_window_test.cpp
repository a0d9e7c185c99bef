#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string>

#include "support/game_folder.h"

namespace {

using testing::HasSubstr;

// Runs the game to its end with the entry script given; the message-box log.
std::string RunToEnd(GameFolder& game, const std::string& script, int status,
                     const std::string& answers = "") {
  game.WriteData("root.rb", script);
  GameExit exit = game.Run(answers);
  EXPECT_TRUE(exit.exited);
  EXPECT_EQ(exit.status, status);
  return game.MessageBoxLog();
}

TEST(GameWindow, SixtyFramesASecond) {
  GameFolder game;
  std::string log = RunToEnd(game, R"(
def Game.initialize
  $frames = 0
  $start = Game.gettimer
end
def Game.update
  $frames += 1
  if Game.gettimer - $start >= 1000
    Game.okbox("frames #{$frames}", "count")
    exit
  end
end
Game.window(160, 120)
)",
                             0);
  std::smatch match;
  ASSERT_TRUE(std::regex_search(log, match, std::regex("frames ([0-9]+)"))) << log;
  int frames = std::stoi(match[1]);
  EXPECT_GE(frames, 55);
  EXPECT_LE(frames, 65);
}

TEST(GameWindow, SecondWindowIsFatal) {
  GameFolder game;
  EXPECT_THAT(RunToEnd(game, R"(
def Game.initialize
  Game.window(64, 48)
end
def Game.update
end
Game.window(64, 48)
)",
                       255),
              HasSubstr("既にウィンドウは作成されているのにウィンドウを作ろうとしました。"));
}

TEST(GameWindow, YesNoBoxReturnsTheAnswer) {
  GameFolder game;
  EXPECT_THAT(RunToEnd(game, R"(
a = Game.yesnobox("first?", "question")
b = Game.yesnobox("second?", "question")
Game.okbox("answers #{a} #{b}", "result")
)",
                       0, "yes,no"),
              HasSubstr("answers true false"));
}

TEST(GameWindow, TerminationEndsThroughFinalizeAndSavesTheDatabase) {
  GameFolder game;
  game.WriteData("root.rb", R"(
def Game.initialize
  Database.set("saved", "yes")
  Game.okbox("started", "state")
end
def Game.update
end
def Game.finalize
  Game.okbox("finalized", "state")
end
Game.window(64, 48)
)");
  game.Start();
  ASSERT_TRUE(game.WaitForMessageBox("started"));
  game.Signal(SIGTERM);
  GameExit exit = game.Wait();
  ASSERT_TRUE(exit.exited);
  EXPECT_EQ(exit.status, 0);
  EXPECT_NE(game.MessageBoxLog().find("finalized"), std::string::npos) << game.MessageBoxLog();
  EXPECT_TRUE(std::filesystem::exists(game.Path() / "Halvrin.database"));
}

TEST(GameWindow, ShellOpensFromTheExecutablesFolder) {
  GameFolder game;
  RunToEnd(game, "Game.shell(\"page.html\")\n", 0);
  for (int i = 0; i < 500 && game.Opened().empty(); ++i) usleep(10000);
  EXPECT_EQ(game.Opened(), "page.html\n");
}

TEST(GameWindow, ScreenModeAndSizeAreReported) {
  GameFolder game;
  EXPECT_THAT(RunToEnd(game, R"(
def Game.initialize
  $log = "before #{$before} "
  Game.setscreenmode(true)
  $log += "full #{Game.getscreenmode} "
  Game.setscreenmode(false)
  $log += "window #{Game.getscreenmode} size #{Game.getwidth}x#{Game.getheight}"
  Game.okbox($log, "modes")
  exit
end
$before = "#{Game.getwidth}x#{Game.getheight} #{Game.getscreenmode}"
Game.setscreenmode(true)
Game.window(320, 240)
)",
                       0),
              HasSubstr("before 0x0 false full true window false size 320x240"));
}

}  // namespace
