// The frame loop's pace on the real program: never faster than 60 frames a second (a few frames
// allowed for where the second's edges fall), which no load on the machine can change. How close
// to 60 a game comes is the machine's to say, and bench/run_frame_rate.sh measures it.
#include <gtest/gtest.h>

#include <string>

#include "support/game_folder.h"

namespace {

TEST(GameWindow, NoMoreThanSixtyFramesASecond) {
  GameFolder game;
  game.Write("data/root.rb", R"(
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
)");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.boxes.size(), 1u);
  std::string text = run.boxes[0]["text"];
  ASSERT_EQ(text.rfind("frames ", 0), 0u) << text;
  EXPECT_LE(std::stoi(text.substr(7)), 65);
}

}  // namespace
