// The frame loop's pace, measured on the real program.
#include <gtest/gtest.h>

#include <string>

#include "support/game_folder.h"

namespace {

TEST(GameWindow, SixtyFramesASecond) {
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
  int frames = std::stoi(text.substr(7));
  EXPECT_GE(frames, 55);
  EXPECT_LE(frames, 65);
}

}  // namespace
