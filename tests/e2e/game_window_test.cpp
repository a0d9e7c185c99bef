// The game window and the Game module in the real program, headless.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/game_folder.h"

namespace {

// The texts of the message boxes of a run, one per line.
std::string BoxTexts(const std::vector<nlohmann::json>& boxes) {
  // Each box's "text" is followed by a newline, in the order of the boxes, so a run with no boxes
  // gives "".
  std::string texts;
  for (const nlohmann::json& box : boxes) texts += box["text"].get<std::string>() + "\n";
  return texts;
}

// Runs the game to its end with the entry script given; the texts of its message boxes.
std::string RunToEnd(GameFolder& game, const std::string& script, int status,
                     const std::string& answers = "") {
  // Each call replaces data/root.rb, so one GameFolder can run several scripts in turn.
  game.Write("data/root.rb", script);
  RunOptions options;
  // The answers go to the yes/no boxes in turn: with "yes,no" the first box answers yes and the
  // second no.
  options.answers = answers;
  GameRun run = game.Run(options);
  // EXPECT rather than ASSERT, so the texts are still returned and compared when the status is
  // wrong.
  EXPECT_EQ(run.status, status);
  return BoxTexts(run.boxes);
}

// The top-level Game.window opens the window, and the second call, from Game.initialize, ends the
// run with status 255 and exactly one box.
TEST(GameWindow, SecondWindowIsFatal) {
  GameFolder game;
  EXPECT_EQ(RunToEnd(game, R"(
def Game.initialize
  Game.window(64, 48)
end
def Game.update
end
Game.window(64, 48)
)",
                     255),
            "既にウィンドウは作成されているのにウィンドウを作ろうとしました。\n");
}

// The okbox is recorded too, so three texts are expected; the answers yes and no show in the
// script as true and false.
TEST(GameWindow, YesNoBoxReturnsTheAnswer) {
  GameFolder game;
  EXPECT_EQ(RunToEnd(game, R"(
a = Game.yesnobox("first?", "question")
b = Game.yesnobox("second?", "question")
Game.okbox("answers #{a} #{b}", "result")
)",
                     0, "yes,no"),
            "first?\nsecond?\nanswers true false\n");
}

TEST(GameWindow, TerminationEndsThroughFinalizeAndSavesTheDatabase) {
  GameFolder game;
  game.Write("data/root.rb", R"(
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
  // Start returns without waiting for the end, so the test can signal the game once it is running.
  pid_t pid = game.Start();
  ASSERT_TRUE(game.WaitForBox("started"));
  // SIGTERM still ends the game through Game.finalize with status 0, and the database written in
  // Game.initialize is saved.
  kill(pid, SIGTERM);
  GameRun run = game.Finish(pid);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(BoxTexts(run.boxes), "started\nfinalized\n");
  EXPECT_TRUE(game.Exists("Halvrin.database"));
}

TEST(GameWindow, ShellOpensFromTheExecutablesFolder) {
  GameFolder game;
  RunToEnd(game, "Game.shell(\"page.html\")\n", 0);
  // Polls up to 500 times, 10 ms apart, because .env/opened may be written after the run has
  // ended.
  for (int i = 0; i < 500 && !game.Exists(".env/opened"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(game.Read(".env/opened"), "page.html\n");
}

// $before is read before the window exists, so the size is 0x0; the Game.setscreenmode(true) that
// follows, made before Game.window, is not reported until Game.initialize.
TEST(GameWindow, ScreenModeAndSizeAreReported) {
  GameFolder game;
  EXPECT_EQ(RunToEnd(game, R"(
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
            "before 0x0 false full true window false size 320x240\n");
}

// Without Game.initialize, the first frame still runs Game.update.
TEST(GameWindow, HooksTheScriptLeavesOut) {
  GameFolder withoutInitialize;
  EXPECT_EQ(RunToEnd(withoutInitialize, R"(
def Game.update
  Game.okbox("first frame", "state")
  exit
end
Game.window(64, 48)
)",
                     0),
            "first frame\n");
  GameFolder withoutUpdate;
  // A script with no Game.update ends with status 255 and a box naming NoMethodError.
  EXPECT_NE(RunToEnd(withoutUpdate, "Game.window(64, 48)\n", 255).find("NoMethodError"),
            std::string::npos);
}

}  // namespace
